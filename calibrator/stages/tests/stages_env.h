// The stages' tests' world: the main window tests' world (one virtual
// display, plugin libraries, Globals::gGamma, preferences in a folder of the
// test's own, driven clock, recording shell), plus a plain window in which a
// single stage is embedded once its handlers are bound.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "main_window_env.h"
#include "toolkit/window.h"

namespace stages_test {

// The recording shell, answering also whether the run came from the
// one-click recalibration request.
class Shell : public main_window_test::RecordingShell {
 public:
  bool IsTapwiseRecal() const override { return recal; }
  bool recal = false;
};

class StagesTest : public main_window_test::MainWindowTest {
 protected:
  // The main window tests' world in English with a translations folder.
  test_world::Options WorldOptions() const override;
  void SetUp() override;
  void TearDown() override;

  // A shown window of the stage size, with `stage` embedded in it (its
  // openings run now).
  template <class St>
  St& Embed(std::unique_ptr<St> stage) {
    St& embedded = *stage;
    if (!host) MakeHost();
    fw::EmbedWithin(std::move(stage), *host, "stage", 0, 0, 1216, 551);
    fw::testing::ProcessEvents();
    return embedded;
  }
  fw::Picture RenderHost();
  // A click as a person makes it: the pointer comes from the host window's
  // far corner onto the control's middle, then presses and releases there.
  void ClickOn(fw::Control& control);
  // Writes the translation <code>.json (key -> text) and runs in that
  // language from now on (LANGUAGE); the test's end returns to English.
  void UseTranslation(const std::string& code, const std::map<std::string, std::string>& texts);

  Shell oneClick;
  std::shared_ptr<TavrelUI::OmbrixWindow> host;

 private:
  void MakeHost();
};

}  // namespace stages_test
