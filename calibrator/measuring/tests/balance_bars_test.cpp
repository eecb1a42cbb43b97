// The balance bars: the solver, the rescaling of the primaries, and the
// paint of bars and zone into an offscreen picture, probed pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "measuring/precalibrationTargetContainer.h"
#include "measuring_env.h"
#include "toolkit/window.h"

namespace {

using measuring_test::MeasuringTest;
using XYZColor = precalibrationTargetContainer::XYZColor;

const XYZColor kRed{20.62, 10.63, 0.965}, kGreen{17.88, 35.76, 5.96}, kBlue{9.025, 3.61, 47.525};
const XYZColor kTarget{95.05, 100, 108.9};

// Gives the white that results when each primary runs at the given gain; Mix(2, 2, 2) equals
// kTarget.
XYZColor Mix(double r, double g, double b) {
  return {r * kRed.X + g * kGreen.X + b * kBlue.X, r * kRed.Y + g * kGreen.Y + b * kBlue.Y,
          r * kRed.Z + g * kGreen.Z + b * kBlue.Z};
}

// Hosts the panel in a real window, which the last test shows on screen; the other tests only use
// it to own the panel.
class PanelWindow : public TavrelUI::OmbrixWindow {
 public:
  PanelWindow()
      : panel(Add<precalibrationTargetContainer>("panel", 0, 0, precalibrationTargetContainer::kWidth,
                                                 precalibrationTargetContainer::kHeight)) {
    SetBounds(fw::Rect{0, 0, 400, 560});
  }
  precalibrationTargetContainer& panel;
};

// Gives each test a panel with a known canvas size and fills its inputs directly, without a
// measuring run.
class BalanceBarsTest : public MeasuringTest {
 protected:
  void SetUp() override {
    MeasuringTest::SetUp();
    window = fw::NewWindow<PanelWindow>();
    panel = &window->panel;
    // At width 203 a segment is 203 / 5 cut to 40, which puts the bars at 20, 80 and 140.
    Canvas(203, 200);
    // A value of -1 would make the paint return at once.
    panel->mWithinTolerance = 0;
  }
  // The window goes before the environment it was created in; panel points into it and must not be
  // used afterwards.
  void TearDown() override {
    window.reset();
    MeasuringTest::TearDown();
  }
  void Canvas(int width, int height) { panel->Canvas1.SetBounds(fw::Rect{51, 41, width, height}); }
  // The paint rescales the primaries in place, so a test that changes the white has to set all of
  // them again to start from the measured values.
  void Inputs(const XYZColor& white, const XYZColor& target = kTarget) {
    panel->mScaledRed = kRed;
    panel->mScaledGrn = kGreen;
    panel->mScaledBlu = kBlue;
    panel->mWhiteColor = white;
    panel->mTargetWhite = target;
  }
  // Calls the paint handler directly on a picture the size of the canvas, so no shown window or
  // paint event is involved.
  fw::Picture Paint(double scale = 1) {
    fw::Picture picture = fw::Picture::ForScale(panel->Canvas1.Width(), panel->Canvas1.Height(), scale);
    panel->Canvas1_Paint(panel->Canvas1, picture.GetGraphics(), {});
    return picture;
  }
  // Alpha counts transparency here: 0 is opaque and 255 is untouched background.
  static bool Opaque(const fw::Picture& p, int x, int y) { return p.Pixel(x, y).alpha == 0; }
  // A difference over 30 between the strongest and weakest channel separates a bar from the zone's
  // grey outline, whose channels are equal.
  static bool Coloured(const fw::Picture& p, int x, int y) {
    const fw::Color c = p.Pixel(x, y);
    return c.alpha < 128 && std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue}) > 30;
  }
  static bool Grey(const fw::Picture& p, int x, int y) { return p.Pixel(x, y) == fw::RGB(126, 126, 126); }
  // The first row of column x with a bar's colour; the height when none.
  static int FirstColouredRow(const fw::Picture& p, int x) {
    for (int y = 0; y < p.Height(); ++y)
      if (Coloured(p, x, y)) return y;
    return p.Height();
  }
  static bool AnyColoured(const fw::Picture& p) {
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x)
        if (Coloured(p, x, y)) return true;
    return false;
  }
  std::shared_ptr<PanelWindow> window;
  // Not owned: it points at the panel inside window.
  precalibrationTargetContainer* panel = nullptr;
};

