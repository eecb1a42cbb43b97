// The control panel on a private X server of 1920 × 1080 (also under a
// window manager), the size of one-display.json's display. A full-screen
// patch covers the whole X screen, which a window manager may lift above
// the windows kept above the others: the panel stays above it, folded to
// its strip, and once a person opens it there their click on its slider
// reaches the slider. And the panel keeps clear of what the windows show a
// person to read (text, a report's tables, the values a patch shows, a
// canvas's picture), but not of an empty canvas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "fw/xvfb.h"
#include "server_look.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"
#include "sim_testing/xvfb.h"
#include "simpanel/SimPanel.h"

namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(kScreenWidth, kScreenHeight));

using fw::testing::ProcessEventsUntil;
using server_look::ClickAt;
using server_look::FrameOf;
using server_look::OnRoot;

// Whether the server stacks the first client window above the second.
bool StackedAbove(unsigned long upper, unsigned long lower) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  const ::Window a = server_look::TopLevelOf(d, upper), b = server_look::TopLevelOf(d, lower);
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

// The root's child the server shows topmost at a point of the screen, and
// the one that holds a client window.
unsigned long TopmostAt(int x, int y) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 0;
  int dx = 0, dy = 0;
  ::Window child = 0;
  XTranslateCoordinates(d, DefaultRootWindow(d), DefaultRootWindow(d), x, y, &dx, &dy, &child);
  XCloseDisplay(d);
  return child;
}
unsigned long TopLevel(unsigned long client) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 0;
  const ::Window w = server_look::TopLevelOf(d, client);
  XCloseDisplay(d);
  return w;
}

// A full-screen patch as the programs show theirs, over the whole screen;
// `paint` draws on it. It counts the presses it gets.
class Patch : public fw::Window {
 public:
  explicit Patch(std::function<void(fw::Graphics&)> paint = {}) : paint_(std::move(paint)) {
    SetKind(fw::WindowKind::Borderless);
    SetHasBackgroundColor(true);
    SetBackgroundColor(fw::RGB(40, 40, 40));
    SetFullScreenOn(1);
  }
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) override {
    if (paint_) paint_(g);
  }
  bool Event_MouseDown(int, int) override {
    ++presses;
    return true;
  }
  int presses = 0;

 private:
  std::function<void(fw::Graphics&)> paint_;
};

class PanelOnOneScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
    fw::testing::StartApplication();
  }
  void TearDown() override {
    fw::testing::CloseAllWindows();
    sim::Reset();
  }
  std::shared_ptr<SimPanel> ShowPanel() {
    auto panel = fw::NewWindow<SimPanel>();
    panel->Show();
    EXPECT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*panel).viewable; }));
    return panel;
  }
  template <class W>
  void ShowOnServer(W& w) {
    w.Show();
    EXPECT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(w).viewable; }));
  }
  sim_testing::Sandbox box_{"one-display.json"};
};

