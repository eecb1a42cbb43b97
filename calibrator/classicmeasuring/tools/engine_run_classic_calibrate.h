// engine-run's run through the classic calibration window (--window classic-calibrate).
#pragma once

#include <ostream>
#include <string>

namespace engine_run {

// Runs the classic calibration window offscreen on the display being worked
// on, from its start to Finish, with Continue pressed whenever the task
// waits; at a brightness step it reads while the scripted user turns the
// display's control and presses Continue once a reading is within 4 % of the
// target or after `continueAfter` seconds of sim time. It prints "class
// NAME" (the class the window chose), one line per patch ("CODE r,g,b X Y
// Z", or "CODE r,g,b failed STATUS"), the brightness readings ("brightness
// VALUE at SECONDS") and "result RESULT". With `grabFolder` a PNG of the window is written there while it
// measures and once it has completed ("measuring.png", "completed.png").
// 0 when the calibration completed (result 1), else 1.
int RunClassicCalibrateWindow(double continueAfter, const std::string& grabFolder, std::ostream& out);

}  // namespace engine_run
