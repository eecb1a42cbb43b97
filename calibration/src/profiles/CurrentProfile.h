// Reading the private calibration data of a display's current profile.
#pragma once

#include <cstdint>
#include <string>

class VaridexTarget;

// Gives the display's current profile to the target and reads it; the
// status of the first step that fails (no current profile: not usable).
int16_t ReadCurrentProfile(const std::string& displayUUID, VaridexTarget* target);
// A block of version 3 or later, written on a machine of this byte order,
// whose counts and texts stay inside their fields.
bool HasUsablePrivateData(const VaridexTarget& target);
// The calibration type of usable private data; the grey-balanced type (2)
// for a value outside 1..3.
int32_t CalibrationTypeOf(const VaridexTarget& target);
