// What the measurement runs use of the application object besides the
// display services: the colorimeter mode every reading is taken in, the
// pause with events running, and the windows a run hides and shows again
// (the classic wizard, the newer main window; the small-screen controls
// window is the application object's own). App carries these as its own members (it derives from this
// class); MainApp() reaches the running one.
#pragma once

#include <cstdint>

namespace fw {
class Window;
}

class MeasurementServices {
 public:
  // The display type (colorimeter mode) handed to every colour reading, and
  // that of the previous calibration.
  int64_t m_displayType = 2;
  int64_t m_prev_displayType = 2;
  // Continuous measuring while the user adjusts the display's controls
  // (the preference "Cont_Meas_Precal", on by default).
  bool fPrecalContMeas = true;

  // Waits ticks / 60 s while pending events keep running; false when the
  // quit ended the wait (fw::AllowEventsFor): the caller returns as cancelled.
  bool AllowEventsFor(int64_t ticks);

  // The classic wizard window while it exists, and the newer main window.
  bool AppDialogExists = false;
  fw::Window* AppDialog = nullptr;
  fw::Window* AppDialogOmbrix = nullptr;
};
