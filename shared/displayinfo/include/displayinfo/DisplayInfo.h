// Display records: one XML record per physical display, bound to the
// display objects of Globals::gGammaTracker.
//
// The record store itself is not built yet: WriteDatabase is the entry the
// start-up calls, and it writes nothing until the store fills it in.
#pragma once

#include <string>

namespace DisplayInfo {

// Binds every display object of the display list to its record (from the
// record files of the folder that company and application name) and writes
// each record's file. Errors pass to the caller.
void WriteDatabase(const std::string& company, const std::string& application);

}  // namespace DisplayInfo
