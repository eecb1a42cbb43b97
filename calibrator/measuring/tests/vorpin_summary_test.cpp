// The check-calibration summary over a window of the one-display world, on
// the driven clock: each case sets the calibration's targets and the
// corrected white on the display object (the measured gamma and, for the
// ΔE boundary, the measured chromaticity are handed in where a ramp cannot
// give an exact value), opens the sheet in a modal, lets it slide in and
// reads the six value texts, the three marks and the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "displayinfo/DisplayInfo.h"
#include "engine_env.h"
#include "fw/clock.h"
#include "fw/format.h"
#include "fw/json.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "measuring/VorpinRules.h"
#include "measuring/modalVorpinSummary.h"
#include "measuring_env.h"
#include "sim/sim.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A summary whose measured gamma (and chromaticity) can be handed in.
class Summary : public modalVorpinSummary {
 public:
  // While this is empty, the gamma that the base class worked out stands.
  std::optional<double> gamma;
  std::optional<XYZColor> chromaticity;
  // The base class fills slot i first and the handed-in values then replace its results; in the
  // other order they would be overwritten.
  void SaveValues(size_t i) override {
    modalVorpinSummary::SaveValues(i);
    if (gamma) mGamma[i] = *gamma;
    if (chromaticity) mWhitePoint[i] = *chromaticity;
  }
};

std::unique_ptr<Summary> Measured(double gamma) {
  auto made = std::make_unique<Summary>();
  made->gamma = gamma;
  return made;
}

// The sim clock with its wall time held at 2027-03-05 14:07:09 UTC.
constexpr double kPinnedWall = 1804255629;
// The same instant as kPinnedWall: 1804204800 is midnight UTC and the remaining 50829 seconds are
// 14:07:09. SetUp sets the time zone to UTC so that local time gives this text too.
constexpr const char* kPinnedText = "2027-03-05 14:07:09";
// Only the wall time stands still. The running time still follows the simulation, so timers and
// the sheet's slide go on while a stamp taken at any moment reads the same.
class PinnedWallClock : public fw::ClockSource {
 public:
  int64_t NowMicroseconds() override { return std::llround(sim::Now() * 1e6); }
  double WallSeconds() override { return kPinnedWall; }
  bool Driven() const override { return true; }
  // Time moves forward only: a target at or before the present does nothing. From 2000000 to
  // 2500000 microseconds the simulation advances by 0.5 s.
  void AdvanceTo(int64_t microseconds) override {
    const int64_t now = NowMicroseconds();
    if (microseconds > now) sim::Advance(static_cast<double>(microseconds - now) / 1e6);
  }
};

// None stands for a canvas without a picture, which is how a row that was not judged looks.
enum class Mark { None, Pass, Fail };

// The tests compare these names instead of the enum values, so a failed expectation prints words.
const char* Name(Mark m) { return m == Mark::None ? "none" : m == Mark::Pass ? "pass" : "fail"; }

Mark MarkOf(const fw::Canvas& canvas) {
  const fw::Picture picture = canvas.Backdrop();
  if (!picture) return Mark::None;
  // Left of the middle, inside the disc and off the stroke.
  const fw::Color c = picture.Pixel(picture.Width() / 5, picture.Height() / 2);
  // The colour alone tells the marks apart: more red than green is a fail. A picture of 40 by 40
  // is read at (8, 20).
  return c.red > c.green ? Mark::Fail : Mark::Pass;
}

// x, y and z of a chromaticity.
XYZColor Chromaticity(double x, double y) { return XYZColor{x, y, 1 - x - y}; }

