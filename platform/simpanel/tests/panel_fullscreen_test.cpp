// The control panel on a private X server of 1920 × 1080 (also under a
// window manager), the size of one-display.json's display: a full-screen
// patch covers the whole X screen, which a window manager may lift above
// the windows kept above the others. The panel stays above it, and a
// person's click on its slider reaches the slider.
#include <gtest/gtest.h>

#include <memory>

#include "fw/events.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "fw/xvfb.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"
#include "simpanel/SimPanel.h"

// Xlib last: its macros (None, Status, Bool) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(kScreenWidth, kScreenHeight));

using fw::testing::ProcessEventsUntil;

// The root's child that holds a client window (the window itself without a
// window manager).
::Window TopLevelOf(Display* d, ::Window w) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  while (XQueryTree(d, w, &root, &parent, &children, &n)) {
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    w = parent;
  }
  return w;
}

// Whether the server stacks the first client window above the second.
bool StackedAbove(unsigned long upper, unsigned long lower) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  const ::Window a = TopLevelOf(d, upper), b = TopLevelOf(d, lower);
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  int at = -1, below = -1;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) {
      if (children[i] == a) at = static_cast<int>(i);
      if (children[i] == b) below = static_cast<int>(i);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(d);
  return at >= 0 && below >= 0 && at > below;
}

// A person's click at a point of the X screen.
void ClickAt(int x, int y) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XTestFakeButtonEvent(d, 1, True, 0);
  XTestFakeButtonEvent(d, 1, False, 0);
  XFlush(d);
  XCloseDisplay(d);
}

// Where a point of a window's content lies on the X screen.
void OnScreen(const fw::Window& w, int x, int y, int* sx, int* sy) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  ::Window child = 0;
  XTranslateCoordinates(d, fw::testing::XWindowId(w), DefaultRootWindow(d), x, y, sx, sy, &child);
  XCloseDisplay(d);
}

class PanelOverAFullScreenPatch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
    fw::testing::StartApplication();
  }
  void TearDown() override {
    fw::testing::CloseAllWindows();
    sim::Reset();
  }
  sim_testing::Sandbox box_{"one-display.json"};
};

TEST_F(PanelOverAFullScreenPatch, ItStaysAboveThePatchAndAClickOnItsSliderReachesTheSlider) {
  auto panel = fw::NewWindow<SimPanel>();
  panel->Show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*panel).viewable; }));
  // A full-screen patch as the programs show theirs, over the whole screen.
  auto patch = fw::NewWindow<fw::Window>();
  patch->SetKind(fw::WindowKind::Borderless);
  patch->SetHasBackgroundColor(true);
  patch->SetBackgroundColor(fw::RGB(255, 255, 255));
  patch->SetFullScreenOn(1);
  patch->Show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*patch).viewable; }));
  // A person clicks the patch, away from the panel: it takes the keyboard.
  ClickAt(kScreenWidth - 100, 100);
  const unsigned long panelId = fw::testing::XWindowId(*panel), patchId = fw::testing::XWindowId(*patch);
  EXPECT_TRUE(ProcessEventsUntil([&] { return StackedAbove(panelId, patchId); }, 10)) << "the panel lies under the patch";
  EXPECT_FALSE(panel->Folded());
  // A click on the brightness slider's far end from its thumb moves it.
  const int before = panel->Brightness.Value();
  const int x = before > 50 ? panel->Brightness.Left() + 4 : panel->Brightness.Left() + panel->Brightness.Width() - 4;
  int sx = 0, sy = 0;
  OnScreen(*panel, x, panel->Brightness.Top() + panel->Brightness.Height() / 2, &sx, &sy);
  ClickAt(sx, sy);
  EXPECT_TRUE(ProcessEventsUntil([&] { return panel->Brightness.Value() != before; }, 10))
      << "the click did not reach the slider";
}

}  // namespace
