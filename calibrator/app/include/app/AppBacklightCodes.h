// The two numberings of a display's backlight, as the application object
// keeps them: the position of each backlight kind in the pop-up lists the
// user picks from, and the colorimeter's backlight code that the display
// record ("Backlight", "SensorMode"), the preference "backlightType" and the
// calibration run use; conversions both ways. Also whether the three newer
// display types (high brightness, OLED, Mini-LED) are offered: in this
// program none is.
#pragma once

#include <cstdint>

class AppBacklightCodes {
 public:
  // The colorimeter's backlight codes; -1 marks a record without one.
  static constexpr int64_t kBacklightGeneral = 0;
  static constexpr int64_t kBacklightStandardLED = 1;
  static constexpr int64_t kBacklightWideLED = 2;
  static constexpr int64_t kBacklightGBLED = 3;
  static constexpr int64_t kBacklightHighBrightness = 4;
  static constexpr int64_t kBacklightOLED = 5;
  static constexpr int64_t kBacklightMiniLED = 6;

  // The list position of each kind ("Wide LED" first, "Mini-LED" last); -1
  // until IndexBacklightPopupsInit, which start-up calls before any
  // conversion.
  int64_t fIndexWideLED = -1;
  int64_t fIndexStandardLED = -1;
  int64_t fIndexGeneral = -1;
  int64_t fIndexGBLED = -1;
  int64_t fIndexHighBrightness = -1;
  int64_t fIndexOLED = -1;
  int64_t fIndexMiniLED = -1;

  // Whether the newer display types are offered; nothing sets them.
  bool fHasHighBrightnessDisplayType = false;
  bool fHasMiniLEDDisplayType = false;
  bool fHasOLEDDisplayType = false;

  // Sets the seven positions: 0 Wide LED, 1 Standard LED, 2 General, 3 GB
  // LED, 4 High Brightness, 5 OLED / QD-OLED, 6 Mini-LED.
  void IndexBacklightPopupsInit();
  // The code of a list position; 2 (Wide LED) for a position of no kind.
  // The OLED entry saves as 2 while the OLED display type is not offered.
  int64_t IndexBacklightPopupToFirmware(int64_t position) const;
  // The list position of a code; codes 4 to 6 give positions 4 to 6 as they
  // are when `keep` is set. A code of no kind (-1 included) gives the Wide
  // LED entry.
  int64_t IndexFirmwareToBacklightPopup(int64_t code, bool keep) const;

  bool HasHighBrightness() const { return fHasHighBrightnessDisplayType; }
  bool HasOLEDDIsplayType() const { return false; }
  bool HasMiniLEDDIsplayType() const { return false; }
  // Sets the three Booleans to false.
  void GetDisplayTypes();
};
