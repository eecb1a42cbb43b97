// A host-registered callback object for the tests: answers texts per id and
// records every error report (the scripted callback of plugin_testing).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "plugin/plugin.h"
#include "plugin_testing/callback.h"

namespace testing_host {

// message: "#<id>" for reports by text identifier.
using Report = plugin_testing::Report;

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
