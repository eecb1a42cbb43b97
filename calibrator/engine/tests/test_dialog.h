// A minimal concrete classic measuring window for tests: the patch in the
// middle of an 800 × 600 window (so, centred on the display, it lies under
// the colorimeter), the message line, Continue (default) and Cancel, and a
// record of the events the base raised. Finish (OnCompleted) follows
// Completed by itself, on the next loop pass (after `beforeFinish`), unless
// `finishByItself` is cleared.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/CoreSampleDialog.h"

namespace engine_test {

class TestSampleDialog : public CoreSampleDialog {
 public:
  static constexpr int kWidth = 800, kHeight = 600;
  static constexpr int kPatchLeft = 250, kPatchTop = 150, kPatchSize = 300;

  TestSampleDialog();

  Patch& patch;
  fw::Label& message;
  fw::PushButton& ok;
  fw::PushButton& cancel;

  // "Completed", "UpdateProgressBar 20", "ToggleProgressBar 1", and
  // "TellColorimeter r,g,b (patch r,g,b)" with the patch as painted then.
  std::vector<std::string> events;
  bool finishByItself = true;
  std::function<void()> beforeFinish;
  int okPresses = 0, cancelPresses = 0;

 protected:
  void Event_Completed() override;
  void Event_UpdateProgressBar(int64_t percent) override;
  void Event_ToggleProgressBar(bool show) override;
  void TellColorimeter(fw::Color c) override;
};

std::string ColorText(fw::Color c);

}  // namespace engine_test
