// The classic pre-calibration window offscreen on the driven clock, on the
// virtual display of precal-user.json (a scripted user turning the gains
// towards the target): the shared gain solve, the readouts in both
// notations, the graphic by pixel probes, the placement on displays of
// several sizes, the whole run, Update without continuous measuring,
// cancelling, and the mends (a failed reading, a throwing tick, one reading
// at a time, no timer after close).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "classicmeasuring/ClassicMeasuringWindows.h"
#include "engine_env.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/localize.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "sim/sim.h"
#include "sim/usb_device.h"
#include "sim_testing/sandbox.h"
#include "tasks/PreCal.h"
#include "texts/Vask3_10_WizardStrings.h"

namespace {

using XYZ = plugins::XYZColor;

constexpr int64_t kMeasuringTicks = 90;  // 1500 ms
constexpr int64_t kTargetKelvin = 6500;

// The primaries and whites of the worked example: the current white is
// 1.2 red + 1.0 green + 0.8 blue, the target their plain sum.
const XYZ kRed{2, 1, 0.1}, kGreen{1, 3, 0.5}, kBlue{0.5, 0.2, 4};
// Worked for X: 1.2 * 2 + 1.0 * 1 + 0.8 * 0.5 = 3.8. The gains 1.2, 1.0 and 0.8 are therefore what
// the solver has to find again.
const XYZ kTarget{3.5, 4.2, 4.6}, kCurrent{3.8, 4.36, 3.82};

XYZ Times(const XYZ& c, double k) { return {c.X * k, c.Y * k, c.Z * k}; }

// precal-user.json with its display `width` x `height` points.
std::string DisplayOf(int width, int height) {
  // The size is replaced as literal text, so the description must hold the pair in exactly this
  // spelling. If it does not, the text comes back unchanged and the display stays at its described
  // size; the placement test asserts the window's size first for that reason.
  std::string text = sim_testing::DescriptionText("precal-user.json");
  const std::string design = R"("width": 1920, "height": 1080)";
  const size_t at = text.find(design);
  if (at != std::string::npos)
    text.replace(at, design.size(), "\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height));
  return text;
}

// An empty window that takes the place of the application's own dialogs, so a test can see whether
// they are shown, hidden or closed.
class Wizard : public fw::Window {};

// The fixture shared by both suites. It starts a simulated display, owns the windows a test opens
// and offers the helpers that drive a run and probe the painted graphic. Control goes from Open
// through RunToAdjusting to the adjust step, with Wait moving the clock.
class PreCalWorld : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StartWorld(DisplayOf(1920, 1080));
  }
  // The measuring window closes first, while the wizard windows it may show or close still exist.
  // Several tests have closed it already, so Close must bear a second call.
  void TearDown() override {
    if (window) window->Close();
    window.reset();
    for (auto* w : {&wizard, &newer})
      if (*w) (*w)->Close();
    // The application was given bare pointers that do not keep the windows alive, so they are
    // cleared before the fixture lets the windows go.
    MainApp().AppDialog = nullptr;
    MainApp().AppDialogOmbrix = nullptr;
    MainApp().AppDialogExists = false;
    EngineTest::TearDown();
  }

  // The window as App.PreCalibrate opens it, for a display with RGB
  // controls and a 6500 K target.
  PreCalDialog& Open(bool continuous) {
    // The application and the display object are global, so the settings are made before the
    // window is created. The returned reference lasts only as long as `window` holds this dialog;
    // a reset or another Open ends it.
    MainApp().fPrecalContMeas = continuous;
    Globals::gGamma.Set(plugins::LumtraProperty::mHasRGBSliders, 1);
    Globals::gGamma.SetTargetWhitePoint(kTargetKelvin);
    window = fw::NewWindow<PreCalDialog>();
    window->Show();  // as DoModal shows it
    return *window;
  }
  // The run started and measured until it waits in the adjust step.
  void RunToAdjusting(PreCalDialog& w) {
    w.FinishCreateSelf(0);
    // At most 200 steps of 6 ticks, 20 seconds of driven time, so a run that never stops its timer
    // fails instead of hanging. The stopped timer marks the arrival in the adjust step.
    for (int i = 0; i < 200 && w.TimerRunning(); ++i) Wait(6);
    // A fatal assertion in a helper leaves only the helper; the calling test goes on after it.
    ASSERT_FALSE(w.TimerRunning());
    ASSERT_TRUE(w.GraphicCanvas().Visible());
  }
  // The classic wizard and the newer main window, as the matching route
  // leaves them while a run measures.
  void WithWizard() {
    // Both windows are the same plain class; only the application fields they are assigned to tell
    // their roles apart.
    wizard = fw::NewWindow<Wizard>();
    newer = fw::NewWindow<Wizard>();
    MainApp().AppDialog = wizard.get();
    MainApp().AppDialogOmbrix = newer.get();
    MainApp().AppDialogExists = true;
  }
  // Counts readings from now on, starting at zero with each call. The counter is shared between
  // the observer and the fixture, so Count still works after the window has closed. Call it while
  // the window is open: closing drops the task that carries the observer.
  int Readings() {
    auto counter = std::make_shared<int>(0);
    window->Task()->mReadingObserver = [counter](const CoreSample::Reading&) { ++*counter; };
    counter_ = counter;
    return 0;
  }
  int Count() const { return counter_ ? *counter_ : 0; }
  // Lets the driven clock run for `ticks` sixtieths of a second with events handled, so timers
  // fire within the call.
  static void Wait(int64_t ticks) { MainApp().AllowEventsFor(ticks); }

