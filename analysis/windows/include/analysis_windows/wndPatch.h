// The full-screen patch window every analysis test puts in front of the
// colorimeter: borderless, black, on the whole screen of the display under
// test (globals::gGamma). It paints one colour over the whole window, a
// 3 × 3 checkerboard of the colour and a contrasting black or white, one lit
// cell of a grid on black, or the uniformity results as text in the grid's
// cells.
//
// Device colours are drawn unmanaged: each component (0 to 1) reaches the
// display as round-half-up(component × 255), so the display receives the
// requested drive levels whatever its profile says; m_colorspace (the space
// of the display's own profile) is kept for the tests, which build their
// colours in it. The virtual colorimeter reads these 8-bit values.
//
// The window tells when the patch last asked for is on screen: every
// change of what it should show counts as a patch asked for, every paint
// records the last one it drew, and PatchOnScreen is true when the two
// agree while the window is shown. A reading waits for that.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colorsync/color_space.h"
#include "fw/color.h"
#include "fw/window.h"

// A colour as components 0 to 1 in a colour space (the display's own).
struct DeviceColor {
  colorsync::ColorSpace space;
  double red = 0, green = 0, blue = 0, alpha = 1;
  // The 8-bit drive level of a component: round half up of component × 255,
  // clamped to 0 … 255.
  static uint8_t Level(double component);
  // The colour as the display receives it (alpha ignored: patches are opaque).
  fw::Color Drive() const;
  friend bool operator==(const DeviceColor&, const DeviceColor&) = default;
};

class wndPatch : public fw::Window {
 public:
  wndPatch();

  // The one application-wide instance: the open window, or a new one
  // (hidden, opened full screen on the display under test).
  static std::shared_ptr<wndPatch> Instance();
  // The open instance, without making one.
  static std::shared_ptr<wndPatch> IfOpen();

  // What to paint (defaults as the window opens).
  std::optional<DeviceColor> patchcolorNS;     // every mode but the colour-accuracy plain mode
  fw::Color patchcolor = fw::RGB(0, 0, 0);      // plain mode while the colour-accuracy test runs
  colorsync::ColorSpace m_colorspace;           // the display's space, for building device colours
  bool checkboard = false;
  bool uniformity = false;
  bool showuniformityresult = false;
  int64_t patchline = 3;
  int64_t patchnumber = 0;
  std::array<double, 9> measuredluminance{};
  std::array<double, 9> differencepercentage{};
  int64_t IREpercentage = 0;
  int64_t IREStep = 0;  // kept for the uniformity test; not drawn

  // m_colorspace afresh: the space of the display that shows the window.
  void UpdateNSColorSpace();
  void SetDisplayTypeForThisDisplay() {}

  // Paints the window now; in checkerboard and cell modes then lets events
  // run for 5 ticks (outside the paint), as the display settles.
  void Redraw();

  // The three lines of a results cell: "Measured Value: 120",
  // "Difference Percentage: 3.3%", "Brightness: 50%" (localised captions).
  std::array<std::string, 3> ResultTexts(int cell) const;

  // Whether the patch last asked for has been painted while the window was
  // shown (see the header's note); counts of the patches asked for and painted.
  bool PatchOnScreen();
  uint64_t PatchesAsked();
  uint64_t PatchesPainted() const { return painted_; }

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  void Layout();
  void CreateControls();

  // Everything that decides what the window shows.
  struct Look {
    std::optional<DeviceColor> colour;
    fw::Color plain;
    bool checkboard, uniformity, results, frameworkColour;
    int64_t line, number, level;
    std::array<double, 9> luminance, difference;
    int width, height;
    bool operator==(const Look&) const = default;
  };
  Look Current() const;
  void NoteAsked();

  void PaintCheckerboard(fw::Graphics& g);
  void PaintCell(fw::Graphics& g);
  void PaintResults(fw::Graphics& g);
  void PaintPlain(fw::Graphics& g);

  std::optional<Look> lastAsked_;
  uint64_t asked_ = 0;
  uint64_t painted_ = 0;
};
