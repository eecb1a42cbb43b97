// The preference file format apart from any file: the value forms, reading a
// document's text into a store and writing a store as a document's text, and
// the step-numbered failure messages. The store (Preferences.cpp) and the
// fuzz target use these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fw/variant.h"

namespace prefs_file {

// --- value forms ---------------------------------------------------------------

std::string TextFromBoolean(bool value);    // "True" / "False"
std::string TextFromInteger(int64_t value);  // decimal
std::string TextFromDouble(double value);    // shortest text Val reads back
bool BooleanFromText(const std::string& text);    // lower-cased text is "true"
int64_t IntegerFromText(const std::string& text);  // Val, truncated, saturated to 32 bits
double DoubleFromText(const std::string& text);    // Val

// --- reading and writing ----------------------------------------------------------

struct ReadOutcome {
  bool ok = true;
  int where = 0;  // the step that failed: 4 parsing, 5 reading the elements
  int err = 0;
};
// Parses `text` and merges its elements into `store`; on failure the store
// keeps its values (and those read before the failure).
ReadOutcome ReadText(const std::string& text, fw::Dictionary& store);

// The document of `store` as text, or nullopt with the WriteFields message
// in `failure`.
std::optional<std::string> WriteText(const fw::Dictionary& store, std::string& failure);

// --- messages (each line ended by the platform's line end) ------------------------

std::string ReadPrefsMessage(int err, int where, const std::string& name);
std::string WriteFieldsMessage(int err, int where);
std::string WritePrefsMessage(int err, int where, const std::string& name);

}  // namespace prefs_file
