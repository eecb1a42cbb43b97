// Code 99 on the virtual display: a grey scale refined point by point, one
// point a tick, with 256- and 1024-entry tables; the pass and end rules; the
// rounding of halves; a colorimeter that goes away during the refinement.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "devicesupport/DeviceSupport.h"
#include "globals/Globals.h"
#include "sim/usb_device.h"
#include "tasks/CodeListTasks.h"
#include "tasks_env.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using engine_test::EngineTest;
using tasks_test::XYZ;

constexpr const char* kRefineList = "0,17,7,99,18,29,33";

// Notes what each step of code 99 showed and read.
class RecordingRefiner : public IterativeCodeListTask {
 public:
  using IterativeCodeListTask::IterativeCodeListTask;

  struct Step {
    int64_t point = 0;
    bool settledBefore = false;
    std::vector<int> levels;  // grey levels shown
    size_t readings = 0;
    double lastY = 999;       // luminance of the step's last reading, cached or fresh
    bool changed = false;     // a change was applied at the point
    std::array<int64_t, 3> knots{};  // the point's table values after the step
    bool done = false;
    int64_t status = 0;
  };
  std::vector<Step> steps;
  HeadlessHost* host = nullptr;
  // Before this step (counted from 0) the colorimeter is unplugged.
  size_t unplugBefore = SIZE_MAX;

