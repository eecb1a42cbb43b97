// A scripted callback object for tests of the plugin libraries: a
// host-registered object with the five methods the libraries call on the
// applications' callback object (preferences, integers and texts by id, and
// the two error reports), each answered by a function the test gives.
//
//   plugin_testing::CallbackAnswers answers;
//   answers.text = [](long id) -> std::optional<std::string> { ... };
//   answers.report = [](const plugin_testing::Report& r) { ... };
//   plugin::Object* callback = plugin_testing::NewCallback(std::move(answers));
//
// A method whose function is empty leaves the caller's variable alone (and
// a report goes nowhere).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "plugin/plugin.h"

namespace plugin_testing {

// One error report: DisplayError_ gives the message, DisplayStrError_ the
// id of a text, which `message` shows as "#<id>".
struct Report {
  std::string message;
  long err = 0, line = 0, fatal = 0, infoID = 0;
  std::string file;
  plugin::Encoding fileEncoding = plugin::Encoding::kNone;
};

struct CallbackAnswers {
  std::function<void(long id, long* val)> prefs;    // GetPrefsVal_
  std::function<void(long id, long* val)> integer;  // GetIntegerVal_
  std::function<std::optional<std::string>(long id)> text;  // GetStringVal_: nullopt leaves val alone
  std::function<void(const Report&)> report;        // DisplayError_ and DisplayStrError_
};

// A new callback object (one reference) answering as `answers` says.
plugin::Object* NewCallback(CallbackAnswers answers);
// A new host object (one reference) of a class without any method.
plugin::Object* NewBareObject();

// Answers for GetIntegerVal_: `version` (the application's version number)
// for id 0, the libraries' "unknown" -777 for any other id.
std::function<void(long, long*)> VersionAnswer(long version);
// Answers from a table the test keeps (and may change) for as long as the
// callback object lives; an id without an entry leaves val alone.
std::function<void(long, long*)> PrefsAnswer(const std::map<long, long>& prefs);
std::function<std::optional<std::string>(long)> TextAnswer(const std::map<long, std::string>& texts);

}  // namespace plugin_testing