  // The graphic painted into a picture of its size.
  fw::Picture PaintGraphic() {
    // The paint handler is called directly on a fresh picture, so the probes see only what it
    // draws, without the panel behind it.
    fw::Canvas& canvas = window->Canvas1();
    fw::Picture picture(canvas.Width(), canvas.Height());
    window->Canvas1_Paint(canvas, picture.GetGraphics(), {});
    return picture;
  }
  static bool Coloured(const fw::Picture& p, int x, int y) {
    // Alpha counts transparency here: 255 is untouched and 0 opaque. A pixel is coloured if it is
    // mostly opaque and its strongest and weakest channels differ by more than 30, which leaves
    // out greys and the band's outline.
    const fw::Color c = p.Pixel(x, y);
    return c.alpha < 128 && std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue}) > 30;
  }
  static bool Band(const fw::Picture& p, int x, int y) { return p.Pixel(x, y) == PreCalDialog::kBandColor; }
  // Scans downwards and returns the height if nothing is coloured, so a missing column reads like
  // one of level 0.
  static int FirstColouredRow(const fw::Picture& p, int x) {
    for (int y = 0; y < p.Height(); ++y)
      if (Coloured(p, x, y)) return y;
    return p.Height();
  }
  // The graphic's inputs: the worked example's primaries with `current`.
  void Inputs(const XYZ& current, const XYZ& red = kRed) {
    // The three setters only supply the inputs. The graphic stays blank until SetWithinTolerance
    // has given a judgement.
    window->SetPhosphors(red, kGreen, kBlue);
    window->SetTargetWhite(kTarget);
    window->SetCurrentWhite(current);
  }

  std::shared_ptr<PreCalDialog> window;
  std::shared_ptr<Wizard> wizard, newer;
  std::shared_ptr<int> counter_;
};

// The suites: the window's life and drawing, and its placement.
class PreCalWindow : public PreCalWorld {};
// A suite of its own for placement, with the same fixture. The other suite shares its name with
// the class under test, which is why the solver tests write `::PreCalWindow` to reach the global
// one.
class PreCalLayout : public PreCalWorld {};

// --- the shared gain solve ---------------------------------------------------------------------------

TEST(PreCalSolver, TheWorkedExampleGivesTheLevelsAndTheTops) {
  struct Case {
    const char* name;
    XYZ current;
    double factor;  // every reading times this
    double red, green, blue;
    int64_t topRed, topGreen, topBlue;
  };
  // The top is 144 * (1 - level / 2), rounded: level 1.2 gives 57.6, so 58; level 0.8 gives 86.4,
  // so 86; level 1 is the middle row, 72. The balanced case is 2.5 times as bright as the target
  // and still gives 1, 1, 1: only the ratio of the gains counts.
  const Case cases[] = {
      {"1.2/1.0/0.8", kCurrent, 1, 1.2, 1.0, 0.8, 58, 72, 86},
      {"balanced", Times(kTarget, 2.5), 1, 1, 1, 1, 72, 72, 72},
      {"every reading times 3", kCurrent, 3, 1.2, 1.0, 0.8, 58, 72, 86},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Primaries, current white and target all take the same factor, so the unit of the readings
    // must drop out of the levels.
    XYZ r = Times(kRed, c.factor), g = Times(kGreen, c.factor), b = Times(kBlue, c.factor);
    const XYZ current = Times(c.current, c.factor);
    ::PreCalWindow::ScalePrimaries(r, g, b, current);
    ::PreCalWindow::ScalePrimaries(r, g, b, Times(kTarget, c.factor));
    // After the second rescaling the primaries add up to the target, so a level says how much of a
    // primary the current white holds compared with what the target needs. Three equal levels mean
    // a balanced white.
    const std::array<double, 3> levels = ::PreCalWindow::Levels(r, g, b, current);
    ASSERT_TRUE(::PreCalWindow::LevelsFinite(levels));
    EXPECT_NEAR(levels[0], c.red, 1e-9);
    EXPECT_NEAR(levels[1], c.green, 1e-9);
    EXPECT_NEAR(levels[2], c.blue, 1e-9);
    EXPECT_EQ(::PreCalWindow::ColumnTop(levels[0], 144), c.topRed);
    EXPECT_EQ(::PreCalWindow::ColumnTop(levels[1], 144), c.topGreen);
    EXPECT_EQ(::PreCalWindow::ColumnTop(levels[2], 144), c.topBlue);
  }
}

TEST(PreCalSolver, RescalingAddsThePrimariesUpToTheWhite) {
  // ScalePrimaries changes its first three arguments in place, so the test works on copies and
  // compares with the constants.
  XYZ r = kRed, g = kGreen, b = kBlue;
  ::PreCalWindow::ScalePrimaries(r, g, b, kTarget);  // their sum already: unchanged
  EXPECT_NEAR(r.X, kRed.X, 1e-12);
  EXPECT_NEAR(b.Z, kBlue.Z, 1e-12);
  ::PreCalWindow::ScalePrimaries(r, g, b, kCurrent);
  // Red grows by 1.2 and blue shrinks by 0.8: 2.4 + 1 + 0.4 = 3.8. Each primary gets one factor
  // for X, Y and Z together, which is why its own ratios hold.
  EXPECT_NEAR(r.X + g.X + b.X, kCurrent.X, 1e-12);
  EXPECT_NEAR(r.Z + g.Z + b.Z, kCurrent.Z, 1e-12);
  EXPECT_NEAR(r.X / r.Y, kRed.X / kRed.Y, 1e-12);  // the chromaticity stays
}

