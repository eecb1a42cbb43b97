/*
 * Lets the user pick which display the wizard works on and keeps the global current display in
 * step with a pop-up list. OnSetActive fills the list from the display tracker, m_Monitor_Change
 * makes the picked row current at once, and OnKillActive confirms the pick by moving the wizard
 * window or, if the user declines, goes back to the previous display. Two row numbers carry the
 * state: mSelectedMonitor is the confirmed row and m_oldGammaIndex the last row handled. Rows
 * stand in tracker order, so a row number doubles as a tracker index.
 */
#include "wizardpages/SelectMonitorControl.h"

#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayIdentification.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/ManufacturerNames.h"
#include "displaysetup/DisplayNaming.h"
#include "devicesupport/DeviceSupportMac.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/MainWindowShell.h"
#include "prefs/Utils.h"
#include "settingsdialogs/RenameDisplay.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardframe/WizardSheet.h"

namespace {

constexpr int64_t kCentred = 1;

bool OneClick() { return HasRunningShell() && RunningShell().IsTapwiseCalibration(); }

std::string UserName(const plugins::Lumtra& display) {
  return DisplayInfo::GetValue(display, "DisplayNameUser");
}

// Does nothing without a window, so callers can pass the result of TrueWindow unchecked.
void PlaceWizardOn(fw::Window* wizard, const plugins::Lumtra& display) {
  if (wizard) Utils::PositionWindowOnThisDevice(wizard, display.GetMonitorHandle(), kCentred);
}

}  // namespace

SelectMonitorControl::SelectMonitorControl()
    : m_CalibrateThisDisplay(Add<fw::CheckBox>("m_CalibrateThisDisplay", 0, kHeight + 4, 20, 20)),
      m_Monitor(Add<fw::PopupMenu>("m_Monitor", 0, 0, kWidth, kHeight)),
      StaticTextEX1(Add<StaticTextEX>("StaticTextEX1", 22, kHeight + 4, kWidth - 22, 20)) {
  // The layout keeps all three hidden: OnSetActive shows the pop-up; the
  // check box and its label carry no words and are never shown.
  m_Monitor.SetVisible(false);
  // The pop-up fills the panel's height, which the holding page's form gives.
  m_Monitor.SetLocks(true, true, false, true);
  m_CalibrateThisDisplay.SetVisible(false);
  StaticTextEX1.SetVisible(false);
  StaticTextEX1.LinkCtl = "m_CalibrateThisDisplay";
  StaticTextEX1.MouseDownOnTextOnly = true;
  // The handlers are attached after the controls have been set up, so the settings above do not
  // reach them.
  m_CalibrateThisDisplay.onAction = [this] { m_CalibrateThisDisplay_Action(); };
  m_Monitor.onChange = [this] { m_Monitor_Change(); };
}

void SelectMonitorControl::m_CalibrateThisDisplay_Action() {
  Globals::gGamma.Set(plugins::LumtraProperty::mCalibrateThisDisplay, m_CalibrateThisDisplay.Value() ? 1 : 0);
}

void SelectMonitorControl::TickCalibrateThisDisplay() {
  m_CalibrateThisDisplay.SetValue(Globals::gGamma.Get(plugins::LumtraProperty::mCalibrateThisDisplay) == 1);
}

// Switches to a display by index without going through the pop-up. The tracker is set before
// gGamma is fetched from it; in the reverse order gGamma would still name the previous display.
void SelectMonitorControl::MakeCurrent(int64_t index) {
  Globals::gGammaTracker.SetCurrentGammaObject(index);
  Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
  // The information window, the curves viewer and the curve editor follow
  // the current display, each only while it is open.
  if (HasRunningShell()) RunningShell().RefreshToolWindows();
  TickCalibrateThisDisplay();
}

// Selects a row while the pop-up is hidden, because m_Monitor_Change ignores a hidden pop-up, and
// then restores the earlier visibility. While OneClick holds, that handler takes changes of a
// hidden pop-up too.
void SelectMonitorControl::SelectQuietly(int64_t row) {
  const bool shown = m_Monitor.Visible();
  m_Monitor.SetVisible(false);
  m_Monitor.SetListIndex(static_cast<int>(row));
  m_Monitor.SetVisible(shown);
}

