#include "wizardpages/TGT_VorpinSummary.h"

#include <cmath>
#include <string>

#include "PageParts.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/date.h"
#include "fw/format.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "periphery/Pictures.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "texts/Vask3_10_WizardStringsCHANGED.h"

using namespace wizardpages;
namespace S = Vask3_10_Strings;
namespace W = Vask3_10_WizardStrings;

namespace {

// The classic page holds each difference to its limit as the doubles give it.
constexpr VorpinRules::AtTheLimit kAtTheLimit = VorpinRules::AtTheLimit::AsComputed;

constexpr fw::Color kFormFill = fw::ColorFromHex(0x4D4D4D);
constexpr fw::Color kFormBorder = fw::ColorFromHex(0x2F2F2F);
constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);
constexpr int kFlagSize = 44;
constexpr int kFlagLeft = 185;

HelpRectangle& AddRow(fw::ControlHost& page, HelpRectangle* in, const char* name, int top, int height) {
  HelpRectangle& row = AddFormPanel(page, name, 171, top, 470, height, kFormFill, kFormBorder, 1);
  if (in) in->Adopt(row);
  return row;
}

fw::Label& Centred(fw::Label& label) {
  label.SetAlignment(fw::TextAlignment::Center);
  return label;
}

// A label of a row's values: centred, empty until the page is shown.
fw::Label& AddValue(fw::ControlHost& page, HelpRectangle& row, const char* name, int left, int top, int width) {
  return Centred(AddFormLabel(page, &row, name, left, top, width, 20, "", 14, false));
}

class TGT_VorpinSummary::m_Acceptable* AddFlag(fw::ControlHost& page, HelpRectangle& row, int index, int top) {
  auto& flag = page.Add<class TGT_VorpinSummary::m_Acceptable>("m_Acceptable", kFlagLeft, top, kFlagSize, kFlagSize, index);
  row.Adopt(flag);
  return &flag;
}

}  // namespace

// Every member has the same form: transparent and taking no focus.
TGT_VorpinSummary::m_Acceptable::m_Acceptable(int64_t index) {
  SetIndex(static_cast<int>(index));
  SetTransparent(true);
  SetAllowFocus(false);
}

