// The backlight pop-up positions and colorimeter backlight codes, both ways,
// before and after start-up's initialisation.
#include "app/AppBacklightCodes.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own object, so the state one test initialises or changes can't reach another.
AppBacklightCodes Initialised() {
  AppBacklightCodes codes;
  codes.IndexBacklightPopupsInit();
  return codes;
}

// The tables in the conversion tests spell these positions as plain numbers, so reordering the
// pop-up means changing them as well.
TEST(BacklightCodes, PositionsAfterInitialisation) {
  const AppBacklightCodes c = Initialised();
  EXPECT_EQ(c.fIndexWideLED, 0);
  EXPECT_EQ(c.fIndexStandardLED, 1);
  EXPECT_EQ(c.fIndexGeneral, 2);
  EXPECT_EQ(c.fIndexGBLED, 3);
  EXPECT_EQ(c.fIndexHighBrightness, 4);
  EXPECT_EQ(c.fIndexOLED, 5);
  EXPECT_EQ(c.fIndexMiniLED, 6);
}

// Positions and codes run in different orders: position 0 becomes code 2 and position 2 becomes
// code 0. Positions outside 0 to 6 fall back to 2.
TEST(BacklightCodes, PositionsConvertToCodes) {
  const AppBacklightCodes c = Initialised();
  const struct {
    int64_t position, code;
  } cases[] = {{0, 2}, {1, 1}, {2, 0}, {3, 3}, {4, 4}, {5, 2} /* OLED saves as Wide LED */, {6, 6},
               {-1, 2}, {7, 2}, {100, 2}};
  for (const auto& k : cases) EXPECT_EQ(c.IndexBacklightPopupToFirmware(k.position), k.code) << k.position;
}

TEST(BacklightCodes, CodesConvertToPositions) {
  const AppBacklightCodes c = Initialised();
  const struct {
    int64_t code, position;
  } cases[] = {{0, 2}, {1, 1}, {2, 0}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {-1, 0}, {7, 0}, {9, 0}, {42, 0}};
  // After initialisation the flag must make no difference, so both values are checked against the
  // same position.
  for (const auto& k : cases) {
    EXPECT_EQ(c.IndexFirmwareToBacklightPopup(k.code, false), k.position) << k.code;
    EXPECT_EQ(c.IndexFirmwareToBacklightPopup(k.code, true), k.position) << k.code;
  }
}

TEST(BacklightCodes, RoundTripsOfTheStoredCode) {
  const AppBacklightCodes c = Initialised();
  // Position 5 is left out because it doesn't survive the trip: it saves as 2, which reads back as
  // position 0.
  for (int64_t position : {0, 1, 2, 3, 4, 6})
    EXPECT_EQ(c.IndexFirmwareToBacklightPopup(c.IndexBacklightPopupToFirmware(position), false), position);
  // A display stored with code 5 shows "OLED / QD-OLED" and saves 2 again.
  const int64_t shown = c.IndexFirmwareToBacklightPopup(5, false);
  EXPECT_EQ(shown, c.fIndexOLED);
  EXPECT_EQ(c.IndexBacklightPopupToFirmware(shown), 2);
  // A stored code outside the table becomes Wide LED's 2.
  EXPECT_EQ(c.IndexBacklightPopupToFirmware(c.IndexFirmwareToBacklightPopup(9, false)), 2);
}

TEST(BacklightCodes, BeforeInitialisation) {
  const AppBacklightCodes c;
  for (int64_t position : {-1, 0, 3, 6, 100}) EXPECT_EQ(c.IndexBacklightPopupToFirmware(position), 2) << position;
  for (int64_t code : {-1, 0, 2, 4, 5, 6, 42}) EXPECT_EQ(c.IndexFirmwareToBacklightPopup(code, false), -1) << code;
  // Only here does the flag matter: without initialisation, codes 4 to 6 come back unchanged with
  // true, but as -1 with false.
  for (int64_t code : {4, 5, 6}) EXPECT_EQ(c.IndexFirmwareToBacklightPopup(code, true), code);
}

TEST(BacklightCodes, NoNewerDisplayTypeIsOffered) {
  AppBacklightCodes c;
  // The second pass repeats the checks after GetDisplayTypes has run, so that call must not switch
  // a type on.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_FALSE(c.HasHighBrightness());
    EXPECT_FALSE(c.HasOLEDDIsplayType());
    EXPECT_FALSE(c.HasMiniLEDDIsplayType());
    EXPECT_FALSE(c.fHasHighBrightnessDisplayType || c.fHasMiniLEDDisplayType || c.fHasOLEDDisplayType);
    c.GetDisplayTypes();
  }
}

}  // namespace