TEST(PreCalSolver, ADegenerateSolveIsNoNumberAndTopsStayOnTheGraphic) {
  // A red primary with X = 0 makes the first division infinite.
  XYZ r{0, 1, 0.1}, g = kGreen, b = kBlue;
  ::PreCalWindow::ScalePrimaries(r, g, b, kCurrent);
  // The solver reports no error itself. Infinities and NaN travel through to the levels, and
  // LevelsFinite is the check a caller has to make before using them.
  EXPECT_FALSE(::PreCalWindow::LevelsFinite(::PreCalWindow::Levels(r, g, b, kCurrent)));
  std::vector<double> x{0, 1, 2, 3}, y{1, 2, 3, 4}, z{2, 3, 4, 5}, result(3);
  ::PreCalWindow::Solve3x3(x, y, z, result);
  EXPECT_EQ(x[0], 0);   // element 0 is not touched
  // The inputs are taken by reference and used as working space, so a caller who still needs the
  // coefficients must pass copies.
  EXPECT_NE(y[3], 4);   // the rows are left eliminated
  struct Top {
    double level;
    int64_t top;
  };
  // Level 2 already reaches row 0, and anything above or below the range is held at the edges. For
  // 1e300 the row would not fit an int64_t, so the limit has to be applied before the conversion.
  for (const Top t : {Top{2, 0}, Top{2.4, 0}, Top{1e300, 0}, Top{0, 144}, Top{-1e300, 144}, Top{1, 72}})
    EXPECT_EQ(::PreCalWindow::ColumnTop(t.level, 144), t.top) << t.level;
}

// --- readouts -----------------------------------------------------------------------------------------

TEST_F(PreCalWindow, TheReadoutsFollowThePatternsInTheUsersNotation) {
  PreCalDialog& w = Open(false);
  // Each row carries a function that feeds the window and returns the label's text, so the same
  // rows can run once per locale.
  struct Row {
    const char* english;
    std::string (*shown)(PreCalDialog& w);
  };
  const Row rows[] = {
      {"0.313, 0.329 xy", [](PreCalDialog& w) {
         // Builds a colour from its chromaticity at Y = 1: X = x / y and Z = (1 - x - y) / y. The
         // display must get back to 0.3127 and 0.3291 and round them to three places.
         w.DisplayCurrentReading(XYZ{0.3127 / 0.3291, 1, (1 - 0.3127 - 0.3291) / 0.3291});
         return w.IDC_PRE_Current().Text();
       }},
      {"6502K", [](PreCalDialog& w) {
         w.DisplayTarget(6502, kTarget, 100);
         return w.IDC_PRE_TargetK().Text();
       }},
      {"D65", [](PreCalDialog& w) {
         // Negative targets are codes, not temperatures: -65 stands for D65, and -1 below for no
         // adjustment.
         w.DisplayTarget(-65, kTarget, 100);
         return w.IDC_PRE_TargetK().Text();
       }},
      {"Do Not Adjust", [](PreCalDialog& w) {
         w.DisplayTarget(-1, kTarget, 100);
         // The text must appear in both labels. If they differ, the empty result fails the
         // comparison.
         return w.IDC_Pre_Target().Text() == w.IDC_PRE_TargetK().Text() ? w.IDC_Pre_Target().Text() : "";
       }},
      {"na", [](PreCalDialog& w) {
         // Mode 0 has no target luminance to show, whatever value is passed in. The later row sets
         // mode 1 again, so the rows depend on their order within a pass.
         Globals::gGamma.Set(plugins::LumtraProperty::mLuminanceMode, 0);
         w.DisplayTarget(6500, kTarget, 100);
         return w.IDC_PRE_TargetL().Text();
       }},
      {"12.345 cd/m^2", [](PreCalDialog& w) {
         // The number of decimals follows the size of the reading: 12.3454 is shown with three,
         // 120 further down with one. The target's luminance is written with two.
         w.DisplayCurrentReading(XYZ{12, 12.3454, 13});
         return w.IDC_PRE_CurrentL().Text();
       }},
      {"12.35 cd/m^2", [](PreCalDialog& w) {
         Globals::gGamma.Set(plugins::LumtraProperty::mLuminanceMode, 1);
         w.DisplayTarget(6500, kTarget, 12.3454);
         return w.IDC_PRE_TargetL().Text();
       }},
      {"120.0 cd/m^2", [](PreCalDialog& w) {
         w.DisplayCurrentReading(XYZ{114, 120, 130});
         return w.IDC_PRE_CurrentL().Text();
       }},
      {"0.57 Dab", [](PreCalDialog& w) {
         w.DisplayDelta(0.5714);
         return w.IDC_PRE_Delta().Text();
       }},
  };
  for (const char* locale : {"", "de_DE"}) {
    fw::SetUserLocale(locale);
    for (const Row& row : rows) {
      std::string expected = row.english;
      // Only the decimal points change. The comma between x and y stays, so German shows \"0,313,
      // 0,329 xy\".
      if (*locale)
        for (size_t dot = expected.find('.'); dot != std::string::npos; dot = expected.find('.', dot + 1))
          expected[dot] = ',';
      EXPECT_EQ(row.shown(w), expected) << locale;
    }
  }
  // The locale is global, so it is put back for the checks below and for the tests that follow.
  fw::SetUserLocale("");
  // A reading of all zeros.
  w.DisplayCurrentReading(XYZ{0, 0, 0});
  // x and y divide by X + Y + Z, which is 0 here; the label must show zeros, not the result of 0 /
  // 0.
  EXPECT_EQ(w.IDC_PRE_Current().Text(), "0.000, 0.000 xy");
  EXPECT_EQ(w.IDC_PRE_CurrentL().Text(), "0.000 cd/m^2");
  // A temperature of 0 (a reading that is no colour) shows "0K".
  w.DisplayCurrentReading(XYZ{std::nan(""), 1, 1});
  EXPECT_EQ(w.IDC_PRE_CurrentK().Text(), "0K");
}