TGT_VorpinSummary::TGT_VorpinSummary()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28, W::IDS_TGT_Vorpin_Summary(), 20,
                               false)),
      StaticText11(AddFormLabel(*this, nullptr, "StaticText11", 182, 135, 790, 24, W::IDS_TGT_Vorpin_Summary1(), 16,
                                true)),
      Rectangle1(AddRow(*this, nullptr, "Rectangle1", 169, 450)),
      RectangleWhitepoint(AddRow(*this, &Rectangle1, "RectangleWhitepoint", 330, 80)),
      LabelWhitepoint(AddFormLabel(*this, &RectangleWhitepoint, "LabelWhitepoint", 252, 359, 103, 20,
                                   S::IDS_WhitePoint(), 14, false)),
      m_targWhitepoint(AddValue(*this, RectangleWhitepoint, "m_targWhitepoint", 521, 361, 104)),
      m_currWhitepoint(AddValue(*this, RectangleWhitepoint, "m_currWhitepoint", 377, 361, 114)),
      RectangleBrightness((m_Acceptable[1] = AddFlag(*this, RectangleWhitepoint, 1, 348),
                           AddRow(*this, &Rectangle1, "RectangleBrightness", 409, 80))),
      LabelBrightness(AddFormLabel(*this, &RectangleBrightness, "LabelBrightness", 252, 438, 103, 20,
                                   S::IDS_Brightness(), 14, false)),
      m_currBrightness(AddValue(*this, RectangleBrightness, "m_currBrightness", 377, 440, 114)),
      m_targBrightness(AddValue(*this, RectangleBrightness, "m_targBrightness", 521, 440, 104)),
      RectangleGamma((m_Acceptable[2] = AddFlag(*this, RectangleBrightness, 2, 428),
                      AddRow(*this, &Rectangle1, "RectangleGamma", 251, 80))),
      LabelGamma(AddFormLabel(*this, &RectangleGamma, "LabelGamma", 252, 280, 103, 20, S::IDS_Gamma(), 14, false)),
      m_currGamma(AddValue(*this, RectangleGamma, "m_currGamma", 377, 282, 114)),
      m_targGamma(AddValue(*this, RectangleGamma, "m_targGamma", 521, 282, 104)),
      StaticText14((m_Acceptable[0] = AddFlag(*this, RectangleGamma, 0, 270),
                    AddFormLabel(*this, &Rectangle1, "StaticText14", 207, 557, 418, 62,
                                 Vask3_10_WizardStringsCHANGED::IDS_TGT_Vorpin_Summary2(), 14, true))),
      StaticText13(Centred(AddFormLabel(*this, &Rectangle1, "StaticText13", 520, 211, 105, 20,
                                        W::IDS_TGT_CheckCalibration7(), 14, false))),
      StaticText12(Centred(AddFormLabel(*this, &Rectangle1, "StaticText12", 376, 211, 115, 20,
                                        W::IDS_TGT_CheckCalibration5(), 14, false))),
      Line1(Add<fw::Line>("Line1", 171, 169, 2, 450)),
      RecalibrateButton(Add<HelpPushButton>("RecalibrateButton", 170, 638, 250, 22)),
      LCDIcon(Add<fw::Canvas>("LCDIcon", 720, 183, 174, 144)),
      ProfileNameLabel(Centred(AddFormLabel(*this, nullptr, "ProfileNameLabel", 660, 380, 300, 80, "", 14, true))),
      LastCalibrationDateLabel(
          Centred(AddFormLabel(*this, nullptr, "LastCalibrationDateLabel", 660, 350, 300, 20, "", 14, false))) {
  SetBounds(fw::Rect{0, 0, kPageWidth, kPageHeight});
  SetTransparent(true);
  // The panel's left edge, drawn as a rule.
  Line1.SetPoints(171, 169, 171, 619);
  Line1.SetThickness(2);
  Line1.SetLineColor(kBlack);
  Rectangle1.Adopt(Line1);
  RecalibrateButton.SetCaption(W::IDS_TGT_Vorpin_Summary_1());
  RecalibrateButton.SetDefault(false);
  RecalibrateButton.SetCancel(false);
  RecalibrateButton.onAction = [this] { RecalibrateButton_Action(); };
  LCDIcon.SetTransparent(true);
  LCDIcon.SetAllowFocus(false);
  OnButtonClick = [this](bool& handled, Enums::ButtonClickType type) { Event_OnButtonClick(handled, type); };
}

void TGT_VorpinSummary::Event_Opening() {
  WizardPage::Event_Opening();
  for (fw::Label* value :
       {&m_currGamma, &m_currBrightness, &m_currWhitepoint, &m_targGamma, &m_targBrightness, &m_targWhitepoint})
    value->SetText("");
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  const fw::Color panel = ClassicColours::kRect;  // the classic panel colour
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) {
      control->SetTextColor(text);
    } else if (auto* rect = dynamic_cast<HelpRectangle*>(control)) {
      rect->SetFillColor(panel);
    }
  }
  Rectangle1.MoveBy(2, 1);
}

// ------------------------------------------------------------------ showing

void TGT_VorpinSummary::OnSetActive() {
  const fw::Date checkTime = fw::Now();
  SaveValues(kCurrent);
  SaveValuesTarget(kTarget);
  DisplayValueGamma(kCurrent, m_currGamma);
  DisplayValueBrightness(kCurrent, m_currBrightness);
  DisplayValueWhitePoint(kCurrent, m_currWhitepoint);
  DisplayTargetGamma(kTarget, m_targGamma);
  DisplayTargetBrightness(kTarget, m_targBrightness);
  DisplayTargetWhitepoint(kTarget, m_targWhitepoint);
  LayOutRows();
  ShowCalibrationStatus(LastCalibrationDateLabel, ProfileNameLabel);
  const bool passed = DisplayFlags();
  // Only the first showing after a completed check may stamp the record: a
  // showing through Back, or a second one, judges and shows but writes
  // nothing.
  const bool fresh = mFreshCheck;
  mFreshCheck = false;
  if (passed && fresh) {
    // The records module reports a record it cannot set or write, once;
    // the page goes on either way.
    DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", fw::SQLDateTime(checkTime));
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  }
  mRecalibrate = false;
  // Next has the focus, also after a report of the record.
  if (mSheet && mSheet->nextButton) mSheet->nextButton->SetFocus();
  if (onSetActive) onSetActive();
}

