// The page that follows Next, by track.
#include <algorithm>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/Brightness.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/MainWindowShell.h"
#include "monitorlist/MonitorList.h"
#include "prefs/Preferences.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

namespace {

// Once this has answered true, a shell is running, so the routing may call RunningShell() without
// testing for it again.
bool OneClick() { return HasRunningShell() && RunningShell().IsTapwiseCalibration(); }

// A key missing from the record reads as "", so the comparisons with "1" below take it as not set.
std::string RecordValue(const std::string& key) { return DisplayInfo::GetValue(Globals::gGamma, key, ""); }

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The current display needs its information entered.
bool IsNewDisplay() {
  // One sign is enough: the first-calibration mark, no known display type, the new-display mark,
  // or a user name that still holds "-1" or "-2" once blanks around it are cut off.
  if (RecordValue("FirstCal") == "1") return true;
  if (Globals::gGamma.GetMonitorType() == -1) return true;
  if (RecordValue("NewMonitorList") == "1") return true;
  const std::string userName = Trimmed(RecordValue("DisplayNameUser"));
  return userName == "-1" || userName == "-2";
}

bool RoomLightSwitching() { return Globals::gGamma.Get(plugins::LumtraProperty::mAmbientLight) == 2; }

void RoomLightSwitch() {
  if (HasRunningShell()) RunningShell().DoRoomLightSwitch();
}

}  // namespace

// Tracks without a case of their own, 0 among them, take the normal walk. The routing is more than
// a lookup: it may change mTrack, the return stack, the current display and
// Globals::gFullCalibration, so it must run once for a Next and not to peek at the page ahead.
int64_t WizardSheet::NextPage(int64_t current) {
  int64_t next;
  switch (mTrack) {
    case 1:
      next = NextPageMMD(current);
      break;
    case 2:
      next = NextPageEDI(current);
      break;
    case 4:
      next = NextPageConCal(current);
      break;
    case 5:
      next = NextPageConVorpin(current);
      break;
    default:
      next = NextPageNormal(current);
      break;
  }
  UpdateStatusBar(next);
  return next;
}

int64_t WizardSheet::FirstControlStep() const {
  // Position 0 is skipped, being no target. A list not filled yet leads straight to page 1.
  return controlsScreensList.size() > 1 ? controlsScreensList[1] : 1;
}

int64_t WizardSheet::ControlStepAfter(int64_t page) const {
  const auto found = std::find(controlsScreensList.begin(), controlsScreensList.end(), page);
  // A page that is not in the list, or is its last entry, goes on to page 1. With the list {1, 5,
  // 6, 34}, page 5 leads to 6 and page 6 to 34.
  if (found == controlsScreensList.end() || found + 1 == controlsScreensList.end()) return 1;
  return *(found + 1);
}

void WizardSheet::FillControlsScreenList() {
  // The last entry is where the steps end: 34 when ambient light is measured, else 1. A display
  // with presets only and no ambient light gives {1, 5, 1}; one with neither control gives {1, 1},
  // so that the first step is already page 1.
  std::vector<int64_t> list{1};
  if (Globals::gGamma.Get(plugins::LumtraProperty::mHasKelvinPresets) == 1) list.push_back(5);
  if (Globals::gGamma.Get(plugins::LumtraProperty::mHasKelvinSlider) == 1) list.push_back(6);
  const bool ambient = HasRunningShell() && RunningShell().DoingAmbientLight();
  list.push_back(ambient ? 34 : 1);
  controlsScreensList = std::move(list);
}

