// Display records: one XML record per physical display, bound to the
// display objects of Globals::gGammaTracker.
//
// The record store itself is not built yet: WriteDatabase is the entry the
// start-up calls, and it writes nothing until the store fills it in.
#pragma once

#include <string>

#include "globals/PluginClasses.h"

namespace DisplayInfo {

// What GetValue answers for an unbound display, whatever the default.
constexpr const char* kUnboundValue = "DisplayInfo.GetValue";

// The value of `key` in the display's record, `defaultValue` when the
// record has no such key, kUnboundValue when the display is unbound. No
// display is bound to a record before the record store fills this in.
std::string GetValue(const plugins::Lumtra& gamma, const std::string& key, const std::string& defaultValue = "");

// Binds every display object of the display list to its record (from the
// record files of the folder that company and application name) and writes
// each record's file. Errors pass to the caller.
void WriteDatabase(const std::string& company, const std::string& application);

}  // namespace DisplayInfo
