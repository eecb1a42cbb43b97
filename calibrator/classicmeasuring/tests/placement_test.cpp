// The placement of the classic calibration and check windows' controls on
// displays of several sizes: the two passes, the compact frame up to 1024
// points wide, the bottom strip, the brightness column in the right third,
// fractions cut toward zero, and the calibration window's fitting of a
// layout that would not fit.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>

#include "classicmeasuring/MeasuringPlacement.h"

namespace {

using MeasuringPlacement::Place;
using MeasuringPlacement::Window;

// Only a left and top pair; sizes are compared separately, because the tables state just the
// widths that change with the display.
struct Point {
  int left, top;
};

// Both halves are non-fatal and carry the control's name, so one run lists each coordinate that
// moved and says whose it is.
void ExpectAt(const fw::Rect& r, Point at, const char* what) {
  EXPECT_EQ(r.left, at.left) << what;
  EXPECT_EQ(r.top, at.top) << what;
}

TEST(MeasuringPlacement, TheCalibrationWindowAsDesigned) {
  struct Row {
    const char* name;
    int W, H;
    fw::Rect frame;
    Point bar;
    int barWidth;
    Point cancel, cont, curVal;
    int curValWidth;
    Point barDisplay;
    int barDisplayWidth;
    Point updateMsg, update, checkBlackWhite;
  };
  // At 1920 the bar is centred by itself: (1920 - 557) / 2 = 681.5, cut to 681. Cancel follows 20
  // points after it, 681 + 557 + 20 = 1258, and Continue at 1258 + 128 + 20 = 1406. The brightness
  // column starts at two thirds, 1280. At 1367 wide that is 911.33, and it is cut to 911 before a
  // quarter of the column's width is added: 911 + 113.9 gives 1024, where carrying the fraction
  // along would give 1025.
  const Row rows[] = {
      {"1920 x 1080", 1920, 1080, {610, 280, 700, 450}, {681, 911}, 557, {1258, 911}, {1406, 911}, {1280, 360}, 640,
       {1440, 417}, 320, {1280, 444}, {1536, 492}, {1340, 420}},
      {"1024 x 768, the compact frame", 1024, 768, {287, 124, 450, 400}, {358, 599}, 307, {685, 599}, {833, 599},
       {682, 256}, 341, {767, 313}, 170, {682, 340}, {788, 388}, {767, 264}},
      {"1367 x 769, two thirds cut once", 1367, 769, {333, 124, 700, 450}, {405, 600}, 557, {982, 600}, {1130, 600},
       {911, 256}, 455, {1024, 313}, 227, {911, 340}, {1074, 388}, {1063, 264}},
      {"1366 x 768, half a point dropped", 1366, 768, {333, 124, 700, 450}, {404, 599}, 557, {981, 599}, {1129, 599},
       {910, 256}, 455, {1023, 313}, 227, {910, 340}, {1073, 388}, {1063, 264}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const MeasuringPlacement::Placement p = Place(Window::Calibrate, r.W, r.H);
    // These sizes need no fitting, so the numbers show the plain table. Even the narrowest strip
    // ends at 833 + 128 = 961, well inside 1024.
    EXPECT_FALSE(p.fitted);
    EXPECT_EQ(p.frame, r.frame);
    EXPECT_EQ(p.patch, (fw::Rect{0, 0, r.W, r.H}));
    ExpectAt(p.bar, r.bar, "DProgressBar1");
    EXPECT_EQ(p.bar.width, r.barWidth);
    EXPECT_EQ(p.bar.top, r.H - 169);
    ExpectAt(p.cancel, r.cancel, "ID_Cancel");
    ExpectAt(p.cont, r.cont, "ID_Continue");
    // The messages are checked relative to the bar, 22 and then 26 points lower, and span the
    // whole width, so they must move whenever the bar does.
    ExpectAt(p.finish1, {0, p.bar.top + 22}, "FinishMsg1");
    ExpectAt(p.finish2, {0, p.finish1.top + 26}, "FinishMsg2");
    EXPECT_EQ(p.finish1.width, r.W);
    EXPECT_EQ(p.finish2.width, r.W);
    ExpectAt(p.curVal, r.curVal, "m_CurVal");
    EXPECT_EQ(p.curVal.width, r.curValWidth);
    ExpectAt(p.barDisplay, r.barDisplay, "m_BarDisplay");
    EXPECT_EQ(p.barDisplay.width, r.barDisplayWidth);
    ExpectAt(p.updateMsg, r.updateMsg, "UpdateMsg");
    EXPECT_EQ(p.updateMsg.width, r.curValWidth);
    ExpectAt(p.update, r.update, "ID_Update");
    EXPECT_EQ(p.checkBlackWhiteLeft, r.checkBlackWhite.left);
    EXPECT_EQ(p.checkBlackWhiteTop, r.checkBlackWhite.top);
  }
}

TEST(MeasuringPlacement, TheCheckWindowAsDesigned) {
  struct Row {
    const char* name;
    int W, H;
    Point bar;
    int barWidth;
    Point cancel, cont;
  };
  // Cancel stands 4 points above the bar here, unlike in the calibration window, where both share
  // one top. The rows 1024 and 1025 straddle the switch of the frame: the compact one is 50 points
  // lower in height, which lifts Continue from 620 to 570.
  const Row rows[] = {
      {"1920 x 1080", 1920, 1080, {681, 894}, 557, {1258, 890}, {1315, 776}},
      {"1024 x 768", 1024, 768, {358, 582}, 307, {685, 578}, {742, 570}},
      {"1025 x 768", 1025, 768, {234, 582}, 557, {811, 578}, {867, 620}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const MeasuringPlacement::Placement p = Place(Window::Check, r.W, r.H);
    EXPECT_EQ(p.patch, (fw::Rect{0, 0, r.W, r.H}));
    ExpectAt(p.bar, r.bar, "DProgressBar1");
    EXPECT_EQ(p.bar.width, r.barWidth);
    ExpectAt(p.cancel, r.cancel, "ID_Cancel");
    ExpectAt(p.cont, r.cont, "ID_Continue");
    ExpectAt(p.finish1, {0, p.bar.top + 22}, "FinishMsg1");
    ExpectAt(p.finish2, {0, p.finish1.top + 26}, "FinishMsg2");
    // No brightness column.
    EXPECT_EQ(p.curVal, fw::Rect{});
    // An empty rectangle is how the placement says that a window has no such control.
    EXPECT_EQ(p.update, fw::Rect{});
  }
}

TEST(MeasuringPlacement, TheProfilingWindowAsDesigned) {
  struct Row {
    int W, H;
    int barWidth;
    Point bar, cancel;
    int finish1, finish2;
    Point cont;
  };
  // The bar lies 106 points above the bottom edge, against 186 in the check window, while Continue
  // keeps the check window's place: 1315, 776 at 1920 x 1080 in both tables.
  const Row rows[] = {
      {1920, 1080, 557, {681, 974}, {1258, 970}, 996, 1022, {1315, 776}},
      {1440, 900, 557, {441, 794}, {1018, 790}, 816, 842, {1075, 686}},
      {1025, 768, 557, {234, 662}, {811, 658}, 684, 710, {867, 620}},
      {1024, 768, 307, {358, 662}, {685, 658}, 684, 710, {742, 570}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.W) + " x " + std::to_string(r.H));
    const MeasuringPlacement::Placement p = Place(Window::Profile, r.W, r.H);
    EXPECT_EQ(p.bar.width, r.barWidth);
    ExpectAt(p.bar, r.bar, "bar");
    ExpectAt(p.cancel, r.cancel, "cancel");
    EXPECT_EQ(p.finish1.top, r.finish1);
    EXPECT_EQ(p.finish2.top, r.finish2);
    EXPECT_EQ(p.finish1.width, r.W);
    ExpectAt(p.cont, r.cont, "continue");
    EXPECT_FALSE(p.fitted);
  }
}

TEST(MeasuringPlacement, At1025By768TheFittedStripEndsInsideTheWindow) {
  // The table would put Continue at 959, ending at 1087, beyond the edge.
  const MeasuringPlacement::Placement p = Place(Window::Calibrate, 1025, 768);
  EXPECT_TRUE(p.fitted);
  // Fitting shifts the strip as a whole: 1087 has to come back to 1025 - 10 = 1015, so bar, Cancel
  // and Continue each move left by 72, the bar from 234 to 162.
  ExpectAt(p.bar, {162, 599}, "DProgressBar1");
  // The bar keeps its full width, since moving alone was enough.
  EXPECT_EQ(p.bar.width, 557);
  ExpectAt(p.cancel, {739, 599}, "ID_Cancel");
  ExpectAt(p.cont, {887, 599}, "ID_Continue");
  EXPECT_EQ(p.cont.left + p.cont.width, 1025 - MeasuringPlacement::kFitMargin);
  // The column already stands above the strip: unchanged.
  ExpectAt(p.curVal, {683, 256}, "m_CurVal");
  ExpectAt(p.update, {789, 388}, "ID_Update");
}

TEST(MeasuringPlacement, SmallDisplaysAreFittedWithoutOverlaps) {
  struct Size {
    int W, H;
  };
  // The sizes need fitting for different reasons. At 800 x 400 the column would end at 133 + 154 =
  // 287, below the strip's top at 231. At 1025 x 600 only the strip is too far right. At 560 the
  // bar, buttons and gaps need 307 + 296 = 603 points, more than the window has.
  for (const Size s : {Size{800, 400}, Size{640, 480}, Size{560, 420}, Size{1025, 600}}) {
    const MeasuringPlacement::Placement p = Place(Window::Calibrate, s.W, s.H);
    SCOPED_TRACE(std::to_string(s.W) + " x " + std::to_string(s.H));
    EXPECT_TRUE(p.fitted);
    for (const fw::Rect& button : {p.cancel, p.cont})
      EXPECT_LE(button.left + button.width, s.W - MeasuringPlacement::kFitMargin);
    EXPECT_GE(p.bar.width, 0);
    // The gaps of 20 have to survive the fitting, so a bar that gives up width must pull the
    // buttons along with it.
    EXPECT_EQ(p.cancel.left, p.bar.left + p.bar.width + 20);
    EXPECT_EQ(p.cont.left, p.cancel.left + p.cancel.width + 20);
    // The brightness column above the strip, not above the window.
    EXPECT_LE(p.update.top + p.update.height, p.bar.top - MeasuringPlacement::kFitMargin);
    EXPECT_GE(p.curVal.top, 0);
    // The column moves as one block: the spacing between its parts is the same as in the unfitted
    // layout.
    EXPECT_EQ(p.barDisplay.top, p.curVal.top + p.curVal.height + 2);
    EXPECT_EQ(p.update.top, p.updateMsg.top + p.updateMsg.height + 2);
  }
}

TEST(MeasuringPlacement, AColumnTallerThanTheRoomAboveTheStripStartsAtTheTop) {
  // 154 points of column, 121 above the strip: as high as it can go.
  const MeasuringPlacement::Placement p = Place(Window::Calibrate, 400, 300);
  EXPECT_TRUE(p.fitted);
  // Zero is the floor: lifting the column until it cleared the strip would need a top of 121 - 154
  // = -33, outside the window.
  EXPECT_EQ(p.curVal.top, 0);
  EXPECT_EQ(p.update.top, 132);
}

}  // namespace
