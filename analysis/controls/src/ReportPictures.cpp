/*
 * Loads the application's pictures on demand and caches them: each getter owns a static slot and
 * passes it with a resource name to Kept, which fills it once. No lock guards the slots' contents.
 */
#include "analysis_controls/ReportPictures.h"

#include "fw/exceptions.h"

namespace {

// A found picture is kept; a missing or unreadable one is asked for again.
fw::Picture Kept(fw::Picture& slot, const char* name) {
  if (!slot.IsNil()) return slot;
  // Only these two exceptions are swallowed; the slot then stays nil, so the caller gets a nil
  // picture and the next call loads again. Other exceptions reach the getter's caller.
  try {
    slot = fw::PictureOpenFromApp(name);
  } catch (const fw::IOException&) {
  } catch (const fw::UnsupportedFormatException&) {
  }
  return slot;
}

}  // namespace

fw::Picture MagPlus() {
  static fw::Picture slot;
  return Kept(slot, "MagPlus.png");
}

fw::Picture MagActual() {
  static fw::Picture slot;
  return Kept(slot, "MagActual.png");
}

fw::Picture MagMinus() {
  static fw::Picture slot;
  return Kept(slot, "MagMinus.png");
}

fw::Picture MVLogo_Inverted() {
  static fw::Picture slot;
  return Kept(slot, "MVLogo_Inverted");
}

fw::Picture MVLogoBlackOnWhiteRGB() {
  static fw::Picture slot;
  return Kept(slot, "MVLogoBlackOnWhiteRGB");
}

fw::Picture ProgressBarCompletedTask() {
  static fw::Picture slot;
  return Kept(slot, "ProgressBarCompletedTask");
}

fw::Picture ProgressBarCurrentTask() {
  static fw::Picture slot;
  return Kept(slot, "ProgressBarCurrentTask");
}

fw::Picture ProgressBarIncompleteTask() {
  static fw::Picture slot;
  return Kept(slot, "ProgressBarIncompleteTask");
}

fw::Picture TavrelXOutline() {
  static fw::Picture slot;
  return Kept(slot, "TavrelXOutline.png");
}
