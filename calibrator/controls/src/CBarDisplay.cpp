/*
 * Draws a level bar: a frame filled with colour rings up to the current value, and coloured bands
 * beside it around a target. Painting picks the horizontal or vertical form from the control's
 * proportions; both forms turn values into whole percents with Percent and share the rectangle
 * helpers. An empty or reversed range leaves only the background and the frame. Set the range
 * before the value, because SetValue limits against the range it finds.
 */
#include "controls/CBarDisplay.h"

#include <algorithm>
#include <cmath>

#include "fw/graphics.h"

CBarDisplay::CBarDisplay() { SetAllowFocus(false); }

// Puts the fields back to their defaults, so values set before the opening are lost.
void CBarDisplay::Event_Opening() {
  mCurVal = 0;
  mFromColor = fw::ColorFromHex(0x000080);
  mHasTickMarks = true;
  mMaxVal = 1.0;
  mMinVal = 0;
  mTgtVal = 0.3;
  mToColor = fw::ColorFromHex(0x6060FF);
  fw::Canvas::Event_Opening();
}

void CBarDisplay::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  // A square control takes the horizontal form. The base paint comes last, so whatever it draws
  // lies over the bar.
  if (Width() < Height()) DrawVertical(g);
  else DrawHorizontal(g);
  fw::Canvas::Event_Paint(g, areas);
}

// With a reversed range the outer min wins and the result is mMaxVal. A NaN passes through both
// calls and is stopped later in Percent.
void CBarDisplay::SetValue(double x) { mCurVal = std::min(std::max(x, mMinVal), mMaxVal); }

void CBarDisplay::SetBarColor(fw::Color from, fw::Color to) {
  mFromColor = from;
  mToColor = to;
}

// Rounds by way of whole per mille: in a range of 0 to 200, 50 gives 250 and then 25, 51 gives 255
// and then 26. The negated comparison also turns away a NaN limit.
std::optional<int64_t> CBarDisplay::Percent(double v) const {
  if (!(mMaxVal > mMinVal)) return std::nullopt;
  const double perMille = std::floor(1000.0 * (v - mMinVal) / (mMaxVal - mMinVal));
  // Far outside the range (a target, which is not limited) the zone lies off
  // the bar anyway; beyond this nothing is drawn.
  constexpr double kFar = 1e12;
  if (!std::isfinite(perMille) || std::fabs(perMille) > kFar) return std::nullopt;
  return static_cast<int64_t>((static_cast<double>(static_cast<int64_t>(perMille)) + 5) / 10);
}

void CBarDisplay::GetClientRect(rbRect& r) const { r = rbRect{0, 0, Width(), Height()}; }

void CBarDisplay::DeflateRect(rbRect& r, int64_t dx, int64_t dy) {
  r.left += dx;
  r.width -= 2 * dx;
  r.top += dy;
  r.height -= 2 * dy;
}

void CBarDisplay::SetPoint(rbPoint& p, int64_t x, int64_t y) { p = rbPoint{x, y}; }

void CBarDisplay::MovePoint(rbPoint& p, int64_t dx, int64_t dy) {
  p.x += dx;
  p.y += dy;
}

void CBarDisplay::FillRect(fw::Graphics& g, rbRect r, fw::Color c) {
  g.SetDrawingColor(c);
  // Rings shrink to zero or negative sizes on a short fill; those stop here, with the drawing
  // colour already changed.
  if (r.width <= 0 || r.height <= 0) return;
  g.FillRectangle(static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.width),
                  static_cast<double>(r.height));
}

void CBarDisplay::FrameRect(fw::Graphics& g, rbRect r, fw::Color c) {
  g.SetDrawingColor(c);
  if (r.width <= 0 || r.height <= 0) return;
  g.DrawRectangle(static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.width),
                  static_cast<double>(r.height));
}

// The lower band is 4 longer than the upper so that it covers the row lost when an odd height is
// rounded down: at height 21 it starts at 15, and 5 rows alone would miss row 20.
void CBarDisplay::DrawTargetRect(fw::Graphics& g, rbRect r, int64_t zl, int64_t zr, int64_t q) const {
  FillRect(g, rbRect{r.top + r.height - q, r.left + zl, zr - zl, q + 4}, kZoneColor);
  FillRect(g, rbRect{r.top, r.left + zl, zr - zl, q}, kZoneColor);
}

void CBarDisplay::DrawTopTickH(fw::Graphics& g, rbRect r, int64_t x, int64_t length) const {
  g.SetDrawingColor(borderColor);
  const double at = static_cast<double>(r.left + x);
  g.DrawLine(at, static_cast<double>(r.top + 1), at, static_cast<double>(r.top + length - 1));
}

