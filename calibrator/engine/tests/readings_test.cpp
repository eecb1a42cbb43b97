// Reading a patch (its settle wait and cancelling during it), filing the
// reading, and the checks of the white, black and primaries.
#include <gtest/gtest.h>

#include "colour/conversions.h"
#include "colour/gamut_coverage.h"
#include "displayinfo/DisplayInfo.h"
#include "engine_env.h"
#include "fw/events.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"

namespace {

using engine_test::EngineTest;
using XYZ = plugins::XYZColor;

// --- settling ------------------------------------------------------------------------------

struct SettleCase {
  const char* name;
  HeadlessHost::Form form;
  bool projector;
  // The least time between the call and the reading, in Utils::TickCountD units; the test allows
  // up to 30 more.
  double ticks;
};

class Settling : public EngineTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(Settling, ThePatchSettlesBeforeItIsRead) {
  const SettleCase& c = GetParam();
  // The list is only there to construct the task. It is bound but not run, and ReadPatch is called
  // directly.
  CodeListTask task(std::vector<Enums::eCS>{0, 29});
  HeadlessHost host(c.form);
  host.Bind(task, 0);
  double readAt = 0;
  // Replaces the task's own observer. If no reading came, readAt would stay 0 and the lower bound
  // below would fail.
  task.mReadingObserver = [&](const CoreSample::Reading&) { readAt = Utils::TickCountD(); };
  XYZ xyz{1, 1, 1};
  double luminance = 5;
  const double start = Utils::TickCountD();
  EXPECT_EQ(task.ReadPatch(1, 0, xyz, luminance, c.projector), 0);
  EXPECT_GE(readAt - start, c.ticks);
  EXPECT_LT(readAt - start, c.ticks + 30);  // the reading itself is quick
  // Luminance started at 5, so the 0 shows that ReadPatch wrote to it.
  EXPECT_EQ(luminance, 0);
  EXPECT_GT(xyz.Y, 0);  // the host shows black: the display's black level
}

// The projector flag adds 60 ticks to either form: 15 becomes 75 and 8 becomes 68.
INSTANTIATE_TEST_SUITE_P(
    Windows, Settling,
    ::testing::Values(SettleCase{"classic", HeadlessHost::Form::kClassic, false, 15},
                      SettleCase{"newer", HeadlessHost::Form::kOmbrix, false, 8},
                      SettleCase{"classic_projector", HeadlessHost::Form::kClassic, true, 75},
                      SettleCase{"newer_projector", HeadlessHost::Form::kOmbrix, true, 68}),
    [](const auto& info) { return std::string(info.param.name); });

// A host whose user cancels while the patch of the nth reading settles.
class CancellingHost : public HeadlessHost {
 public:
  explicit CancellingHost(size_t patch) : patch_(patch) {}
  void SetColor(fw::Color c) override {
    HeadlessHost::SetColor(c);
    // The cancel is delayed so that it arrives after SetColor has returned, during the settle
    // wait. The equality makes it fire for one patch only.
    if (++shown_ == patch_) fw::CallLater(100, [this] { Cancel(); });
  }

 private:
  size_t patch_, shown_ = 0;
};

TEST_F(EngineTest, CancellingWhileAPatchSettlesReadsAndLoadsNothing) {
  CodeListTask task(CodeListTask::ParseCodes(engine_test::kGreyList));
  CancellingHost host(9);  // the fourth step of the first grey ramp
  EXPECT_EQ(RunList(host, task), kRunCancelled);
  EXPECT_TRUE(host.closed);
  EXPECT_FALSE(host.TimerRunning());
  // The log has an entry for the ninth patch although it was cancelled before its reading, which
  // is why the last entry must be unread.
  ASSERT_EQ(host.log.size(), 9u);
  EXPECT_FALSE(host.log.back().read);
  EXPECT_EQ(host.Readings(), 7u);
  EXPECT_EQ(task.mArrayIndex, 2);
  EXPECT_TRUE(task.Cancelled());
  // Nothing was loaded after the linear table of code 7.
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(1, &state));
  // In a linear table of 256 entries, entry 128 is 128/255, about 0.502. A loaded correction would
  // be expected to move it.
  EXPECT_NEAR(state.green[128], 128.0 / 255, 1e-4);
  EXPECT_EQ(engine_test::Names(HistoryFolder()), std::vector<std::string>{});
}

// --- filing ---------------------------------------------------------------------------------

