// engine-run's run through the calibration window (--window calibrate): the
// window opens offscreen on the display being calibrated, chooses its class
// from the display's settings, and the run goes from placement to Finish
// with Continue pressed at every pause.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace fw {
class Window;
}

namespace engine_run_window {

// Runs the calibration window to its end. Continue is pressed at every pause
// at once, or after `continueAfter` seconds of sim time; prints "class
// NAME", one line per window event ("window EVENT ..."), one line per patch
// as the headless run prints them ("CODE r,g,b X Y Z") and returns the
// run's result (1 completed, 2 cancelled, else the failing status). With
// `grabFolder` a PNG of the window is written there per state
// ("placement.png", "measuring.png", "completed.png").
int64_t RunCalibrateWindow(double continueAfter, const std::string& grabFolder, std::ostream& out);

// Writes a PNG of the whole window as `folder`/`state`.png; nothing without
// a folder.
void Grab(fw::Window& window, const std::string& folder, const std::string& state);

}  // namespace engine_run_window