class SummaryTest : public measuring_test::MeasuringTest {
 protected:
  // The order matters: the time zone is set before anything formats a time, and the world starts
  // before the pinned clock is installed because that clock reads the simulation's time.
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    StartWorld(engine_test::World{});
    fw::SetClockSource(std::make_shared<PinnedWallClock>());
    window = fw::NewWindow<TavrelUI::OmbrixWindow>();
    window->SetBounds(fw::Rect{100, 100, 800, 560});
    window->Show();
    fw::testing::ProcessEvents();
  }
  // The window goes first, while the world and the clock it was made under still exist; the pinned
  // clock is taken out last, after the base class has finished with the world.
  void TearDown() override {
    window.reset();
    MeasuringTest::TearDown();
    fw::SetClockSource(nullptr);
  }

  // Opens the sheet as its opener does: the first answer is kept and
  // closes the sheet; later ones are counted too.
  Summary* Open(std::unique_ptr<Summary> made) {
    // Taken before the summary is moved into the modal, which owns it from then on; the pointer is
    // good only as long as the sheet lives.
    Summary* shown = made.get();
    made->onOnAction = [this](const fw::JSONItem& result) {
      records.push_back(result.ToString());
      // Only the first entry closes the sheet, so a test that opens several sheets and answers
      // them must clear the records in between. The sheet member is read when the answer arrives,
      // which is why it can be assigned after this handler is set.
      if (records.size() == 1) sheet->Close();
    };
    sheet = TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(made)), window.get());
    // The slide time plus 100 ms, turned into ticks at 60 a second; a slide of 400 ms would give
    // 500 * 60 / 1000 = 30 ticks.
    Wait((TavrelUI::OmbrixModal::kSlideMilliseconds + 100) * 60 / 1000);
    return shown;
  }

  // The record file of the display ("" when there is none).
  std::string RecordText() const {
    for (const std::string& name : engine_test::Names(RecordFolder()))
      if (DisplayInfo::IsRecordFileName(name)) return engine_test::Read(RecordFolder() + "/" + name);
    return "";
  }

  std::shared_ptr<TavrelUI::OmbrixWindow> window;
  // Does not own the sheet, which was handed to ShowIn; each Open replaces the pointer.
  TavrelUI::OmbrixModal* sheet = nullptr;
  // The answers as JSON text, in the order they came.
  std::vector<std::string> records;
};

// A display set up for one case.
struct Scene {
  // The defaults pass all three rows: gamma 2.2 against 2.2, the corrected white at the target's
  // chromaticity, and 120 against 120. A case changes only what it is about.
  double targetGamma = 2.2;
  // Apply does not use this or the measured chromaticity; the test hands both to the Summary
  // before opening it.
  std::optional<double> measuredGamma = 2.2;
  bool nativeWhite = false;
  XYZColor targetWhite = Chromaticity(0.3127, 0.3290);
  std::optional<XYZColor> measuredChromaticity;  // else that of the corrected white, when it has one
  // 0 is the visual mode and 1 the measured one.
  int64_t luminanceMode = 1;
  int64_t monitorType = 1;  // CRT
  // -1 means that no target is set, which differs from a target of 0.
  double targetLuminance = 120;
  double correctedLuminance = 120;
};

// The display object is global and keeps its values from one case to the next, so every setting a
// case can vary is written each time, defaults included.
void Apply(const Scene& s) {
  const plugins::Lumtra& g = Globals::gGamma;
  g.SetTargetGamma(s.targetGamma);
  if (s.nativeWhite) {
    // The explicit integer type picks the overload that takes a number; -1 there asks for the
    // native white.
    g.SetTargetWhitePoint(int64_t{-1});
  } else {
    // Scaled so that Y is 1: x 0.3127 and y 0.3290 leave z 0.3583, which gives about 0.9505, 1,
    // 1.0891.
    g.SetTargetWhitePoint(plugins::XYZColor{s.targetWhite.X / s.targetWhite.Y, 1, s.targetWhite.Z / s.targetWhite.Y});
  }
  g.Set(plugins::LumtraProperty::mLuminanceMode, s.luminanceMode);
  g.SetMonitorType(s.monitorType);
  // Held at -1 in every case, so the user white luminance is the only luminance target that
  // varies.
  g.SetTargetFileWhiteLuminance(-1);
  g.SetUserWhiteLuminance(s.targetLuminance);
  // The corrected white at the target's chromaticity, scaled to its luminance.
  const double L = s.correctedLuminance;
  // At 120 the default white becomes about 114.05, 120, 130.69. A luminance of 0 makes all three
  // zero, and the chromaticity can no longer be recovered from them.
  g.SetCorrectedWhite(plugins::XYZColor{L * s.targetWhite.X / s.targetWhite.Y, L, L * s.targetWhite.Z / s.targetWhite.Y});
}

struct Case {
  const char* name;
  Scene setup;
  // Expected: the six texts ("" skips), target luminance shown, marks, passed.
  const char* gammaCurrent;
  const char* gammaTarget;
  const char* brightnessCurrent;
  const char* brightnessTarget;
  bool brightnessTargetShown;
  Mark gamma, white, brightness;
  // The answer for the whole sheet: false as soon as one row fails, while a row without a mark
  // does not count against it.
  bool passed;
};

