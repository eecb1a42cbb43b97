/*
 * Prepares the world the shell tests run in: SetUp makes app_ the running application after the
 * base fixture's own set-up, and the helpers hand back error windows and transcript entries as
 * text.
 */
#include "shell_env.h"

#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"

namespace shell_test {

void ShellTest::SetUp() {
  DialogTest::SetUp();
  SetRunningApp(&app_);
}

void ShellTest::TearDown() { DialogTest::TearDown(); }

std::string ShellTest::DescriptionExtras() const {
  // Derived fixtures must set lux_ and withColorimeter_ before SetUp, as their constructors do.
  std::string extras = R"("room": { "lux": )" + std::to_string(lux_) + " }";
  if (withColorimeter_)
    extras += R"(, "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ])";
  return extras;
}

void ShellTest::ReadErrors(std::vector<std::string>* messages, int count) {
  for (int i = 0; i < count; ++i)
    test_world::AnswerErrorWindow([messages](DisplayErrorDial& error) { messages->push_back(error.msg.Text()); });
}

std::vector<std::string> ShellTest::Entries(const std::string& kind) const {
  std::vector<std::string> texts;
  for (const fw::TranscriptEntry& e : world_->Entries(kind)) texts.push_back(e.text);
  return texts;
}

}  // namespace shell_test
