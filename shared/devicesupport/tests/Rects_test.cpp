// Display rectangles on virtual displays: the plug-in's bounds, and the
// working rectangle equal to them on the main display and any other.
#include <gtest/gtest.h>

#include "devicesupport/DeviceSupport.h"
#include "icc_env.h"

namespace {

TEST(DisplayRects, MonitorAndWorkingRectangles) {
  icc_test::World world({{1, 256, ""}, {2, 1024, R"("scale": 2.0)"}});
  const struct {
    uint32_t id;
    STRUCTs::MyRect rect;
  } cases[] = {{1, {0, 0, 800, 600}}, {2, {800, 0, 1600, 600}}, {9, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    STRUCTs::MyRect monitor{-1, -1, -1, -1}, working{-1, -1, -1, -1};
    EXPECT_EQ(DeviceSupport::GetMonitorRect(c.id, monitor), 0);
    EXPECT_EQ(DeviceSupport::GetWorkingRect(c.id, working), 0);
    for (const STRUCTs::MyRect* r : {&monitor, &working}) {
      EXPECT_EQ(r->left, c.rect.left) << c.id;
      EXPECT_EQ(r->top, c.rect.top) << c.id;
      EXPECT_EQ(r->right, c.rect.right) << c.id;
      EXPECT_EQ(r->bottom, c.rect.bottom) << c.id;
    }
  }
}

}  // namespace