Scene With(std::function<void(Scene&)> change) {
  Scene s;
  change(s);
  return s;
}

TEST(VorpinLimits, EachSummaryHoldsADifferenceToItsLimitByItsOwnRule) {
  using VorpinRules::AtTheLimit;
  struct Case {
    const char* name;
    double difference, limit;
    bool withinRounding, asComputed;
  };
  // In binary 2.2 - 2.0 comes out slightly above 0.2 and 2.4 - 2.2 slightly below, so the first
  // passes only under the rule that allows for rounding. That allowance is tiny: 0.21 fails under
  // both rules. Not a number fails too, and a negative limit rejects even a difference of 0.
  const Case cases[] = {
      {"2.2 - 2.0 against 0.2 (just past it in binary)", 2.2 - 2.0, 0.2, true, false},
      {"2.4 - 2.2 against 0.2 (just within it)", 2.4 - 2.2, 0.2, true, true},
      {"exactly the limit", 0.25, 0.25, true, true},
      {"0.21 against 0.2", 0.21, 0.2, false, false},
      {"not a number", std::nan(""), 0.2, false, false},
      {"a negative limit", 0, -0.1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VorpinRules::Within(c.difference, c.limit, AtTheLimit::WithinRounding), c.withinRounding);
    EXPECT_EQ(VorpinRules::Within(c.difference, c.limit, AtTheLimit::AsComputed), c.asComputed);
  }
}

