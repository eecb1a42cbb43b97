#include "globals/DisplayWalk.h"

#include "globals/Globals.h"

DisplayWalk::DisplayWalk() : tracker_(Globals::gGammaTracker), start_(tracker_.GetCurrentGammaIndex()) {}

DisplayWalk::~DisplayWalk() {
  try {
    MakeCurrent(start_);
  } catch (...) {
    // The display list itself failed; there is nothing left to restore.
  }
}

void DisplayWalk::MakeCurrent(int64_t index) const {
  tracker_.SetCurrentGammaObject(index);
  Globals::gGamma = tracker_.GetCurrentGammaObject();
}
