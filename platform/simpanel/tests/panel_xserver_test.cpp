// The control panel on a private X server (Qt's xcb platform on Xvfb, also
// under a window manager), on two-displays.json laid onto one screen: it
// moves clear of the windows a program shows for a person (a prompt, the
// analysis main window) and stays over a full-screen patch, stays where a
// person moved it, and keeps the keyboard while another program shows its
// patches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fw/events.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "fw/xvfb.h"
#include "sim/sim.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"
#include "simpanel/SimPanel.h"

// Xlib last: its macros (None, Status, Bool) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Large enough for the 2560 × 1440 display laid onto it whole.
constexpr int kScreenWidth = 2560, kScreenHeight = 1440;

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(kScreenWidth, kScreenHeight));

using fw::testing::ProcessEventsUntil;

// The frame the server shows a client window in: the root's child that
// holds it (the window itself without a window manager).
fw::Rect FrameOf(unsigned long client) {
  fw::Rect f;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return f;
  ::Window w = client, root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  while (XQueryTree(d, w, &root, &parent, &children, &n)) {
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    w = parent;
  }
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a)) f = fw::Rect{a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
  XCloseDisplay(d);
  return f;
}

bool Meet(const fw::Rect& a, const fw::Rect& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

void Settle() {
  for (int i = 0; i < 20; ++i) {
    fw::testing::ProcessEvents();
    fw::WaitRealTime(10);
  }
}

// The main display: the built-in panel at (-1512, 200), 1512 × 982 points.
constexpr fw::Rect kMain{-1512, 200, 1512, 982};
// The analysis application's prompts and its main window, by their sizes.
constexpr int kPromptWidth = 464, kPromptHeight = 180, kMainWidth = 1280, kMainHeight = 677;

// Where the uniformity test's prompt for a cell of the 3 × 3 grid stands:
// below the cell in the upper rows, above it in the lowest.
fw::Rect CellPrompt(int cell) {
  const int cw = kMain.width / 3, ch = kMain.height / 3, column = cell % 3, row = cell / 3;
  const int left = kMain.left + column * cw + cw / 2 - kPromptWidth / 2;
  const int top = row < 2 ? kMain.top + (row + 1) * ch + 20 : kMain.top + row * ch - kPromptHeight - 20;
  return fw::Rect{left, top, kPromptWidth, kPromptHeight};
}

fw::Rect Centred(int width, int height) {
  return fw::Rect{kMain.left + (kMain.width - width) / 2, kMain.top + (kMain.height - height) / 2, width, height};
}

class PanelOnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
    fw::testing::StartApplication();
  }
  void TearDown() override {
    fw::testing::CloseAllWindows();
    sim::Reset();
  }
  std::shared_ptr<fw::Window> ShowWindow(const std::string& title, const fw::Rect& bounds) {
    auto w = fw::NewWindow<fw::Window>();
    w->SetTitle(title);
    w->SetBounds(bounds);
    w->Show();
    EXPECT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*w).viewable; }));
    return w;
  }
  // A full-screen patch on the main display, shown without the keyboard.
  std::shared_ptr<fw::Window> ShowPatch() {
    auto w = fw::NewWindow<fw::Window>();
    w->SetKind(fw::WindowKind::Borderless);
    w->SetHasBackgroundColor(true);
    w->SetBackgroundColor(fw::RGB(255, 255, 255));
    w->SetFullScreenOn(2);
    w->ShowWithoutActivating();
    EXPECT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*w).viewable; }));
    return w;
  }
  sim_testing::Sandbox box_{"two-displays.json"};
};

TEST_F(PanelOnXServer, ItMovesClearOfThePromptsAndTheMainWindowOverAFullScreenPatch) {
  const struct {
    const char* name;
    fw::Rect window;
    uint32_t display;  // where the panel then is
  } cases[] = {
      {"a centred prompt", Centred(kPromptWidth, kPromptHeight), 1},
      {"the prompt of the top left cell", CellPrompt(0), 2},
      {"the prompt of the top right cell", CellPrompt(2), 2},
      {"the prompt of the bottom left cell", CellPrompt(6), 2},
      {"the prompt of the bottom right cell", CellPrompt(8), 2},
      {"the analysis main window", Centred(kMainWidth, kMainHeight), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto panel = fw::NewWindow<SimPanel>();
    panel->Show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*panel).viewable; }));
    auto patch = ShowPatch();
    auto window = ShowWindow("Waits for the person", c.window);
    const unsigned long panelId = fw::testing::XWindowId(*panel), windowId = fw::testing::XWindowId(*window);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !Meet(FrameOf(panelId), FrameOf(windowId)); }, 10))
        << "the panel's frame covers the window's";
    Settle();
    EXPECT_FALSE(Meet(FrameOf(panelId), FrameOf(windowId))) << "and stays clear of it";
    EXPECT_EQ(panel->DisplayID(), c.display);
    EXPECT_FALSE(panel->MovedByHand());
    fw::testing::CloseAllWindows();
  }
}

