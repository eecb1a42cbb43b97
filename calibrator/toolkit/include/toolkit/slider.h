// TavrelUI.OmbrixSlider, the toolkit's horizontal slider: a thin track
// filled with a left-to-right gradient of ColorStops, a grey centre mark and
// a circular knob at Value within Minimum ... Maximum. ColorValue answers the
// track's colour at the value, read from a one-pixel-per-point picture of the
// gradient that every paint makes afresh. Arrow keys and the wheel step by
// ValueStepSmall, a click beside the knob by ValueStepLarge on release, and
// a drag that began on the knob follows the pointer over the whole width.
// Opening, Closing and DoublePressed reach the slider's users unchanged.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "toolkit/inert_control.h"
#include "toolkit/hit_region.h"

namespace TavrelUI {

class OmbrixSlider : public InertControl {
 public:
  static constexpr fw::Color kTrackWithoutStops = fw::ColorFromHex(0xFCDFE4);
  static constexpr fw::Color kCentreMark = fw::ColorFromHex(0xC8C9C7);
  static constexpr fw::Color kKnob = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kKnobDisabled = fw::ColorFromHex(0xC8C9C7);
  static constexpr fw::Color kKnobOutline = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kKnobOutlineDisabled = fw::ColorFromHex(0x53565A);
  static constexpr fw::Color kBeforeFirstPaint = fw::ColorFromHex(0xFEFEFE);
  static constexpr double kKnobPen = 1.5;
  // Beyond this many points past either end a drag stops tracking.
  static constexpr double kDragBand = 20;

  OmbrixSlider();

  // The gradient's colours, spread evenly from the left end to the right
  // end: none paints #FCDFE4, one paints that colour. Read at every paint.
  std::vector<fw::Color> ColorStops;

  // Whole numbers: the setters drop the fraction (towards zero) and redraw.
  // The stored value is clamped again only when Value is next set.
  double Minimum() const { return mMinimum; }
  void SetMinimum(double minimum);
  double Maximum() const { return mMaximum; }
  void SetMaximum(double maximum);
  // Clamped into Minimum ... Maximum (Minimum when the two are crossed);
  // redraws, and raises ValueChanged when it changed, unless LockUpdate.
  double Value() const { return mValue; }
  void SetValue(double value);
  // Stored only; the small step as a whole number.
  double ValueStepSmall() const { return mValueStepSmall; }
  void SetValueStepSmall(double step);
  double ValueStepLarge() const { return mValueStepLarge; }
  void SetValueStepLarge(double step) { mValueStepLarge = step; }
  bool LockUpdate() const { return mLockUpdate; }
  void SetLockUpdate(bool on) { mLockUpdate = on; }

  // The track's colour at Value as the last paint made it: the range's ends
  // are the gradient's first and last columns; #FEFEFE before any paint.
  fw::Color ColorValue() const;

  std::function<void()> onValueChanged;
  // After every paint, once ColorValue gives the painted track's colour.
  std::function<void()> onPainted;

 protected:
  virtual void Event_ValueChanged();

  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  bool Event_KeyDown(const std::string& key) override;
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseDrag(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  bool Event_MouseWheel(int x, int y, int dx, int dy) override;
  // Left to the slider's users, as its opening and closing are.
  void Event_DoublePressed(int x, int y) override { fw::Canvas::Event_DoublePressed(x, y); }

 private:
  // Where Value lies in the range, 0 at Minimum and 1 at Maximum (beyond
  // them outside it); 0 for an empty range, which has no inside.
  double Fraction() const;

  int mMinimum = 0;
  int mMaximum = 100;
  double mValue = 0;
  int mValueStepSmall = 1;
  double mValueStepLarge = 10;
  bool mLockUpdate = false;
  std::optional<HitRegion> knobBounds;
  bool isMouseOnKnob = false;
  struct Point {
    int x = 0, y = 0;
  };
  std::optional<Point> dragLast;
  fw::Picture valuePicture;
};

}  // namespace TavrelUI
