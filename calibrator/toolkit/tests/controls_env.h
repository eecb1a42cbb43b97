// What the tests of the toolkit's buttons, link and icon share: a toolkit
// window on the driven clock, whole-window renders with pixel measures
// (colours, the ink of a drawn control), icons made in memory, and controls
// that count their paints.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/geometry.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "fw/window.h"
#include "toolkit/window.h"
#include "toolkit_env.h"

namespace controls_env {

class ControlsTest : public toolkit_env::ToolkitTest {
 protected:
  void SetUp() override;
  // The window SetUp makes; a plain toolkit window unless overridden.
  virtual std::shared_ptr<TavrelUI::OmbrixWindow> MakeWindow();
  // Shows the window (made in SetUp: 600 x 400 on the first display).
  void Show();
  // Lets `ms` of driven time pass, with every timer, paint and event due.
  static void RunFor(int64_t ms);
  static int64_t Now();  // ms of the driven clock since SetUp
  // The whole window as it paints now.
  fw::Picture Render() const;
  fw::Color At(int x, int y) const;  // one pixel of a fresh render

  std::shared_ptr<TavrelUI::OmbrixWindow> window;
  std::shared_ptr<fw::ScriptedServices> services;

 private:
  static inline int moves_ = 0;
};

// The pixel of `area` (in points of the picture) that differs most from
// `from`: for a control in one colour over a known ground, that colour where
// it covers whole pixels.
fw::Color Farthest(const fw::Picture& picture, fw::Rect area, fw::Color from);

// How much of a pixel a colour `ink` drawn over `ground` covers, 0 ... 1,
// read on the channel where the two differ most.
double Coverage(fw::Color pixel, fw::Color ground, fw::Color ink);

// The ink of one row or column of a render: its first and last pixel covered
// by more than half, and the summed coverage (the drawn length in pixels).
struct Ink {
  int first = -1, last = -1;
  double length = 0;
};
Ink RowInk(const fw::Picture& picture, int y, int from, int to, fw::Color ground, fw::Color ink);
Ink ColumnInk(const fw::Picture& picture, int x, int from, int to, fw::Color ground, fw::Color ink);

// The first and last column of `area` (in pixels of the picture) where any
// row holds ink covering more than half a pixel; length is left 0.
Ink ColumnsWithInk(const fw::Picture& picture, fw::Rect area, fw::Color ground, fw::Color ink);

// The width of a text on one line in "Helvetica" of that size, bold or not.
double HelveticaWidth(const std::string& text, double size, bool bold);

// An opaque picture of width x height pixels in one colour, made for `scale`.
fw::Picture Solid(int width, int height, fw::Color color, double scale = 1);

// A control class that counts the paints it receives.
template <class Control>
class Counted : public Control {
 public:
  using Control::Control;
  int paints = 0;

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override {
    ++paints;
    Control::Event_Paint(g, areas);
  }
};

}  // namespace controls_env
