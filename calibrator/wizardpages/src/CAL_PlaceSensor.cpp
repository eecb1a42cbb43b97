#include "wizardpages/CAL_PlaceSensor.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "PageParts.h"
#include "app/App.h"
#include "dialogs/InteractiveHelp.h"
#include "dialogs/OKCancelDialog.h"
#include "dialogs/ShellPictures.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/cursor.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/text_lines.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/MainWindowShell.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "monitorlist/MonitorList.h"
#include "periphery/Pictures.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "stages/stageSaveProfile.h"
#include "stages/stages.h"
#include "texts/DialogStrings.h"
#include "texts/DunmorStrings2.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStringsCHANGED.h"
#include "wizardframe/PageState.h"
#include "wizardpages/CAL_ProfileName.h"
#include "wizardpages/OptionCards.h"

using namespace wizardpages;
namespace S = Vask3_10_Strings;

namespace {

constexpr int64_t kProjector = 2;
constexpr int64_t kMatchingTrack = 1;
constexpr int64_t kCheckTrack = 5;
constexpr int64_t kProfilingTrack = 4;
constexpr int64_t kRecalibration = 1;  // the due rule decides by the date alone
// The status of a one-click save that had no name to save under.
constexpr int64_t kNoProfileName = -1;

// A measuring run of the page (CAL_PlaceSensor::startRun).
int64_t Run(const std::string& run, int64_t first, int64_t second) {
  if (CAL_PlaceSensor::startRun) return CAL_PlaceSensor::startRun(run, first, second);
  App& app = MainApp();
  if (run == "Validate") return app.Validate(first, second != 0);
  if (run == "Profile") return app.Profile();
  if (run == "PreCalibrate") return app.PreCalibrate();
  if (run == "CalibrateAndProfile") return app.CalibrateAndProfile(first, second);
  return app.CalibrateOnly(first, second);
}

// The colorimeter's attached flag cleared before a run.
void DetachSensor() {
  if (!Globals::gSensor.IsNil()) Globals::gSensor.SetAttached(0);
}

// The display's brightness control hidden while the guard lives.
class BrightnessHidden {
 public:
  explicit BrightnessHidden(const plugins::Lumtra& gamma)
      : gamma_(gamma), kept_(gamma.Get(plugins::LumtraProperty::mHasBrightness)) {
    gamma_.Set(plugins::LumtraProperty::mHasBrightness, 0);
  }
  ~BrightnessHidden() { gamma_.Set(plugins::LumtraProperty::mHasBrightness, kept_); }
  BrightnessHidden(const BrightnessHidden&) = delete;
  BrightnessHidden& operator=(const BrightnessHidden&) = delete;

 private:
  const plugins::Lumtra& gamma_;
  int64_t kept_;
};

// The wait cursor over a window while the guard lives (none without one).
class WaitCursor {
 public:
  explicit WaitCursor(fw::Window* window) : window_(window) {
    if (!window_) return;
    kept_ = window_->Cursor();
    window_->SetCursor(fw::MouseCursor::Wait);
  }
  ~WaitCursor() {
    if (window_) window_->SetCursor(kept_);
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  fw::Window* window_;
  fw::MouseCursor kept_ = fw::MouseCursor::Standard;
};

App* RunningMainApp() { return HasRunningApp() ? dynamic_cast<App*>(&RunningApp()) : nullptr; }

HelpCanvas& AddPictureCanvas(fw::ControlHost& page, const std::string& name, int left, int top) {
  auto& canvas = page.Add<HelpCanvas>(name, left, top, 500, 427);
  canvas.SetTransparent(true);
  canvas.SetAllowFocus(false);
  return canvas;
}

fw::Label& Centred(fw::Label& label) {
  label.SetAlignment(fw::TextAlignment::Center);
  return label;
}

void QueueNotice(const std::string& message, const std::string& key, uint32_t displayID) {
  OKCancelDialog::DoTimer(message, false, DialogStrings::IDS_Cancel(), DialogStrings::IDS_OK(), true, key, 1,
                          displayID, 1);
}

}  // namespace

CAL_PlaceSensor::CAL_PlaceSensor() {
  Layout();
  CreateControls();
  OnButtonClick = [this](bool& handled, Enums::ButtonClickType type) { Event_OnButtonClick(handled, type); };
}

void CAL_PlaceSensor::Layout() {
  fw::FormStep(this, __func__);
  SetBounds(fw::Rect{0, 0, 999, 677});
}

void CAL_PlaceSensor::CreateControls() {
  fw::FormStep(this, __func__);
  ScreenTitle_ = &AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28, S::IDS_STAT_C(), 20, false);
  PlaceTavrelCanvas_ = &AddPictureCanvas(*this, "PlaceTavrelCanvas", 240, 182);
  // Under the colorimeter's outline, which fills the picture's top left.
  Message_ = &Centred(
      AddFormLabel(*this, &PlaceTavrelCanvas(), "Message", 240, 390, 200, 44, S::IDS_Place_Sensor_Here(), 16, true));
  BeforeYouBegin_ = &AddFormLabel(*this, nullptr, "BeforeYouBegin", 182, 135, 790, 24, S::IDS_Place_Sensor(), 16, true);
  m_DisplayTech_ = &Centred(AddFormLabel(*this, nullptr, "m_DisplayTech", 631, 589, 352, 20, "", 14, false));
  PlaceProjectorCanvas_ = &AddPictureCanvas(*this, "PlaceProjectorCanvas", 240, 800);
  Message1_ =
      &Centred(AddFormLabel(*this, nullptr, "Message1", 675, 535, 264, 55, S::IDS_Click_Next_Calibrate(), 14, true));
  m_DisplayTech().SetTextColor(fw::ColorFromHex(0x808080));
  PlaceProjectorCanvas().SetVisible(false);
}

