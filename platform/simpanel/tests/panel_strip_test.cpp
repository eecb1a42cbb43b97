// The control panel on a private X server of 1920 × 1200 (also under a
// window manager), two-displays.json laid onto its one screen: the main
// display's room ends at 982, so the strip the panel folds to where no
// place is clear lies near the bottom of the room, and the panel a person
// opens from it must move up to fit. That is the panel's own placement, not
// a move by hand: at the next change of the windows it keeps clear again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/controls.h"
#include "fw/events.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "fw/xvfb.h"
#include "server_look.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"
#include "simpanel/SimPanel.h"

namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1200;

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(kScreenWidth, kScreenHeight));

using fw::testing::ProcessEventsUntil;
using server_look::FrameOf;

class WithButtons : public fw::Window {
 public:
  WithButtons(const std::string& title, const fw::Rect& bounds, const std::vector<fw::Rect>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      const fw::Rect& b = buttons[i];
      Add<fw::PushButton>("Button" + std::to_string(i), b.left, b.top, b.width, b.height).SetCaption("OK");
    }
    SetTitle(title);
    SetBounds(bounds);
  }
};

class PanelOnATallScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
    fw::testing::StartApplication();
  }
  void TearDown() override {
    fw::testing::CloseAllWindows();
    sim::Reset();
  }
  std::shared_ptr<fw::Window> ShowWindow(const std::string& title, const fw::Rect& bounds,
                                         const std::vector<fw::Rect>& buttons) {
    auto w = fw::NewWindow<WithButtons>(title, bounds, buttons);
    w->Show();
    EXPECT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*w).viewable; }));
    return w;
  }
  sim_testing::Sandbox box_{"two-displays.json"};
};

TEST_F(PanelOnATallScreen, OpenedFromItsStripNearTheBottomItKeepsClearAtTheNextChange) {
  auto panel = fw::NewWindow<SimPanel>();
  panel->Show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*panel).viewable; }));
  const unsigned long panelId = fw::testing::XWindowId(*panel);
  // Buttons 100 × 22 every 150 × 60 points over the whole screen (the
  // 27-inch display laid onto it at its top left): no place is clear, not
  // even for the strip, which goes where the panel opens.
  std::vector<fw::Rect> buttons;
  for (int y = 10; y + 22 <= kScreenHeight; y += 60)
    for (int x = 10; x + 100 <= kScreenWidth; x += 150) buttons.push_back(fw::Rect{x, y, 100, 22});
  auto everywhere = ShowWindow("Buttons everywhere", fw::Rect{0, 0, kScreenWidth, kScreenHeight}, buttons);
  ASSERT_TRUE(ProcessEventsUntil([&] { return panel->Folded() && panel->Height() < 40; }, 10)) << "the panel folds";
  ASSERT_TRUE(ProcessEventsUntil([&] { return FrameOf(panelId).Bottom() > kScreenHeight - 540; }, 10))
      << "the strip lies near the bottom, at " << FrameOf(panelId).top;
  // A person clicks the strip, which the panel has seen where it put it.
  panel->Refresh();
  const fw::Rect strip = FrameOf(panelId);
  server_look::ClickAt(strip.left + strip.width / 2, strip.Bottom() - 10);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !panel->Folded() && panel->Height() == 540; }, 10))
      << "the strip opens";
  EXPECT_TRUE(ProcessEventsUntil([&] { return FrameOf(panelId).height >= 540; }, 10));
  for (int i = 0; i < 3; ++i) panel->Refresh();
  EXPECT_FALSE(panel->MovedByHand()) << "its opening is taken for a move by hand";
  // The windows change: a prompt comes where the opened panel lies.
  const fw::Rect opened = panel->Bounds();
  everywhere->Close();
  auto prompt = ShowWindow("Waits for the person", fw::Rect{opened.left + 20, opened.top + 20, 464, 180},
                           {{20, 20, 424, 60}, {244, 140, 100, 22}, {354, 140, 100, 22}});
  EXPECT_TRUE(ProcessEventsUntil([&] { return server_look::ClearOf(panelId, server_look::ControlsOnServer(*prompt)); },
                                 10))
      << "the panel at " << FrameOf(panelId).left << ", " << FrameOf(panelId).top << " meets a control of the prompt";
  EXPECT_FALSE(panel->MovedByHand());
}

}  // namespace
