/*
 * Gives the control tests a window on a driven clock and turns what that window paints into
 * numbers. SetUp makes the clock, the services and the window, Show puts the window up with the
 * pointer parked, and RunFor moves time on before Render or At takes a picture. The free functions
 * work on pictures alone: RowInk and ColumnInk sum Coverage along one line through Measure, and
 * ColumnsWithInk joins the rows of an area.
 */
#include "controls_env.h"

#include <algorithm>
#include <cstdlib>

#include "fw/clock.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"

namespace controls_env {

void ControlsTest::SetUp() {
  ToolkitTest::SetUp();
  // The clock is in place before the window is made, so the window never starts on another time.
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  services = world_->ServicesPointer();
  window = MakeWindow();
  window->SetBounds(fw::Rect{0, 0, 600, 400});
}

std::shared_ptr<TavrelUI::OmbrixWindow> ControlsTest::MakeWindow() { return fw::NewWindow<TavrelUI::OmbrixWindow>(); }

void ControlsTest::Show() {
  toolkit_env::ShowAndSettle(*window);
  // Qt drops a move to where it last saw the pointer, which may be where an
  // earlier test left it: start every test from a corner of the window that
  // no test uses.
  fw::testing::MoveMouse(*window, window->Width() - 1 - (++moves_ % 2), window->Height() - 1);
}

void ControlsTest::RunFor(int64_t ms) {
  fw::Thread::Sleep(ms);
  fw::testing::ProcessEvents();
}

int64_t ControlsTest::Now() { return fw::Microseconds() / 1000; }

fw::Picture ControlsTest::Render() const {
  fw::Picture picture = window->BitmapForCaching(window->Width(), window->Height());
  window->DrawInto(picture.GetGraphics(), 0, 0);
  return picture;
}

// Every call paints the whole window again, so several pixels of one moment are cheaper to read
// from one Render. x and y are points: at scale 2, x = 10 reads pixel column 20.
fw::Color ControlsTest::At(int x, int y) const {
  const fw::Picture picture = Render();
  const double s = picture.ScaleFactor();
  return picture.Pixel(static_cast<int>(x * s), static_cast<int>(y * s));
}

namespace {
int Distance(fw::Color a, fw::Color b) {
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}
}  // namespace

fw::Color Farthest(const fw::Picture& picture, fw::Rect area, fw::Color from) {
  const double s = picture.ScaleFactor();
  fw::Color best = from;
  for (int y = static_cast<int>(area.top * s); y < static_cast<int>(area.Bottom() * s); ++y)
    for (int x = static_cast<int>(area.left * s); x < static_cast<int>(area.Right() * s); ++x) {
      const fw::Color c = picture.Pixel(x, y);
      // Strictly greater, so the first of equally distant pixels wins, and an empty area gives
      // back `from`.
      if (Distance(c, from) > Distance(best, from)) best = c;
    }
  return best;
}

double Coverage(fw::Color pixel, fw::Color ground, fw::Color ink) {
  const int diffs[] = {ink.red - ground.red, ink.green - ground.green, ink.blue - ground.blue};
  const int got[] = {pixel.red - ground.red, pixel.green - ground.green, pixel.blue - ground.blue};
  int channel = 0;
  for (int i = 1; i < 3; ++i)
    if (std::abs(diffs[i]) > std::abs(diffs[channel])) channel = i;
  // Equal ground and ink leave nothing to measure, and the division below would be by zero.
  if (diffs[channel] == 0) return 0;
  // On ground F5F5F5 with ink D7172F green differs most, by -222; a pixel with green 134 is off by
  // -111 and counts as 0.5 covered.
  return std::clamp(static_cast<double>(got[channel]) / diffs[channel], 0.0, 1.0);
}

namespace {
template <class PixelOf>
Ink Measure(int from, int to, fw::Color ground, fw::Color ink, PixelOf pixelOf) {
  Ink result;
  for (int i = from; i < to; ++i) {
    const double c = Coverage(pixelOf(i), ground, ink);
    // Faint edge pixels add to the length too, though first and last need more than half.
    result.length += c;
    if (c > 0.5) {
      if (result.first < 0) result.first = i;
      result.last = i;
    }
  }
  return result;
}
}  // namespace

Ink RowInk(const fw::Picture& picture, int y, int from, int to, fw::Color ground, fw::Color ink) {
  return Measure(from, to, ground, ink, [&](int x) { return picture.Pixel(x, y); });
}

Ink ColumnInk(const fw::Picture& picture, int x, int from, int to, fw::Color ground, fw::Color ink) {
  return Measure(from, to, ground, ink, [&](int y) { return picture.Pixel(x, y); });
}

Ink ColumnsWithInk(const fw::Picture& picture, fw::Rect area, fw::Color ground, fw::Color ink) {
  Ink all;
  for (int y = area.top; y < area.Bottom(); ++y) {
    const Ink row = RowInk(picture, y, area.left, area.Right(), ground, ink);
    if (row.first < 0) continue;
    if (all.first < 0 || row.first < all.first) all.first = row.first;
    all.last = std::max(all.last, row.last);
  }
  return all;
}

double HelveticaWidth(const std::string& text, double size, bool bold) {
  fw::Picture scratch = fw::Picture::ForScale(1, 1, 1);
  fw::Graphics& g = scratch.GetGraphics();
  g.SetFontName("Helvetica");
  g.SetFontSize(size);
  g.SetBold(bold);
  return g.TextWidth(text);
}

fw::Picture Solid(int width, int height, fw::Color color, double scale) {
  // The size comes in pixels but ForScale takes points: 32 pixels at scale 2 make 16 points.
  fw::Picture picture = fw::Picture::ForScale(width / scale, height / scale, scale);
  fw::Graphics& g = picture.GetGraphics();
  g.SetDrawingColor(color);
  g.FillRectangle(0, 0, width / scale, height / scale);
  return picture;
}

}  // namespace controls_env
