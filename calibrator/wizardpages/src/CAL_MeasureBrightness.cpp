#include "wizardpages/CAL_MeasureBrightness.h"

#include "PageParts.h"
#include "app/App.h"
#include "fw/picture.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "wizardframe/PageState.h"

using namespace wizardpages;
using plugins::LumtraProperty;
namespace S = Vask3_10_Strings;
namespace W = Vask3_10_WizardStrings;

namespace {

constexpr fw::Color kPanel = fw::ColorFromHex(0x3B3B3B);
constexpr fw::Color kBorder = fw::ColorFromHex(0x000000);
constexpr int64_t kProjector = 2;
constexpr int64_t kCentredOnDisplay = 8;
constexpr double kNotMeasured = -1.0;

// The run's settings, put back when it ends, also by an exception.
class RunSettings {
 public:
  RunSettings()
      : realCRT_(Globals::gRealCRT),
        grayBalanced_(Globals::gGamma.Get(LumtraProperty::mGrayBalanced)),
        ambientLight_(Globals::gGamma.Get(LumtraProperty::mAmbientLight)),
        luminanceMode_(Globals::gGamma.Get(LumtraProperty::mLuminanceMode)) {
    Globals::gRealCRT = 1;
    Globals::gGamma.Set(LumtraProperty::mGrayBalanced, 0);
    Globals::gGamma.Set(LumtraProperty::mAmbientLight, 0);
    Globals::gGamma.Set(LumtraProperty::mLuminanceMode, 0);
  }
  ~RunSettings() {
    Globals::gGamma.Set(LumtraProperty::mLuminanceMode, luminanceMode_);
    Globals::gGamma.Set(LumtraProperty::mAmbientLight, ambientLight_);
    Globals::gGamma.Set(LumtraProperty::mGrayBalanced, grayBalanced_);
    Globals::gRealCRT = realCRT_;
  }
  RunSettings(const RunSettings&) = delete;
  RunSettings& operator=(const RunSettings&) = delete;

 private:
  int64_t realCRT_, grayBalanced_, ambientLight_, luminanceMode_;
};

bool Measured() { return Globals::gGamma.GetCorrectedWhiteLuminance() != kNotMeasured; }

void MakeCurrent(int64_t index) {
  Globals::gGammaTracker.SetCurrentGammaObject(index);
  Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
}

// The first matched display without a measured white becomes current (only
// display indices 0 to 5 can be matched); with all measured, the last one.
void TakeFirstUnmeasured() {
  const int64_t count = Globals::gGammaTracker.GetCount();
  const auto& matched = TGT_CorvasyncPageShared::mMatchMonitor;
  for (int64_t j = 0; j < count && j < static_cast<int64_t>(matched.size()); ++j) {
    if (!matched[static_cast<size_t>(j)]) continue;
    MakeCurrent(j);
    if (!Measured()) break;
  }
}

}  // namespace

