// What the module's parts share beyond its public face: the maker's folder
// name, filling the store while reading, what the store knows of each
// record's file, and the failure reports' pieces.
#pragma once

#include <string>
#include <initializer_list>

#include "displayinfo/DisplayInfo.h"

namespace DisplayInfo::internal {

constexpr const char* kCompany = "Morvaleen";

// Where a record of the store stands with its file: the path of the file it
// was read from or last written to ("" for a record made in memory) and its
// values as that file held them then. A write tells this process's changes
// from another process's by them.
struct FileState {
  std::string path;
  Record values;
};

// Puts the record into slot NumRecords() and counts it; `path` is the file
// it was read from, "" for a record made in memory.
void StoreRecord(Record record, const std::string& path);
// The file state of slot `index`; fw::OutOfBoundsException outside the store.
FileState& FileStateAt(int64_t index);

// The name of the exception's kind in the application's table.
std::string KindName(const std::exception& error);
// The error number a failure report shows: the framework exception's own
// number, else -1; never 0.
int64_t FailureCode(const std::exception& error);
// A report's text: each line followed by a line end.
std::string Lines(std::initializer_list<std::string> lines);

}  // namespace DisplayInfo::internal