TEST_F(SummaryTest, EachRowIsJudgedByItsRule) {
  // A gamma within 0.2 of its target is shown as the target itself, so 1.8 against 2.0 reads
  // "2.00", while a failing 2.21 is shown as measured. The brightness limit is 10 % of the target:
  // 12 at 120, so 132 passes and 132.1 fails.
  const std::vector<Case> cases = {
      {"gamma 0.2 off passes, shown as the target", With([](Scene& s) { s.targetGamma = 2.0, s.measuredGamma = 1.8; }),
       "2.00", "2.00", "120.0", "120.0", true, Mark::Pass, Mark::Pass, Mark::Pass, true},
      {"gamma 0.21 off fails", With([](Scene& s) { s.targetGamma = 2.0, s.measuredGamma = 2.21; }), "2.21", "2.00", "",
       "", true, Mark::Fail, Mark::Pass, Mark::Pass, false},
      // Against 2.2 the limits 2.0 and 2.4 pass, although their differences
      // in binary lie just beyond 0.2 or just within it.
      {"gamma 2.0 against 2.2 passes", With([](Scene& s) { s.measuredGamma = 2.0; }), "2.20", "2.20", "", "", true,
       Mark::Pass, Mark::Pass, Mark::Pass, true},
      {"gamma 2.4 against 2.2 passes", With([](Scene& s) { s.measuredGamma = 2.4; }), "2.20", "2.20", "", "", true,
       Mark::Pass, Mark::Pass, Mark::Pass, true},
      {"gamma 1.99 against 2.2 fails", With([](Scene& s) { s.measuredGamma = 1.99; }), "1.99", "2.20", "", "", true,
       Mark::Fail, Mark::Pass, Mark::Pass, false},
      {"gamma 2.41 against 2.2 fails", With([](Scene& s) { s.measuredGamma = 2.41; }), "2.41", "2.20", "", "", true,
       Mark::Fail, Mark::Pass, Mark::Pass, false},
      {"target gamma 0 takes the measured", With([](Scene& s) { s.targetGamma = 0, s.measuredGamma = 2.31; }), "2.31",
       "2.31", "", "", true, Mark::Pass, Mark::Pass, Mark::Pass, true},
      {"target gamma -1 takes the measured", With([](Scene& s) { s.targetGamma = -1, s.measuredGamma = 1.93; }), "1.93",
       "1.93", "", "", true, Mark::Pass, Mark::Pass, Mark::Pass, true},
      {"measured 0, target 0: Do Not Adjust", With([](Scene& s) { s.targetGamma = 0, s.measuredGamma = 0; }), "0.00",
       "Do Not Adjust", "", "", true, Mark::Pass, Mark::Pass, Mark::Pass, true},
      {"measured 0 against 2.2 fails", With([](Scene& s) { s.measuredGamma = 0; }), "0.00", "2.20", "", "", true,
       Mark::Fail, Mark::Pass, Mark::Pass, false},
      {"a native white is not judged", With([](Scene& s) {
         // This chromaticity is far from the default target, so the row would fail if it were
         // judged at all.
         s.nativeWhite = true;
         s.measuredChromaticity = Chromaticity(0.40, 0.40);
       }),
       "", "", "", "", true, Mark::Pass, Mark::None, Mark::Pass, true},
      {"visual mode: no brightness mark, target hidden, slot copied", With([](Scene& s) {
         // 200 is far beyond 10 % of the 120 target, yet nothing fails: the current value is
         // copied over the target, and both texts read 200.0.
         s.luminanceMode = 0;
         s.correctedLuminance = 200;
       }),
       "", "", "200.0", "200.0", false, Mark::Pass, Mark::Pass, Mark::None, true},
      // A record may carry a mode neither visual nor measured: only the
      // visual mode leaves the row unjudged.
      {"a mode other than visual and measured: judged against the copied slot", With([](Scene& s) {
         // The target is again a copy of the current 200, so the row compares 200 with itself and
         // passes.
         s.luminanceMode = 2;
         s.correctedLuminance = 200;
       }),
       "", "", "200.0", "200.0", false, Mark::Pass, Mark::Pass, Mark::Pass, true},
      {"an LCD within 10 %: no mark", With([](Scene& s) {
         // 125 is about 4 % above 120. On an LCD being within the limit gives no mark instead of a
         // pass; only a failure is shown.
         s.monitorType = 0;
         s.correctedLuminance = 125;
       }),
       "", "", "125.0", "120.0", true, Mark::Pass, Mark::Pass, Mark::None, true},
      {"an LCD beyond 10 % fails", With([](Scene& s) {
         s.monitorType = 0;
         s.correctedLuminance = 140;
       }),
       "", "", "140.0", "120.0", true, Mark::Pass, Mark::Pass, Mark::Fail, false},
      {"132 against 120 passes", With([](Scene& s) { s.correctedLuminance = 132; }), "", "", "132.0", "120.0", true,
       Mark::Pass, Mark::Pass, Mark::Pass, true},
      {"132.1 against 120 fails", With([](Scene& s) { s.correctedLuminance = 132.1; }), "", "", "132.1", "120.0", true,
       Mark::Pass, Mark::Pass, Mark::Fail, false},
      {"no luminance target takes the current", With([](Scene& s) {
         // The current 150 stands in for the missing target, so the row passes against itself.
         s.targetLuminance = -1;
         s.correctedLuminance = 150;
       }),
       "", "", "150.0", "150.0", true, Mark::Pass, Mark::Pass, Mark::Pass, true},
      {"target 0: an equal reading passes", With([](Scene& s) {
         // 10 % of 0 is 0, which leaves no tolerance: only an equal reading passes, and the 0.1 of
         // the next case already fails.
         s.targetLuminance = 0;
         s.correctedLuminance = 0;
       }),
       "", "", "0.0", "0.0", true, Mark::Pass, Mark::Pass, Mark::Pass, true},
      {"target 0: any other fails", With([](Scene& s) {
         s.targetLuminance = 0;
         s.correctedLuminance = 0.1;
       }),
       "", "", "0.1", "0.0", true, Mark::Pass, Mark::Pass, Mark::Fail, false},
      {"no reading and no target: na, fails in measured mode", With([](Scene& s) {
         // Both sides are -1 and so equal, but a missing reading must not count as a pass.
         s.targetLuminance = -1;
         s.correctedLuminance = -1;
       }),
       "", "", "na", "na", true, Mark::Pass, Mark::Pass, Mark::Fail, false},
      // A fit of a broken ramp is not a number: it fails its row.
      {"a gamma that is not a number fails", With([](Scene& s) { s.measuredGamma = kNaN; }), "", "2.20", "", "", true,
       Mark::Fail, Mark::Pass, Mark::Pass, false},
      {"a target gamma that is not a number fails", With([](Scene& s) { s.targetGamma = kNaN; }), "", "", "", "", true,
       Mark::Fail, Mark::Pass, Mark::Pass, false},
      {"an infinite luminance fails", With([](Scene& s) { s.correctedLuminance = std::numeric_limits<double>::infinity(); }),
       "", "", "", "", true, Mark::Pass, Mark::Pass, Mark::Fail, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Apply(c.setup);
    auto made = std::make_unique<Summary>();
    made->gamma = c.setup.measuredGamma;
    made->chromaticity = c.setup.measuredChromaticity;
    // A white without a finite, non-zero luminance has no chromaticity of
    // its own: the case is about the luminance.
    if (!made->chromaticity && !(std::isfinite(c.setup.correctedLuminance) && c.setup.correctedLuminance > 0))
      made->chromaticity = c.setup.targetWhite;
    Summary* s = Open(std::move(made));
    if (*c.gammaCurrent) {
      EXPECT_EQ(s->valueGammaCurrent.Text(), c.gammaCurrent);
    }
    if (*c.gammaTarget) {
      EXPECT_EQ(s->valueGammaTarget.Text(), c.gammaTarget);
    }
    if (*c.brightnessCurrent) {
      EXPECT_EQ(s->valueBrightnessCurrent.Text(), c.brightnessCurrent);
    }
    if (*c.brightnessTarget) {
      EXPECT_EQ(s->valueBrightnessTarget.Text(), c.brightnessTarget);
    }
    EXPECT_EQ(s->valueBrightnessTarget.Visible(), c.brightnessTargetShown);
    // The marks stand in row order: gamma, white point, brightness.
    EXPECT_STREQ(Name(MarkOf(*s->canvasesValid[0])), Name(c.gamma));
    EXPECT_STREQ(Name(MarkOf(*s->canvasesValid[1])), Name(c.white));
    EXPECT_STREQ(Name(MarkOf(*s->canvasesValid[2])), Name(c.brightness));
    EXPECT_EQ(s->DisplayFlags(), c.passed);
    // Compares the stored numbers, since texts rounded to one decimal could agree without a copy.
    if (c.setup.luminanceMode == 0) {
      EXPECT_EQ(s->mWhiteLevel[2], s->mWhiteLevel[0]);
    }
    // Closed without an answer, so no record is added; the wait then gives the sheet time to go
    // before the next case opens one over the same window.
    sheet->Close();
    Wait((TavrelUI::OmbrixModal::kSlideMilliseconds + 100) * 60 / 1000);
  }
}

TEST_F(SummaryTest, TheWhitePointPassesUpToADeltaEOfOne) {
  const XYZColor target = Chromaticity(0.3127, 0.3290);
  XYZColor d50;
  ColorSpaces::cmsD50_XYZ(d50);
  // Only x moves. The y is also passed as the third value and is the same for both colours, so the
  // whole difference comes from dx.
  auto deltaE = [&](double dx) {
    const XYZColor c = Chromaticity(target.X + dx, target.Y);
    return ColorSpaces::CalculateDeltaE(target.X, target.Y, target.Y, c.X, c.Y, c.Y, d50.X, d50.Y, d50.Z);
  };
  // The shift of x that gives a ΔE of `limit`: the largest one at or below.
  auto shiftFor = [&](double limit) {
    // Halves the interval while keeping the difference at low within the limit, which holds from
    // the start because a shift of 0 gives no difference. It needs the difference to grow with the
    // shift and to pass the limit before 0.1.
    double low = 0, high = 0.1;
    for (int i = 0; i < 200; ++i) {
      const double mid = (low + high) / 2;
      (deltaE(mid) <= limit ? low : high) = mid;
    }
    // The lower end is returned because it never exceeds the limit; the upper end could lie just
    // above 1 and turn the passing case into a failing one.
    return low;
  };
  Apply(Scene{});
  for (const auto& [limit, passes] : {std::pair{1.0, true}, std::pair{1.01, false}}) {
    SCOPED_TRACE(limit);
    const double dx = shiftFor(limit);
    // Confirms that the search closed in on the limit; had 0.1 been too small a range, this would
    // stop the test.
    ASSERT_NEAR(deltaE(dx), limit, 1e-12);
    auto made = std::make_unique<Summary>();
    made->chromaticity = Chromaticity(target.X + dx, target.Y);
    Summary* s = Open(std::move(made));
    EXPECT_STREQ(Name(MarkOf(*s->canvasesValid[1])), Name(passes ? Mark::Pass : Mark::Fail));
    EXPECT_EQ(s->valueWhitePointTarget.Text(), "0.313  0.329");
    sheet->Close();
    Wait(60);
  }
}

TEST_F(SummaryTest, APassRenewsTheRecordAndAFailLeavesItAsItWas) {
  // An unbound record would give the test nothing to renew, so the binding is checked first.
  ASSERT_NE(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated"), DisplayInfo::kUnboundValue);
  Apply(With([](Scene& s) { s.correctedLuminance = 140; }));  // the brightness row fails
  // Puts a record on disk before the failing check; without one the comparison could hold between
  // two empty texts.
  DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", Globals::gGamma);
  const std::string before = RecordText();
  ASSERT_NE(before, "");
  Open(Measured(2.2));
  EXPECT_EQ(RecordText(), before);
  sheet->Close();
  Wait(60);

  Apply(Scene{});
  const std::string now = kPinnedText;
  // The sheet is not answered here: opening it on a passing result is enough to renew the stamp,
  // both in the display object and in the file.
  Open(Measured(2.2));
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated"), now);
  EXPECT_NE(RecordText().find("<LastCalibrated>" + now + "</LastCalibrated>"), std::string::npos) << RecordText();
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(SummaryTest, AnUnboundRecordIsReportedAndNextKeepsTheFocus) {
  Apply(Scene{});
  // Comes after Apply and cuts the display object off from its record, so storing the stamp and
  // writing the file both fail, each with a message of its own in that order.
  Globals::gGamma.Set(plugins::LumtraProperty::mDI_Index, -1);
  Summary* s = Open(Measured(2.2));
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("DisplayInfo.SetValue"), std::string::npos);
  EXPECT_NE(messages[1].find("DisplayInfo.WriteRecord"), std::string::npos);
  EXPECT_TRUE(s->buttonOK.HasFocus());
  // The two failures neither answer nor close the sheet; the user still decides.
  EXPECT_EQ(records, std::vector<std::string>{});
}

// Of the sheet's controls only the buttons take the focus; a click on a mark
// or a rule leaves it on Next.
TEST_F(SummaryTest, OnlyTheTwoButtonsTakeTheFocus) {
  Apply(Scene{});
  Summary* s = Open(Measured(2.2));
  ASSERT_TRUE(s->buttonOK.HasFocus());
  std::vector<std::pair<std::string, fw::Control*>> marksAndRules;
  for (size_t i = 0; i < s->canvasesValid.size(); ++i)
    marksAndRules.emplace_back("canvasValid " + std::to_string(i), s->canvasesValid[i]);
  for (size_t i = 0; i < s->separatorsHorizontal.size(); ++i)
    marksAndRules.emplace_back("separatorHorizontal " + std::to_string(i), s->separatorsHorizontal[i]);
  for (const auto& [name, control] : marksAndRules) {
    // The focus is put back before each click, so one control that took it cannot spoil the result
    // for the next.
    s->buttonOK.SetFocus();
    fw::testing::Click(*control, 1, 1);
    fw::testing::ProcessEvents();
    // Two separate checks: the clicked control must not take the focus, and Next must not lose it
    // to anything else either.
    EXPECT_FALSE(control->HasFocus()) << "a click on " << name << " gave it the focus";
    EXPECT_TRUE(s->buttonOK.HasFocus()) << "a click on " << name;
  }
  EXPECT_TRUE(s->buttonOK.AllowFocus());
  EXPECT_TRUE(s->buttonCancel.AllowFocus());
}

TEST_F(SummaryTest, ReturnIsNextAndEscapeIsRecalibrateOncePerPress) {
  for (const auto& [key, answer] : {std::pair{"\r", R"({"action":true})"}, std::pair{"\x1b", R"({"action":false})"}}) {
    Apply(Scene{});
    // An answer left from the previous key would make the new one the second entry, and Open's
    // handler would then not close the sheet.
    records.clear();
    // No gamma is handed in, as the answer depends on the key pressed and not on how the rows were
    // judged.
    Summary* s = Open(std::make_unique<Summary>());
    ASSERT_TRUE(s->buttonOK.HasFocus());
    fw::testing::PressKey(*window, key);
    fw::testing::ProcessEvents();
    // Comparing the whole list also catches a key press that answers twice, because the handler
    // keeps every answer.
    EXPECT_EQ(records, std::vector<std::string>{answer});
    Wait((TavrelUI::OmbrixModal::kSlideMilliseconds + 100) * 60 / 1000);
  }
}

}  // namespace