// --- the graphic ---------------------------------------------------------------------------------------------

TEST_F(PreCalWindow, TheGraphicDrawsTheColumnsAndTheBandAtTheirPixels) {
  PreCalDialog& w = Open(false);
  ASSERT_EQ(w.Canvas1().Width(), 230);
  ASSERT_EQ(w.Canvas1().Height(), 144);
  // Nothing before the first reading.
  Inputs(kCurrent);
  const fw::Picture empty = PaintGraphic();
  // Row 100 lies below the highest and lowest column top alike, and the columns are 46 pixels
  // wide, so steps of 7 could not miss one.
  for (int x = 0; x < 230; x += 7) EXPECT_EQ(empty.Pixel(x, 100).alpha, 255) << x;

  w.SetWithinTolerance(0.5);
  fw::Picture picture = PaintGraphic();
  picture.SaveAsPNG(fw::FolderItem(folder_).Child("graphic-outside.png"));
  struct Column {
    int first, last, top;
  };
  // The 230 pixels divide into tenths of 23: a gap of one, a column of two, and so on, giving 23
  // to 68, 92 to 137 and 161 to 206. Probing one pixel beyond each side fixes the edges exactly.
  for (const Column c : {Column{23, 68, 58}, Column{92, 137, 72}, Column{161, 206, 86}}) {
    EXPECT_EQ(FirstColouredRow(picture, c.first), c.top) << c.first;
    EXPECT_EQ(FirstColouredRow(picture, c.last), c.top) << c.last;
    EXPECT_TRUE(Coloured(picture, c.first, 143)) << c.first;
    EXPECT_FALSE(Coloured(picture, c.first - 1, 120)) << c.first;
    EXPECT_FALSE(Coloured(picture, c.last + 1, 120)) << c.last;
  }
  const fw::Color red = picture.Pixel(40, 130), green = picture.Pixel(110, 130), blue = picture.Pixel(180, 130);
  EXPECT_GT(red.red, red.green + 100);
  EXPECT_GT(green.green, green.red + 100);
  EXPECT_GT(blue.blue, blue.red + 100);
  ASSERT_TRUE(w.mToleranceRect);
  // The band covers rows 68 to 75, four on either side of the edge at 72 where a level of 1 ends.
  EXPECT_EQ(w.mToleranceRect->Left, 1);
  EXPECT_EQ(w.mToleranceRect->Top, 68);
  EXPECT_EQ(w.mToleranceRect->Width, 229);
  EXPECT_EQ(w.mToleranceRect->Height, 8);
  // The band's outline: 1 px outside the tolerance, 2 px within.
  struct Pen {
    double deltaE;
    bool thick;
  };
  // The limit is strict: 0.25 is still outside and 0.2499 within. NaN compares false with
  // everything and so must fall on the outside too.
  for (const Pen p : {Pen{0.25, false}, Pen{0.2499, true}, Pen{std::nan(""), false}}) {
    w.SetWithinTolerance(p.deltaE);
    picture = PaintGraphic();
    EXPECT_TRUE(Band(picture, 10, 68)) << p.deltaE;
    EXPECT_TRUE(Band(picture, 10, 75)) << p.deltaE;
    // Row 69 is the second line of the top edge and x = 2 the second of the left edge, so they are
    // painted only by the thicker pen. Both probes stay left of the first column at 23.
    EXPECT_EQ(Band(picture, 10, 69), p.thick) << p.deltaE;
    EXPECT_EQ(Band(picture, 2, 72), p.thick) << p.deltaE;
    EXPECT_FALSE(Band(picture, 10, 71)) << p.deltaE;
  }
  picture.SaveAsPNG(fw::FolderItem(folder_).Child("graphic-within.png"));
}

TEST_F(PreCalWindow, ADegenerateReadingDrawsTheBandOnly) {
  PreCalDialog& w = Open(false);
  struct Case {
    const char* name;
    XYZ red, current;
  };
  // Each case spoils the solve differently: a primary without light, a white without light, and an
  // infinite value that spreads into the sums.
  const Case cases[] = {
      {"zero red primary", XYZ{0, 0, 0}, kCurrent},
      {"zero current white", kRed, XYZ{0, 0, 0}},
      {"infinite white", kRed, XYZ{std::numeric_limits<double>::infinity(), 1, 1}},
  };
  for (const Case& c : cases) {
    Inputs(c.current, c.red);
    w.SetWithinTolerance(1);
    const fw::Picture picture = PaintGraphic();
    // Every pixel is checked, since levels that are no numbers could put a column anywhere.
    for (int y = 0; y < 144; ++y)
      for (int x = 0; x < 230; ++x) ASSERT_FALSE(Coloured(picture, x, y)) << c.name << " " << x << "," << y;
    EXPECT_TRUE(Band(picture, 10, 68)) << c.name;
  }
}

// --- placement ----------------------------------------------------------------------------------------------