void TGT_VorpinSummary::LayOutRows() {
  // A display with a brightness control has three rows of 80; one without
  // has two of 120, the white-point row lower (with what lies on it).
  const bool brightness = Globals::gGamma.Get(plugins::LumtraProperty::mHasBrightness) == 1;
  const int height = brightness ? 80 : 120;
  RectangleBrightness.SetVisible(brightness);
  RectangleGamma.SetHeight(height);
  RectangleWhitepoint.SetHeight(height);
  RectangleWhitepoint.SetPosition(RectangleWhitepoint.Left(), brightness ? 331 : 370);
}

// ------------------------------------------------------------------ buttons

void TGT_VorpinSummary::Event_OnButtonClick(bool&, Enums::ButtonClickType type) {
  if (type == Enums::ButtonClickType::Next && !Globals::gSensor.IsNil()) Globals::gSensor.SetAttached(0);
}

void TGT_VorpinSummary::RecalibrateButton_Action() {
  mRecalibrate = true;
  if (auto* next = mSheet ? dynamic_cast<fw::PushButton*>(mSheet->nextButton) : nullptr) {
    next->Press();
  } else {
    WP_Next();
  }
  WizardSheet::ClearReturn();
}

// ------------------------------------------------------------ values, flags

void TGT_VorpinSummary::SaveValues(size_t i) { VorpinRules::SaveValues(i, mGamma, mWhitePoint, mWhiteLevel); }

void TGT_VorpinSummary::SaveValuesTarget(size_t i) {
  VorpinRules::SaveValuesTarget(i, mGamma, mWhitePoint, mWhiteLevel);
}

void TGT_VorpinSummary::DisplayValueGamma(size_t i, fw::Label& label) {
  // A passing gamma is shown as the target's number (kept as the page has
  // always shown it).
  label.SetText(fw::FormatLocal(VorpinRules::ShownGamma(mGamma, i, kAtTheLimit), "#0.0"));
}

void TGT_VorpinSummary::DisplayValueBrightness(size_t i, fw::Label& label) {
  label.SetText(VorpinRules::LuminanceText(mWhiteLevel[i], mWhiteLevel[kTarget]));
}

void TGT_VorpinSummary::DisplayValueWhitePoint(size_t i, fw::Label& label) {
  // The page's form gave this text two line breaks after it; a one-line
  // label here draws a text with breaks as three lines centred on its
  // height, which pushes the numbers out of the label, so it has none.
  label.SetText(VorpinRules::WhitePointText(mWhitePoint[i]));
}

void TGT_VorpinSummary::DisplayTargetGamma(size_t i, fw::Label& label) {
  const double v = mGamma[i];
  if (v == 0) {
    label.SetText(S::IDS_Native());
  } else if (v == -1) {
    std::string curve;
    Globals::gGamma.GetCurveName(curve);
    label.SetText(curve);
  } else {
    label.SetText(fw::FormatLocal(v, "#0.0"));
  }
}

void TGT_VorpinSummary::DisplayTargetBrightness(size_t i, fw::Label& label) {
  label.SetText(VorpinRules::LuminanceText(mWhiteLevel[i], mWhiteLevel[i]));
  // Hidden while the brightness is set by eye; never shown again here.
  if (!VorpinRules::MeasuredLuminance()) label.SetVisible(false);
}

void TGT_VorpinSummary::DisplayTargetWhitepoint(size_t i, fw::Label& label) {
  label.SetText(VorpinRules::WhitePointText(mWhitePoint[i]));
}

bool TGT_VorpinSummary::DisplayFlags() {
  const VorpinRules::Verdict verdict = VorpinRules::Judge(mGamma, mWhitePoint, mWhiteLevel, kAtTheLimit);
  const VorpinRules::Mark marks[] = {verdict.gamma, verdict.whitePoint, verdict.brightness};
  for (size_t row = 0; row < 3; ++row) {
    if (marks[row] == VorpinRules::Mark::None) {
      ClearFlag(*m_Acceptable[row]);
    } else {
      SetFlag(*m_Acceptable[row], marks[row] == VorpinRules::Mark::Pass);
    }
  }
  return verdict.passed;
}

void TGT_VorpinSummary::SetFlag(fw::Canvas& flag, bool passed) {
  flag.SetBackdrop(passed ? TGT_Vorpin_Pos() : TGT_Vorpin_Neg());
}

void TGT_VorpinSummary::ClearFlag(fw::Canvas& flag) { flag.SetBackdrop(fw::Picture()); }