TEST_F(PanelOnOneScreen, ItStaysAboveAFullScreenPatchAndOpenedThereAClickOnItsSliderReachesTheSlider) {
  auto panel = ShowPanel();
  auto patch = fw::NewWindow<Patch>();
  ShowOnServer(*patch);
  // A person clicks the patch, away from the panel: it takes the keyboard
  // (and the window manager lifts it then). A window manager that takes
  // the press for a focus click gives the focus before it lets the press go
  // on to the patch, and holds the pointer meanwhile: the press that a
  // click made then would follow the first to the patch.
  ClickAt(kScreenWidth - 100, 100);
  const unsigned long panelId = fw::testing::XWindowId(*panel), patchId = fw::testing::XWindowId(*patch);
  const std::string display = std::getenv("DISPLAY");
  EXPECT_TRUE(ProcessEventsUntil([&] { return patch->presses == 1; }, 10)) << "the click reaches the patch";
  EXPECT_TRUE(ProcessEventsUntil([&] { return sim_testing::HasInputFocus(display, patchId); }, 10));
  EXPECT_TRUE(ProcessEventsUntil([&] { return StackedAbove(panelId, patchId); }, 10)) << "the panel lies under the patch";
  // Over the patch it is folded to its strip; the person opens it there.
  ASSERT_TRUE(ProcessEventsUntil([&] { return panel->Folded(); }, 10)) << "the panel stays open over the patch";
  const fw::Rect strip = OnRoot(*panel, fw::Rect{panel->OpenButton.Left() + panel->OpenButton.Width() / 2,
                                                 panel->OpenButton.Top() + panel->OpenButton.Height() / 2, 0, 0});
  EXPECT_TRUE(ProcessEventsUntil([&] { return TopmostAt(strip.left, strip.top) == TopLevel(panelId); }, 10))
      << "another window lies over the strip";
  ClickAt(strip.left, strip.top);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !panel->Folded() && panel->Height() > 500; }, 10))
      << "the click on the strip did not open it";
  // A click on the brightness slider's far end from its thumb moves it.
  const fw::Slider& slider = panel->Brightness;
  const int before = slider.Value();
  const int x = before > 50 ? slider.Left() + 4 : slider.Left() + slider.Width() - 4;
  const fw::Rect at = OnRoot(*panel, fw::Rect{x, slider.Top() + slider.Height() / 2, 0, 0});
  EXPECT_TRUE(ProcessEventsUntil([&] { return TopmostAt(at.left, at.top) == TopLevel(panelId); }, 10))
      << "another window lies over the slider: " << TopmostAt(at.left, at.top) << ", the panel's frame is "
      << TopLevel(panelId) << ", the patch's " << TopLevel(patchId);
  const fw::Rect frame = FrameOf(panelId);
  ClickAt(at.left, at.top);
  EXPECT_TRUE(ProcessEventsUntil([&] { return slider.Value() != before; }, 10))
      << "the click at " << at.left << ", " << at.top << " did not reach the slider (the panel's frame at " << frame.left
      << ", " << frame.top << " then, at " << FrameOf(panelId).left << ", " << FrameOf(panelId).top << " now; "
      << TopmostAt(at.left, at.top) << " topmost there, the panel's frame is " << TopLevel(panelId) << ")";
  EXPECT_EQ(patch->presses, 1) << "the click on the slider reached the patch";
}

// A program's window over the whole screen below its title bar: buttons
// all over it but in one or two places the panel fits in, the first at the
// bottom left (where the panel opens), the other at the top right. In the
// first, what the case shows there.
constexpr fw::Rect kWindow{0, 40, kScreenWidth, kScreenHeight - 40};
constexpr fw::Rect kFirst{0, 340, 720, 700}, kSecond{1200, 40, 720, 680};
// Where the case's text stands in the window (inside the first place).
constexpr fw::Rect kText{60, 400, 500, 500};

class ProgramWindow : public fw::Window {
 public:
  ProgramWindow(bool secondPlace, std::function<void(ProgramWindow&)> build) {
    for (int y = 10; y + 22 <= kWindow.height; y += 60)
      for (int x = 10; x + 100 <= kWindow.width; x += 150) {
        const fw::Rect b{x, y, 100, 22};
        if (server_look::Meet(b, kFirst) || (secondPlace && server_look::Meet(b, kSecond))) continue;
        Add<fw::PushButton>("Button" + std::to_string(ControlCount()), b.left, b.top, b.width, b.height).SetCaption("OK");
      }
    SetTitle("Waits for the person");
    SetBounds(kWindow);
    if (build) build(*this);
  }
  std::function<void(fw::Graphics&)> paint;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) override {
    if (paint) paint(g);
  }
};

// Lines of a table within kText, from (left, top) of the graphics: levels
// and their readings in three columns.
void DrawTable(fw::Graphics& g, int left, int top) {
  g.SetDrawingColor(fw::RGB(0, 0, 0));
  g.SetFontSize(13);
  for (int row = 0; row < 14; ++row) {
    const double y = top + 20 + row * 32;
    g.DrawText(std::to_string(100 - row * 5) + " %", left + 10, y);
    g.DrawText("159.3 cd/m²", left + 170, y);
    g.DrawText("640 : 1", left + 360, y);
  }
}