int64_t WizardSheet::NextPageNormal(int64_t current) {
  using Recal = TGT_RecalibrationSettingsShared;
  // By page 47's choice of kind (page 22 goes this way too).
  auto byCalibrationAction = [this] {
    // A check changes to track 5, so the pages after page 1 come from NextPageConVorpin. It skips
    // the display-controls steps and leaves Globals::gFullCalibration alone.
    if (Recal::mCalibrationAction == 1) {
      mTrack = 5;
      return int64_t{1};
    }
    Globals::gFullCalibration = Recal::mCalibrationAction != 0;
    return FirstControlStep();
  };
  switch (current) {
    case 54:
      return Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("SoftproofAtStartup") ? 55 : 12;
    case 55:
      return 55;
    case 12:
      // A new display goes through the edit-display-information track first; ExitEDI later brings
      // the walk back to where this case would have gone on.
      if (IsNewDisplay()) {
        mTrack = 2;
        return Globals::gGammaTracker.GetCount() > 1 ? 53 : 25;
      }
      return DisplayTechnologyOrNext();
    case 52:
      return 4;
    case 4:
      // The assistant workflow is tested first and wins if both flags are set; with neither set
      // the walk goes to the console on page 24.
      if (INF_SelectInterfaceShared::m_WorkflowWizard) return 47;
      if (INF_SelectInterfaceShared::m_WorkflowStudio) {
        mTrack = 1;
        return 49;
      }
      return 24;
    case 47:
      // The list is filled again on leaving each settings page, before any use of
      // FirstControlStep, so that it fits the display and the ambient-light choice of the moment.
      FillControlsScreenList();
      if (Recal::mAdvanced) return 22;
      return byCalibrationAction();
    case 21:
      FillControlsScreenList();
      if (TGT_CalibrationSettingsShared::mAdvanced) return 22;
      return FirstControlStep();
    case 22:
      FillControlsScreenList();
      if (TGT_AdvancedCalibrationSettings5Shared::mBasic) {
        // WP_Next has already pushed 22, so the two entries dropped are 22 and the page it was
        // entered from. A stack of 4, 47, 22 becomes 4, and Back from the basic settings then does
        // not return to the advanced ones.
        DropTwoReturns();
        return RecordValue("FirstCal") == "1" ? 21 : 47;
      }
      return byCalibrationAction();
    case 24:
      FillControlsScreenList();
      switch (TGT_ExpertCalibrationSettingsShared::mNextAction) {
        case 0:
          Globals::gFullCalibration = false;
          return FirstControlStep();
        case 1:
          Globals::gFullCalibration = true;
          return FirstControlStep();
        case 2:
          mTrack = 5;
          return 1;
        case 3:
          mTrack = 4;
          return 1;
        default:
          return 0;
      }
    case 15:
      return RecordValue("FirstCal") == "1" ? 21 : 47;
    case 5:
    case 6:
      // The list decides here, not the page number: after page 5 comes 6 only on a display that
      // has the slider too.
      return ControlStepAfter(current);
    case 34:
      return 18;
    case 18:
      return 1;
    case 1:
      // In a one-click run the walk ends at page 1 unless a name is to be asked for; then page 2
      // follows and ends it. With room-light switching, the switch is made and page 2 is left out
      // in either kind of run.
      if (OneClick()) {
        Globals::gFullCalibration = !RunningShell().IsTapwiseRecal();
        if (!RunningShell().IsTapwisePromptingForName()) return -1;
        if (RoomLightSwitching()) {
          RoomLightSwitch();
          return -1;
        }
        return 2;
      }
      if (RoomLightSwitching()) {
        RoomLightSwitch();
        return 0;
      }
      return 2;
    case 2:
      return OneClick() && RunningShell().IsTapwisePromptingForName() ? -1 : 0;
    case 0:
      return 23;
    case 29:
      return 0;
    case 23:
      return -1;
    default:
      return 4;
  }
}

int64_t WizardSheet::NextPageEDI(int64_t current) {
  switch (current) {
    case 53:
      return 25;
    case 25:
      // Page 51 is passed over by asking for the page after it. The track is still 2, so the inner
      // call answers 15.
      return SkipMakeAndModel() ? NextPage(51) : 51;
    case 51:
      return 15;
    default:
      return ExitEDI(current);
  }
}

int64_t WizardSheet::ExitEDI(int64_t /*current*/) {
  DisplayInfo::UpdateRecord(Globals::gGamma);
  DisplayInfo::SetValue(Globals::gGamma, "NewMonitorList", "0");
  // WriteRecord reports a record it cannot write; the walk goes on.
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  // The track must be back at 0 before the walk goes on, or the next Next would come here again
  // instead of following the normal pages.
  mTrack = 0;
  return DisplayTechnologyOrNext();
}

void WizardSheet::MakeDisplayCurrent(int64_t index) {
  const int64_t count = Globals::gGammaTracker.GetCount();
  // A display unplugged since the choice: the main display instead.
  if (index < 0 || index >= count) index = 0;
  Globals::gGammaTracker.SetCurrentGammaObject(index);
  Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
  if (!Globals::gGamma.IsNil()) {
    Utils::PositionWindowOnThisDevice(TrueWindow(), Globals::gGamma.GetMonitorHandle(), 8);
  }
}

