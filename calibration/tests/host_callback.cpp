/*
 * Builds host callback objects whose preference answers and error reports go through one state
 * shared by the whole process.
 */
#include "host_callback.h"

#include "plugin_testing/callback.h"

namespace testing_host {

Callback& State() {
  static Callback state;
  return state;
}

plugin::Object* NewCallback(bool withMethods) {
  if (!withMethods) return plugin_testing::NewBareObject();
  plugin_testing::CallbackAnswers answers;
  // State() is read at each call, so a test may change prefs after the object exists.
  answers.prefs = [](long id, long* val) { *val = id == 0 ? State().prefs : -888; };
  answers.integer = plugin_testing::VersionAnswer(3010200);
  answers.text = plugin_testing::TextAnswer(State().texts);
  answers.report = [](const Report& r) { State().reports.push_back(r); };
  return plugin_testing::NewCallback(std::move(answers));
}

}  // namespace testing_host
