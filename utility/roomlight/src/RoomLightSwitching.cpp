// Room-light switching: a display calibrated for it carries three profiles
// of one calibration side by side, "<name>_low", "_med" and "_high"; after
// each room-light reading (and after a display change) every such display
// is given the member for the current average level, through the display
// plugin, with one status-log line per assignment.
#include <cstdint>
#include <string>

#include "displayinfo/DisplayIdentification.h"
#include "fw/files.h"
#include "globals/Globals.h"
#include "globals/RoomLightRule.h"
#include "icc/CMSSupport.h"
#include "quadrel/quadrel.h"
#include "utility/Jobs.h"
#include "utility/UtilityApp.h"

namespace utility {

bool UtilityApp::IsRLSProfileName(const std::string& profileName, bool& isLow, bool& isMed, bool& isHigh,
                                  std::string& baseName) {
  return RoomLightRule::IsRLSProfileName(profileName, isLow, isMed, isHigh, baseName);
}

bool UtilityApp::DoEvalRoomLightSwitching(const std::string& profileName, std::string& newProfileName) {
  newProfileName.clear();
  bool isLow = false, isMed = false, isHigh = false;
  std::string base;
  if (!IsRLSProfileName(profileName, isLow, isMed, isHigh, base)) return false;
  fIsInRLSSet = true;
  if (fCurrentAmbientAverageVal == -1) return false;
  return RoomLightRule::SiblingFor(profileName, static_cast<double>(fCurrentAmbientAverageVal), newProfileName);
}

void UtilityApp::DoRefreshRLSDisplays(bool checkDisplaysFirst) {
  Trace(std::string("DoRefreshRLSDisplays ") + (checkDisplaysFirst ? "true" : "false"));
  if (VaskIsRunning() || PXRIsRunning()) return;
  if (fDoingProfileManagement) return;
  // The check may install a new display list, and may run a pass of its
  // own; this pass goes on with the list then current.
  if (checkDisplaysFirst && fMonitorMonitors) fMonitorMonitors->MonitorMonitorsEvent();
  const plugins::LumtraTracker tracker = ::Globals::gGammaTracker;
  if (tracker.IsNil()) return;
  fIsInRLSSet = false;
  for (plugins::Lumtra display = tracker.GetFirstGammaObject(); !display.IsNil();
       display = tracker.GetNextGammaObject(display)) {
    // A display without a current profile is skipped before the library is
    // asked, which would report the missing profile in its error window.
    if (quadrel::GetProfilePath(display.GetMonitorHandle()).empty()) continue;
    std::string name, extension, path;
    CMSSupport::GetProfileName(display, name, extension);
    CMSSupport::GetProfilePath(display, path);
    if (!extension.empty() && extension[0] != '.') extension = "." + extension;
    std::string newName;
    if (!DoEvalRoomLightSwitching(name, newName)) continue;
    if (path.empty()) continue;
    const fw::FolderItem current(path);
    if (!current.IsValid() || !current.Exists()) continue;
    const fw::FolderItem sibling = current.Parent().Child(newName + extension);
    if (!sibling.Exists()) continue;
    std::string displayName, userName;
    uint32_t displayID = 0;
    DisplayIdentification::GetDisplayNameAndIDConvoluted(display, displayName, userName, displayID);
    const std::string prefix = "(" + userName + "): ";
    const std::string profileName = newName + extension;
    if (quadrel::SetProfile(displayID, sibling.Parent().Path() + "/" + sibling.Name()))
      StatusLogAdd(prefix + "Switched to profile " + profileName + " for Room Light Switching.");
    else
      StatusLogAdd(prefix + "Failed to switch to profile " + profileName + " for Room Light Switching, err = " +
                   std::to_string(-1));
  }
}

}  // namespace utility
