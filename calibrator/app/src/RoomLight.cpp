// Room-light switching: a display calibrated for it has three profiles,
// named alike but for "_low", "_med" or "_high" before the extension, one
// per band of room light; after such a calibration the display is given the
// sibling for the room light measured now. Also the two predicates on the
// calibration's room-light setting and the measured level handed to the
// menu-bar utility through its preference file.
#include <cmath>
#include <string>

#include "app/App.h"
#include "displayinfo/DisplayIdentification.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/format.h"
#include "globals/Globals.h"
#include "globals/RoomLightRule.h"
#include "icc/CMSSupport.h"
#include "prefs/T3U_Prefs.h"
#include "quadrel/quadrel.h"

namespace {

constexpr int64_t kMeasuredRoomLight = 1;
constexpr int64_t kRoomLightSwitching = 2;
constexpr int64_t kTicksBetweenReadings = 8;

const plugins::Lumtra& CurrentDisplay() {
  if (Globals::gGamma.IsNil()) throw fw::NilObjectException("there is no current calibration object");
  return Globals::gGamma;
}

}  // namespace

bool App::DoingAmbientLight() const {
  return CurrentDisplay().Get(plugins::LumtraProperty::mAmbientLight) == kMeasuredRoomLight;
}

bool App::IsRoomLightSwitchingOn() const {
  return CurrentDisplay().Get(plugins::LumtraProperty::mAmbientLight) == kRoomLightSwitching;
}

bool App::IsRLSProfileName(const std::string& profileName, bool& isLow, bool& isMed, bool& isHigh,
                           std::string& baseName) {
  return RoomLightRule::IsRLSProfileName(profileName, isLow, isMed, isHigh, baseName);
}

bool App::RoomLightSiblingFor(const std::string& profileName, double lux, std::string& newName) {
  return RoomLightRule::SiblingFor(profileName, std::trunc(lux), newName);
}

bool App::DoEvalRoomLightSwitching(const std::string& profileName, std::string& newName) {
  newName.clear();
  bool isLow = false, isMed = false, isHigh = false;
  std::string base;
  if (!IsRLSProfileName(profileName, isLow, isMed, isHigh, base)) return false;
  // The first reading after a pause is not trusted.
  plugins::XYZColor reading;
  Globals::gSensor.ReadAmbientLight(reading);
  AllowEventsFor(kTicksBetweenReadings);
  reading = plugins::XYZColor{};
  if (Globals::gSensor.ReadAmbientLight(reading) != 0) return false;
  return RoomLightSiblingFor(profileName, reading.Y, newName);
}

void App::DoRoomLightSwitch() {
  if (Globals::gGamma.IsNil()) return;
  const plugins::Lumtra display = Globals::gGamma;
  std::string name, extension, path;
  CMSSupport::GetProfileName(display, name, extension);
  CMSSupport::GetProfilePath(display, path);
  if (!extension.empty() && extension[0] != '.') extension = "." + extension;
  std::string newName;
  if (!DoEvalRoomLightSwitching(name, newName)) return;
  const fw::FolderItem current(path);
  if (!current.IsValid() || !current.Exists()) return;
  const fw::FolderItem sibling = current.Parent().Child(newName + extension);
  if (!sibling.Exists()) return;
  std::string displayName, userName;
  uint32_t displayID = 0;
  DisplayIdentification::GetDisplayNameAndIDConvoluted(display, displayName, userName, displayID);
  // A refused assignment leaves the previous profile in use; nothing is said.
  quadrel::SetProfile(displayID, sibling.Parent().Path() + "/" + sibling.Name());
}

std::string App::AmbientLevelText(double lux) {
  // A reading that is no number is written as none.
  return fw::Format(std::isfinite(lux) ? lux : 0.0, "-###.00");
}

void App::DoUpdateUtilityInfoFile() {
  const plugins::Lumtra& display = CurrentDisplay();
  double level = 0;
  if (display.Get(plugins::LumtraProperty::mAmbientLight) == kMeasuredRoomLight) {
    plugins::XYZColor room;
    display.GetAmbientLight(room);
    level = room.Y;
  }
  if (!Globals::gT3U_Prefs) throw fw::NilObjectException("the utility's preference file is not open");
  Globals::gT3U_Prefs->SetValue("AmbientLevel", AmbientLevelText(level), true);
}