TEST_F(EngineTest, RampReadingsAreFiledByStep) {
  for (int64_t n : {7, 15}) {
    CodeListTask task(std::vector<Enums::eCS>{0, 29});
    task.mSamplesToTake = n;
    task.mTask = 25;
    // A ramp with mSamplesToTake = n has n + 1 steps, 0 to n. X carries the step number, so a
    // value filed in the wrong slot shows which step it came from.
    for (int64_t i = 0; i <= n; ++i) {
      task.mArrayIndex = i;
      task.mPatchColor = fw::RGB(uint8_t(i), 0, 0);
      task.mReading = {double(i), double(i) + 0.5, 0};
      task.StoreReading();
      // The loop sets the index itself on each pass, so this tests the advance without depending
      // on it.
      EXPECT_EQ(task.mArrayIndex, i + 1);
    }
    // Integer division picks the middle step: 7 / 2 = 3 and 15 / 2 = 7. The same reading also
    // becomes the grey point, and the last step the white point.
    EXPECT_EQ(task.mGraSamples[size_t(n / 2)].X, double(n / 2));
    EXPECT_EQ(task.mGrayPoint.X, double(n / 2));  // step 3 of 8, step 7 of 16
    EXPECT_EQ(task.mWhitePoint.X, double(n));
    EXPECT_EQ(task.mGraPatches[size_t(n)], fw::RGB(uint8_t(n), 0, 0));
  }
  struct Case {
    Enums::eCS code;
    const plugins::XYZColor CoreSample::*end;
  } singles[] = {{19, &CoreSample::mWhitePoint}, {20, &CoreSample::mGrayPoint}, {21, &CoreSample::mBlackPoint},
                 {22, &CoreSample::mRedPhosphor}, {23, &CoreSample::mGrnPhosphor}, {24, &CoreSample::mBluPhosphor}};
  // Single-patch codes file the reading in one named member each and, unlike the ramp, leave
  // mArrayIndex where it was.
  for (const Case& c : singles) {
    CodeListTask task(std::vector<Enums::eCS>{0, 29});
    task.mTask = c.code;
    task.mReading = {1, 2, 3};
    task.StoreReading();
    EXPECT_EQ((task.*c.end).Y, 2) << c.code;
    EXPECT_EQ(task.mArrayIndex, 0);
  }
}

// --- the sanity check -----------------------------------------------------------------------

TEST_F(EngineTest, SanityCheckLimits) {
  // The cases sit on both sides of two limits. White must be above 10: 10 fails and 10.01 passes.
  // White must also stand clear of black: 60 over 40 is a ratio of 1.5 and fails, while 60 over
  // 39.9 is about 1.504 and passes. A black of 0 is accepted.
  struct Case {
    double black, white;
    int64_t result;
    std::string message;
  } cases[] = {
      {0.2, 10, kSanityCheckFailed, Vask3_10_StringsCHANGED::IDS_MeasurementInvalid()},
      {0.2, 10.01, 0, ""},
      {0, 50, 0, ""},
      {60, 50, kSanityCheckFailed, Vask3_10_Strings::IDS_UnexpectedValue() + " (60.0, 50.0)"},
      {40, 60, kSanityCheckFailed, Vask3_10_Strings::IDS_UnexpectedValue() + " (40.0, 60.0)"},
      {39.9, 60, 0, ""},
  };
  for (const Case& c : cases) {
    CodeListTask task(std::vector<Enums::eCS>{0, 29});
    HeadlessHost host;
    host.Bind(task, 0);
    if (c.result != 0) ExpectErrorWindow();
    EXPECT_EQ(task.SanityCheck({0, c.black, 0}, {0, c.white, 0}), c.result) << c.black << " " << c.white;
    EXPECT_EQ(host.closed, c.result != 0);
    const std::vector<std::string> errors = TakeErrors();
    if (c.result != 0) {
      ASSERT_EQ(errors.size(), 1u);
      // Both kinds of failure show the same second part, 747 in decimal and hex; only the message
      // before it differs.
      EXPECT_EQ(errors[0], c.message + " | 747 (0x2EB)");
    } else {
      EXPECT_TRUE(errors.empty());
    }
  }
}

// --- the gamut check ------------------------------------------------------------------------

XYZ FromXy(double x, double y) {
  // Y is fixed at 1, so the colours differ in chromaticity only. The result is copied into the
  // plugin's own XYZ type, which TechCheck takes.
  const ::XYZColor c = ColorSpaces::xyY2XYZ({x, y, 1});
  return {c.X, c.Y, c.Z};
}