TEST_F(PreCalLayout, PlacementFollowsTheDisplaysSize) {
  struct Row {
    const char* name;
    int W, H;
    int barWidth, barLeft, cancelLeft, panelLeft, panelTop, updateTop, continueLeft;
  };
  // The panel starts 590 points from the right edge: 1920 - 590 = 1330 and 1440 - 590 = 850. The
  // buttons stand 503 below the panel's top, so at 900 high they start at 742 and end at 764, ten
  // above the bar at 774.
  const Row rows[] = {
      {"1920 x 1080 as designed", 1920, 1080, 557, 681, 1258, 1330, 284, 787, 1478},
      // Mended: the bottom strip (bar and three message lines) is 116 px
      // high and lies inside the window, so at 900 px the buttons would
      // reach into it; the panel and the buttons move up by 45 px.
      {"1440 x 900 with the buttons moved up", 1440, 900, 557, 441, 1018, 850, 239, 742, 998},
      {"1025 x 768 with the buttons moved up", 1025, 768, 557, 234, 811, 435, 107, 610, 583},
      {"1024 x 768 with the buttons moved up", 1024, 768, 307, 358, 685, 434, 107, 610, 582},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Replaces the display that SetUp started, so each row runs in a world of its own size.
    StartWorld(DisplayOf(r.W, r.H));
    PreCalDialog& w = Open(false);
    // Fatal on purpose: with another window size all the numbers below would be meaningless.
    ASSERT_EQ(w.Width(), r.W);
    ASSERT_EQ(w.Height(), r.H);
    EXPECT_EQ(w.Patch1().Bounds(), (fw::Rect{0, 0, r.W, r.H}));
    EXPECT_EQ(w.DProgressBar1().Width(), r.barWidth);
    EXPECT_EQ(w.DProgressBar1().Left(), r.barLeft);
    EXPECT_EQ(w.DProgressBar1().Top(), r.H - 126);
    EXPECT_EQ(w.ID_Cancel().Left(), r.cancelLeft);
    EXPECT_EQ(w.ID_Cancel().Top(), w.DProgressBar1().Top());
    EXPECT_EQ(w.GraphicCanvas().Left(), r.panelLeft);
    EXPECT_EQ(w.GraphicCanvas().Top(), r.panelTop);
    EXPECT_EQ(w.ID_Update().Left(), r.panelLeft);
    EXPECT_EQ(w.ID_Update().Top(), r.updateTop);
    EXPECT_EQ(w.ID_Continue().Left(), r.continueLeft);
    EXPECT_EQ(w.ID_Continue().Top(), r.updateTop);
    // Buttons clear of the bar; the strip inside the window.
    EXPECT_LE(w.ID_Update().Top() + w.ID_Update().Height(), w.DProgressBar1().Top());
    // From top to bottom the messages run 1, 3, 2. The last begins at H - 126 + 22 + 26 + 44 = H -
    // 34 and ends ten points above the edge.
    EXPECT_EQ(w.FinishMsg1().Top(), w.DProgressBar1().Top() + 22);
    EXPECT_EQ(w.FinishMsg3().Top(), w.FinishMsg1().Top() + 26);
    EXPECT_EQ(w.FinishMsg2().Top(), w.FinishMsg3().Top() + 44);
    EXPECT_EQ(w.FinishMsg2().Top() + w.FinishMsg2().Height(), r.H - 10);
    for (fw::Label* msg : {&w.FinishMsg1(), &w.FinishMsg3(), &w.FinishMsg2()}) {
      EXPECT_EQ(msg->Left(), 0);
      EXPECT_EQ(msg->Width(), r.W);
    }
    // The panel's children keep their offsets.
    EXPECT_EQ(w.StaticText9().Top() - w.GraphicCanvas().Top(), 210);
    EXPECT_EQ(w.Canvas1().Left() - w.GraphicCanvas().Left(), 21);
    EXPECT_EQ(w.IDC_PRE_CurrentL().Left() - w.GraphicCanvas().Left(), 144);
    EXPECT_EQ(w.IDC_PRE_CurrentL().Top() - w.GraphicCanvas().Top(), 344);
    EXPECT_EQ(w.ControlCount(), 27);
    EXPECT_EQ(w.Canvas1().Parent(), &w.GraphicCanvas());
    // Update belongs to the patch and not to the panel, so moving the panel does not carry it
    // along; its position has to be set together with the panel's.
    EXPECT_EQ(w.ID_Update().Parent(), &w.Patch1());
    // The window must be gone before the next round starts another world. The reference `w` is
    // dead after the reset.
    w.Close();
    window.reset();
  }
}

TEST_F(PreCalLayout, ALongUpdateCaptionWidensTheButtonAndMovesContinue) {
  // A translation of the one text, in a folder of the test's own.
  const std::string translations = folder_ + "/translations";
  std::filesystem::create_directories(translations);
  fw::SetTranslationsFolder(translations);
  struct Row {
    const char* caption;
    int width, continueLeft;
  };
  // Continue starts 20 points after Update's right edge: 1330 + 128 + 20 = 1478, and 1330 + 133 +
  // 20 = 1483. \"Update\" needs less than the designed 128 points, so the button never gets
  // narrower than that.
  for (const Row r : {Row{"Update", 128, 1478}, Row{"Erneuern", 133, 1483}, Row{"Aktualisiere", 136, 1486}}) {
    // The stream is a temporary: it closes at the end of the statement, so the file is complete
    // before the translations are reloaded.
    std::ofstream(translations + "/de.json") << "{\"Vask3_10_Strings.IDS_Update\": \"" << r.caption << "\"}";
    setenv("LANGUAGE", "de", 1);
    fw::ReloadTranslations();
    // Opened only after the reload, so that the new caption is there when the window is laid out.
    PreCalDialog& w = Open(false);
    EXPECT_EQ(w.ID_Update().Caption(), r.caption);
    EXPECT_EQ(w.ID_Update().Width(), r.width) << r.caption;
    EXPECT_EQ(w.ID_Update().Left(), 1330) << r.caption;
    EXPECT_EQ(w.ID_Continue().Left(), r.continueLeft) << r.caption;
    w.Close();
    window.reset();
  }
  // Language and folder are settings of the whole process. Both are put back before the last
  // reload, or later tests would still see the test's caption.
  unsetenv("LANGUAGE");
  fw::SetTranslationsFolder("");
  fw::ReloadTranslations();
}

