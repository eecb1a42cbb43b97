// What the module's parts share beyond its public face: the maker's folder
// name, filling the store while reading, and the failure reports' pieces.
#pragma once

#include <string>
#include <initializer_list>

#include "displayinfo/DisplayInfo.h"

namespace DisplayInfo::internal {

constexpr const char* kCompany = "Morvaleen";

// Puts the record into slot NumRecords() and counts it.
void StoreRecord(Record record);

// The name of the exception's kind in the application's table.
std::string KindName(const std::exception& error);
// The error number a failure report shows: the framework exception's own
// number, else -1; never 0.
int64_t FailureCode(const std::exception& error);
// A report's text: each line followed by a line end.
std::string Lines(std::initializer_list<std::string> lines);

}  // namespace DisplayInfo::internal
