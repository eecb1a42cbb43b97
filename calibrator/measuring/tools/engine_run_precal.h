// engine-run's pre-calibration window run (--window precal).
#pragma once

#include <cstdint>
#include <iostream>

class CoreSample;

namespace engine_run {

// Runs the pre-calibration window offscreen on the display being worked on,
// with the application, preferences and colorimeter already set up: the
// target white `kelvin`, Continue pressed, the run measured, then readings
// every 1.5 s of sim time (continuous measuring) while the description's
// scripted user turns the display's gains, until the white is within the
// tolerance or `seconds` of sim time have passed; then Continue again.
// Prints one line per patch ("CODE r,g,b X Y Z"), one per adjusting
// reading ("reading SECONDS: xy, K, difference, within|outside"), the
// window's event and "result within|outside". 0 when the window completed
// with the white within the tolerance, else 1.
int RunPreCalWindow(int64_t kelvin, double seconds, std::ostream& out);

// Prints every reading the task takes from now on, one line each: "CODE
// r,g,b X Y Z", or "CODE r,g,b failed STATUS".
void PrintReadings(CoreSample& task, std::ostream& out);

}  // namespace engine_run
