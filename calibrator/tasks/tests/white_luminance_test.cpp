// The joint white point and white luminance iteration (code 78) and the wait
// for stable readings (code 90): the steps of the maxima from given
// readings, the end rules, the rate rule and the 120 s valve on the driven
// clock, and readings or tables that fail.
#include <gtest/gtest.h>

#include <deque>
#include <tuple>

#include "devicesupport/DeviceSupport.h"
#include "globals/Globals.h"
#include "sim/sim.h"
#include "sim/usb_device.h"
#include "tasks/CodeListTasks.h"
#include "tasks_env.h"

namespace {

using engine_test::EngineTest;
using tasks_test::XYZ;

constexpr double kWhiteX = 0.3127, kWhiteY = 0.3290;

// The inverse of the xyY form: x 0.3127, y 0.3290 and Y 1 give about 0.9505, 1 and 1.089. y is a
// divisor and must not be 0.
XYZ FromxyY(double x, double y, double Y) { return XYZ{x * Y / y, Y, (1 - x - y) * Y / y}; }

void Unplug() {
  for (const auto& d : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(d);
}

// A luminance task whose readings are given: each reading takes the next
// luminance (the last one again when they run out) at the target's
// chromaticity, and costs `secondsPerReading` of sim time.
class ScriptedReadings : public LuminanceCodeListTask {
 public:
  using LuminanceCodeListTask::LuminanceCodeListTask;
  std::deque<double> luminances;
  // Handed out again once the queue is empty. It is 0 until a first luminance has been taken, so a
  // test that reads has to fill the queue first.
  double last = 0;
  double secondsPerReading = 1;
  int readings = 0;

  int64_t ReadPatch(int64_t, int64_t, XYZColor& xyz, double& luminance, bool) override {
    if (!luminances.empty()) {
      last = luminances.front();
      luminances.pop_front();
    }
    // The time passes inside the call, so a caller that looks at the clock afterwards sees what
    // the reading cost. The scripted value travels in xyz.Y alone; the separate luminance stays 0.
    sim::Advance(secondsPerReading);
    xyz = FromxyY(kWhiteX, kWhiteY, last);
    luminance = 0;
    ++readings;
    return 0;
  }
};

// A failed read is noted with EXPECT because ASSERT needs a function that returns void. The caller
// still gets a tuple then, so its own comparison may fail as well.
std::tuple<int64_t, int64_t, int64_t> Maxima() {
  int64_t r = 0, g = 0, b = 0;
  EXPECT_EQ(DeviceSupport::GetWhitepointLUT(1, r, g, b), 0);
  return {r, g, b};
}

// The target white has the same chromaticity as the scripted readings, so these differ from it in
// luminance only. The scale starts at -1, the value the tests take to mean that no result has been
// stored.
class WhiteLuminanceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Globals::gGamma.SetTargetWhitePoint(FromxyY(kWhiteX, kWhiteY, 1));
    Globals::gGamma.SetWhitePointScale(-1, -1, -1);
  }
};

