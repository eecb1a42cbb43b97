// The main window on a private X server (the X server of this test program,
// also under a window manager), as a person uses it with the pointer: the
// error box of the calibration settings stage (a display without a profile)
// closed by the window manager's close, after the pointer left the program's
// windows for the box's title bar, leaves Next pressable, as OK does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classic_road.h"
#include "colorsync/device_profiles.h"
#include "fw/ui_testing.h"
#include "fw/xvfb.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "mainwindow/ombrixMainWindow.h"
#include "sim_testing/xvfb.h"

// Xlib last: its macros (None, Bool) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#undef Status  // the store's status type below

namespace {

// The pointer moved to a place of the root window, and pressed there
// (down and up) when `press`.
void PointerTo(int x, int y, bool press) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  if (press) {
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
  }
  XSync(d, False);
  XCloseDisplay(d);
}

class MainWindowOnXServer : public classic_road::ClassicRoad {
 protected:
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
    ClassicRoad::SetUp();
  }
};

TEST_F(MainWindowOnXServer, NextIsPressableAfterTheSettingsStagesErrorBoxIsClosedByTheWindowManager) {
  // The display has no profile: the settings stage's box tells it.
  ASSERT_EQ(colorsync::DeviceProfileStore().Update([](std::vector<colorsync::DeviceProfileRecord>& r) { r.clear(); }),
            colorsync::Status::kOk);
  Globals::gNewPrefs->SetValue("startupDontShowAgain", true);  // no checklist over the stages
  StartApplication();
  ombrixMainWindow& main = *app_->fMainWindow;
  ASSERT_TRUE(Until([&] { return fw::testing::OnTheXServer(main).viewable; }));
  main.stepTo(2);
  Wait(60);
  ASSERT_TRUE(Until([&] { return main.nextButton().Enabled(); }));
  // The person's pointer rests on Next while the settings stage slides in
  // and its box opens.
  const auto [nextX, nextY] = fw::testing::MiddleOnTheXServer(main.nextButton());
  PointerTo(nextX, nextY, false);
  ASSERT_TRUE(Until([&] { return fw::testing::PointerOver(main.nextButton()); }))
      << "the pointer is not on Next";
  std::string shown;
  bool closed = false;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& box = dynamic_cast<DisplayErrorDial&>(w);
    shown = box.msg.Text();
    ASSERT_TRUE(Until([&] { return fw::testing::OnTheXServer(box).viewable; }));
    // To the box's title bar (or, without a window manager, off every
    // window of the program), then its close.
    const sim_testing::ServerPlace place = fw::testing::OnTheXServer(box);
    const bool managed = sim_testing::WindowManagerOfTheRun() == sim_testing::WindowManager::Openbox;
    PointerTo(managed ? place.x + place.width / 2 : 2, managed ? place.y - 8 : 2, false);
    // The program has heard the pointer leave Next.
    ASSERT_TRUE(Until([&] { return !fw::testing::PointerOver(main.nextButton()); }));
    fw::testing::CloseAsWindowManager(box);
    closed = Until([&] { return box.IsClosed(); });
  });
  main.stepForward();  // to the settings stage
  ASSERT_TRUE(Until([&] { return closed; })) << "the box was not closed";
  EXPECT_NE(shown.find("(5)"), std::string::npos) << shown;
  ASSERT_TRUE(Until([&] { return main.nextButton().Enabled(); }));
  // Next, pressed: the calibration begins.
  PointerTo(nextX, nextY, true);
  EXPECT_TRUE(Until([&] { return main.currentStage() == main.calibrationStage; })) << "Next did nothing";
}

}  // namespace
