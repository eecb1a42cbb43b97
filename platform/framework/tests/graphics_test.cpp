// Graphics: shapes and frames, transparency, the gradient brush, the
// persistent shadow brush, state, clip and rotation, pictures drawn with
// source and destination rectangles, and a graphics over a painter that
// fw's windows hand in. Pixel probes on pictures drawn offscreen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../src/graphics_internal.h"
#include "fw/exceptions.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "graphics_probe.h"

extern char** environ;

using fw::Color;
using fw::ColorFromHex;
using fw::Graphics;
using fw::Picture;
using fw::RGB;

namespace {

const Color kWhite = RGB(255, 255, 255);
const Color kBlack = RGB(0, 0, 0);
const Color kRed = RGB(255, 0, 0);

TEST(GraphicsShapes, FramesLieInsideTheirRectangle) {
  Picture p = Filled(40, 40, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetDrawingColor(kBlack);
  g.SetPenSize(2);
  g.DrawRectangle(10, 10, 20, 20);
  struct Probe { int x, y, ink; } probes[] = {
      {10, 20, 255}, {11, 20, 255}, {12, 20, 0},  // left edge two pixels wide
      {28, 20, 255}, {29, 20, 255}, {30, 20, 0},  // right edge ends at 30
      {20, 10, 255}, {20, 29, 255}, {20, 30, 0}, {9, 20, 0}, {20, 20, 0}};
  for (const Probe& pr : probes) EXPECT_EQ(Ink(p, pr.x, pr.y), pr.ink) << pr.x << "," << pr.y;
}

TEST(GraphicsShapes, LinePenHangsBelowAndRight) {
  Picture p = Filled(30, 12, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetDrawingColor(kBlack);
  g.DrawLine(2, 5, 20, 5);
  EXPECT_EQ(Ink(p, 10, 5), 255);
  EXPECT_EQ(Ink(p, 10, 4), 0);
  EXPECT_EQ(Ink(p, 10, 6), 0);
  EXPECT_EQ(Ink(p, 20, 5), 255);  // the pen covers the last point's pixel
  EXPECT_EQ(Ink(p, 21, 5), 0);
}

TEST(GraphicsShapes, RoundRectanglesOvalsAndPathsFillTheirShape) {
  Picture p = Filled(100, 40, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetDrawingColor(kBlack);
  g.FillRoundRectangle(0, 0, 40, 20, 20, 20);  // corners of radius 10
  g.FillOval(50, 0, 20, 20);
  fw::GraphicsPath triangle;
  triangle.MoveToPoint(80, 0);
  triangle.AddLineToPoint(100, 0);
  triangle.AddLineToPoint(80, 20);
  triangle.ClosePath();
  g.FillPath(triangle);
  EXPECT_EQ(Ink(p, 0, 0), 0);     // cut corner
  EXPECT_EQ(Ink(p, 20, 1), 255);  // straight top edge
  EXPECT_EQ(Ink(p, 5, 10), 255);
  EXPECT_EQ(Ink(p, 51, 1), 0);  // outside the oval's curve
  EXPECT_EQ(Ink(p, 60, 10), 255);
  EXPECT_EQ(Ink(p, 82, 2), 255);
  EXPECT_EQ(Ink(p, 98, 17), 0);
}

TEST(GraphicsShapes, NegativeOrEmptySizesDrawNothing) {
  Picture p = Filled(20, 20, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetDrawingColor(kBlack);
  g.FillRectangle(15, 15, -10, -10);
  g.FillOval(5, 5, 0, 10);
  g.DrawRectangle(5, 5, 10, -1);
  for (int y = 0; y < 20; ++y) EXPECT_FALSE(RowHasInk(p, y, 0, 20, 0)) << y;
}

TEST(GraphicsShapes, ClearingAPictureGivesBackItsStartingPixels) {
  // Depth 32 starts transparent, depth 24 white; the clip narrows the clearing.
  for (int depth : {32, 24}) {
    Picture p(20, 20, depth);
    Graphics& g = p.GetGraphics();
    g.SetDrawingColor(kRed);
    g.FillRectangle(0, 0, 20, 20);
    g.SaveState();
    g.ClipToRectangle(0, 0, 10, 20);
    g.SetTransparency(50);  // does not weaken the clearing
    g.ClearRectangle(2, 2, 16, 16);
    g.RestoreState();
    const Color cleared = depth == 32 ? RGB(0, 0, 0, 255) : kWhite;
    EXPECT_EQ(p.Pixel(5, 5), cleared) << depth;
    EXPECT_EQ(p.Pixel(1, 5), kRed) << depth;   // outside the rectangle
    EXPECT_EQ(p.Pixel(12, 5), kRed) << depth;  // outside the clip
  }
}

TEST(GraphicsShapes, OnlyAPictureCanBeCleared) {
  QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  std::unique_ptr<Graphics> g = fw::detail::MakeGraphics(painter, 10, 10, 1);
  EXPECT_THROW(g->ClearRectangle(0, 0, 10, 10), fw::UnsupportedOperationException);
}

TEST(GraphicsTransparency, ColourAlphaAndGraphicsTransparencyBlend) {
  struct Case { Color colour; double transparency; int expectRed, expectGreen; } cases[] = {
      {RGB(255, 0, 0, 0), 0, 255, 0},          // opaque red
      {RGB(255, 0, 0, 128), 0, 255, 128},      // half transparent red over white
      {RGB(0, 0, 0, 0), 50, 128, 128},         // graphics at 50 %
      {RGB(0, 0, 0, 128), 50, 192, 192},       // both: a quarter of black
      {RGB(0, 0, 0, 255), 0, 255, 255},        // fully transparent draws nothing
  };
  for (const Case& c : cases) {
    Picture p = Filled(4, 4, kWhite);
    Graphics& g = p.GetGraphics();
    g.SetDrawingColor(c.colour);
    g.SetTransparency(c.transparency);
    g.FillRectangle(0, 0, 4, 4);
    Color got = p.Pixel(1, 1);
    EXPECT_NEAR(got.red, c.expectRed, 2) << int(c.colour.alpha) << " " << c.transparency;
    EXPECT_NEAR(got.green, c.expectGreen, 2) << int(c.colour.alpha) << " " << c.transparency;
  }
}

TEST(GraphicsTransparency, DrawingOnATransparentPictureLeavesItsTransparency) {
  Picture p(4, 4);
  EXPECT_EQ(p.Pixel(0, 0).alpha, 255);
  p.GetGraphics().SetDrawingColor(RGB(255, 0, 0, 128));
  p.GetGraphics().FillRectangle(0, 0, 2, 4);
  Color c = p.Pixel(0, 0);
  EXPECT_NEAR(c.alpha, 128, 2);
  EXPECT_NEAR(c.red, 255, 3);  // colour read back unpremultiplied
  EXPECT_EQ(p.Pixel(3, 0).alpha, 255);
}

TEST(GraphicsGradient, LinearBrushRunsThroughItsStops) {
  Picture p = Filled(101, 4, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetBrush(fw::LinearGradientBrush{0, 0, 100, 0, {{0, kRed}, {0.5, kWhite}, {1, RGB(0, 0, 255)}}});
  g.FillRectangle(0, 0, 101, 4);
  EXPECT_COLOR_NEAR(p.Pixel(0, 1), 255, 0, 0, 4);
  EXPECT_COLOR_NEAR(p.Pixel(25, 1), 255, 128, 128, 6);
  EXPECT_COLOR_NEAR(p.Pixel(50, 1), 255, 255, 255, 6);
  EXPECT_COLOR_NEAR(p.Pixel(100, 1), 0, 0, 255, 4);
  // Without the brush fills go back to the drawing colour.
  g.SetBrush(std::nullopt);
  g.SetDrawingColor(kBlack);
  g.FillRectangle(0, 0, 10, 4);
  EXPECT_COLOR_NEAR(p.Pixel(5, 1), 0, 0, 0, 0);
}

TEST(GraphicsShadow, StaysSetForEveryLaterDrawingUntilRemoved) {
  Picture p = Filled(130, 50, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetShadowBrush(fw::ShadowBrush{0, 6, kBlack, 0});
  g.SetDrawingColor(kRed);
  g.FillRectangle(10, 10, 20, 20);
  g.FillOval(50, 10, 20, 20);
  g.SetShadowBrush(std::nullopt);
  g.FillRectangle(90, 10, 20, 20);

  EXPECT_COLOR_NEAR(p.Pixel(20, 20), 255, 0, 0, 0);   // the shape covers its shadow
  EXPECT_COLOR_NEAR(p.Pixel(20, 33), 0, 0, 0, 0);     // shadow below the first shape
  EXPECT_COLOR_NEAR(p.Pixel(20, 36), 255, 255, 255, 0);
  EXPECT_COLOR_NEAR(p.Pixel(60, 33), 0, 0, 0, 0);     // and below the second
  EXPECT_COLOR_NEAR(p.Pixel(100, 33), 255, 255, 255, 0);  // none after removal
  EXPECT_COLOR_NEAR(p.Pixel(20, 8), 255, 255, 255, 0);    // nothing above (offset is down)
}

TEST(GraphicsShadow, BlurSpreadsTheShadowColourSoftly) {
  // The backing of a drawn button: #FEFEFE with a #C8C9C7 shadow 3 points
  // lower, blur 7.
  const Color shadow = ColorFromHex(0xC8C9C7);
  Picture p = Filled(100, 80, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetShadowBrush(fw::ShadowBrush{0, 3, shadow, 7});
  g.SetDrawingColor(ColorFromHex(0xFEFEFE));
  g.FillRectangle(20, 20, 60, 30);
  EXPECT_EQ(g.Shadow()->color, shadow);
  EXPECT_EQ(g.DrawingColor(), ColorFromHex(0xFEFEFE));

  EXPECT_COLOR_NEAR(p.Pixel(50, 30), 254, 254, 254, 0);  // the fill itself
  // Below the shape: darkest near its edge, fading with distance.
  int near = p.Pixel(50, 51).red, mid = p.Pixel(50, 56).red, far = p.Pixel(50, 70).red;
  EXPECT_LT(near, mid);
  EXPECT_LT(mid, 255);
  EXPECT_GE(near, shadow.red);
  EXPECT_EQ(far, 255);
  // The shadow falls lower than it reaches above.
  EXPECT_LT(p.Pixel(50, 51).red, p.Pixel(50, 18).red);
}

TEST(GraphicsShadow, OffsetIsInPointsOnAScaledPicture) {
  Picture p = Filled(40, 40, kWhite, 2);  // 80 × 80 pixels
  Graphics& g = p.GetGraphics();
  g.SetShadowBrush(fw::ShadowBrush{4, 0, kBlack, 0});
  g.SetDrawingColor(kRed);
  g.FillRectangle(10, 10, 10, 10);  // pixels 20..40
  EXPECT_COLOR_NEAR(p.Pixel(45, 30), 0, 0, 0, 0);      // 4 points = 8 pixels to the right
  EXPECT_COLOR_NEAR(p.Pixel(49, 30), 255, 255, 255, 0);
}

TEST(GraphicsShadow, TextAndPicturesCastItToo) {
  Picture icon = Filled(10, 10, kRed);
  Picture p = Filled(80, 40, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetShadowBrush(fw::ShadowBrush{0, 10, RGB(0, 0, 255), 0});
  g.DrawPicture(icon, 5, 5);
  EXPECT_COLOR_NEAR(p.Pixel(10, 17), 0, 0, 255, 0);
  g.SetDrawingColor(kBlack);
  g.SetFontName("Helvetica");
  g.SetFontSize(20);
  g.DrawText("HH", 30, 25);
  bool blue = false;
  for (int x = 30; x < 60; ++x) blue = blue || (p.Pixel(x, 30).blue > 200 && p.Pixel(x, 30).red < 60);
  EXPECT_TRUE(blue);
}

TEST(GraphicsState, RestoreStateBringsBackEverything) {
  Picture p = Filled(40, 40, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetDrawingColor(kRed);
  g.SaveState();
  g.SetDrawingColor(kBlack);
  g.SetPenSize(3);
  g.SetFontSize(30);
  g.SetShadowBrush(fw::ShadowBrush{1, 1, kBlack, 2});
  g.ClipToRectangle(0, 0, 5, 5);
  g.Translate(10, 10);
  g.RestoreState();
  EXPECT_EQ(g.DrawingColor(), kRed);
  EXPECT_EQ(g.PenSize(), 1);
  EXPECT_EQ(g.FontSize(), 12);
  EXPECT_FALSE(g.Shadow());
  g.FillRectangle(20, 20, 10, 10);  // neither clipped nor moved
  EXPECT_COLOR_NEAR(p.Pixel(25, 25), 255, 0, 0, 0);
  g.RestoreState();  // an empty stack changes nothing
  EXPECT_EQ(g.DrawingColor(), kRed);
}

TEST(GraphicsState, ClipAndRotation) {
  Picture p = Filled(100, 100, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetDrawingColor(kBlack);
  g.SaveState();
  g.ClipToRectangle(0, 0, 10, 10);
  g.FillRectangle(0, 0, 20, 20);
  g.RestoreState();
  EXPECT_EQ(Ink(p, 5, 5), 255);
  EXPECT_EQ(Ink(p, 15, 15), 0);

  // A bar right of the centre, turned a quarter clockwise, lies below it.
  g.Rotate(M_PI / 2, 50, 50);
  g.FillRectangle(60, 45, 30, 10);
  EXPECT_EQ(Ink(p, 50, 75), 255);
  EXPECT_EQ(Ink(p, 75, 50), 0);
}

TEST(GraphicsPictures, SourceAndDestinationRectangles) {
  // A 2 × 1 picture: red pixel, blue pixel.
  Picture src(2, 1);
  src.SetPixel(0, 0, kRed);
  src.SetPixel(1, 0, RGB(0, 0, 255));
  Picture p = Filled(30, 30, kWhite);
  Graphics& g = p.GetGraphics();
  g.SetAntiAliased(false);
  g.DrawPicture(src, 0, 0, 10, 10, 1, 0, 1, 1);  // only the blue pixel, scaled up
  g.DrawPicture(src, 20, 20);                    // natural size
  EXPECT_COLOR_NEAR(p.Pixel(1, 1), 0, 0, 255, 0);
  EXPECT_COLOR_NEAR(p.Pixel(9, 9), 0, 0, 255, 0);
  EXPECT_COLOR_NEAR(p.Pixel(10, 10), 255, 255, 255, 0);
  EXPECT_COLOR_NEAR(p.Pixel(20, 20), 255, 0, 0, 0);
  EXPECT_COLOR_NEAR(p.Pixel(21, 20), 0, 0, 255, 0);
  EXPECT_COLOR_NEAR(p.Pixel(22, 20), 255, 255, 255, 0);
  EXPECT_THROW(g.DrawPicture(Picture(), 0, 0), fw::NilObjectException);
}

// Qt spreads a large scaled drawing over its global thread pool; those
// threads are ended, and gone, before the process exits.
TEST(GraphicsPictures, ThePoolThreadsOfALargeDrawingEndBeforeTheProcessDoes) {
  const Picture big = Filled(1600, 1200, kRed);
  Picture half = Filled(800, 600, kWhite);
  half.GetGraphics().DrawPicture(big, 0, 0, 800, 600, 0, 0, 1600, 1200);
  EXPECT_COLOR_NEAR(half.Pixel(400, 300), 255, 0, 0, 0);
  if (!fw::detail::PoolThreadsRunning()) GTEST_SKIP() << "Qt drew the picture without its thread pool here";
  fw::detail::EndPoolThreads();
  EXPECT_FALSE(fw::detail::PoolThreadsRunning());
}

// The application's end destroys the pool once its threads' work is done,
// not their way out. The exit step still waits until those threads are gone,
// so the leak checker at the exit finds their data freed. Here one pool
// thread's way out is slow: it lasts until the pool is destroyed and a tenth
// of a second beyond. The application ends in a fresh copy of this program.
std::atomic<bool> gPoolDestroyed{false};
struct SlowWayOut {
  ~SlowWayOut() {
    while (!gPoolDestroyed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
};
thread_local std::optional<SlowWayOut> tSlowWayOut;

TEST(GraphicsPicturesDeathTest, ThePoolThreadsOfAnEndedApplicationAreGoneBeforeTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QThreadPool* pool = QThreadPool::globalInstance();
        QObject::connect(pool, &QObject::destroyed, [] { gPoolDestroyed = true; });
        pool->start([] { tSlowWayOut.emplace(); });
        if (!pool->waitForDone(10000)) std::_Exit(2);
        delete QCoreApplication::instance();
        if (!gPoolDestroyed) std::_Exit(3);  // this Qt keeps the pool: nothing here to show
        fw::detail::EndPoolThreads();
        std::exit(fw::detail::PoolThreadsRunning() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A process whose large drawing started the pool after the exit step was
// registered ends by itself once its work is done: the exit step never
// reaches into a pool already destroyed (which hung the exit on a freed lock
// or broke the heap). The probe runs in copies of this program side by side,
// as a busy test run has them.
TEST(GraphicsPictures, AProcessThatDrewALargePictureEndsByItself) {
  if (std::getenv("TAVREL_POOL_EXIT_PROBE")) {
    const Picture big = Filled(1600, 1200, kRed);
    Picture half = Filled(800, 600, kWhite);
    half.GetGraphics().DrawPicture(big, 0, 0, 800, 600, 0, 0, 1600, 1200);
    EXPECT_COLOR_NEAR(half.Pixel(400, 300), 255, 0, 0, 0);
    return;
  }
  constexpr int kCopies = 32;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("TAVREL_POOL_EXIT_PROBE=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=GraphicsPictures.AProcessThatDrewALargePictureEndsByItself";
  char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  std::vector<pid_t> copies;
  for (int i = 0; i < kCopies; ++i) {
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, envp.data()), 0);
    copies.push_back(pid);
  }
  posix_spawn_file_actions_destroy(&quiet);
  // A copy is done in well under a second; one still there after a minute
  // waits on something that never comes.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int ended = 0, clean = 0;
  while (ended < kCopies && std::chrono::steady_clock::now() < until) {
    for (pid_t& pid : copies) {
      if (pid <= 0) continue;
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) != pid) continue;
      ++ended;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++clean;
      pid = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (pid_t pid : copies)
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  EXPECT_EQ(ended, kCopies) << "copies still running after their work was done";
  EXPECT_EQ(clean, ended) << "copies that did not exit cleanly";
}

TEST(GraphicsPictures, SeveralRepresentationsDrawTheOneForTheScale) {
  Picture oneX = Filled(10, 10, kRed, 1), twoX = Filled(10, 10, RGB(0, 0, 255), 2);
  Picture icon = Picture::FromRepresentations({twoX, oneX});
  Picture atOne = Filled(10, 10, kWhite, 1), atTwo = Filled(10, 10, kWhite, 2);
  atOne.GetGraphics().DrawPicture(icon, 0, 0);
  atTwo.GetGraphics().DrawPicture(icon, 0, 0);
  EXPECT_COLOR_NEAR(atOne.Pixel(5, 5), 255, 0, 0, 0);
  EXPECT_COLOR_NEAR(atTwo.Pixel(15, 15), 0, 0, 255, 0);
  EXPECT_COLOR_NEAR(atTwo.Pixel(19, 19), 0, 0, 255, 0);  // 10 points at 2× fill 20 pixels

  // A source rectangle is given in the first representation's pixels and
  // taken from the representation drawn: here the right half of the 2× one.
  twoX.GetGraphics().SetDrawingColor(RGB(0, 255, 0));
  twoX.GetGraphics().FillRectangle(5, 0, 5, 10);
  Picture half = Filled(10, 10, kWhite, 2);
  half.GetGraphics().DrawPicture(icon, 0, 0, 5, 10, 5, 0, 5, 10);
  EXPECT_COLOR_NEAR(half.Pixel(1, 1), 0, 255, 0, 0);
  EXPECT_COLOR_NEAR(half.Pixel(9, 19), 0, 255, 0, 0);
  EXPECT_COLOR_NEAR(half.Pixel(10, 1), 255, 255, 255, 0);

  // Only a 2× image: its natural size is its size in points.
  Picture onlyTwo = Picture::FromRepresentations({twoX});
  Picture atOneAgain = Filled(20, 20, kWhite, 1);
  atOneAgain.GetGraphics().DrawPicture(onlyTwo, 0, 0);
  EXPECT_COLOR_NEAR(atOneAgain.Pixel(9, 9), 0, 255, 0, 8);
  EXPECT_COLOR_NEAR(atOneAgain.Pixel(10, 10), 255, 255, 255, 0);

  // Without a 1× image the choice still follows the destination's pixels.
  Picture twoAndThree = Picture::FromRepresentations({twoX, Filled(10, 10, kRed, 3)});
  Picture atThree = Filled(10, 10, kWhite, 3);
  atThree.GetGraphics().DrawPicture(twoAndThree, 0, 0);
  EXPECT_COLOR_NEAR(atThree.Pixel(3, 3), 255, 0, 0, 0);
}

TEST(GraphicsPictures, DrawingAPictureIntoItself) {
  Picture p = Filled(20, 10, kWhite);
  p.GetGraphics().SetDrawingColor(kRed);
  p.GetGraphics().FillRectangle(0, 0, 10, 10);
  p.GetGraphics().DrawPicture(p, 10, 0, 10, 10, 0, 0, 10, 10);
  EXPECT_COLOR_NEAR(p.Pixel(15, 5), 255, 0, 0, 0);
}

TEST(GraphicsOverPainter, DrawsInPointsAndLeavesThePainterAsFound) {
  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(2, 2);  // a device of two pixels per point
  painter.setPen(QPen(Qt::green, 5));
  {
    std::unique_ptr<Graphics> g = fw::detail::MakeGraphics(painter, 20, 20, 2);
    EXPECT_EQ(g->Width(), 20);
    EXPECT_EQ(g->ScaleFactor(), 2);
    g->SetDrawingColor(kRed);
    g->Rotate(0.3);
    g->ClipToRectangle(0, 0, 3, 3);
    g->FillRectangle(0, 0, 5, 5);
  }
  EXPECT_EQ(painter.transform(), QTransform::fromScale(2, 2));
  EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
  EXPECT_FALSE(painter.hasClipping());
  painter.end();
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::white));
}

}  // namespace

namespace {

TEST(GraphicsUnits, ScaledUnitsDrawSmallerAndCountTheSizeInThem) {
  Picture p = Filled(40, 40, RGB(255, 255, 255));
  Graphics& g = p.GetGraphics();
  g.ScaleUnits(4);  // a unit is a quarter point, as dots of 288 per inch
  EXPECT_DOUBLE_EQ(g.Width(), 160);
  EXPECT_DOUBLE_EQ(g.Height(), 160);
  g.SetDrawingColor(RGB(0, 0, 0));
  g.FillRectangle(40, 40, 40, 40);  // points 10 ... 20
  EXPECT_EQ(p.Pixel(15, 15), RGB(0, 0, 0));
  EXPECT_EQ(p.Pixel(25, 15), RGB(255, 255, 255));
  EXPECT_EQ(p.Pixel(5, 5), RGB(255, 255, 255));
  g.ScaleUnits(0.25);
  EXPECT_DOUBLE_EQ(g.Width(), 40);
  g.FillRectangle(30, 30, 5, 5);
  EXPECT_EQ(p.Pixel(32, 32), RGB(0, 0, 0));
  EXPECT_THROW(g.ScaleUnits(0), fw::InvalidArgumentException);
  EXPECT_THROW(g.ScaleUnits(-2), fw::InvalidArgumentException);
}

}  // namespace
