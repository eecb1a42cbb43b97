// engine-run's run through the classic pre-calibration window
// (--window classic-precal).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace engine_run {

// Runs the classic pre-calibration window offscreen on the display being
// worked on, as the newer window's run does (engine_run_precal.h): the
// target white `kelvin`, the run measured, then readings every 1.5 s of sim
// time while the description's scripted user turns the display's gains,
// until the white is within the tolerance or `seconds` of sim time have
// passed; then Continue. Prints one line per patch ("CODE r,g,b X Y Z"), one
// per adjusting reading ("reading SECONDS: xy, K, difference,
// within|outside"), the window's result ("window RESULT") and "result
// within|outside". With `grabFolder` a PNG of the window is written there
// in the adjusting state and when the white is judged ("adjusting.png",
// "judged.png"). 0 when the window completed (result 1) with the white
// within the tolerance, else 1.
int RunClassicPreCalWindow(int64_t kelvin, double seconds, const std::string& grabFolder, std::ostream& out);

}  // namespace engine_run