int64_t WizardSheet::NextPageMMD(int64_t current) {
  const int64_t last = Globals::gGammaTracker.GetCount() - 1;
  const auto& marks = TGT_CorvasyncShared::mMatchMonitor;
  // Entries beyond the display list count as unmarked.
  auto marked = [&marks, last](int64_t i) {
    // Tests the index against both the display list and the marks, as the two may differ in
    // length; the order of the tests keeps marks[i] within its range.
    return i >= 0 && i <= last && i < static_cast<int64_t>(marks.size()) && marks[i];
  };
  auto refreshInformation = [] {
    if (Globals::gInfo && HasRunningShell()) RunningShell().RefreshInformation();
  };
  switch (current) {
    case 49:
      // Remembered before the run starts changing the current display, so that the main display
      // can be made current again at its end.
      mainCorvasyncMonitor = Globals::gGammaTracker.GetCurrentGammaIndex();
      return 35;
    case 35:
      // Page 35 follows itself as long as a brightness measurement is still needed.
      if (Utils::isBrightnessMeasurementNecessary()) return 35;
      MakeDisplayCurrent(mainCorvasyncMonitor);
      return 34;
    case 34:
      return 41;
    case 41:
      mCurMonitor = 0;
      return 43;
    case 43:
      // Starts with the lowest marked display. When none is marked, mCurMonitor stays 0 and the
      // current display is kept.
      for (int64_t i = 0; i <= last; ++i) {
        if (marked(i)) {
          MakeDisplayCurrent(i);
          mCurMonitor = i;
          refreshInformation();
          break;
        }
      }
      return 1;
    case 1:
      return 2;
    case 2:
      // Pages 1 and 2 repeat for each marked display. With displays 0 to 2 and marks on 0 and 2,
      // the first pass here steps over 1, makes 2 current and returns to page 1; the second finds
      // mCurMonitor equal to last and ends the round.
      if (mCurMonitor < last) {
        for (int64_t i = mCurMonitor + 1; i <= last; ++i) {
          mCurMonitor = i;
          if (marked(i)) {
            MakeDisplayCurrent(i);
            refreshInformation();
            return 1;
          }
        }
      }
      // The before-and-after page starts from the main display, its first tab and the first proof
      // image, whatever an earlier visit left there.
      MakeDisplayCurrent(mainCorvasyncMonitor);
      CAL_BeforeAfterShared::mInitialTab = 0;
      TGT_CorvasyncPageShared::mProofImage = 0;
      return 0;
    case 0:
      return 23;
    case 23:
      return -1;
    default:
      mTrack = 0;
      return 0;
  }
}

int64_t WizardSheet::NextPageConCal(int64_t current) {
  switch (current) {
    case 24:
      return 1;
    case 1:
      return 0;
    case 0:
      return 23;
    case 23:
      return -1;
    default:
      // A page this track does not route ends it; the walk goes on at the
      // start of the settings.
      mTrack = 0;
      return 4;
  }
}

int64_t WizardSheet::NextPageConVorpin(int64_t current) {
  switch (current) {
    case 21:
      return 1;
    case 22:
      if (TGT_AdvancedCalibrationSettings5Shared::mBasic) {
        // As in the normal track, 22 and the page before it leave the stack, so that page 47 is
        // not entered on top of itself.
        DropTwoReturns();
        return 47;
      }
      return 1;
    case 1:
      return 29;
    case 29:
      if (TGT_VorpinSummaryShared::mRecalibrate) {
        Globals::gFullCalibration = false;
        mTrack = 0;
        TGT_RecalibrationSettingsShared::SetRadio(2);
        return 47;
      }
      return 0;
    case 0:
      return 23;
    case 23:
      return -1;
    default:
      mTrack = 0;
      return 4;
  }
}

bool WizardSheet::SkipDisplayTechnology() {
  const int64_t kind = Globals::gGamma.GetMonitorType();
  if (kind != 1 && kind != 2) return false;
  DisplayInfo::SetValue(Globals::gGamma, "Gamut", "-1");
  DisplayInfo::SetValue(Globals::gGamma, "Backlight", "-1");
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  return true;
}

// Asks the normal routing directly, whatever the track: for a display without a backlight the
// answer is page 4, the one after 52.
int64_t WizardSheet::DisplayTechnologyOrNext() { return SkipDisplayTechnology() ? NextPageNormal(52) : 52; }

bool WizardSheet::SkipMakeAndModel() {
  std::string make, model;
  const bool known = MonitorList::GetMonitorMakeModel(Globals::gGamma.GetMonitorHandle(), make, model) != -1;
  // The make and model are stored even when the held key then makes the page appear.
  if (known) DisplayInfo::SetMakeModel(Globals::gGamma, make, model);
  return known && !fw::InputState().CurrentModifiers().meta;
}
