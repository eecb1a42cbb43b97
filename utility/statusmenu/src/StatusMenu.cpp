// The status item's menu: built afresh on every click from the moment's
// state (the running applications, the profile manager, the main
// application's place, the displays offered for one-click work), each row
// queuing its command on the command timer; and the commands themselves.
#include <algorithm>
#include <string>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/folder_watch.h"
#include "fw/services.h"
#include "fw/status_item.h"
#include "texts/DunmorStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "utility/Jobs.h"
#include "utility/LoadLUTs.h"
#include "utility/TextFills.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace utility {

namespace {

std::string WithoutEllipsis(std::string text) { return ReplaceAll(std::move(text), "...", ""); }

}  // namespace

void UtilityApp::DoBuildTavrel3Menu() {
  Trace("DoBuildTavrel3Menu");
  DoWhatsNewPrefsCheck();
  const bool busy = VaskIsRunning() || PXRIsRunning() || fDoingProfileManagement;
  const bool managerClosed = !fDoingProfileManagement;
  fLastTapwiseCommand = fFirstTapwiseCommand;
  fLastTapwiseRecalCommand = fFirstTapwiseRecalCommand;

  if (!fNSStatusItem) {
    fNSStatusItem = std::make_unique<fw::StatusItem>();
    // The status area may come up after the utility at login: it is waited
    // for. Without one the utility has no face at all, which is a failure.
    if (!fNSStatusItem->WaitForStatusArea(10000)) {
      // The end of the session ended the wait: no failure to tell.
      if (fw::ApplicationHasQuit()) return;
      LogWrite("No status area on this desktop: quitting", true, 0, 0);
      fw::MsgBox("Cocoa not loaded.");
      DoQuit(1);
      return;
    }
    fNSStatusItem->SetClickAction([this] { StatusItemClicked(); });
    DoSetMenuIcon(0, 0, 0, 0);
  }

  std::vector<fw::StatusMenuRow> rows;
  auto add = [this, &rows](int64_t id, const std::string& caption, bool enabled) {
    fw::StatusMenuRow row;
    row.caption = caption;
    row.tag = std::to_string(id);
    row.enabled = enabled;
    // Choosing only queues the command: it runs from the timer, outside the
    // menu's own event.
    row.action = [this, id, caption] {
      if (fTimerCommand) fTimerCommand->Start(500, id, caption);
    };
    rows.push_back(std::move(row));
  };
  auto separator = [&rows] { rows.push_back(fw::StatusMenuRow::Separator()); };

  add(kCmdStatus, UtilityStrings::kMenuStatus(), managerClosed);
  SetMainAppName();
  WatchRecords();
  add(kCmdLaunch, ReplaceAll(UtilityStrings::kMenuLaunchApp(), "{appname}", Globals::gLaunchAppName),
      Globals::gMainApp.has_value() && !busy);
  separator();
  add(kCmdPrefs, Vask3_10_Strings::MenuItem_Preferences(), managerClosed);
  add(kCmdAbout, UtilityStrings::kAbout() + " TavrelUtility...", managerClosed);
  add(kCmdRoomLight, UtilityStringsCHANGED::kMenuTakeAmbientLightMeasurement(), managerClosed);
  separator();
  add(kCmdWhatsNew, DunmorStrings::kWhatsNew(), managerClosed);
  separator();
  add(kCmdProfiles, UtilityStringsCHANGED::kMenuProfileManagement(), managerClosed);

  fTapwiseNames.clear();
  fTapwiseIsCalibrated.clear();
  DoGetTapwiseDisplayInfo();
  // At most kMaxTapwiseEntries of each kind, so the two id blocks never meet.
  const size_t n = std::min(fTapwiseNames.size(), static_cast<size_t>(kMaxTapwiseEntries));
  if (n > 0) {
    const std::string calibrate = WithoutEllipsis(Vask3_10_Strings::MenuItem_Calibrate());
    const std::string recal = WithoutEllipsis(Vask3_10_Strings::MenuItem_Recal());
    separator();
    for (size_t i = 0; i < n; ++i, ++fLastTapwiseCommand)
      add(fFirstTapwiseCommand + static_cast<int64_t>(i), calibrate + " " + fTapwiseNames[i] + "...",
          !busy && fTapwiseIsCalibrated[i]);
    separator();
    for (size_t i = 0; i < n; ++i, ++fLastTapwiseRecalCommand)
      add(fFirstTapwiseRecalCommand + static_cast<int64_t>(i), recal + " " + fTapwiseNames[i] + "...",
          !busy && fTapwiseIsCalibrated[i]);
  }
  separator();
  add(kCmdQuit, Vask3_10_Strings::IDS_Quit(), true);

  fNSMenuItems = rows;
  fNSStatusItem->SetMenu(std::move(rows));
  fNSStatusItem->Publish();
}