TEST_F(PreCalLayout, GetWindowRectCopiesTheWindowsFrame) {
  PreCalDialog& w = Open(false);
  fw::Rect rect{};
  PreCalDialog::GetWindowRect(&w, &rect);
  EXPECT_EQ(rect, (fw::Rect{w.Left(), w.Top(), w.Width(), w.Height()}));
  // Either pointer may be the missing one; both are refused with an exception instead of being
  // read or written.
  EXPECT_THROW(PreCalDialog::GetWindowRect(nullptr, &rect), fw::NilObjectException);
  EXPECT_THROW(PreCalDialog::GetWindowRect(&w, nullptr), fw::NilObjectException);
}

// --- the run --------------------------------------------------------------------------------------------------------

TEST_F(PreCalWindow, TheScriptedUserEvensTheGainsWhileTheWindowMeasures) {
  WithWizard();
  PreCalDialog& w = Open(true);
  // The opening: the title, the grey solver, the texts, all hidden but the
  // start's controls.
  EXPECT_FALSE(w.Title().empty());
  // Three states: -1 before any judgement, 0 outside the tolerance, 1 within it.
  EXPECT_EQ(w.mWithinTolerance, -1);
  EXPECT_EQ(w.FinishMsg1().Text(), Vask3_10_WizardStrings::IDS_CAL_Measuring());
  EXPECT_EQ(w.BackgroundColor().Light(), PreCalDialog::kBackground);
  // These members are second names for controls of the window, so code that works through them
  // acts on the same objects.
  EXPECT_EQ(w.mPatch, &w.Patch1());
  EXPECT_EQ(w.m_OK, &w.ID_Continue());
  EXPECT_EQ(w.mMessage, &w.FinishMsg2());
  EXPECT_TRUE(w.IDC_PRE_Current().Text().empty());

  // Every reading is what the colorimeter sampled of the painted patch,
  // with the bar at 20 ... 100 as the readings begin.
  std::vector<std::string> patches;
  std::vector<int> progress;
  // The observer runs inside each reading and captures this test's locals by reference. It stays
  // installed through the adjust step, so `patches` also shows later on whether anything was
  // measured.
  w.Task()->mReadingObserver = [&](const CoreSample::Reading& r) {
    EXPECT_EQ(r.status, 0);
    // The middle of the 1920 x 1080 display. A reading taken before the patch was repainted would
    // show the previous colour here.
    const fw::Color screen = fw::testing::ScreenPixel(1, 960, 540);
    EXPECT_EQ(r.patch, screen);
    patches.push_back(fw::Format(r.patch.red, "0") + "," + fw::Format(r.patch.green, "0") + "," +
                      fw::Format(r.patch.blue, "0"));
    progress.push_back(w.DProgressBar1().Value());
  };
  w.FinishCreateSelf(0);
  EXPECT_FALSE(w.GraphicCanvas().Visible());
  EXPECT_EQ(w.IDC_PRE_TargetK().Text(), "6500K");
  for (int i = 0; i < 200 && w.TimerRunning(); ++i) Wait(6);
  ASSERT_FALSE(w.TimerRunning());
  // White comes first, then black and the three primaries. Five readings share the bar, 20 for
  // each.
  EXPECT_EQ(patches, (std::vector<std::string>{"255,255,255", "0,0,0", "255,0,0", "0,255,0", "0,0,255"}));
  EXPECT_EQ(progress, (std::vector<int>{20, 40, 60, 80, 100}));

  // The adjust step, measuring continuously.
  EXPECT_TRUE(w.GraphicCanvas().Visible());
  EXPECT_TRUE(w.FinishMsg3().Visible());
  EXPECT_FALSE(w.FinishMsg2().Visible());
  EXPECT_TRUE(w.ID_Update().Visible());
  EXPECT_FALSE(w.ID_Update().Enabled());
  // Update stays the default button although it is disabled, so Return goes to it and is swallowed
  // rather than pressing Continue.
  EXPECT_TRUE(w.ID_Update().Default());
  EXPECT_EQ(w.ID_Update().Caption(), "(Measuring...)");
  ASSERT_NE(w.mMeasureTimer, nullptr);
  EXPECT_EQ(w.mMeasureTimer->fPeriod, PreCalDialog::kMeasuringPeriodMs);
  EXPECT_EQ(w.mWithinTolerance, 0);
  fw::testing::GrabToPNG(w, folder_ + "/classic-precal-adjusting.png");
  // Return does nothing: Update is disabled.
  patches.clear();
  fw::testing::PressKey(w, "\r");
  EXPECT_TRUE(patches.empty());

  // The user turns the gains; the columns close in on the middle row.
  int spread = 1000;
  for (int i = 0; i < 60 && w.mWithinTolerance != 1; ++i) {
    Wait(kMeasuringTicks);
    const fw::Picture g = PaintGraphic();
    const int tops[3] = {FirstColouredRow(g, 40), FirstColouredRow(g, 110), FirstColouredRow(g, 180)};
    spread = std::max({tops[0], tops[1], tops[2]}) - std::min({tops[0], tops[1], tops[2]});
    // The band's second line must agree with the judgement after every wait, not only at the end.
    EXPECT_EQ(Band(g, 10, 69), w.mWithinTolerance == 1);
  }
  ASSERT_EQ(w.mWithinTolerance, 1) << w.IDC_PRE_Delta().Text();
  EXPECT_LE(spread, 2);
  const fw::Picture judged = PaintGraphic();
  // Within the tolerance all three columns have to end at the middle row, give or take one pixel.
  for (int x : {40, 110, 180}) EXPECT_NEAR(FirstColouredRow(judged, x), 72, 1) << x;
  EXPECT_LT(fw::Val(w.IDC_PRE_Delta().Text()), 0.25);
  fw::testing::GrabToPNG(w, folder_ + "/classic-precal-within.png");

  // Continue: result 1, the wizard shown again, the table still linear.
  wizard->Hide();
  w.ID_Continue().Press();
  EXPECT_EQ(w.mMsg, 1);
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(w.mMeasureTimer, nullptr);
  EXPECT_TRUE(wizard->Visible());
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(1, &state));
  ASSERT_EQ(state.red.size(), 256u);
  // Steps of 51 take in both ends of the table, 0 and 255. A linear table holds i / 255, for
  // example 0.2 at entry 51.
  for (size_t i = 0; i < 256; i += 51) {
    EXPECT_NEAR(state.red[i], i / 255.0, 1e-3) << i;
    EXPECT_NEAR(state.blue[i], i / 255.0, 1e-3) << i;
  }
  patches.clear();
  // Three measuring periods after closing: a timer still alive would have added readings.
  Wait(3 * kMeasuringTicks);
  EXPECT_TRUE(patches.empty());
}

