#include "customsettings/RoomLightPictures.h"

namespace {

fw::Picture Kept(fw::Picture& slot, const char* name) {
  if (slot.IsNil()) slot = fw::PictureOpenFromApp(name);
  return slot;
}

}  // namespace

fw::Picture image_calibration_desksensor() {
  static fw::Picture slot;
  return Kept(slot, "image_calibration_desksensor");
}

fw::Picture image_calibration_LXM_Up() {
  static fw::Picture slot;
  return Kept(slot, "image_calibration_LXM_Up");
}

fw::Picture image_calibration_LXM_Backwards() {
  static fw::Picture slot;
  return Kept(slot, "image_calibration_LXM_Backwards");
}

fw::Picture image_calibration_LXM_Back() {
  static fw::Picture slot;
  return Kept(slot, "image_calibration_LXM_Back");
}
