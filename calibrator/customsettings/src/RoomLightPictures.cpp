/*
 * Each function passes KeptPicture its own static slot and one picture name, so the four pictures
 * used by the room light sheets never share a slot and each slot lasts between calls.
 */
#include "customsettings/RoomLightPictures.h"

#include "dialogs/ShellPictures.h"

fw::Picture image_calibration_desksensor() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_calibration_desksensor");
}

fw::Picture image_calibration_LXM_Up() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_calibration_LXM_Up");
}

fw::Picture image_calibration_LXM_Backwards() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_calibration_LXM_Backwards");
}

fw::Picture image_calibration_LXM_Back() {
  static fw::Picture slot;
  return KeptPicture(slot, "image_calibration_LXM_Back");
}
