// A walk over the displays of Globals::gGammaTracker that moves the current
// display: MakeCurrent makes display i current and Globals::gGamma its
// object; when the walk ends, however it ends (an error included), the
// display that was current at its start is current again and
// Globals::gGamma is its object.
#pragma once

#include <cstdint>

#include "globals/PluginClasses.h"

class DisplayWalk {
 public:
  // fw::NilObjectException without a display list.
  DisplayWalk();
  ~DisplayWalk();
  DisplayWalk(const DisplayWalk&) = delete;
  DisplayWalk& operator=(const DisplayWalk&) = delete;

  void MakeCurrent(int64_t index) const;
  int64_t Count() const { return tracker_.GetCount(); }

 private:
  plugins::LumtraTracker tracker_;
  int64_t start_;
};