TEST_F(PreCalWindow, WithoutContinuousMeasuringReturnTakesExactlyOneReading) {
  PreCalDialog& w = Open(false);
  RunToAdjusting(w);
  EXPECT_TRUE(w.FinishMsg2().Visible());
  EXPECT_EQ(w.FinishMsg2().Text(), Vask3_10_WizardStrings::IDS_CAL_ClickUpdate());
  EXPECT_TRUE(w.ID_Update().Enabled());
  EXPECT_TRUE(w.ID_Update().Default());
  // Only one button answers Return. If Continue were the default, the key would end the run
  // instead of measuring.
  EXPECT_FALSE(w.ID_Continue().Default());
  EXPECT_EQ(w.mMeasureTimer, nullptr);
  Readings();
  // Waiting first shows that time alone brings no reading in this mode; the counts after it come
  // from the key and the button.
  Wait(3 * kMeasuringTicks);
  EXPECT_EQ(Count(), 0);
  fw::testing::PressKey(w, "\r");
  EXPECT_EQ(Count(), 1);
  w.ID_Update().Press();
  EXPECT_EQ(Count(), 2);
  fw::testing::PressKey(w, "\x1b");  // no cancel button: nothing
  EXPECT_FALSE(w.IsClosed());
  EXPECT_EQ(w.mMeasureTimer, nullptr);
}

TEST_F(PreCalWindow, CancelWhileMeasuringEndsWithTwoAndReturnsToTheNewerWindow) {
  WithWizard();
  newer->Hide();
  std::vector<sim::DisplayState> before(1);
  ASSERT_TRUE(sim::GetDisplayState(1, &before[0]));
  // The settings are made by hand because PreCalibrate opens the window itself, so Open is not
  // used.
  MainApp().fPrecalContMeas = true;
  Globals::gGamma.Set(plugins::LumtraProperty::mHasRGBSliders, 1);
  Globals::gGamma.Set(plugins::LumtraProperty::mGrayBalanced, 1);  // "Better"
  Globals::gGamma.SetTargetWhitePoint(kTargetKelvin);
  int patchesRead = 0;
  // Queued before PreCalibrate is called, because that call returns only once the window has
  // closed. The step runs while the window is modal, and the locals it captures outlive it.
  fw::testing::QueueModalStep([&](fw::Window& modal) {
    auto* w = dynamic_cast<PreCalDialog*>(&modal);
    ASSERT_NE(w, nullptr);
    w->Task()->mReadingObserver = [&](const CoreSample::Reading&) { ++patchesRead; };
    // Stops after two of the five readings, so Cancel arrives in the middle of the run with the
    // dispatch timer still going.
    for (int i = 0; i < 100 && patchesRead < 2; ++i) Wait(6);
    ASSERT_TRUE(w->TimerRunning());
    w->ID_Cancel().Press();
    w->ID_Cancel().Press();  // once only
  });
  EXPECT_EQ(MainApp().PreCalibrate(), 2);
  EXPECT_EQ(patchesRead, 2);
  // With a newer window present, cancelling closes the classic wizard and shows the newer one,
  // where Continue in the earlier test shows the wizard again.
  EXPECT_TRUE(wizard->IsClosed());
  EXPECT_TRUE(newer->Visible());
  EXPECT_FALSE(MainApp().AppDialogExists);
  sim::DisplayState after;
  ASSERT_TRUE(sim::GetDisplayState(1, &after));
  // A cancelled run must leave the display's table exactly as it found it, so the entries are
  // compared without a tolerance.
  EXPECT_EQ(after.red, before[0].red);
  EXPECT_EQ(after.green, before[0].green);
  EXPECT_EQ(after.blue, before[0].blue);
  Wait(3 * kMeasuringTicks);
  EXPECT_EQ(patchesRead, 2);

  // The grey solver the window chose stays; the next calibration chooses
  // its own class, and the user's grey balance survives.
  EXPECT_EQ(Globals::gGamma.Get(plugins::LumtraProperty::mGrayBalanced), 1);
  auto calibrate = fw::NewWindow<CalibrateDialog>();
  // The class follows the grey balance set to 1 above, so a value overwritten by the
  // pre-calibration would show up here.
  EXPECT_EQ(calibrate->ClassName(), "CalibrateGB");
  calibrate->Close();
}