void UtilityApp::WatchRecords() {
  const fw::FolderItem folder = DisplayInfo::RecordFolder(kCompanyName(), Globals::gMainAppName);
  const std::string path = folder.IsValid() ? folder.Path() : "";
  if (path == fRecordsWatched) return;
  fw::StopWatchingFolder(fRecordsWatch);
  fRecordsWatched = path;
  fRecordsWatch = path.empty() ? 0 : fw::WatchFolder(folder, [this] { DoRefreshTavrel3Menu(); });
}

void UtilityApp::DoRefreshTavrel3Menu() {
  if (fNSStatusItem && !fQuitting) DoBuildTavrel3Menu();
}

void UtilityApp::DoRebuildTavrel3Menu() {
  fNSMenuItems.clear();
  if (fNSStatusItem) fNSStatusItem->SetMenu({});
  DoBuildTavrel3Menu();
}

void UtilityApp::StatusItemClicked() {
  // The menu lists the displays as they are now: a display that came or
  // went since the watcher's last look is seen before the rows are made.
  if (fMonitorMonitors) fMonitorMonitors->MonitorMonitorsEvent();
  if (fDoingProfileManagement) DoActivate();
  DoRebuildTavrel3Menu();
}

void UtilityApp::DoHandleTavrel3Menu(int64_t command, const std::string& title) {
  if (fMenuCommand) return fMenuCommand(command, title);
  const bool visible = IsMyProcessVisible();
  if (fQuitting) return;
  const int64_t calibrations = fLastTapwiseCommand - fFirstTapwiseCommand;
  const int64_t recals = fLastTapwiseRecalCommand - fFirstTapwiseRecalCommand;
  // Set by a command whose window stays open after it returns.
  bool windowStaysOpen = false;
  switch (command) {
    case kCmdStatus:
      DoActivate();
      DoStatus();
      break;
    case kCmdLaunch:
      if (Globals::gMainApp) fw::Workspace().Launch(Globals::gMainApp->Path(), {});
      break;
    case kCmdLoadAndEnable:
      LoadLUTs::MyLoadAllLUTs(*this, false);
      if (fTimerLUTLoad) fTimerLUTLoad->Enable();
      break;
    case kCmdClearAndDisable:
      LoadLUTs::MyClearAllLUTs();
      if (fTimerLUTLoad) fTimerLUTLoad->Disable();
      break;
    case kCmdPrefs:
      DoActivate();
      DoPrefs();
      break;
    case kCmdLoadNow:
      LoadLUTs::MyLoadAllLUTs(*this, true);
      break;
    case kCmdAbout:
      DoActivate();
      DoAbout(false, false);
      // The About window closes by itself after its 15 s: hiding the
      // utility again now would take it away the moment it appeared.
      windowStaysOpen = true;
      break;
    case kCmdRoomLight:
      TakeManualMeasurement();
      break;
    case kCmdQuit:
      DoQuitCommand();
      break;
    default:
      if (command >= fFirstTapwiseCommand && command < fFirstTapwiseCommand + calibrations) {
        DoTapwiseCalibration(command);
      } else if (command >= fFirstTapwiseRecalCommand && command < fFirstTapwiseRecalCommand + recals) {
        DoTapwiseRecalibration(command);
      } else if (command == kCmdProfiles) {
        DoActivate();
        DoProfileManagement();
      } else if (command == kCmdWhatsNew) {
        DoActivate();
        DoWhatsNewDialog();
      } else if (Globals::DEBUG_) {
        fw::MsgBox("UtilityApp.DoHandleTavrel3Menu-unknown command " + std::to_string(command));
      }
      break;
  }
  if (!visible && !windowStaysOpen) DoSetVisibility(false);
}

}  // namespace utility
