// The logo on a report chart's picture, found by comparing the picture with
// the same chart rendered again without it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "charts/xychart.h"
#include "fw/color.h"
#include "fw/picture.h"

namespace chart_logo {

// The logo was drawn, and only over the chart's white background outside
// its plot area: neither over the data nor over a line or a label.
inline void ExpectClearOfTheData(const fw::Picture& stamped, charts::XYChart& plain, const std::string& what) {
  const fw::Picture bare = plain.makeChartPicture();
  ASSERT_EQ(stamped.Width(), bare.Width()) << what;
  ASSERT_EQ(stamped.Height(), bare.Height()) << what;
  const charts::PlotArea& area = plain.getPlotArea();
  const int left = area.getLeftX(), top = area.getTopY();
  const int right = left + area.getWidth(), bottom = top + area.getHeight();
  const fw::Color white{255, 255, 255, 0};
  int logo = 0, misplaced = 0;
  for (int y = 0; y < bare.Height(); ++y)
    for (int x = 0; x < bare.Width(); ++x) {
      if (stamped.Pixel(x, y) == bare.Pixel(x, y)) continue;
      ++logo;
      const bool inPlot = x >= left && x <= right && y >= top && y <= bottom;
      misplaced += inPlot || bare.Pixel(x, y) != white;
    }
  EXPECT_GT(logo, 100) << what << ": the logo is drawn";
  EXPECT_EQ(misplaced, 0) << what << ": logo pixels over the plot area or the chart's lines and labels";
}

}  // namespace chart_logo