// Rebuilds the list with one row per tracked display and selects the one whose name equals the
// current display's, ignoring case. With equal names the last one wins; with no match row 0 is
// taken.
void SelectMonitorControl::SetupSelectedDisplayPopup() {
  m_Monitor.RemoveAllRows();
  const std::string current = UserName(Globals::gGamma);
  int64_t selected = 0, n = 0;
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  for (plugins::Lumtra d = tracker.GetFirstGammaObject(); !d.IsNil(); d = tracker.GetNextGammaObject(d)) {
    std::string name = DisplayNaming::WithoutControlCharacters(UserName(d));
    std::string make, model;
    bool repaired = false;
    // An empty name, or one containing the generic colour LCD wording, is replaced by the built-in
    // display name; of the identification only the make is used.
    if (name.empty() || fw::ContainsIgnoringCase(name, DeviceSupportMac::kColorLCDEnglish())) {
      DisplayIdentification::GetMonitorMakeModelUsingBetterDisplayID(d.GetMonitorHandle(), make, model);
      name = DeviceSupportMac::kBuiltInDisplayEnglish();
      repaired = true;
    } else if (ManufacturerNames::DisplayNameHasGenericPNP(name)) {
      DisplayIdentification::GetMonitorMakeModelUsingBetterDisplayID(d.GetMonitorHandle(), make, model);
      model = DisplayNaming::WithoutControlCharacters(model);
      // A generic PNP name gives way to the identified model, but stays as it is when no model was
      // found.
      if (!model.empty()) {
        name = model;
        repaired = true;
      }
    }
    make = DisplayNaming::WithoutControlCharacters(make);
    // The repaired name is written to the display's record as well, so the record and the row
    // agree.
    if (repaired) DisplayInfo::SetMakeModel(d, make, name);
    if (fw::EqualsIgnoringCase(name, current)) selected = n;
    // The additional text marks displays without a LastCalibrated value. It is appended after the
    // comparison above, since a marked name would no longer equal the current one.
    if (!m_additionalText.empty() && DisplayInfo::GetValue(d, "LastCalibrated").empty())
      name += " - " + m_additionalText;
    m_Monitor.AddRow(name);
    ++n;
  }
  // An empty tracker gives -1, no selection; OnKillActive then finds no choice to confirm.
  SelectQuietly(n == 0 ? -1 : selected);
  m_Monitor.SetVisible(true);
}

// Moves the selection to the current display without rebuilding the rows. As in the setup, the
// last equal name wins and row 0 is the fallback.
void SelectMonitorControl::SetToCurrentDisplay() {
  const std::string current = UserName(Globals::gGamma);
  int64_t row = 0, n = 0;
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  for (plugins::Lumtra d = tracker.GetFirstGammaObject(); !d.IsNil(); d = tracker.GetNextGammaObject(d), ++n)
    if (fw::EqualsIgnoringCase(UserName(d), current)) row = n;
  // The tracker may hold more displays than the list had when it was filled, so a row past its end
  // is not selected.
  if (row < m_Monitor.RowCount()) m_Monitor.SetListIndex(static_cast<int>(row));
}

// Tells whether the current display still lacks details the user has to supply. Any one sign is
// enough: the uncalibrated mark in the row, a monitor type of -1, the NewMonitorList flag, a
// placeholder name of -1 or -2, or a negative SensorMode.
bool SelectMonitorControl::NeedsIdentification() const {
  const plugins::Lumtra& gamma = Globals::gGamma;
  if (fw::ContainsIgnoringCase(m_Monitor.Text(), m_additionalText)) return true;
  if (gamma.GetMonitorType() == -1) return true;
  if (DisplayInfo::GetValue(gamma, "NewMonitorList") == "1") return true;
  const std::string name = fw::Trim(UserName(gamma));
  if (name == "-1" || name == "-2") return true;
  return fw::Val(DisplayInfo::GetValue(gamma, "SensorMode")) < 0;
}

void SelectMonitorControl::m_Monitor_Change() {
  // Changes made by code while the pop-up is hidden end here, except in one-click calibration.
  if (!OneClick() && !m_Monitor.Visible()) return;
  const int64_t row = m_Monitor.ListIndex();
  const std::string text = m_Monitor.Text();
  if (row < 0) return;
  if (fw::EqualsIgnoringCase(text, Vask3_10_Strings::IDS_Rename())) {
    std::string name = UserName(Globals::gGamma);
    const int64_t answer = RenameDisplay::DoModal(name);
    // A blank name is no name: the record keeps the one it had.
    if (answer == 1 && !fw::Trim(name).empty()) {
      DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", name);
      DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
      std::vector<std::string> rows;
      for (int i = 0; i < m_Monitor.RowCount(); ++i) rows.push_back(m_Monitor.RowText(i));
      // The rows are copied, the one of the previously handled display gets the new name, and the
      // list is refilled in the same order, so row numbers keep matching the tracker.
      if (m_oldGammaIndex >= 0 && m_oldGammaIndex < static_cast<int64_t>(rows.size()))
        rows[static_cast<size_t>(m_oldGammaIndex)] = name;
      m_Monitor.RemoveAllRows();
      for (const std::string& r : rows) m_Monitor.AddRow(r);
    }
    // Rename is an action and not a display, so the selection returns to the display row chosen
    // before it. The separator below is treated alike.
    m_Monitor.SetListIndex(static_cast<int>(m_oldGammaIndex));
  } else if (text == "-") {
    m_Monitor.SetListIndex(static_cast<int>(m_oldGammaIndex));
  } else {
    Globals::gGammaTracker.SetCurrentGammaObject(row);
    Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
    // The user is asked for display details when the row differs from the confirmed one, and not
    // in one-click or immediate-switch mode.
    if (!OneClick() && !m_additionalText.empty() && row != mSelectedMonitor && !m_switchImmidiately &&
        NeedsIdentification() && WizardPage::mSheet) {
      if (WizardPage* page = WizardPage::mSheet->CurrentPage()) page->EditDisplayInformation();
    }
    if (HasRunningShell()) RunningShell().RefreshToolWindows();
    TickCalibrateThisDisplay();
    // In immediate mode the pick is confirmed here instead of when the page is left.
    if (m_switchImmidiately) OnKillActive();
  }
  if (m_ownerPage) {
    m_ownerPage->OnMonitorSelectPopupChange();
    // OnKillActive hides the pop-up, so it has to be shown again for the page that stays open.
    m_Monitor.SetVisible(true);
  }
  m_oldGammaIndex = m_Monitor.ListIndex();
}

