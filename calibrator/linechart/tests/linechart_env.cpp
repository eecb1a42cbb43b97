/*
 * Builds the window, fixture and sample series the chart tests share. SetUp installs the world and
 * fixed metrics, Show then opens a window and runs its first paints, and TearDown undoes both. A
 * test must call Settle after a change before it checks paints or pixels.
 */
#include "linechart_env.h"

#include <cstdio>

#include "fw/fontmetrics.h"

namespace linechart_env {
namespace {

constexpr const char* kDescription = R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 } }
  ]
})";

}  // namespace

ChartWindow::ChartWindow(int width, int height) {
  SetBounds(fw::Rect{60, 60, width + 2 * kLeft, height + 2 * kTop});
  chart = &Add<CountingChart>("chart", kLeft, kTop, width, height);
}

void ChartTest::SetUp() {
  world_ = std::make_unique<test_world::World>(test_world::Options{.description = kDescription});
  // Factors of the font size: at 10 points they give 5, 6, 8 and 12 pixels.
  fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>(0.5, 0.6, 0.8, 1.2));
}

void ChartTest::TearDown() {
  // The window is released while its world still exists.
  window.reset();
  world_.reset();
  fw::SetFontMetrics(nullptr);
}

ChartWindow& ChartTest::Show(int width, int height) {
  // A second call replaces the fixture's window, so references from the first should no longer be
  // used.
  window = fw::NewWindow<ChartWindow>(width, height);
  window->Show();
  Settle();
  return *window;
}

void ChartTest::Settle() { fw::testing::ProcessEvents(); }

std::shared_ptr<DataSet> Series(const std::string& name, fw::Color colour, const std::vector<double>& x,
                                const std::vector<double>& y) {
  auto s = std::make_shared<DataSet>(name, colour);
  // Stops at the shorter list; surplus values are ignored.
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) s->addValue(x[i], y[i]);
  return s;
}

std::shared_ptr<DataSet> Line(const std::string& name, fw::Color colour, int count, double (*f)(double)) {
  auto s = std::make_shared<DataSet>(name, colour);
  for (int i = 0; i < count; ++i) s->addValue(i, f(i));
  return s;
}

std::string Hex(fw::Color c) {
  char s[16];
  std::snprintf(s, sizeof s, "%02X%02X%02X/%d", c.red, c.green, c.blue, c.alpha);
  return s;
}

bool Transparent(fw::Color c) { return c.alpha == 255; }

}  // namespace linechart_env