  int64_t RefineCalibration(bool& done) override {
    Step s;
    s.point = mRefinePoint;
    s.settledBefore = mPointRefined[static_cast<size_t>(s.point)];
    if (!s.settledBefore && mAfterValid[static_cast<size_t>(s.point)]) s.lastY = mAfter[static_cast<size_t>(s.point)].Y;
    if (steps.size() == unplugBefore)
      for (const auto& d : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(d);
    const double diffBefore = mLastTargetDiff[static_cast<size_t>(s.point)];
    const size_t logBefore = host->log.size();
    const size_t readingsBefore = host->Readings();
    s.status = IterativeCodeListTask::RefineCalibration(done);
    s.done = done;
    for (size_t i = logBefore; i < host->log.size(); ++i) {
      const HeadlessHost::LogEntry& e = host->log[i];
      if (e.shown) s.levels.push_back(e.patch.red);
      if (e.read && e.status == 0) s.lastY = e.xyz.Y;
    }
    s.readings = host->Readings() - readingsBefore;
    s.changed = mLastTargetDiff[static_cast<size_t>(s.point)] != diffBefore;
    for (size_t c = 0; c < 3; ++c) s.knots[c] = mLutSpline[c]->GetY(s.point);
    steps.push_back(s);
    return s.status;
  }
};

class RefineTest : public EngineTest {
 protected:
  void StartTinted(int capacity) {
    engine_test::World world;
    world.model = tasks_test::kTintedModel;
    world.capacity = capacity;
    StartWorld(world);
    // The model's own white is the target, so only the greys are off it.
    Globals::gGamma.SetTargetWhitePoint(XYZ{0.9505, 1.0, 1.089});
  }
};

TEST_F(RefineTest, RefinesOnePointATickUntilAPassChangesNothing) {
  for (int capacity : {256, 1024}) {
    SCOPED_TRACE(capacity);
    StartTinted(capacity);
    RecordingRefiner task(CodeListTask::ParseCodes(kRefineList));
    HeadlessCalibrateHost host;
    task.host = &host;
    ASSERT_EQ(tasks_test::RunPausing(host, task, 0), 1);
    ASSERT_FALSE(task.steps.empty());

    // Points 16 down to 3, one a step; a pass ends after point 3 or after the
    // first step whose last reading is darker than 4 cd/m².
    int64_t passes = 1;
    for (size_t i = 0; i < task.steps.size(); ++i) {
      const auto& s = task.steps[i];
      SCOPED_TRACE(i);
      if (s.settledBefore) {
        EXPECT_TRUE(s.levels.empty());
        EXPECT_EQ(s.readings, 0u);
      } else {
        EXPECT_LE(s.readings, 2u);
        EXPECT_FALSE(s.levels.empty());
        for (int level : s.levels) EXPECT_EQ(level, CoreIterative::RefineLevel(s.point));
      }
      if (i == 0) {
        EXPECT_EQ(s.point, 16);
        continue;
      }
      const auto& previous = task.steps[i - 1];
      const bool passEnded = previous.point == 3 || previous.lastY < 4;
      EXPECT_EQ(s.point, passEnded ? 16 : previous.point - 1) << "after point " << previous.point;
      if (passEnded) ++passes;
      EXPECT_FALSE(previous.done);
    }
    EXPECT_TRUE(task.steps.back().done);
    EXPECT_LE(passes, 8);
    EXPECT_EQ(task.mIterCount, passes);
    EXPECT_TRUE(task.mLutMovement == 0 || task.mIterCount == 8);
    // The refinement did work: the tinted greys needed changes.
    EXPECT_GT(passes, 1);

    // A settled point's grey is within the tolerance now (a little more for
    // the neighbours' later changes, which move the table beside the point).
    int settled = 0;
    for (int64_t p = CoreIterative::kLowestRefinePoint; p <= 16; ++p) {
      if (!task.mPointRefined[static_cast<size_t>(p)]) continue;
      ++settled;
      const auto level = static_cast<uint8_t>(CoreIterative::RefineLevel(p));
      host.SetColor(fw::RGB(level, level, level));
      XYZ reading;
      ASSERT_EQ(Globals::gSensor.ReadXYZ(50, reading, MainApp().m_displayType, 1), 0);
      const tasks_test::Distance d = tasks_test::FromTarget(reading);
      const double tolerance = d.Y < 10 ? 0.002 : 0.0015;
      EXPECT_LE(d.dx, tolerance + 0.0005) << "point " << p;
      EXPECT_LE(d.dy, tolerance + 0.0005) << "point " << p;
    }
    EXPECT_GT(settled, 0);

    // A changed point holds step values × entries / 256: multiples of 4 with
    // 1024 entries, so that white's 255 is entry 1020.
    int changes = 0;
    for (const auto& s : task.steps) {
      if (!s.changed) continue;
      ++changes;
      for (int64_t v : s.knots) {
        EXPECT_EQ(v % (capacity / 256), 0) << "point " << s.point;
        EXPECT_LE(v, capacity == 1024 ? 1020 : 255);
      }
    }
    EXPECT_GT(changes, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
  }
}

TEST_F(RefineTest, TheFirstPassSaysRefiningOnlyWhenTheCounterStartsAtZero) {
  for (int64_t start : {0, 3, 7}) {
    SCOPED_TRACE(start);
    StartTinted(256);
    RecordingRefiner task(CodeListTask::ParseCodes(kRefineList));
    HeadlessCalibrateHost host;
    task.host = &host;
    host.Bind(task, 0);
    task.mIterCount = start;
    for (bool ended = host.Run(); !ended;) ended = host.Continue();
    EXPECT_EQ(host.Result(), 1);
    const bool said = std::find(host.messages.begin(), host.messages.end(),
                                Vask3_10_Strings::IDS_RefiningCalibration()) != host.messages.end();
    EXPECT_EQ(said, start == 0);
    // A counter at 7 or more allows one pass.
    if (start == 7) {
      EXPECT_EQ(task.mIterCount, 8);
    }
    EXPECT_LE(task.mIterCount, 8);
  }
}

TEST_F(RefineTest, HalvesRoundAwayFromZero) {
  // Point 8 of a 256-entry table sits at entry 127.5: it takes entry 128.
  StartTinted(256);
  std::vector<uint32_t> r(256), g(256), b(256);
  for (uint32_t i = 0; i < 256; ++i) r[i] = g[i] = b[i] = i;
  r[127] = 100;
  r[128] = 200;
  ASSERT_EQ(DeviceSupport::SetLUT(1, r, g, b, 256, false), 0);
  RecordingRefiner task(CodeListTask::ParseCodes(kRefineList));
  HeadlessCalibrateHost host;
  task.host = &host;
  host.Bind(task, 0);
  task.mPointRefined[16] = true;  // the pass start alone, without a reading
  bool done = false;
  EXPECT_EQ(task.CoreIterative::RefineCalibration(done), 0);
  EXPECT_EQ(task.mLutSpline[0]->GetY(8), 200);
  EXPECT_EQ(task.mLutSpline[1]->GetY(8), 128);

  // A rebuilt entry halfway between two points: 33 entries put entry 1
  // halfway between points 0 and 1.
  struct Case {
    double point1;
    uint32_t entry1;
  } cases[] = {{1, 1}, {3, 2}, {4, 2}, {5, 3}};
  for (const Case& c : cases) {
    for (auto& curve : task.mLutSpline) {
      curve->InitSpline(Spline::SplineType::Linear, 17, 0.0, 1.0);
      for (int64_t i = 0; i < 17; ++i) curve->SetY(i, 0);
      curve->SetY(1, c.point1);
    }
    task.mEntryCount = 33;
    task.RebuildTables(false);
    EXPECT_EQ(task.mRedLUT[1], c.entry1) << c.point1;
    EXPECT_EQ(task.mBluLUT[1], c.entry1) << c.point1;
  }
}

TEST_F(RefineTest, AColorimeterUnpluggedMidwayEndsTheRunWithNothingStored) {
  StartTinted(256);
  RecordingRefiner task(CodeListTask::ParseCodes(kRefineList));
  task.unplugBefore = 3;
  HeadlessCalibrateHost host;
  task.host = &host;
  ExpectErrorWindow();
  const int64_t result = tasks_test::RunPausing(host, task, 0);
  EXPECT_EQ(TakeErrors().size(), 1u);
  ASSERT_EQ(task.steps.size(), 4u);
  const auto& failed = task.steps.back();
  EXPECT_NE(failed.status, 0);
  EXPECT_NE(result, 1);
  EXPECT_EQ(host.FailingStatus(), failed.status);
  // The failing point holds no reading, and the point after it was never
  // reached.
  EXPECT_FALSE(task.mAfterValid[static_cast<size_t>(failed.point)]);
  EXPECT_EQ(task.mLastTargetDiff[static_cast<size_t>(failed.point)], 999);
  EXPECT_EQ(task.mRefinePoint, failed.point);
}

TEST_F(RefineTest, TheSolverDrivenEntryDoesNothing) {
  IterativeCodeListTask task(CodeListTask::ParseCodes(kRefineList));
  int64_t done = 5;
  task.mTask = 99;
  task.mIterCount = 4;
  EXPECT_EQ(task.DispatchWithKVD(done), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(task.mIterCount, 4);
  EXPECT_TRUE(task.mCalKVD.IsNil());
}

}  // namespace
