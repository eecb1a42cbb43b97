// The desktop's colour service (colord, org.freedesktop.ColorManager on the
// system bus) as the store of the displays' profiles.
//
// Desktops keep a device per output there and load its default profile at
// login and whenever it changes; a profile assigned behind the service's back
// is overridden or lost. Assignment therefore mirrors every profile into the
// service as well, and the look-ups read the service's answers for the
// display. Our own store stays the record of every assignment: when the
// service is absent (and always under a sim description) it alone serves.
//
// Each operation (an assignment, a look-up) waits at most
// kColorServiceTimeoutMs for the bus and the service in all, however many
// calls it makes; after one that was not answered no further call is made
// in that operation. Of an answer only what the operation uses is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "displays/displays.h"

namespace colorsync::detail {

constexpr int kColorServiceTimeoutMs = 2000;

enum class ColorService {
  kAbsent,  // no service (or a sim description): our own store serves
  kDone,
  kFailed,  // the service is there but refused, gave an unexpected answer or did not answer in time
};

// Imports the profile (found by its file name, else created), adds it to the
// display's device (found, else created as a display device with the EDID's
// vendor, model and serial) and makes it the device's default.
ColorService AssignInColorService(const displays::DisplayInfo& display, const std::string& profilePath,
                                  const std::vector<uint8_t>& profileBytes);

// The files of the profiles of the display's device, its default first.
// kAbsent also when the service knows no device for the display.
ColorService ProfilesInColorService(const displays::DisplayInfo& display, std::vector<std::string>* paths);

// The id the desktop gives a display's device: "xrandr-" and the EDID's
// vendor name, model name and serial number, those it has, joined by "-";
// "xrandr-<connector>" when the EDID names none of them.
std::string ColorServiceDeviceId(const displays::DisplayInfo& display);

// The lower-case hexadecimal MD5 of the display's EDID, as the desktop records
// it with the output's device; empty without EDID.
std::string EdidChecksum(const displays::DisplayInfo& display);

// Whether a profile's file name, as the service gives it, can be the path of
// a file here and is handed on: absolute, shorter than PATH_MAX, valid UTF-8
// on one line (no character utf8::BreaksOneLine names).
bool UsableFileName(const std::string& name);

// The table of vendor names by EDID manufacturer code (hwdata's pnp.ids);
// tests point it elsewhere.
extern const char* gVendorNamesPath;

}  // namespace colorsync::detail
