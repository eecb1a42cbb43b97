// What the measurement runs use of the application object: the colorimeter
// mode every reading is taken in, the rows of the backlight lists and the
// colorimeter code each row stands for, the pause with events running, and
// the windows a run hides and shows again (the classic wizard, the newer
// main window, the small-screen controls window).
//
// App carries these as its own members (it derives from this class). There
// is one application per process and a run needs them before and apart from
// the App object's other duties, so they are static.
#pragma once

#include <cstdint>

namespace fw {
class Window;
}

class MeasurementServices {
 public:
  // The display type (colorimeter mode) handed to every colour reading, and
  // that of the previous calibration.
  static inline int64_t m_displayType = 2;
  static inline int64_t m_prev_displayType = 2;

  // The rows of the backlight-type lists.
  static inline int64_t fIndexWideLED = 0;
  static inline int64_t fIndexStandardLED = 1;
  static inline int64_t fIndexGeneral = 2;
  static inline int64_t fIndexGBLED = 3;
  static inline int64_t fIndexHighBrightness = 4;
  static inline int64_t fIndexOLED = 5;
  static inline int64_t fIndexMiniLED = 6;

  // Whether the OLED display type is offered; it is not in this system.
  static bool HasOLEDDIsplayType() { return false; }
  // The colorimeter's backlight code of a list row: wide LED 2, standard LED
  // 1, general 0, GB LED 3, high brightness 4, OLED 5 (2 while the type is
  // not offered), mini LED 6; any other row 2.
  static int64_t IndexBacklightPopupToFirmware(int64_t row);

  // Waits ticks / 60 s while pending events keep running.
  static void AllowEventsFor(int64_t ticks);

  // The classic wizard window while it exists, and the newer main window.
  static inline bool AppDialogExists = false;
  static inline fw::Window* AppDialog = nullptr;
  static inline fw::Window* AppDialogOmbrix = nullptr;

  // The small-screen controls window: hidden while a run measures, shown
  // again after it. No such window is made yet, so both do nothing.
  static void HideNetbookWindow() {}
  static void ShowNetBookWindow() {}
};
