// The flow data: the one JSON object that the main window creates empty and
// hands, by reference, to every stage; a value one stage stores is seen at
// once by all the others. Keys are only added or overwritten, never removed.
#pragma once

#include <cstdint>
#include <string>

#include "fw/json.h"

namespace FlowData {

// The calibration type code (Integer): 0 full calibration, 1 recalibration,
// 2 check of the existing calibration. An absent key reads as 0.
inline constexpr const char* kType = "type";
// Sub-objects of the display-setup stage's backlight and display-controls
// panels (each panel stores its own keys in its sub-object).
inline constexpr const char* kBacklight = "backlight";
inline constexpr const char* kControls = "controls";

inline constexpr int64_t kTypeFull = 0;
inline constexpr int64_t kTypeRecalibration = 1;
inline constexpr int64_t kTypeCheck = 2;

// The value under `key` as an Integer (a Boolean as 0 or 1, a Double
// truncated); `defaultValue` when the key is absent or holds anything else.
int64_t LookupInteger(const fw::JSONItem& data, const std::string& key, int64_t defaultValue);
// The value under `key` as a Boolean; `defaultValue` when absent or not a
// Boolean.
bool LookupBoolean(const fw::JSONItem& data, const std::string& key, bool defaultValue);
// The sub-object under `key`, the very object held there; a new empty
// object is stored under the key first when it holds none.
fw::JSONItem ChildObject(fw::JSONItem data, const std::string& key);

}  // namespace FlowData