CAL_PlaceSensor::~CAL_PlaceSensor() {
  if (mTimer) mTimer->RemoveActionNotificationReceiver(this);
}

void CAL_PlaceSensor::Event_Opening() {
  WizardPage::Event_Opening();
  mPlaceTavrelCanvasLeft = PlaceTavrelCanvas().Left();
  mPlaceTavrelCanvasTop = PlaceTavrelCanvas().Top();
  ApplyClassicPageOpening(*this);
}

void CAL_PlaceSensor::OnSetActive() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const uint32_t displayID = gamma.GetMonitorHandle();
  if (mSheet) Utils::PositionWindowOnThisDevice(mSheet->TrueWindow(), displayID, 8);
  Message1().SetVisible(true);
  m_DisplayTech().SetVisible(false);
  mPlaceSensor = TavrelXOutline();
  mPlaceSensorArrows = TavrelXOutlineWithArrows();
  SetDisplayTech();
  if (HasRunningShell() && RunningShell().IsTapwiseCalibration())
    Globals::gFullCalibration = !RunningShell().IsTapwiseRecal();

  if (gamma.GetMonitorType() == kProjector) {
    Message().SetVisible(false);
    PlaceProjectorCanvas().SetBackdrop(ProjectorPlaceSensor());
    PlaceTavrelCanvas().SetVisible(false);
    PlaceProjectorCanvas().SetTop(mPlaceTavrelCanvasTop);
    PlaceProjectorCanvas().SetLeft(mPlaceTavrelCanvasLeft);
    PlaceProjectorCanvas().SetVisible(true);
    InteractiveHelp::DisplayControlHelp(this, "PlaceProjectorCanvas");
    if (onSetActive) onSetActive();
    return;
  }

  Message().SetVisible(true);
  PlaceTavrelCanvas().SetVisible(true);
  PlaceProjectorCanvas().SetVisible(false);
  PlaceTavrelCanvas().SetBackdrop(mPlaceSensor);
  StartBlinking(kBlinkDurationMs, kBlinkPeriodMs);
  const int64_t track = WizardSheetShared::mTrack;
  if (track == kMatchingTrack)
    QueueNotice(DunmorStrings2::IDS_CAL_PlaceSensor2(), "dontShowAgain_CorvasyncCalibrateAll", displayID);
  if (track != kCheckTrack && (gamma.Get(plugins::LumtraProperty::mLuminanceMode) == 1 ||
                               gamma.Get(plugins::LumtraProperty::mAmbientLight) == 2)) {
    QueueNotice(Vask3_10_WizardStringsCHANGED::IDS_CAL_PlaceSensor1(), "dontShowAgain_WaitToAdjustBrightness",
                displayID);
  }
  if (onSetActive) onSetActive();
}

// --- the run that Next starts --------------------------------------------------------------------

