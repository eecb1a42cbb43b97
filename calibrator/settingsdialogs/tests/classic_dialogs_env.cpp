/*
 * Each test runs with app_ and shell_ installed in place of the base fixture's own application,
 * and the other functions queue answers for modal windows or collect what was shown.
 */
#include "classic_dialogs_env.h"

#include <memory>

#include "fw/application.h"
#include "fw/services.h"
#include "fw/ui_testing.h"
#include "globals/AppInterface.h"
#include "globals/DisplayErrorDial.h"
#include "test_world/world.h"
#include "texts/Vask3_10_Strings.h"

namespace classic_dialogs_test {

bool NoColorimeterShell::SensorIsSelected(bool, bool, int64_t) {
  ++checks;
  fw::MessageBoxRequest request;
  request.message = Vask3_10_Strings::IDS_NoSensorSelected();
  fw::ShowMessageBox(request);
  return false;
}

void ClassicDialogTest::SetUp() {
  dialogs_test::DialogTest::SetUp();
  SetRunningApp(&app_);
  SetRunningShell(&shell_);
}

void ClassicDialogTest::TearDown() {
  // Both globals stop pointing at this fixture's members before the base teardown runs, and the
  // members die with the fixture.
  SetRunningShell(nullptr);
  SetRunningApp(&fakeApp_);
  dialogs_test::DialogTest::TearDown();
}

void ClassicDialogTest::QueueModal(std::function<void(fw::Window&)> step) {
  fw::testing::QueueModalStep(std::move(step));
}

std::shared_ptr<std::string> ClassicDialogTest::ExpectErrorWindow() {
  // The string is shared because the error window fills it only after this function has returned.
  auto shown = std::make_shared<std::string>();
  test_world::AnswerErrorWindow([shown](DisplayErrorDial& dial) { *shown = dial.msg.Text(); });
  return shown;
}

std::vector<std::string> ClassicDialogTest::TakeMessages() { return world_->TakeMessages(); }

int ClassicDialogTest::OpenWindows() {
  fw::testing::ProcessEvents();
  return fw::Application::Current()->WindowCount();
}

}  // namespace classic_dialogs_test
