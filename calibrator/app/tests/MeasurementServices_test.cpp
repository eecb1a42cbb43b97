#include "app/App.h"

#include <gtest/gtest.h>

namespace {

TEST(MeasurementServices, BacklightRowsGiveTheirColorimeterCodes) {
  const int64_t codes[] = {2, 1, 0, 3, 4, 2, 6};  // rows 0 ... 6
  for (int64_t row = 0; row < 7; ++row) EXPECT_EQ(App::IndexBacklightPopupToFirmware(row), codes[row]) << row;
  EXPECT_EQ(App::IndexBacklightPopupToFirmware(-1), 2);
  EXPECT_EQ(App::IndexBacklightPopupToFirmware(7), 2);
  EXPECT_EQ(App::IndexBacklightPopupToFirmware(App::fIndexWideLED), 2);
  EXPECT_EQ(App::m_displayType, 2);
}

}  // namespace