// --- the mends ---------------------------------------------------------------------------------------------------------

TEST_F(PreCalWindow, AFailedReadingLeavesReadoutsAndGraphicAsTheyWere) {
  PreCalDialog& w = Open(false);
  RunToAdjusting(w);
  // Copies of the texts, because the labels themselves would change along with a reading that went
  // wrong.
  const std::string current = w.IDC_PRE_Current().Text(), delta = w.IDC_PRE_Delta().Text();
  const XYZ white = w.mWhiteColor;
  const int64_t within = w.mWithinTolerance;
  // With the instrument gone the reading itself fails, while window, task and display remain
  // usable.
  for (const auto& d : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(d);
  ExpectErrorWindow();
  w.ID_Update().Press();
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(w.IDC_PRE_Current().Text(), current);
  EXPECT_EQ(w.IDC_PRE_Delta().Text(), delta);
  EXPECT_EQ(w.mWhiteColor.Y, white.Y);
  EXPECT_EQ(w.mWithinTolerance, within);
  EXPECT_TRUE(w.ID_Update().Enabled());
  // The mark has to be cleared on failure as well: while it is set, Update and the timer's ticks
  // are turned away, and no further reading could start.
  EXPECT_FALSE(w.ReadingInProgress());
}

TEST_F(PreCalWindow, AThrowingTickStopsMeasuringAndReachesTheReport) {
  PreCalDialog& w = Open(true);
  RunToAdjusting(w);
  ASSERT_NE(w.mMeasureTimer, nullptr);
  const std::string current = w.IDC_PRE_Current().Text();
  // The display object gone: the reading's first question of it throws.
  const plugins::Lumtra display = Globals::gGamma;
  Globals::gGamma = plugins::Lumtra();
  // One period and a little more, so exactly one tick falls into the wait. It throws, and the
  // timer must be dropped rather than throw again.
  Wait(kMeasuringTicks + 6);
  Globals::gGamma = display;
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions().size(), 1u);
  EXPECT_EQ(w.mMeasureTimer, nullptr);
  EXPECT_FALSE(w.IsClosed());
  EXPECT_EQ(w.IDC_PRE_Current().Text(), current);
  EXPECT_FALSE(w.ReadingInProgress());
  // Continue still completes the run.
  w.ID_Continue().Press();
  EXPECT_EQ(w.mMsg, 1);
}

TEST_F(PreCalWindow, ANestedUpdateOrTickTakesNoSecondReading) {
  PreCalDialog& w = Open(true);
  RunToAdjusting(w);
  Readings();
  bool nested = false;
  // Queued for the next handling of events. The reading started below handles events while it
  // waits, so this call lands in the middle of it.
  fw::CallLater(0, [&] {
    nested = w.ReadingInProgress();
    w.OnUpdate();
    w.OnMeasurementTimer();
  });
  w.OnMeasurementTimer();
  // Had the reading not handled events, the queued call would run only here and find no reading in
  // progress; the assertion on `nested` would then fail instead of the test passing for nothing.
  fw::testing::ProcessEvents();
  ASSERT_TRUE(nested);
  EXPECT_EQ(Count(), 1);
}

TEST_F(PreCalWindow, NoMeasuringTickComesAfterTheWindowHasClosed) {
  PreCalDialog& w = Open(true);
  RunToAdjusting(w);
  ASSERT_NE(w.mMeasureTimer, nullptr);
  // Installed before closing, since the task is gone afterwards.
  Readings();
  w.Close();
  EXPECT_EQ(w.mMeasureTimer, nullptr);
  EXPECT_EQ(w.Task(), nullptr);
  Wait(3 * kMeasuringTicks);
  EXPECT_EQ(Count(), 0);
}

// A user who presses Continue as soon as it is offered, before the next
// tick of the dispatch timer.
class QuickContinue : public PreCalDialog {
 public:
  void EnableButtons() override {
    // The base class goes first, because it enables the button that the queued call presses.
    PreCalDialog::EnableButtons();
    fw::CallLater(0, [this] {
      // Recorded before the press, which closes the window and would change both answers.
      offered = TimerRunning() && ID_Continue().Enabled();
      ID_Continue().Press();
    });
  }
  bool offered = false;
};

TEST_F(PreCalWindow, ContinueInTheTickItIsOfferedEndsWithZero) {
  MainApp().fPrecalContMeas = true;
  Globals::gGamma.SetTargetWhitePoint(kTargetKelvin);
  auto w = fw::NewWindow<QuickContinue>();
  // The fixture takes a share, so TearDown closes the window and the object outlives the queued
  // call, which holds only a bare `this`.
  window = w;
  w->Show();
  int read = 0;
  w->Task()->mReadingObserver = [&](const CoreSample::Reading&) { ++read; };
  w->FinishCreateSelf(0);
  // Waits for closing and not for the timer, since this run ends through the button before it
  // reaches the usual pause.
  for (int i = 0; i < 200 && !w->IsClosed(); ++i) Wait(6);
  EXPECT_TRUE(w->offered);
  ASSERT_TRUE(w->IsClosed());
  // The press ran the stop step and the adjust step at once; the run never
  // completed, and closing dropped the timer the adjust step started.
  EXPECT_EQ(w->mMsg, 0);
  EXPECT_EQ(w->mMeasureTimer, nullptr);
  EXPECT_EQ(read, 5);
  Wait(3 * kMeasuringTicks);
  EXPECT_EQ(read, 5);
}

}  // namespace