// Moved by a person (the move the window manager makes for a drag), the
// panel stays where they put it, also over a prompt shown afterwards.
TEST_F(PanelOnXServer, MovedByHandItStaysWhereThePersonPutIt) {
  auto panel = fw::NewWindow<SimPanel>();
  panel->Show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*panel).viewable; }));
  Settle();
  const fw::Rect opened = panel->Bounds();
  Display* d = XOpenDisplay(nullptr);
  ASSERT_TRUE(d);
  XMoveWindow(d, fw::testing::XWindowId(*panel), 600, 300);
  XFlush(d);
  ASSERT_TRUE(ProcessEventsUntil([&] { return panel->Bounds().left != opened.left; }));
  XCloseDisplay(d);
  Settle();
  EXPECT_TRUE(panel->MovedByHand());
  const fw::Rect moved = panel->Bounds();
  auto window = ShowWindow("Waits for the person", fw::Rect{moved.left + 20, moved.top + 20, kPromptWidth,
                                                            kPromptHeight});
  Settle();
  for (int i = 0; i < 4; ++i) panel->Refresh();
  Settle();
  EXPECT_EQ(panel->Bounds(), moved);
}

// The panel as its own program beside this one, on the session's shared
// world: a person clicks its brightness slider (of display 1, the first in its menu) and types Home, then Right
// ten times, while this program shows one patch after another; every key
// reaches the slider.
TEST_F(PanelOnXServer, KeysTypedIntoThePanelWhileAProgramShowsItsPatchesReachTheSlider) {
  if (sim_testing::WindowManagerOfTheRun() != sim_testing::WindowManager::Openbox)
    GTEST_SKIP() << "which window has the keyboard is the window manager's to say (the run under openbox)";
  box_.ShareWorld();
  sim::Reset();
  ASSERT_TRUE(sim::Enabled());
  std::vector<std::string> env = sim_testing::WorldEnvironment(box_.Folder(), box_.DescriptionPath());
  for (std::string& e : env)
    if (e.rfind("QT_QPA_PLATFORM=", 0) == 0) e = "QT_QPA_PLATFORM=xcb";
  sim_testing::RunningProgram program(SIM_PANEL_PROGRAM, {}, env);
  ASSERT_TRUE(program.Started());
  const std::string display = std::getenv("DISPLAY");
  sim_testing::ClientWindow panel;
  ASSERT_TRUE(sim_testing::WithinRealTime(30, [&] {
    for (const sim_testing::ClientWindow& w : sim_testing::ShownClientWindows(display))
      if (w.title == "Virtual hardware") panel = w;
    return panel.id != 0;
  })) << "the panel shows";

  auto patch = ShowPatch();
  Display* d = XOpenDisplay(nullptr);
  ASSERT_TRUE(d);
  auto key = [&](KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(d, symbol);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XFlush(d);
  };
  // Each key after the program has shown a new patch (and shown its window
  // again, as the programs do for each).
  int level = 0;
  auto nextPatch = [&] {
    level = (level + 37) % 256;
    patch->SetBackgroundColor(fw::RGB(level, level, level));
    patch->Show();
    Settle();
  };
  // The slider's right end, where its thumb stands at 100 %.
  sim::DisplayState s;
  ASSERT_TRUE(sim_testing::WithinRealTime(10, [&] {
    for (const sim_testing::ClientWindow& w : sim_testing::ShownClientWindows(display))
      if (w.title == "Virtual hardware") panel = w;
    XTestFakeMotionEvent(d, -1, panel.x + 120 + 412, panel.y + 331, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    fw::WaitRealTime(100);
    return sim_testing::HasInputFocus(display, panel.id);
  })) << "the click gives the panel the keyboard";
  nextPatch();
  key(XK_Home);
  for (int i = 0; i < 10; ++i) {
    nextPatch();
    key(XK_Right);
  }
  EXPECT_TRUE(sim_testing::WithinRealTime(10, [&] {
    fw::testing::ProcessEvents();
    return sim::GetDisplayState(1, &s) && s.controls.brightness == 10;
  })) << "the brightness is " << s.controls.brightness;
  EXPECT_TRUE(sim_testing::HasInputFocus(display, panel.id));
  XCloseDisplay(d);
  program.End();
}

}  // namespace