// Each case gives one call a current white and checks where the maxima go. 10 too bright lowers
// every channel by 5. 10 too dim raises all three by only 3, because green at 252 has 3 left below
// 255 and the channels move together. 20 too bright would take 35, 40 and 33 below 32, so each
// ends at 32. A channel already at 255 leaves no room, and the iteration ends with the maxima
// unchanged.
TEST_F(WhiteLuminanceTest, OneIterationMovesTheMaximaTowardsTheTarget) {
  struct Case {
    const char* name;
    std::tuple<int64_t, int64_t, int64_t> from;
    double dx, dY;  // current white against the target
    double target;  // white luminance target, -1 none
    std::tuple<int64_t, int64_t, int64_t> to;
    int64_t done;
    int readings;
  } cases[] = {
      {"0.3 too dim", {240, 250, 230}, 0, -0.3, 120, {241, 251, 231}, 0, 1},
      {"10 too dim, cut by green's room", {250, 252, 240}, 0, -10, 120, {253, 255, 243}, 0, 1},
      {"too dim with a channel at the top", {255, 250, 230}, 0, -10, 120, {255, 250, 230}, 1, 1},
      {"1.5 too bright: less than a step", {240, 250, 230}, 0, 1.5, 120, {240, 250, 230}, 1, 1},
      {"10 too bright", {240, 250, 230}, 0, 10, 120, {235, 245, 225}, 0, 1},
      {"below 32 comes back", {35, 40, 33}, 0, 20, 120, {32, 32, 32}, 0, 1},
      {"too red", {240, 250, 230}, 0.0025, 0.2, 120, {238, 250, 230}, 0, 1},
      {"within tolerance", {240, 250, 230}, 0.0008, 0.4, 120, {240, 250, 230}, 1, 0},
      {"no luminance target: chromaticity only", {240, 250, 230}, 0, 40, -1, {240, 250, 230}, 1, 0},
      {"a target of 0 counts as none", {240, 250, 230}, 0, 40, 0, {240, 250, 230}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedReadings task(CodeListTask::ParseCodes("0,29"));
    HeadlessCalibrateHost host;
    host.Bind(task, 0);
    Globals::gGamma.SetUserWhiteLuminance(c.target);
    // The display object is shared by the cases, and an ended one leaves its maxima in the scale.
    // Without this reset the check for -1 below would see the values of an earlier case.
    Globals::gGamma.SetWhitePointScale(-1, -1, -1);
    const auto [r, g, b] = c.from;
    ASSERT_EQ(DeviceSupport::SetWhitepointLUT(1, r, g, b), 0);
    // Without a target the white is offset from 120 instead, so a dY of 40 would call for a step
    // if luminance were still compared.
    const double base = c.target <= 0 ? 120 : c.target;
    task.mWhitePoint = FromxyY(kWhiteX + c.dx, kWhiteY, base + c.dY);
    task.luminances = {base};
    // 7 is neither of the expected answers, so a call that left done unwritten would fail the
    // check.
    int64_t done = 7;
    EXPECT_EQ(task.IterateWPWL(false, done), 0);
    EXPECT_EQ(Maxima(), c.to);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(task.readings, c.readings);
    int64_t sr = 0, sg = 0, sb = 0;
    Globals::gGamma.GetWhitePointScale(sr, sg, sb);
    if (c.done == 1) {
      EXPECT_EQ(std::make_tuple(sr, sg, sb), c.to);
    } else {
      EXPECT_EQ(sr, -1);
    }
  }
}

// The repeated reading keeps the white 20 too dim, so every call raises the maxima by 10 and none
// reaches the target. The ninth call still reads and steps, from 180 to 190, and only the count
// makes it the last.
TEST_F(WhiteLuminanceTest, TheNinthCallEndsTheIterationWhateverItRead) {
  ScriptedReadings task(CodeListTask::ParseCodes("0,29"));
  HeadlessCalibrateHost host;
  host.Bind(task, 0);
  Globals::gGamma.SetUserWhiteLuminance(120);
  ASSERT_EQ(DeviceSupport::SetWhitepointLUT(1, 100, 100, 100), 0);
  task.mWhitePoint = FromxyY(kWhiteX, kWhiteY, 100);
  task.luminances = {100};  // always too dim, always room to rise
  task.mIterCount = 0;
  int64_t done = 0;
  for (int call = 1; call <= 9; ++call) {
    ASSERT_EQ(task.IterateWPWL(false, done), 0);
    EXPECT_EQ(done, call == 9 ? 1 : 0) << call;
  }
  EXPECT_EQ(task.readings, 9);
  EXPECT_EQ(std::get<0>(Maxima()), 100 + 9 * 10);
}

TEST_F(WhiteLuminanceTest, AFailedTableReadLoadsNothingAndLeavesTheScaleUnset) {
  ScriptedReadings task(CodeListTask::ParseCodes("0,29"));
  HeadlessCalibrateHost host;
  host.Bind(task, 0);
  Globals::gGamma.SetUserWhiteLuminance(120);
  task.mWhitePoint = FromxyY(kWhiteX, kWhiteY, 100);
  // The display goes only after the white has been set 20 too dim, so a step is due and the call
  // has to read the maxima. The failure must come before any patch is read, with done and the
  // scale left as they were.
  ASSERT_TRUE(sim::RemoveDisplay(1));
  ExpectErrorWindow();
  int64_t done = 0;
  EXPECT_NE(task.IterateWPWL(false, done), 0);
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(task.readings, 0);
  int64_t r = 0, g = 0, b = 0;
  Globals::gGamma.GetWhitePointScale(r, g, b);
  EXPECT_EQ(r, -1);
}

// In the slower case the luminance changes by 1, 0.5, 0.2 and 0, and only the fifth reading is
// accepted. In the drifting case every change is 10, so the rate never settles. With 10 s per
// reading the 13th comes exactly 120 s after the first and still answers false; the 14th, at 130
// s, ends the wait. The whole row of answers is compared, so ending too early fails as well.
TEST_F(WhiteLuminanceTest, TheStabilityWaitEndsByItsRateRuleOrItsValve) {
  struct Case {
    const char* name;
    std::vector<double> luminances;
    double secondsPerReading;
    std::vector<bool> answers;
  } cases[] = {
      {"settling", {100.0, 100.1, 100.2}, 1, {false, false, true}},
      {"settling slower", {100, 101, 100.5, 100.3, 100.3}, 1, {false, false, false, false, true}},
      {"drifting past the valve",
       {100, 110, 100, 110, 100, 110, 100, 110, 100, 110, 100, 110, 100, 110},
       10,
       {false, false, false, false, false, false, false, false, false, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedReadings task(CodeListTask::ParseCodes("0,29"));
    HeadlessCalibrateHost host;
    host.Bind(task, 0);
    task.luminances.assign(c.luminances.begin(), c.luminances.end());
    task.secondsPerReading = c.secondsPerReading;
    task.mLuminanceStableMessage = "Measuring";
    std::vector<bool> answers;
    for (size_t i = 0; i < c.answers.size(); ++i) answers.push_back(task.LuminanceStable());
    EXPECT_EQ(answers, c.answers);
  }
  ScriptedReadings task(CodeListTask::ParseCodes("0,29"));
  // With this argument the answer is true at once, without a reading, even on a new task that was
  // never bound to a host.
  EXPECT_TRUE(task.LuminanceStable(1));
  EXPECT_EQ(task.readings, 0);
}

// Code 90 with real readings: a display whose user keeps turning the
// brightness never settles, and the valve ends the wait after 120 s of sim
// time; a steady display settles by the rate rule.
TEST_F(WhiteLuminanceTest, Code90OnTheVirtualDisplay) {
  class Timed : public LuminanceCodeListTask {
   public:
    using LuminanceCodeListTask::LuminanceCodeListTask;
    std::vector<double> times;
    int64_t ReadPatch(int64_t a, int64_t b, XYZColor& xyz, double& l, bool p) override {
      // Other codes of the list may read patches too, so only calls made during code 90 are timed.
      // The time is taken before the reading starts.
      if (mTask == 90) times.push_back(sim::Now());
      return LuminanceCodeListTask::ReadPatch(a, b, xyz, l, p);
    }
  };
  for (bool turning : {false, true}) {
    SCOPED_TRACE(turning);
    engine_test::World world;
    world.model = tasks_test::kQuietModel;
    if (turning) {
      // The text starts with a comma because it continues the description after the model. 800
      // events half a second apart cover 400 s, well beyond the 120 s valve, so the brightness is
      // still changing when the wait ends.
      world.extra = R"(, "events": [ )";
      // Every half second the user turns the brightness up or down.
      for (int half = 1; half <= 800; ++half)
        world.extra += (half > 1 ? ", " : "") + std::string(R"({ "at": )") + std::to_string(half * 0.5) +
                       R"(, "display": 1, "action": "controls", "controls": { "brightness": )" +
                       (half % 2 == 0 ? "100" : "90") + " } }";
      world.extra += " ]";
    }
    StartWorld(world);
    Timed task(CodeListTask::ParseCodes("0,17,19,89,90,18,29,33"));
    HeadlessCalibrateHost host;
    EXPECT_EQ(tasks_test::RunPausing(host, task, 0), 1);
    ASSERT_GE(task.times.size(), 3u);
    const double span = task.times.back() - task.times.front();
    if (turning) {
      EXPECT_GT(span, 120);
      // The last reading is the one that passes the valve, so the one before it must still lie
      // within 120 s of the first, with 1 s allowed. This shows that the wait does not run on
      // after the valve is due.
      EXPECT_LE(task.times[task.times.size() - 2] - task.times.front(), 121);
    } else {
      EXPECT_EQ(task.times.size(), 3u);  // two changes far below 0.2
      EXPECT_LT(span, 5);
    }
  }
}

// The colorimeter goes away in the middle of a code, after one of its readings has succeeded. The
// run must stop at that code with a failing status, and the failed reading must not replace the
// values kept from the good one.
TEST_F(WhiteLuminanceTest, AColorimeterUnpluggedDuring78Or90StoresNothing) {
  class UnplugAt : public LuminanceCodeListTask {
   public:
    using LuminanceCodeListTask::LuminanceCodeListTask;
    Enums::eCS code = 0;
    int calls = 0;
    XYZColor whiteBefore;
    double totalBefore = -1;
    int64_t ReadPatch(int64_t a, int64_t b, XYZColor& xyz, double& l, bool p) override {
      // The second call is chosen so that the code has already taken a reading. The values are
      // copied just before the unplugging, and the real ReadPatch then runs into the missing
      // device.
      if (mTask == code && ++calls == 2) {
        whiteBefore = mWhitePoint;
        totalBefore = mLuminanceTotalChange;
        Unplug();
      }
      return LuminanceCodeListTask::ReadPatch(a, b, xyz, l, p);
    }
  };
  for (Enums::eCS code : {Enums::eCS{78}, Enums::eCS{90}}) {
    SCOPED_TRACE(code);
    // Each round unplugs the devices, so the next code needs a new world to read in.
    StartWorld(engine_test::World());
    Globals::gGamma.SetTargetWhitePoint(FromxyY(kWhiteX, kWhiteY, 1));
    Globals::gGamma.SetUserWhiteLuminance(60);  // far below: 78 runs on
    UnplugAt task(CodeListTask::ParseCodes("0,17,19,84,78,89,90,18,29,33"));
    task.code = code;
    HeadlessCalibrateHost host;
    ExpectErrorWindow();
    const int64_t result = tasks_test::RunPausing(host, task, 0);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_NE(result, 1);
    EXPECT_NE(host.FailingStatus(), 0);
    EXPECT_EQ(task.mTask, code);
    EXPECT_EQ(task.mWhitePoint.Y, task.whiteBefore.Y);
    if (code == 78) {
      int64_t r = 0, g = 0, b = 0;
      Globals::gGamma.GetWhitePointScale(r, g, b);
      EXPECT_EQ(r, -1);
    } else {
      EXPECT_EQ(task.mLuminanceTotalChange, task.totalBefore);
      EXPECT_EQ(Messages().size(), 1u);
    }
  }
}

}  // namespace
