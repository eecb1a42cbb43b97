// A virtual display for the solver tests and a colorimeter over its model:
// what a sensor reads when the display shows an 8-bit grey or colour, through
// the loaded video-card table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ColorTypes.h"
#include "Gamma.h"

namespace rig {

constexpr const char* kUUID = "BBBBBBBB-0000-0000-0000-000000000002";
constexpr uint32_t kDisplay = 1;

// Takes the virtual displays into use in the test's sandbox (once per test;
// a program without tests keeps them until it ends). Display 1:
// sRGB-like primaries, a bluish native white, black 0.3 cd/m², peak
// 150 cd/m², gamma 2.4 in red and green and a steeper blue; a virtual H
// colorimeter sits at its centre, where Measure reads. Display 2 is
// OLED-like (wide primaries, black 0.0005 cd/m², gammas 2.6, 2.2 and 1.9);
// display 3 a bright wide-gamut panel with a warm white (black 0.15 cd/m²,
// gammas 2.2, 2.1 and 2.3).
void UseDisplay();
// The calls below work on display 1, or on the one a live OnDisplay names.
class OnDisplay {
 public:
  explicit OnDisplay(uint32_t id);
  ~OnDisplay();
  OnDisplay(const OnDisplay&) = delete;
  OnDisplay& operator=(const OnDisplay&) = delete;

 private:
  uint32_t previous_;
};
// Shows the colour on the whole display and reads it: from the display
// model, or with the reader set below.
xyzColor Measure(int r, int g, int b);
// A reading of what the display shows now (a colorimeter, say); an empty
// reader goes back to the display model.
using Reader = std::function<xyzColor()>;
void SetReader(Reader reader);
// Loads the identity into the display.
void ResetTables();
// The display's loaded table of one channel (0..2), 256 entries.
std::vector<float> LoadedTable(int channel);

// The 16 solver levels 15, 31, ..., 255 (or, with `even`, n levels spread
// evenly: i * 255 / n for i = 1..n) of one colour ramp: channel 0..2, or 3
// for grey.
std::vector<xyzColor> MeasureRamp(int channel, const std::vector<int>& drives);
std::vector<int> SolverLevels();
std::vector<int> EvenLevels(int n);

// Readings of the primaries, black, white and mid grey into g, a display
// bound to the virtual one and its default target (2.2, 6500 K), correction on.
void Prepare(Gamma& g);

}  // namespace rig
