/*
 * Builds the stage tests' world around the main window tests' fixture: the recording shell becomes
 * the running one after the base set-up, and the host window, made by the first Embed, is released
 * before the base takes its world down.
 */
#include "stages_env.h"

#include "fw/ui_testing.h"

namespace stages_test {

test_world::Options StagesTest::WorldOptions() const {
  test_world::Options options = MainWindowTest::WorldOptions();
  options.translations = true;
  return options;
}

void StagesTest::SetUp() {
  MainWindowTest::SetUp();
  SetRunningShell(&oneClick);
}

void StagesTest::TearDown() {
  host.reset();
  MainWindowTest::TearDown();
}

void StagesTest::MakeHost() {
  host = fw::NewWindow<TavrelUI::OmbrixWindow>();
  host->SetWidth(1216);
  host->SetHeight(551);
  host->Show();
  fw::testing::ProcessEvents();
}

void StagesTest::UseTranslation(const std::string& code, const std::map<std::string, std::string>& texts) {
  world_->UseTranslations(code, texts);
}

void StagesTest::ClickOn(fw::Control& control) {
  // Going to the far corner first gives a repeated click on one control a fresh pointer move onto
  // it.
  fw::testing::MoveMouse(*host, host->Width() - 1, host->Height() - 1);
  fw::testing::ProcessEvents();
  fw::testing::MouseMoveTo(control, control.Width() / 2, control.Height() / 2);
  fw::testing::Click(control);
  fw::testing::ProcessEvents();
}

fw::Picture StagesTest::RenderHost() {
  fw::Picture picture = host->BitmapForCaching(host->Width(), host->Height());
  host->DrawInto(picture.GetGraphics(), 0, 0);
  return picture;
}

}  // namespace stages_test
