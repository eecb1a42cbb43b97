// Screens: one per active display, the main one first, with Qt's offscreen
// screens kept equal to the virtual displays as they change.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "fw/screens.h"
#include "fw/window.h"
#include "sim/sim.h"
#include "ui_env.h"

namespace {

using fw::testing::ProcessEvents;

// Qt's screens as (name, geometry, device pixel ratio).
std::vector<std::tuple<std::string, QRect, double>> QtScreens() {
  // Plain tuples let a test compare the whole list in one EXPECT_EQ, so a wrong order or a surplus
  // screen fails as well as a wrong size or ratio.
  std::vector<std::tuple<std::string, QRect, double>> out;
  for (QScreen* s : QGuiApplication::screens())
    out.emplace_back(s->name().toStdString(), s->geometry(), s->devicePixelRatio());
  return out;
}

class ScreensTest : public ui_env::UiTest {};

TEST_F(ScreensTest, ScreensAreTheDisplaysWithTheMainOneFirstAndQtAgrees) {
  // An assertion that stops the test, because ScreenAt throws for an index past the end, as the
  // check with index 2 below shows.
  ASSERT_EQ(fw::ScreenCount(), 2);
  fw::Screen main = fw::ScreenAt(0), second = fw::ScreenAt(1);
  EXPECT_EQ(main.displayID, ui_env::kMain);
  EXPECT_EQ(main.name, "SIM-1");
  EXPECT_EQ(main.bounds, (fw::Rect{0, 0, 800, 600}));
  EXPECT_EQ(main.available, main.bounds);
  EXPECT_EQ(second.displayID, ui_env::kSecond);
  EXPECT_EQ(second.bounds, (fw::Rect{-1024, 0, 1024, 768}));
  EXPECT_EQ(second.scaleFactor, 2.0);
  EXPECT_EQ(QtScreens(), (std::vector<std::tuple<std::string, QRect, double>>{
                             {"SIM-1", QRect(0, 0, 800, 600), 1.0}, {"SIM-2", QRect(-1024, 0, 1024, 768), 2.0}}));
  EXPECT_EQ(QGuiApplication::primaryScreen()->name(), "SIM-1");
  EXPECT_THROW(fw::ScreenAt(2), fw::OutOfBoundsException);
  // The second screen spans x from -1024 up to but not including 0, so -1 falls on it. The main
  // one ends before 800 and nothing lies to its right, so 900 gives -1.
  EXPECT_EQ(fw::ScreenIndexAt(-1, 10), 1);
  EXPECT_EQ(fw::ScreenIndexAt(900, 10), -1);
  EXPECT_EQ(fw::ScreenForDisplayOrMain(0).displayID, ui_env::kMain);
}

TEST_F(ScreensTest, DisplaysAttachedResizedAndRemovedDuringARunChangeTheScreens) {
  // Display 7 is described but not attached, so the count stays at 2 until AttachDisplay.
  // Coordinates left out are taken as 0 and a scale left out as 1, as the rectangles and ratios
  // expected below show.
  const std::string json = R"({ "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "width": 800, "height": 600 } },
    { "id": 2, "connector": "SIM-2", "scale": 2, "bounds": { "x": -1024, "width": 1024, "height": 768 } },
    { "id": 7, "connector": "SIM-7", "attached": false, "bounds": { "x": 800, "width": 640, "height": 480 } } ] })";
  sim::UseDescription(sim::ParseDescription(json, "screens.json", "/tmp"));
  ProcessEvents();
  EXPECT_EQ(fw::ScreenCount(), 2);
  ASSERT_TRUE(sim::AttachDisplay(7));
  // Each change to the displays is followed by a round of event processing before the screens are
  // read; keep that order when adding steps.
  ProcessEvents();
  ASSERT_EQ(fw::ScreenCount(), 3);
  EXPECT_EQ(fw::ScreenAt(2).bounds, (fw::Rect{800, 0, 640, 480}));
  ASSERT_TRUE(sim::ResizeDisplay(1, sim::Rect{0, 0, 1280, 720}));
  ProcessEvents();
  EXPECT_EQ(fw::ScreenAt(0).bounds, (fw::Rect{0, 0, 1280, 720}));
  ASSERT_TRUE(sim::RemoveDisplay(2));
  ProcessEvents();
  EXPECT_EQ(fw::ScreenIndexForDisplay(2), -1);
  // SIM-7 moves up to second place but keeps its own x of 800, although the main display has grown
  // to 1280 wide: resizing one display does not shift another.
  EXPECT_EQ(QtScreens(), (std::vector<std::tuple<std::string, QRect, double>>{
                             {"SIM-1", QRect(0, 0, 1280, 720), 1.0}, {"SIM-7", QRect(800, 0, 640, 480), 1.0}}));
}

}  // namespace

namespace {

TEST_F(ScreensTest, TheAvailableAreaLeavesOutTheWorkAreaInsetsOfTheDescriptionAlsoAfterAResize) {
  const std::string json = R"({ "displays": [
    { "id": 1, "main": true, "bounds": { "width": 800, "height": 600 }, "workArea": { "top": 24, "bottom": 50 } },
    { "id": 2, "bounds": { "x": 800, "width": 640, "height": 480 }, "workArea": { "left": 10, "right": 30 } } ] })";
  sim::UseDescription(sim::ParseDescription(json, "insets.json", "/tmp"));
  ProcessEvents();
  ASSERT_EQ(fw::ScreenCount(), 2);
  // Insets shrink the area from each side: 600 - 24 - 50 leaves a height of 526. On the second
  // display the left edge moves to 800 + 10 and the width becomes 640 - 10 - 30 = 600, while its
  // bounds stay whole.
  EXPECT_EQ(fw::ScreenAt(0).available, (fw::Rect{0, 24, 800, 526}));
  EXPECT_EQ(fw::ScreenAt(1).available, (fw::Rect{810, 0, 600, 480}));
  EXPECT_EQ(fw::ScreenAt(1).bounds, (fw::Rect{800, 0, 640, 480}));
  ASSERT_TRUE(sim::ResizeDisplay(1, sim::Rect{0, 0, 1024, 60}));
  ProcessEvents();
  // The insets outlast the resize. Together they take 74 of a height of only 60, which would leave
  // -14; the height is held at 1 instead, and the top stays at 24.
  EXPECT_EQ(fw::ScreenAt(0).available, (fw::Rect{0, 24, 1024, 1}));
}

}  // namespace