// Confirms the picked display and returns false only when the user declines the move. Hiding the
// pop-up first keeps the selection change further down from running the handler as a user's pick.
bool SelectMonitorControl::OnKillActive() {
  m_Monitor.SetVisible(false);
  bool result = true;
  const plugins::Lumtra first = Globals::gGammaTracker.GetGammaObject(0);
  // A panel never prepared (no rows yet) has no choice to confirm.
  if (m_Monitor.ListIndex() >= 0 && m_Monitor.ListIndex() != mSelectedMonitor) {
    // Going to the tracker's first display moves the window without asking; another display needs
    // the user's consent.
    if (!first.IsNil() && Globals::gGamma.GetMonitorHandle() == first.GetMonitorHandle()) {
      PlaceWizardOn(TrueWindow(), first);
    } else {
      std::string message = Vask3_10_Strings::IDS_MovingToAnotherDisplay();
      const size_t at = message.find("%1");
      if (at != std::string::npos) message.replace(at, 2, UserName(Globals::gGamma));
      const int64_t answer = OKCancelDialog::DoModal(message, true, "Cancel", "OK", false, "", 1, 0, kCentred);
      if (answer == 1) {
        fw::Window* wizard = TrueWindow();
        if (wizard && HasRunningShell() && RunningShell().ClassicWizardExists()) {
          // The classic wizard is hidden during the move and shown again at its new place.
          wizard->SetVisible(false);
          PlaceWizardOn(wizard, Globals::gGamma);
          wizard->SetVisible(true);
        } else {
          PlaceWizardOn(wizard, Globals::gGamma);
        }
      } else {
        result = false;
        // Declining restores the confirmed row, then the display behind it, then the page, which
        // reloads itself from that display. MakeCurrent is needed because the hidden pop-up's
        // handler does not switch the display.
        m_Monitor.SetListIndex(static_cast<int>(mSelectedMonitor));
        MakeCurrent(mSelectedMonitor);
        if (WizardPage::mSheet)
          if (WizardPage* page = WizardPage::mSheet->CurrentPage()) page->OnSetActive();
      }
    }
  }
  mSelectedMonitor = m_Monitor.ListIndex();
  return result;
}

void SelectMonitorControl::OnSetActive() {
  m_Monitor.SetVisible(true);
  SetWidth(Width());
  SetupSelectedDisplayPopup();
  // Both row numbers start equal, so a freshly shown panel reports no change and leaving it asks
  // nothing.
  m_oldGammaIndex = m_Monitor.ListIndex();
  mSelectedMonitor = m_oldGammaIndex;
  TickCalibrateThisDisplay();
  if (WizardSheetShared::mTrack == 2) {
    if (dynamic_cast<WizardPage*>(m_ownerPage)) {
      // The separator and Rename rows come after the display rows, so they do not shift the row
      // numbers used as tracker indexes.
      m_Monitor.AddRow("-");
      m_Monitor.AddRow(Vask3_10_Strings::IDS_Rename());
    }
  } else {
    m_CalibrateThisDisplay.SetVisible(false);
    StaticTextEX1.SetVisible(false);
  }
  if (m_switchImmidiately) PlaceWizardOn(TrueWindow(), Globals::gGamma);
}

// True between a pick and its confirmation. Opening on row 0 gives 0 and 0; picking row 1 gives 0
// and 1, a change; OnKillActive then makes both 1.
bool SelectMonitorControl::IsMonitorChanged() { return mSelectedMonitor != m_oldGammaIndex; }

// The pop-up is resized along with the panel, as it spans the full width.
void SelectMonitorControl::SetWidth(int width) {
  fw::ContainerControl::SetWidth(width);
  m_Monitor.SetWidth(width);
}

// The owner is kept as a pointer and must outlive its use here. Binding also supplies the text
// that marks uncalibrated displays, so it has to come before the list is filled for the mark to
// appear.
void SelectMonitorControl::BindOwner(MultimonitorWizardPage& owner) {
  m_ownerPage = &owner;
  m_additionalText = Vask3_10_Strings::IDS_Uncalibrated();
}

SelectMonitorControl& AddSelectMonitorControl(fw::ContainerControl& page, int left, int top, int width) {
  auto& panel = page.Add<SelectMonitorControl>("m_selectMonitorControl", left, top, width, SelectMonitorControl::kHeight);
  panel.SetWidth(width);
  return panel;
}