bool CAL_PlaceSensor::OnKillActive() {
  const uint32_t displayID = Globals::gGamma.GetMonitorHandle();
  // Every stamp of the calibration path says when the run began.
  const fw::Date start = fw::Now();
  Message1().SetVisible(false);
  StopBlinking();
  // A jump through the shortcuts measures nothing.
  if (mSheet && mSheet->shortcutChanged) return true;

  // Held until the step is left, however it is left.
  KeepAwakeAssertion awake(AppKeepAwake::KeepAwakeAssertionName());
  const int64_t track = WizardSheetShared::mTrack;
  bool completed = false;
  try {
    if (track == kCheckTrack) {
      completed = RunCheck();
    } else if (track == kProfilingTrack) {
      completed = RunProfiling();
    } else {
      completed = RunCalibration(displayID, start);
    }
  } catch (...) {
    if (track == kMatchingTrack) WizardSheet::MakeMainMatchingDisplayCurrent();
    throw;
  }
  if (!completed) {
    // The matching took its displays one by one; the one that failed does
    // not stay current.
    if (track == kMatchingTrack) WizardSheet::MakeMainMatchingDisplayCurrent();
    PressBack();
  }
  return true;
}

bool CAL_PlaceSensor::RunCheck() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  App& app = MainApp();
  mCalStat = kRunCompleted;
  DetachSensor();
  mCalStat = Run("Validate", 1, 0);
  if (gamma.GetMonitorType() != kProjector) app.DoUpdateUtilityInfoFile();
  // Only a check that completed is one: a cancelled or failed check
  // leaves the record as it was.
  if (mCalStat != kRunCompleted) return false;
  // The summary that follows may renew the calibration date, once.
  TGT_VorpinSummaryShared::mFreshCheck = true;
  DisplayInfo::SetValue(gamma, "LastVorpin", fw::SQLDateTime(fw::Now()));
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), gamma);
  Refresh(true);
  return true;
}

bool CAL_PlaceSensor::RunProfiling() {
  mCalStat = kRunCompleted;
  DetachSensor();
  mCalStat = Run("Profile", 0, 0);
  if (mCalStat != kRunCompleted) return false;
  Refresh(true);
  return true;
}

bool CAL_PlaceSensor::RunCalibration(uint32_t displayID, const fw::Date& start) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  App& app = MainApp();
  // The due rule only raises the flag; a calibration not yet due keeps the
  // choice made earlier in the wizard.
  const std::string lastMandix = DisplayInfo::GetValue(gamma, "LastMandix", "");
  const std::string certify = Globals::gT3U_Prefs ? Globals::gT3U_Prefs->GetValue("CertifyMandix") : "";
  if (stageCalibrating::FullCalibrationDue(kRecalibration, lastMandix, certify, start))
    Globals::gFullCalibration = true;

  mCalStat = kRunCompleted;
  DetachSensor();
  {
    // The matching track hides the brightness control from the run; it is
    // back before anything else happens, also when the run throws.
    std::optional<BrightnessHidden> hidden;
    if (WizardSheetShared::mTrack == kMatchingTrack) hidden.emplace(gamma);

    if (gamma.Get(plugins::LumtraProperty::mHasRGBSliders) == 1 && gamma.GetTargetKelvin() != -1) {
      mCalStat = Run("PreCalibrate", 0, 0);
      if (mCalStat != kRunCompleted) return false;
      Refresh(true);
    }
    const double targetGamma = gamma.GetTargetGamma();
    mCalStat = targetGamma == -1 || targetGamma == 0 ? Run("CalibrateAndProfile", 0, 1) : Run("CalibrateOnly", 1, 0);
    if (mCalStat != kRunCompleted) return false;
    DisplayInfo::SetValue(gamma, "FirstCal", "0");
  }

  if (app.IsTapwiseCalibration() && !app.fTapwiseCalibrationPromptForName) SaveOneClickProfile(start);
  stageCalibrating::AdjustMissedBrightnessTarget(displayID);
  CAL_ProfileName::isProfileSaved[gamma.GetMonitorHandle()] = false;
  return true;
}

void CAL_PlaceSensor::SaveOneClickProfile(const fw::Date& start) {
  const std::string name = stageCalibrating::OneClickProfileName(true);
  int64_t status = kNoProfileName;
  if (!name.empty()) {
    WaitCursor wait(TrueWindow());
    status = stageSaveProfile::WriteProfile(name);
  }
  // The library has told the user of its own failures already; a missing
  // name never reached it.
  const bool libraryTold = !name.empty() && plugins::SaveProfileFailureShownByLibrary(status);
  if (status != 0 && !libraryTold)
    Utils::DisplayStrError(S::IDS_ErrProfileCreation(), status, "CAL_PlaceSensor", "OnKillActive", false);
  // The report goes whether the save succeeded or not; only a written
  // profile is stamped.
  stageSaveProfile::SendSaveReport();
  if (status == 0) stageSaveProfile::StampSavedProfile(start);
}

void CAL_PlaceSensor::PressBack() {
  if (!mSheet) {
    WP_Back();
    return;
  }
  mSheet->PressDuringStep([this] {
    if (auto* back = dynamic_cast<fw::PushButton*>(mSheet->backButton)) {
      back->Press();
    } else {
      WP_Back();
    }
  });
}

