#include "dialogs/ShellPictures.h"

// A found picture is kept, a missing one asked for again; an error of the
// loader leaves the slot as it was.
fw::Picture KeptPicture(fw::Picture& slot, const char* name) {
  if (slot.IsNil()) slot = fw::PictureOpenFromApp(name);
  return slot;
}

namespace {

fw::Picture Kept(fw::Picture& slot, const char* name) { return KeptPicture(slot, name); }

}  // namespace

fw::Picture TavrelXIcon() {
  static fw::Picture slot;
  return Kept(slot, "TavrelXIcon");
}

fw::Picture Tavrel5Icon() {
  static fw::Picture slot;
  return Kept(slot, "Tavrel5Icon");
}

fw::Picture MagnifierButtonIcon() {
  static fw::Picture slot;
  return Kept(slot, "MagnifierButtonIcon");
}

fw::Picture HandButtonIcon() {
  static fw::Picture slot;
  return Kept(slot, "HandButtonIcon");
}

fw::Picture FullScreenButtonIcon() {
  static fw::Picture slot;
  return Kept(slot, "FullScreenButtonIcon");
}

fw::Picture ProjectorPlaceSensor() {
  static fw::Picture slot;
  return Kept(slot, "ProjectorPlaceSensor");
}

fw::Picture DottedLine() {
  static fw::Picture slot;
  return Kept(slot, "DottedLine");
}

fw::Picture SplashPicture() {
  static fw::Picture slot;
  return Kept(slot, "Splash");
}

fw::Picture image_help() {
  static fw::Picture slot;
  return Kept(slot, "image_help");
}

fw::Picture image_logo_morvaleen() {
  static fw::Picture slot;
  return Kept(slot, "image_logo_morvaleen");
}

fw::Picture image_logo_tavrelx2() {
  static fw::Picture slot;
  return Kept(slot, "image_logo_tavrelx2");
}

fw::Picture MVLogo() {
  static fw::Picture slot;
  return Kept(slot, "MVLogo.tif");
}
