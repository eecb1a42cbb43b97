// The host side of the profile tests: a callback object with preferences and
// texts the test sets, recording every error report; and a virtual display
// whose sensor reading the test takes through the sim.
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

// Writes a description of `count` displays (ids 1..count, all the same
// model and EDID name) and points the platform layer and XDG folders at a
// fresh temporary folder. Returns that folder.
std::string UseDisplays(int count, const std::string& name = "Studio 27");

// What a sensor on display 1 reads while it shows the 8-bit colour.
xyzColor Measure(int r, int g, int b);

// The whole file, empty when it cannot be read.
std::vector<uint8_t> ReadFile(const std::string& path);

}  // namespace profile_host