TEST_F(PanelOnOneScreen, ItKeepsClearOfWhatTheWindowsShowToReadButNotOfAnEmptyCanvas) {
  const struct {
    const char* name;
    bool secondPlace;
    std::function<void(ProgramWindow&)> build;
    bool patchWithValues;  // the values drawn on a full-screen patch beneath the window
  } cases[] = {
      {"a window with plain text", true,
       [](ProgramWindow& w) {
         w.paint = [](fw::Graphics& g) {
           g.SetDrawingColor(fw::RGB(0, 0, 0));
           for (int row = 0; row < 14; ++row)
             g.DrawText("Place the colorimeter on the display and press Next.", kText.left, kText.top + 20 + row * 32);
         };
       },
       false},
      {"the report window's tab with a table on its page", true,
       [](ProgramWindow& w) {
         // The page, its scroll bar on it at its right, beyond the place.
         auto& page = w.Add<fw::Canvas>("Page", 20, 360, 820, 660);
         w.Add<fw::ScrollBar>("PageScroll", 20 + 820 - 16, 360, 16, 660);
         page.onPaint = [](fw::Graphics& g, const std::vector<fw::Rect>&) {
           g.SetDrawingColor(fw::RGB(255, 255, 255));
           g.FillRectangle(0, 0, g.Width(), g.Height());
           DrawTable(g, kText.left - 20, kText.top - 360);
         };
       },
       false},
      {"the review's values on the full-screen patch", true, {}, true},
      {"a canvas that shows only its picture (a help link, an illustration)", true,
       [](ProgramWindow& w) {
         fw::Picture picture(kText.width, kText.height);
         picture.GetGraphics().SetDrawingColor(fw::RGB(30, 90, 200));
         picture.GetGraphics().FillRectangle(0, 0, kText.width, kText.height);
         w.Add<fw::Canvas>("Illustration", kText.left, kText.top, kText.width, kText.height).SetBackdrop(picture);
       },
       false},
      {"a window with an empty status bar", false,
       [](ProgramWindow& w) { w.Add<fw::Canvas>("StatusBar", kFirst.left, kFirst.top, kFirst.width, kFirst.height); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto panel = ShowPanel();
    std::shared_ptr<Patch> patch;
    if (c.patchWithValues) {
      patch = fw::NewWindow<Patch>([](fw::Graphics& g) {
        g.SetDrawingColor(fw::RGB(255, 255, 255));
        DrawTable(g, kWindow.left + kText.left, kWindow.top + kText.top);
      });
      ShowOnServer(*patch);
    }
    auto window = fw::NewWindow<ProgramWindow>(c.secondPlace, c.build);
    ShowOnServer(*window);
    // What a person reads there: the text (on the patch: at the same place
    // of the screen).
    std::vector<fw::Rect> read = server_look::ControlsOnServer(*window);
    // An empty canvas is nothing to read or use.
    std::erase(read, OnRoot(*window, kFirst));
    if (c.build && c.secondPlace) read.push_back(OnRoot(*window, kText));
    if (patch) read.push_back(OnRoot(*patch, fw::Rect{kWindow.left + kText.left, kWindow.top + kText.top,
                                                      kText.width, kText.height}));
    const unsigned long panelId = fw::testing::XWindowId(*panel);
    // Each look after the panel has looked at the windows again.
    EXPECT_TRUE(ProcessEventsUntil(
        [&] {
          panel->Refresh();
          // Over the full-screen patch it is folded, its strip clear too.
          return panel->Folded() == c.patchWithValues && server_look::ClearOf(panelId, read);
        },
        10))
        << (panel->Folded() ? "the panel is folded" : "the panel is open") << " at "
        << FrameOf(panelId).left << ", " << FrameOf(panelId).top << " " << FrameOf(panelId).width << " x "
        << FrameOf(panelId).height;
    fw::testing::CloseAllWindows();
  }
}

}  // namespace