void CBarDisplay::DrawBottomTickH(fw::Graphics& g, rbRect r, int64_t x, int64_t length) const {
  g.SetDrawingColor(borderColor);
  const double at = static_cast<double>(r.left + x);
  g.DrawLine(at, static_cast<double>(r.top + r.height - length + 1), at, static_cast<double>(r.top + r.height - 1));
}

// Paints n nested rectangles, each inset by 1, so a ring 1 wide stays visible of each earlier one.
// Blue from 128 to 255 in four rings steps by 42.33 and is cut to 128, 170, 212 and 255.
void CBarDisplay::FillRings(fw::Graphics& g, rbRect r, int64_t n) const {
  if (n < 1) return;
  double red = mFromColor.red, green = mFromColor.green, blue = mFromColor.blue;
  const double steps = static_cast<double>(n - 1);
  // A single ring keeps mFromColor; the test avoids dividing by zero.
  const double dr = n > 1 ? (mToColor.red - mFromColor.red) / steps : 0;
  const double dg = n > 1 ? (mToColor.green - mFromColor.green) / steps : 0;
  const double db = n > 1 ? (mToColor.blue - mFromColor.blue) / steps : 0;
  for (int64_t k = 1; k <= n; ++k) {
    FillRect(g, r, fw::Color{static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue), 0});
    DeflateRect(r, 1, 1);
    red += dr;
    green += dg;
    blue += db;
  }
}

void CBarDisplay::DrawHorizontal(fw::Graphics& g) const {
  const int64_t W = Width(), H = Height();
  rbRect rc;
  GetClientRect(rc);
  FillRect(g, rc, backColor);
  rc.height = (H / 2) * 2;
  const int64_t q = rc.height / 4;
  // rbRect takes top before left. At height 21 the even height is 20 and q is 5, so the frame
  // starts at 5 and is 10 high.
  rbRect r{q, 0, W, rc.height - 2 * q};
  FrameRect(g, r, borderColor);
  const std::optional<int64_t> p = Percent(mCurVal);
  if (!p) return;
  DeflateRect(r, 1, 1);
  r.width = static_cast<int64_t>(std::floor(static_cast<double>((W - 2) * *p) / 100.0));
  FillRings(g, r, r.height / 2);
  if (!mHasTickMarks) return;
  const std::optional<int64_t> tp = Percent(mTgtVal);
  if (!tp) return;
  // Half the zone in percent, worth 4 units of value on either side: a range of 200 gives 2.
  // Percent has already ruled out an empty range, so the divisor is positive.
  const double hw = 400.0 / (mMaxVal - mMinVal);
  const auto zoneEdge = [W](double percent) {
    return static_cast<int64_t>(std::floor((static_cast<double>(W - 2) * percent) / 100.0));
  };
  DrawTargetRect(g, rc, zoneEdge(static_cast<double>(*tp) - hw), zoneEdge(static_cast<double>(*tp) + hw), q);
}

void CBarDisplay::DrawVertical(fw::Graphics& g) const {
  const int64_t W = Width(), H = Height();
  rbRect rc;
  GetClientRect(rc);
  FillRect(g, rc, backColor);
  const int64_t W2 = (W / 2) * 2;
  const int64_t q = W2 / 4;
  rbRect r{0, q, W2 - 2 * q, H};
  FrameRect(g, r, borderColor);
  const std::optional<int64_t> p = Percent(mCurVal);
  if (!p) return;
  DeflateRect(r, 1, 1);
  const int64_t len = static_cast<int64_t>(std::floor(static_cast<double>((H - 2) * *p) / 100.0));
  // The fill grows from the bottom, so its top moves down by the unfilled part.
  r.top += r.height - len;
  r.height = len;
  FillRings(g, r, r.width / 2);
  if (!mHasTickMarks) return;
  const std::optional<int64_t> tp = Percent(mTgtVal);
  if (!tp) return;
  const double hw = 400.0 / (mMaxVal - mMinVal);
  const auto edge = [H](double percent) {
    return static_cast<int64_t>(std::floor((static_cast<double>(H - 2) * percent) / 100.0));
  };
  // Larger percents lie higher up, so the upper edge comes from the larger one: height 302, target
  // 50 percent and hw 2 give 145 to 157.
  const int64_t lo = H - 1 - edge(static_cast<double>(*tp) + hw), hi = H - 1 - edge(static_cast<double>(*tp) - hw);
  FillRect(g, rbRect{lo, 0, hi - lo, q}, kZoneColor);
  FillRect(g, rbRect{lo, W2 - q, hi - lo, q + 4}, kZoneColor);
}
