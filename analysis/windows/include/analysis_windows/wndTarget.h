// The sensor target window: black, borderless, full screen on the display
// under test, with the colorimeter's outline (TavrelXOutline) in its
// centre, so that the user sees where to put the sensor. Hiding keeps it
// and its place; closing ends it, and the next use places a new one on the
// display under test at that moment.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "fw/window.h"

class wndTarget : public fw::Window {
 public:
  wndTarget();

  // The one shared instance: the open window, or a new one (hidden).
  static std::shared_ptr<wndTarget> Instance();
  // Closes the open instance; nothing when there is none.
  static void CloseIfOpen();
  // Hides the open instance, which keeps it and its place; nothing when
  // there is none.
  static void HideIfOpen();

  // Where the outline of this size goes: centred, each coordinate cut
  // toward zero (a picture larger than the window gets negative ones).
  static std::pair<int, int> OutlinePlace(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
};
