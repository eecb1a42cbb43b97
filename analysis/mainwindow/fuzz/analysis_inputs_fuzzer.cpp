// Any bytes through the analysis application's two small readers of outside
// text: a colour-accuracy reference set the user picks, and the hand-off
// line the main application leaves. Neither fails; a set read holds one
// name per colour, a mode read lies in 0 ... 4.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis_engine/CalibrationAccuracyThread.h"
#include "analysis_mainwindow/wndMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (std::optional<AccuracyReferenceFile::Set> set = AccuracyReferenceFile::Parse(text)) {
    if (set->names.empty() || set->names.size() != set->colours.size()) std::abort();
  }
  const wndMain::StartupLine line = wndMain::ParseStartupLine(text);
  if (line.sensorMode && (*line.sensorMode < 0 || *line.sensorMode > 4)) std::abort();
  return 0;
}