// The rows are the equations x + 2y + 3z = 14, 2x + y + z = 7 and 3x + y + 2z = 11, solved by 1,
// 2, 3. The rows are passed as work space, so the test also pins which elements survive.
TEST(Solve3x3, SolvesWithoutPivotingAndReportsNothing) {
  std::vector<double> r0{1, 2, 3, 14}, r1{2, 1, 1, 7}, r2{3, 1, 2, 11}, result(3);
  precalibrationTargetContainer::Solve3x3(r0, r1, r2, result);
  EXPECT_NEAR(result[0], 1, 1e-12);
  EXPECT_NEAR(result[1], 2, 1e-12);
  EXPECT_NEAR(result[2], 3, 1e-12);
  EXPECT_EQ(r0[0], 1);  // element 0 keeps its value
  EXPECT_EQ(r0[3], 14);

  // Solvable with a row exchange, which the solver does not make.
  std::vector<double> z0{0, 1, 0, 2}, z1{1, 0, 0, 1}, z2{0, 0, 1, 3}, out(3);
  precalibrationTargetContainer::Solve3x3(z0, z1, z2, out);
  // The solver has no error result. A zero in the leading position shows up only as a value that
  // is not finite, which is why the paint checks the levels before drawing bars.
  EXPECT_FALSE(std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]));
}

// With 200 rows a level equal to the mean starts at row 100. Red starting at row 81 thus stands at
// about 1.19 times the mean, green at 106 about 0.94 and blue at 113 about 0.87.
TEST_F(BalanceBarsTest, ThePartsExampleOnA203By200Canvas) {
  Inputs({99.8025, 100, 98.01});
  const fw::Picture picture = Paint();
  picture.SaveAsPNG(fw::FolderItem(folder_).Child("bars-example.png"));
  // Bars 40 wide at 20, 80 and 140.
  EXPECT_EQ(FirstColouredRow(picture, 20), 81);
  // Column 59 is the last of the red bar; 19 and 60 lie just outside it and give 200, the height,
  // meaning no bar.
  EXPECT_EQ(FirstColouredRow(picture, 59), 81);
  EXPECT_EQ(FirstColouredRow(picture, 19), 200);
  EXPECT_EQ(FirstColouredRow(picture, 60), 200);
  EXPECT_EQ(FirstColouredRow(picture, 80), 106);
  EXPECT_EQ(FirstColouredRow(picture, 119), 106);
  EXPECT_EQ(FirstColouredRow(picture, 140), 113);
  EXPECT_EQ(FirstColouredRow(picture, 179), 113);
  EXPECT_EQ(FirstColouredRow(picture, 180), 200);
  // Row 150 is below all three tops, so each probe hits its bar and shows that the pictures are in
  // red, green, blue order.
  const fw::Color red = picture.Pixel(40, 150), green = picture.Pixel(100, 150), blue = picture.Pixel(160, 150);
  EXPECT_GT(red.red, red.green + 100);
  EXPECT_GT(green.green, green.red + 100);
  EXPECT_GT(blue.blue, blue.red + 100);
  // Bars reach the canvas's last row.
  EXPECT_TRUE(Coloured(picture, 40, 199));

  ASSERT_TRUE(panel->mToleranceRect);
  // The last row is 199, so the middle is 199 - 99.5 + 0.5 = 100 and the zone starts 4 above it,
  // at 96. Its 8 rows end at 103, and its 202 columns run from 1 to 202.
  EXPECT_EQ(panel->mToleranceRect->Left, 1);
  EXPECT_EQ(panel->mToleranceRect->Top, 96);
  EXPECT_EQ(panel->mToleranceRect->Width, 202);
  EXPECT_EQ(panel->mToleranceRect->Height, 8);
  // Column 70 lies in the gap between the red and green bars, so anything found there belongs to
  // the outline.
  for (auto [x, y] : {std::pair{1, 96}, {202, 96}, {70, 96}, {70, 103}, {1, 100}, {202, 100}})
    EXPECT_TRUE(Grey(picture, x, y)) << x << "," << y;
  EXPECT_FALSE(Opaque(picture, 0, 100));
  EXPECT_FALSE(Opaque(picture, 70, 104));

  // The paint leaves the rescaled primaries in the panel: each is doubled, and together they add
  // up to the target white.
  const XYZColor r = panel->mScaledRed, g = panel->mScaledGrn, b = panel->mScaledBlu;
  EXPECT_NEAR(r.X, 41.24, 0.01);
  EXPECT_NEAR(r.Y, 21.26, 0.01);
  EXPECT_NEAR(r.Z, 1.93, 0.01);
  EXPECT_NEAR(g.X, 35.76, 0.01);
  EXPECT_NEAR(g.Y, 71.52, 0.01);
  EXPECT_NEAR(b.Z, 95.05, 0.01);
  EXPECT_NEAR(r.X + g.X + b.X, kTarget.X, 1e-9);
  EXPECT_NEAR(r.Y + g.Y + b.Y, kTarget.Y, 1e-9);
  EXPECT_NEAR(r.Z + g.Z + b.Z, kTarget.Z, 1e-9);

  // Repainting with unchanged inputs.
  const fw::Picture again = Paint();
  // The second paint starts from primaries that are already scaled. It must come to the same
  // result, or the bars would drift with every repaint.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) ASSERT_EQ(picture.Pixel(x, y), again.Pixel(x, y)) << x << "," << y;
  EXPECT_NEAR(panel->mScaledRed.X, r.X, 1e-9);
}

