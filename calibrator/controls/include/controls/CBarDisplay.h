// The classic calibration window's level bar: a framed horizontal bar whose
// fill shows where a value lies between a lower and an upper end, in bands
// of colour from mFromColor at its outline to mToColor at its centre line,
// and, with marks on, a green zone above and below the bar 4 value units to
// either side of the target. It draws everything itself and reacts to no
// input. Values change only through the operations below and show at the
// owner's next repaint; opening the control resets them (range 0 to 1,
// target 0.3, marks on, the blue bar colours), so an owner sets it up after
// it has opened.
//
// A range whose upper end is not above its lower end has no place for a
// value: the bar then shows its background and frame only.
#pragma once

#include <optional>
#include <vector>

#include "controls/Types.h"
#include "fw/canvas.h"
#include "fw/color.h"

class CBarDisplay : public fw::Canvas {
 public:
  static constexpr fw::Color kZoneColor{0x00, 0xBB, 0x00, 0};

  CBarDisplay();

  fw::Color backColor{0x5B, 0x5B, 0x5B, 0};
  fw::Color borderColor{0x7D, 0x7D, 0x7D, 0};
  double mCurVal = 0;
  fw::Color mFromColor{0, 0, 0, 0};
  bool mHasTickMarks = false;
  double mMaxVal = 0;
  double mMinVal = 0;
  double mTgtVal = 0;
  fw::Color mToColor{0, 0, 0, 0};

  void SetMin(double v) { mMinVal = v; }
  void SetMax(double v) { mMaxVal = v; }
  void SetTgt(double v) { mTgtVal = v; }  // not limited to the range
  // Limited to the range: the larger of x and the lower end, then the
  // smaller of that and the upper end.
  void SetValue(double x);
  double GetMin() const { return mMinVal; }
  double GetMax() const { return mMaxVal; }
  double GetTgt() const { return mTgtVal; }
  void SetBarColor(fw::Color from, fw::Color to);
  void SetHasTickMarks(bool on) { mHasTickMarks = on; }

  // Whole percent of v within the range, the per-mille value rounded half
  // up; nullopt for an empty or reversed range or a value with no finite
  // place in it.
  std::optional<int64_t> Percent(double v) const;

  // Drawing operations, in the control's own points.
  void GetClientRect(rbRect& r) const;
  static void DeflateRect(rbRect& r, int64_t dx, int64_t dy);
  static void SetPoint(rbPoint& p, int64_t x, int64_t y);
  static void MovePoint(rbPoint& p, int64_t dx, int64_t dy);
  static void FillRect(fw::Graphics& g, rbRect r, fw::Color c);
  static void FrameRect(fw::Graphics& g, rbRect r, fw::Color c);
  void DrawTargetRect(fw::Graphics& g, rbRect r, int64_t zoneLeft, int64_t zoneRight, int64_t bandHeight) const;
  void DrawTopTickH(fw::Graphics& g, rbRect r, int64_t x, int64_t length) const;
  void DrawBottomTickH(fw::Graphics& g, rbRect r, int64_t x, int64_t length) const;
  void DrawHorizontal(fw::Graphics& g) const;
  // A bar narrower than it is tall: the same bar standing, filled from the
  // bottom, its zone to the left and right.
  void DrawVertical(fw::Graphics& g) const;

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  // The gradient rings filling `r` from the outline inwards.
  void FillRings(fw::Graphics& g, rbRect r, int64_t rings) const;
};
