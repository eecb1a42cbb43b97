/*
 * Keeps each picture in a static of its own accessor, handed to Kept by reference so that a
 * successful load stays there and later calls share it.
 */
#include "controls/StepPictures.h"

namespace {

fw::Picture Kept(fw::Picture& kept, const char* name) {
  if (!kept) kept = fw::PictureOpenFromApp(name);
  return kept;
}

}  // namespace

fw::Picture ProgressBarIncompleteTask() {
  static fw::Picture kept;
  return Kept(kept, "ProgressBarIncompleteTask");
}

fw::Picture ProgressBarCurrentTask() {
  static fw::Picture kept;
  return Kept(kept, "ProgressBarCurrentTask");
}

fw::Picture ProgressBarCompletedTask() {
  static fw::Picture kept;
  return Kept(kept, "ProgressBarCompletedTask");
}