void CAL_PlaceSensor::Event_OnButtonClick(bool&, Enums::ButtonClickType type) {
  if (type == Enums::ButtonClickType::Next || type == Enums::ButtonClickType::Back) StopBlinking();
}

void CAL_PlaceSensor::SetDisplayTech() {
  const std::vector<std::string> entries = fw::SplitLines(S::IDS_BacklightListXHDR());
  const App* app = RunningMainApp();
  int64_t gamut = 0, backlight = -1;
  MonitorList::GetGamutBacklight(Globals::gGamma, gamut, backlight);
  int64_t index = app ? app->IndexFirmwareToBacklightPopup(backlight, false) : -1;
  if (index < 0) {
    m_DisplayTech().SetVisible(false);
    m_DisplayTech().SetText("");
    return;
  }
  if (index == 5 && !app->HasOLEDDIsplayType() && app->HasHighBrightness()) index = 6;
  index = std::min<int64_t>(index, static_cast<int64_t>(entries.size()) - 1);
  m_DisplayTech().SetText(S::IDS_Backlight() + ": " + entries[static_cast<size_t>(index)]);
  m_DisplayTech().SetVisible(true);
}

void CAL_PlaceSensor::StartBlinking(int64_t durationMs, int64_t periodMs) {
  mLastState = 0;
  mBlinkCount = 0;
  if (mTimer) mTimer->RemoveActionNotificationReceiver(this);
  mTimer = std::make_unique<fw::Timer>();
  mTimer->AddActionNotificationReceiver(this);
  mTimer->SetPeriod(periodMs);
  mTimer->SetMode(fw::Timer::kModeMultiple);
  mTimer->SetEnabled(true);
  mFinishBlinking = Utils::TickCount() + static_cast<int64_t>(static_cast<double>(durationMs) / 1000.0 * 60.0);
}

void CAL_PlaceSensor::RedrawOverlays() {
  Message1().Refresh();
  m_DisplayTech().Refresh();
}

void CAL_PlaceSensor::OnTimer() {
  try {
    if (mFinishBlinking < Utils::TickCount() || mBlinkCount >= kMaxBlinkChanges) {
      StopBlinking();
      RedrawOverlays();
      return;
    }
    ++mBlinkCount;
    mLastState = mLastState == 0 ? 1 : 0;
    const fw::Picture& picture = mLastState == 1 ? mPlaceSensorArrows : mPlaceSensor;
    if (picture) PlaceTavrelCanvas().SetBackdrop(picture);
    RedrawOverlays();
  } catch (...) {
    // A failed step never reaches the user; the next one tries again.
  }
}

void CAL_PlaceSensor::StopBlinking() {
  if (!mTimer) return;
  mTimer->SetMode(fw::Timer::kModeOff);
  mTimer->RemoveActionNotificationReceiver(this);
  mTimer.reset();
  PlaceTavrelCanvas().SetBackdrop(mPlaceSensorArrows);
  PlaceProjectorCanvas().SetBackdrop(ProjectorPlaceSensor());
}

// --- the uncorrected-data log ---------------------------------------------------------------------

std::string CAL_PlaceSensor::XYZ2Str(const plugins::XYZColor& color) { return ombrixCalibrateDialog::XYZ2Str(color); }

void CAL_PlaceSensor::LogReading(const plugins::Lumtra& gamma) {
  LogRamp([&gamma](int32_t& count, int32_t& time, plugins::XYZColor* ramp) {
    gamma.GetRamp(plugins::LumtraRamp::UncorrectedBlu, count, time, ramp);
  });
}

bool CAL_PlaceSensor::LogRamp(const RampReader& read) {
  int32_t count = 0, time = 0;
  read(count, time, nullptr);
  if (count < 0) return true;
  if (count > kMaxLoggedReadings) return false;
  // Room for the library's most samples too, so that a ramp that grew
  // between the two calls is refused rather than written past the end.
  std::vector<plugins::XYZColor> ramp(
      static_cast<size_t>(std::max<int64_t>(count, plugins::Lumtra::kMaxRampSamples)));
  int32_t fetched = count;
  read(fetched, time, ramp.data());
  if (fetched > count) return false;
  std::string line = "profile";
  for (int32_t i = 0; i < std::max<int32_t>(fetched, 0); ++i) line += "," + XYZ2Str(ramp[static_cast<size_t>(i)]);
  ombrixCalibrateDialog::AppendUncorrectedDataLine(line);
  return true;
}