TEST_F(BalanceBarsTest, TopsFollowEachChannelsShareOfTheMean) {
  // The top row is 100 * (2 - level), where a level is the channel's gain divided by the mean of
  // the three. For {2, 0.5, 0.5} the mean is 1, so red starts at 0 and the others at 150. For
  // {-0.3, 1.65, 1.65} red would start at 230, below the canvas, and is not seen.
  struct Case {
    double r, g, b;  // the current white as a mix of the measured primaries
    int red, green, blue;  // first coloured row of each bar, 200 for none
  };
  const Case cases[] = {
      {2, 2, 2, 100, 100, 100},          // the target white times 1 (the primaries are half of it)
      {1, 1, 1, 100, 100, 100},          // a dimmer white of the same balance
      {7.5, 7.5, 7.5, 100, 100, 100},    // a brighter one
      {2, 0.5, 0.5, 0, 150, 150},        // level 2: row 0
      {2.4, 0.3, 0.3, 0, 170, 170},      // above 2: fills the canvas height
      {0.001, 1.4995, 1.4995, 200, 50, 50},  // about 0: no bar
      {-0.3, 1.65, 1.65, 200, 35, 35},   // below 0: no bar
  };
  for (const Case& c : cases) {
    Inputs(Mix(c.r, c.g, c.b));
    const fw::Picture picture = Paint();
    // Columns 40, 100 and 160 are the middles of the three bars.
    EXPECT_EQ(FirstColouredRow(picture, 40), c.red) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(FirstColouredRow(picture, 100), c.green) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(FirstColouredRow(picture, 160), c.blue) << c.r << " " << c.g << " " << c.b;
  }
}

TEST_F(BalanceBarsTest, TheZoneIsOutlinedTwiceAsThickWithinTolerance) {
  struct Case {
    int64_t within;
    bool thick;
  };
  // Only the value 1 counts as within tolerance; 7 and -2 get the thin outline, just as 0 does.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{7, false}, Case{-2, false}}) {
    Inputs(Mix(1, 1, 1));
    panel->mWithinTolerance = c.within;
    const fw::Picture picture = Paint();
    EXPECT_TRUE(Grey(picture, 70, 96)) << c.within;
    // The thicker pen grows inwards: rows 96 and 103 stay the outer edge, and rows 97 and 102 are
    // added.
    EXPECT_EQ(Grey(picture, 70, 97), c.thick) << c.within;
    EXPECT_EQ(Grey(picture, 70, 102), c.thick) << c.within;
    EXPECT_EQ(Grey(picture, 2, 100), c.thick) << c.within;
    EXPECT_TRUE(Grey(picture, 70, 103)) << c.within;
  }
}

