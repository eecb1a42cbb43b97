// The logo on a report chart's picture, found by comparing the picture with
// the same chart rendered again and stamped by StampLogo.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "analysis_report/wndReport.h"
#include "charts/xychart.h"
#include "fw/picture.h"

namespace chart_logo {

// `stamped` is the chart `plain` with `logo` drawn 40 pixels from its right
// edge and `bottomGap` pixels from its bottom edge, and nothing else.
inline void ExpectLogoAt(const fw::Picture& stamped, charts::XYChart& plain, const fw::Picture& logo, int bottomGap,
                         const std::string& what) {
  const fw::Picture bare = plain.makeChartPicture();
  fw::Picture expected = plain.makeChartPicture();
  wndReport::StampLogo(expected, logo, bottomGap);
  ASSERT_EQ(stamped.Width(), expected.Width()) << what;
  ASSERT_EQ(stamped.Height(), expected.Height()) << what;
  int logoPixels = 0, differing = 0;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x) {
      logoPixels += expected.Pixel(x, y) != bare.Pixel(x, y);
      differing += stamped.Pixel(x, y) != expected.Pixel(x, y);
    }
  EXPECT_GT(logoPixels, 100) << what << ": the logo is drawn";
  EXPECT_EQ(differing, 0) << what;
}

}  // namespace chart_logo
