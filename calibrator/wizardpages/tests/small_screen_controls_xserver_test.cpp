// The small-screen controls beside the classic wizard on a private X server
// (Qt's xcb platform on Xvfb, also under a window manager), on the
// descriptions of one and of two displays (the two laid onto one screen):
// on the wizard's first showing of the matching page they are in front of
// it without a click; they lie clear of its menu bar as the server shows
// both; their title bar asks for no button; once the wizard has closed they
// belong to the main window, whose Back and Next they press, and lie in
// front of it, clear of its menu bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "classic_road.h"
#include "fw/events.h"
#include "fw/ui_testing.h"
#include "fw/xvfb.h"
#include "globals/Globals.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "sim_testing/xvfb.h"
#include "wizardframe/NetbookControls.h"

namespace {

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(1920, 1200));

constexpr int64_t kMatchingPage = 49;
constexpr int kMatchingTile = 1;

std::string Server() { return std::getenv("DISPLAY"); }

struct Box {
  int left, top, width, height;
};

bool Meet(const Box& a, const Box& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

Box FrameOf(const fw::Window& w) {
  const sim_testing::ServerFrame f = sim_testing::FrameOnServer(Server(), fw::testing::XWindowId(w));
  return Box{f.x, f.y, f.width, f.height};
}

// The menu bar a window shows, on the root window: the top of its X window.
Box MenuBarOf(const fw::Window& w) {
  const sim_testing::ServerPlace p = sim_testing::PlaceOnServer(Server(), fw::testing::XWindowId(w));
  return Box{p.x, p.y, p.width, w.MenuBarHeight()};
}

int Stacking(const fw::Window& w) { return sim_testing::FrameOnServer(Server(), fw::testing::XWindowId(w)).stacking; }

unsigned long TransientFor(const fw::Window& w) {
  const std::vector<long> v = sim_testing::WindowProperty32(Server(), fw::testing::XWindowId(w), "WM_TRANSIENT_FOR");
  return v.empty() ? 0 : static_cast<unsigned long>(v.front());
}

class ControlsOnXServer : public classic_road::ClassicRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string Description() const override { return GetParam(); }
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
    ClassicRoad::SetUp();
  }
  NetbookControls& Controls() { return *app_->mNetbookWind; }
};

TEST_P(ControlsOnXServer, TheyStayInFrontOfTheWindowTheyPressClearOfItsMenuBarWithoutTitleBarButtons) {
  Globals::gNewPrefs->SetValue("netbook_controls", true);
  Globals::gNewPrefs->SetValue("netbook_left", static_cast<int64_t>(100));
  Globals::gNewPrefs->SetValue("netbook_top", static_cast<int64_t>(100));
  StartApplication();
  ASSERT_NE(app_->mNetbookWind, nullptr);
  ombrixMainWindow& main = *app_->fMainWindow;
  ASSERT_TRUE(Until([&] { return fw::testing::OnTheXServer(Controls()).viewable && fw::testing::OnTheXServer(main).viewable; }));

  // The title bar: the move only is asked for, as a torn-off toolbar;
  // openbox offers neither minimise nor maximise (its close it keeps on
  // every window).
  const std::vector<long> hints =
      sim_testing::WindowProperty32(Server(), fw::testing::XWindowId(Controls()), "_MOTIF_WM_HINTS");
  ASSERT_GE(hints.size(), 3u);
  EXPECT_EQ(hints[1], 4) << "functions: the move only";
  if (sim_testing::WindowManagerOfTheRun() == sim_testing::WindowManager::Openbox) {
    std::vector<long> allowed;
    ASSERT_TRUE(Until([&] {
      allowed = sim_testing::WindowProperty32(Server(), fw::testing::XWindowId(Controls()), "_NET_WM_ALLOWED_ACTIONS");
      return !allowed.empty();
    }));
    for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
      EXPECT_EQ(std::count(allowed.begin(), allowed.end(), sim_testing::AtomOf(Server(), action)), 0) << action;
  }
  // Beside the main window: in front of it, clear of its menu bar.
  EXPECT_TRUE(Until([&] { return Stacking(Controls()) > Stacking(main); })) << "in front of the main window";
  EXPECT_TRUE(Until([&] { return !Meet(FrameOf(Controls()), MenuBarOf(main)); })) << "clear of its menu bar";

  // The matching hand-off: the wizard opens on its matching page, the main
  // window hides.
  main.stepTo(1);
  Wait(60);
  auto& tiles = main.workflowStage->workflowSelector();
  tiles.SetSelectedItem(tiles.ItemAt(kMatchingTile));
  main.nextButton().Press();
  fw::testing::ProcessEvents();
  wizard_ = AppDialog::Instance();
  ASSERT_EQ(Page(), kMatchingPage);
  ASSERT_TRUE(Until([&] { return fw::testing::OnTheXServer(wizard()).viewable; }));
  EXPECT_TRUE(Until([&] { return Stacking(Controls()) > Stacking(wizard()); }, 5))
      << "in front of the wizard from its first showing, without a click";
  EXPECT_EQ(TransientFor(Controls()), fw::testing::XWindowId(wizard()));
  ASSERT_GT(wizard().MenuBarHeight(), 0);
  EXPECT_TRUE(Until([&] { return !Meet(FrameOf(Controls()), MenuBarOf(wizard())); }))
      << "clear of the wizard's menu bar (its Tavrel X2 and Go menus)";

  // The wizard closes; the main window shows again.
  const unsigned long wizardId = fw::testing::XWindowId(wizard());
  app_->SetClassicWizardExists(false);
  wizard().Close();
  wizard_.reset();
  main.Show();
  ASSERT_TRUE(Until([&] { return fw::testing::OnTheXServer(main).viewable; }));
  EXPECT_TRUE(Until([&] { return TransientFor(Controls()) == fw::testing::XWindowId(main); }))
      << "the link names the main window, not the closed wizard";
  EXPECT_NE(TransientFor(Controls()), wizardId);
  EXPECT_TRUE(Until([&] { return Stacking(Controls()) > Stacking(main); })) << "in front of the main window";
  EXPECT_TRUE(Until([&] { return !Meet(FrameOf(Controls()), MenuBarOf(main)); })) << "clear of its menu bar";
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ControlsOnXServer, ::testing::Values("one-display.json", "two-displays.json"));

}  // namespace