CAL_MeasureBrightness::CAL_MeasureBrightness()
    : Rectangle1(AddFormPanel(*this, "Rectangle1", 171, 169, 500, 450, kPanel, kBorder, 1)),
      Canvas2(AddFormPicture(*this, &Rectangle1, "Canvas2", 171, 169, 500, 450, "TavrelXOutline")),
      Message(AddFormLabel(*this, &Canvas2, "Message", 271, 374, 300, 44, S::IDS_Place_Sensor_Here(), 16, true)),
      Line1(Add<fw::Line>("Line1", 171, 169, 2, 450)),
      ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 799, 28, W::IDS_CAL_MeasureBrightness(), 20,
                               false)),
      BeforeYouBegin(AddFormLabel(*this, nullptr, "BeforeYouBegin", 182, 135, 791, 24, S::IDS_Place_Sensor(), 16,
                                  true)),
      MeasureButton(Add<fw::PushButton>("MeasureButton", 171, 627, 120, 22)),
      Rectangle2(AddFormPanel(*this, "Rectangle2", 672, 169, 300, 450, kPanel, kPanel, 0)),
      Message2(AddFormLabel(*this, &Rectangle2, "Message2", 684, 372, 276, 22, W::IDS_TGT_MeasureBrightness_2(), 14,
                            false)),
      RectangleMessages(AddFormPanel(*this, "RectangleMessages", 672, 396, 299, 218, kPanel, kBorder, 1)),
      Message1(AddFormLabel(*this, &Rectangle2, "Message1", 684, 190, 276, 90, W::IDS_TGT_MeasureBrightness_1(), 14,
                            true)) {
  SetHeight(677);
  Canvas2.SetBackdrop(fw::Picture());
  Message.SetAlignment(fw::TextAlignment::Center);
  Message1.SetAlignment(fw::TextAlignment::Center);
  Message1.SetBold(true);
  Line1.SetParent(&Canvas2);
  Line1.SetPoints(171, 169, 171, 169 + 450);
  Line1.SetThickness(2);
  Line1.SetLineColor(kBorder);
  RectangleMessages.SetParent(&Rectangle2);
  MeasureButton.SetCaption(S::IDS_CustomWhitePoint3());
  MeasureButton.onAction = [this] { MeasureButton_Action(); };
  for (int i = 0; i < kRows; ++i) {
    rows_[static_cast<size_t>(i)] = &AddFormLabel<class DisplayMessage>(*this, &RectangleMessages, "DisplayMessage", 684,
                                                                        401 + 25 * i, 276, 24, "", 14, false, i);
  }
  OnButtonClick = [this](bool& handled, Enums::ButtonClickType type) { Event_OnButtonClick(handled, type); };
}

void CAL_MeasureBrightness::MeasureButton_Action() { Measure(); }

void CAL_MeasureBrightness::Event_Opening() {
  WizardPage::Event_Opening();
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) control->SetTextColor(text);
    if (auto* panel = dynamic_cast<fw::Rectangle*>(control)) panel->SetFillColor(ClassicColours::kRect);
  }
  Rectangle1.MoveBy(1, 2);
  Rectangle2.MoveBy(0, 1);
}

void CAL_MeasureBrightness::EnableNext(bool enabled) {
  if (mSheet && mSheet->nextButton) mSheet->nextButton->SetEnabled(enabled);
}

void CAL_MeasureBrightness::OnSetActive() {
  for (int i = 0; i < kRows; ++i) DisplayMessage(i).SetText("");
  Message2.SetVisible(false);
  TakeFirstUnmeasured();
  Utils::PositionWindowOnThisDevice(TrueWindow(), Globals::gGamma.GetMonitorHandle(), kCentredOnDisplay);
  if (Globals::gGamma.GetMonitorType() == kProjector) {
    Canvas2.SetBackdrop(ClassicArtwork("ProjectorPlaceSensor", Canvas2.Width(), Canvas2.Height()));
    Message.SetVisible(false);
  } else {
    Message.SetVisible(true);
    Canvas2.SetBackdrop(ClassicArtwork("TavrelXOutline", Canvas2.Width(), Canvas2.Height()));
  }
  SetDisplayMessages();
  EnableNext(Measured());
  MeasureButton.SetFocus();
}

void CAL_MeasureBrightness::Measure() {
  // The display the page shows, also after a run that did not complete put
  // the main display back.
  TakeFirstUnmeasured();
  int64_t result = 0;
  try {
    RunSettings forced;
    result = runCalibration ? runCalibration() : MainApp().CalibrateOnly(0, 99);
  } catch (...) {
    WizardSheet::MakeMainMatchingDisplayCurrent();
    throw;
  }
  SetDisplayMessages();
  if (result != 1) {
    WizardSheet::MakeMainMatchingDisplayCurrent();
    if (HasRunningApp()) RunningApp().DoBeep();
    return;
  }
  Canvas2.SetBackdrop(fw::Picture());
  Message.SetVisible(false);
  EnableNext(true);
  // What a click on the wizard's Next does.
  WP_Next();
}

void CAL_MeasureBrightness::Event_OnButtonClick(bool& /*handled*/, Enums::ButtonClickType type) {
  if (type == Enums::ButtonClickType::Back) EnableNext(true);
}