// Primaries from a narrow set (t = 0) through sRGB to a wide one (t = 1).
struct Primaries {
  XYZ red, green, blue;
};
// Red and green move outwards in a straight line while blue stays put. At t = 0.5 red is (0.64,
// 0.315) and green is (0.25, 0.64).
Primaries Between(double t) {
  return {FromXy(0.58 + 0.12 * t, 0.34 - 0.05 * t), FromXy(0.32 - 0.14 * t, 0.52 + 0.24 * t), FromXy(0.15, 0.06)};
}
int64_t Coverage(const Primaries& p) {
  auto c = [](const XYZ& x) { return ::XYZColor{x.X, x.Y, x.Z}; };
  return ColorSpaces::PercentOfColorspace(3, c(p.red), c(p.green), c(p.blue));
}
// The primaries that cover exactly `percent` of NTSC; coverage grows with t.
Primaries Covering(int64_t percent) {
  double low = 0, high = 1;
  // Bisection over t. Coverage comes back as a whole percent, so a range of t gives the same
  // number and the search can stop on equality. Thirty halvings narrow the interval to about one
  // billionth.
  for (int i = 0; i < 30; ++i) {
    const double t = (low + high) / 2;
    const int64_t p = Coverage(Between(t));
    if (p == percent) return Between(t);
    (p < percent ? low : high) = t;
  }
  // Reached when the percentage lies outside what Between can produce. The failure is recorded but
  // the test goes on, with the narrowest primaries.
  ADD_FAILURE() << "no primaries cover " << percent << " %";
  return Between(0);
}

TEST_F(EngineTest, GamutCheckAsksWhenTheDeclaredGamutDoesNotFit) {
  struct Case {
    const char* gamut;
    int64_t percent;
    const char* answer;  // "" = no question
    int64_t result;
  } cases[] = {
      {"", 76, "", 0},    {"0", 76, "", 0},     {"abc", 76, "", 0},  {"1", 75, "", 0},
      {"1", 76, "Yes", 0}, {"1", 76, "No", kTechCheckStopped},       {"2", 76, "", 0},
      {"2", 75, "No", kTechCheckStopped},       {"2", 75, "Yes", 0}, {"1.9", 76, "No", kTechCheckStopped},
  };
  // The question is suppressed while this preference is true, so it has to be off for the cases
  // that expect one.
  Globals::gNewPrefs->SetValue("dontShowAgain_CoreSampleTechCheck", false);
  for (const Case& c : cases) {
    DisplayInfo::SetValue(Globals::gGamma, "Gamut", c.gamut);
    const Primaries p = Covering(c.percent);
    CodeListTask task(std::vector<Enums::eCS>{0, 29});
    // The box is modal, so its answer must be queued before TechCheck opens it. Declared gamut 1
    // is questioned from 76 percent up and 2 from 75 down; empty, 0 and non-numeric values are not
    // questioned, and 1.9 behaves like 1.
    if (*c.answer) ExpectQuestion(c.answer);
    EXPECT_EQ(task.TechCheck(p.red, p.green, p.blue, {}), c.result) << c.gamut << " " << c.percent << " " << c.answer;
    const std::vector<std::string> asked = TakeQuestions();
    if (*c.answer) {
      ASSERT_EQ(asked.size(), 1u);
      const std::string expected = c.gamut[0] == '2' ? Vask3_10_Strings::IDS_PossiblyNormalGamut()
                                                     : Vask3_10_Strings::IDS_PossiblyWideGamut();
      // The text is cut at its #1 placeholder, then the measured percentage and a closing bracket
      // are added, so a case at 76 ends in "76)".
      EXPECT_EQ(asked[0], expected.substr(0, expected.find("#1")) + std::to_string(c.percent) + ")");
    } else {
      EXPECT_TRUE(asked.empty()) << asked.size();
    }
  }
}

TEST_F(EngineTest, GamutQuestionSeenBeforeIsNotAskedAgain) {
  Globals::gNewPrefs->SetValue("dontShowAgain_CoreSampleTechCheck", true);
  DisplayInfo::SetValue(Globals::gGamma, "Gamut", "2");
  // With gamut 2 declared, 70 percent is below the 75 that raises the question in the test above,
  // so the preference alone keeps it away, and the check passes with 0.
  const Primaries p = Covering(70);
  CodeListTask task(std::vector<Enums::eCS>{0, 29});
  EXPECT_EQ(task.TechCheck(p.red, p.green, p.blue, {}), 0);
  EXPECT_TRUE(TakeQuestions().empty());
}

}  // namespace