// The paint must return before its first change: the primaries stay unscaled, and the fresh
// rectangle keeps its width of 0.
TEST_F(BalanceBarsTest, NoReadingInThisRunDrawsNothingAndKeepsThePrimaries) {
  Inputs(Mix(2, 0.5, 0.5));
  panel->mWithinTolerance = -1;
  panel->mToleranceRect = std::make_shared<precalibrationTargetContainer::ToleranceRect>();
  const fw::Picture picture = Paint();
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) ASSERT_FALSE(Opaque(picture, x, y)) << x << "," << y;
  EXPECT_EQ(panel->mScaledRed.X, kRed.X);
  EXPECT_EQ(panel->mScaledBlu.Z, kBlue.Z);
  EXPECT_EQ(panel->mToleranceRect->Width, 0);
}

TEST_F(BalanceBarsTest, LevelsWithoutAFiniteMeanDrawOnlyTheZone) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    XYZColor red, white;
  };
  // Each case upsets the solve or the mean in its own way. With red.X at 0 the first pivot is
  // zero, and a black white gives levels whose mean is 0, so dividing by it has no finite result.
  const Case cases[] = {
      {"all primaries zero", {0, 0, 0}, {95, 100, 108}},
      {"a zero first coefficient", {0, 10.63, 0.965}, {95, 100, 108}},
      {"an infinite white", kRed, {inf, 100, 108}},
      {"levels adding up to zero", kRed, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Inputs(c.white);
    panel->mScaledRed = c.red;
    // Inputs has set green and blue to the measured values, so this case has to clear them as
    // well.
    if (std::string(c.what) == "all primaries zero") panel->mScaledGrn = panel->mScaledBlu = XYZColor{};
    const fw::Picture picture = Paint();
    EXPECT_FALSE(AnyColoured(picture)) << c.what;
    EXPECT_TRUE(Grey(picture, 1, 96)) << c.what;
    EXPECT_TRUE(Grey(picture, 202, 103)) << c.what;
  }
}

TEST_F(BalanceBarsTest, AnOddSegmentPutsTheOuterBarsAtAHalfPixel) {
  Canvas(205, 200);  // segments of 41: red from 20.5, green from 82, blue from 143.5
  Inputs(Mix(1, 1, 1));
  const fw::Picture picture = Paint();
  // Row 150 is below the bars' tops at 100 and clear of the zone, so alpha there depends on
  // horizontal coverage alone.
  const auto alpha = [&](int x) { return picture.Pixel(x, 150).alpha; };
  EXPECT_EQ(alpha(19), 255);
  // Red covers 20.5 to 61.5, so pixels 20 and 61 are half covered and come out partly transparent,
  // while green from 82 to 123 has sharp edges.
  EXPECT_GT(alpha(20), 0);
  EXPECT_LT(alpha(20), 255);
  EXPECT_EQ(alpha(21), 0);
  EXPECT_EQ(alpha(60), 0);
  EXPECT_GT(alpha(61), 0);
  EXPECT_EQ(alpha(81), 255);
  EXPECT_EQ(alpha(82), 0);
  EXPECT_EQ(alpha(122), 0);
  EXPECT_EQ(alpha(123), 255);
  EXPECT_GT(alpha(143), 0);
  EXPECT_LT(alpha(143), 255);
}

TEST_F(BalanceBarsTest, AtScale2TheBarsAreDrawnInPoints) {
  Inputs({99.8025, 100, 98.01});
  const fw::Picture picture = Paint(2);
  // The picture has two pixels to a point. Pixel column 80 is point 40 in the red bar, and its top
  // is 2 * 81 = 162; column 200 is point 100 in the green bar, with its top at 2 * 106 = 212.
  EXPECT_EQ(picture.Width(), 406);
  EXPECT_EQ(FirstColouredRow(picture, 80), 162);
  EXPECT_EQ(FirstColouredRow(picture, 200), 212);
}

// Goes through the canvas's own paint event, which the direct calls above bypass.
TEST_F(BalanceBarsTest, TheCanvasOfAShownPanelPaintsTheBars) {
  Canvas(230, 144);
  Inputs({99.8025, 100, 98.01});
  window->Show();
  panel->Canvas1.Refresh(true);
  fw::testing::ProcessEvents();
  fw::testing::GrabToPNG(*window, folder_ + "/bars-in-panel.png");
  // The canvas sits at 51, 41 in the panel. A width of 230 gives segments of 46, so red starts at
  // 23; the probe is 10 further in and near the bottom, where the bar is filled.
  const fw::Color red = fw::testing::PixelAt(*window, 51 + 23 + 10, 41 + 130);
  EXPECT_GT(red.red, red.green + 100);
}

}  // namespace
