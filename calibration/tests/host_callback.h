// A host-registered callback object for the tests: answers texts per id and
// records every error report.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "plugin/plugin.h"

namespace testing_host {

struct Report {
  std::string message;  // "#<id>" for reports by text identifier
  long err, line, fatal, infoID;
  std::string file;
  plugin::Encoding fileEncoding;
};

struct Callback {
  std::map<long, std::string> texts;  // ids without a text leave val alone
  long prefs = 0x100000002L;          // answered for preference id 0
  std::vector<Report> reports;
};

// The state behind every callback object of the test process.
Callback& State();

// A new callback object with the five methods (or, bare, with none of them).
plugin::Object* NewCallback(bool withMethods = true);

}  // namespace testing_host
