// The host side of the profile tests: a callback object with preferences and
// texts the test sets, recording every error report; and a virtual display
// with a sensor on it, whose reading the test takes through the sim or
// through a virtual colorimeter described at the sensor's place.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ColorTypes.h"
#include "plugin/plugin.h"

namespace profile_host {

struct Host {
  std::map<long, long> prefs;         // ids without a value leave val alone
  std::map<long, std::string> texts;  // ids without a text leave val alone
  std::vector<std::string> reports;   // messages, or "#<id>", each with " err=<code>"
};
Host& State();

// A new callback object (one reference).
plugin::Object* NewHost();

// Where the sensor sits on display 1 (the display's own points), off the
// centre; the patch is drawn around it.
constexpr double kSensorX = 250, kSensorY = 200;

// Takes a description of `count` displays (ids 1..count, all the same
// model and EDID name) into use in the running test's sandbox (its own
// folder and XDG folders, ended with the test). Returns that folder. With
// `colorimeter`, a virtual colorimeter of that kind sits on display 1 at the
// sensor's place.
std::string UseDisplays(int count, const std::string& name = "Studio 27", const std::string& colorimeter = "");

// Draws a patch of the 8-bit colour around the sensor's place on display 1;
// the rest of every screen shows black.
void DrawPatch(int r, int g, int b);

// What a sensor on display 1 reads while the patch shows the 8-bit colour.
xyzColor Measure(int r, int g, int b);

// The whole file, empty when it cannot be read.
std::vector<uint8_t> ReadFile(const std::string& path);

}  // namespace profile_host
