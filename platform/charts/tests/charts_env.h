// The chart kit's tests: the test world on one virtual display, with round
// font metrics (every character 5 pixels wide at size 10, the line height
// 12.5) unless a test asks for the pinned fonts themselves.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "charts/xychart.h"
#include "fw/color.h"
#include "fw/picture.h"
#include "test_world/world.h"

namespace charts_env {

class ChartsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Back to the fonts Qt draws with.
  void UsePinnedFonts();
  std::unique_ptr<test_world::World> world_;
};

// The suites of the chart and its tables.
class XYChartTest : public ChartsTest {};
class MLTableTest : public ChartsTest {};
class ContourTest : public ChartsTest {};

// The installed tree in the test's folder ("bin" and "share/tavrel" below
// it) while it lives; the program's own afterwards.
class InstalledTreeInFolder {
 public:
  InstalledTreeInFolder();
  ~InstalledTreeInFolder();
  std::string Root() const;

 private:
  std::string application_, resources_;
};

std::string Hex(fw::Color c);
// Within `tolerance` on each channel and opaque.
bool Near(fw::Color a, fw::Color b, int tolerance = 8);
// A plain picture file of that colour in the test's folder; its path.
std::string WritePicture(const std::string& name, int width, int height, fw::Color colour);

}  // namespace charts_env
