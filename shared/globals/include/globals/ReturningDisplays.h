// Gives a display of the calibration objects (Globals::gGammaTracker) that
// is attached again its profile's table, as at start-up: a measurement that
// read it ended when it went away, and its table could not be put back then.
// A program that loads tables keeps one from its start to its end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fw/display_list_watch.h"

namespace Globals {

class ReturningDisplays {
 public:
  // `mayLoad` answers whether a table may be loaded now (not while the
  // program quits: its quit puts the tables back itself); none: always.
  explicit ReturningDisplays(std::function<bool()> mayLoad = {});
  ~ReturningDisplays();
  ReturningDisplays(const ReturningDisplays&) = delete;
  ReturningDisplays& operator=(const ReturningDisplays&) = delete;

  // The display list changed: runs on the main thread (the watch calls it).
  void DisplaysChanged();

 private:
  std::function<bool()> mayLoad_;
  // The displays attached at the last look.
  std::vector<uint32_t> attached_;
  fw::DisplayListWatch displaysWatch_;
};

}  // namespace Globals
