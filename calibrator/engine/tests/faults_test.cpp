// Runs that fail, one table: each ends with its status and a clear error,
// saves nothing, leaves the profile assigned before the run, and leaves no
// partial file behind. A full disk while the run and the save write their
// files is a child process under a file-size limit.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "colour/conversions.h"
#include "displayinfo/DisplayInfo.h"
#include "engine_env.h"
#include "fw/events.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "sim/usb_device.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"

// The table names only what each case sets; the rest keeps its default.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using engine_test::EngineTest;
using engine_test::World;

// Files a failed write might have left: the atomic writers' temporaries.
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.path().filename().string().ends_with(".tmp")) found.push_back(e.path().string());
  return found;
}

struct FaultCase {
  const char* name = "";
  std::function<void(World&)> world;                        // changes to the virtual hardware
  std::function<void()> before;                             // before the run
  std::function<void(HeadlessHost&, size_t)> afterReading;  // after each reading (counted from 1)
  std::function<void(HeadlessHost&, size_t)> afterColor;    // after each patch shown (counted from 1)
  const char* codes = "";
  std::function<bool(int64_t)> result;
  int errorWindows = 0;
  std::string error;     // part of the first error window's text
  std::string question;  // part of the question asked and answered No ("" = none)
};

std::vector<FaultCase> Cases() {
  auto failed = [](int64_t r) { return r != 0 && r != kRunCompleted && r != kRunCancelled; };
  auto is = [](int64_t want) { return [want](int64_t r) { return r == want; }; };
  auto onReading = [](size_t n, std::function<void(HeadlessHost&)> f) {
    return [n, f](HeadlessHost& host, size_t reading) {
      if (reading == n) f(host);
    };
  };
  return {
      {.name = "colorimeter_unplugged",
       .afterReading = onReading(10,
                                 [](HeadlessHost&) {
                                   for (const auto& d : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(d);
                                 }),
       .codes = engine_test::kGreyList, .result = failed, .errorWindows = 1,
       .error = Vask3_10_Strings::IDS_Text22()},
      {.name = "read_time_out",
       .afterReading = onReading(12,
                                 [](HeadlessHost&) {
                                   for (const auto& d : sim::ConnectedUsbDevices())
                                     d->InjectFault(sim::UsbFault::kNoReply, 1000);
                                 }),
       .codes = engine_test::kGreyList, .result = failed, .errorWindows = 1,
       .error = Vask3_10_Strings::IDS_Text22()},
      {.name = "display_removed",
       .afterReading = onReading(8, [](HeadlessHost&) { sim::RemoveDisplay(1); }),
       .codes = engine_test::kGreyList, .result = failed, .errorWindows = 1},
      {.name = "lens_cap",
       .world = [](World& w) { w.controls = R"("controls": { "brightness": 4 })"; },
       .codes = engine_test::kGreyList, .result = is(kSanityCheckFailed), .errorWindows = 1,
       .error = Vask3_10_StringsCHANGED::IDS_MeasurementInvalid()},
      {.name = "display_too_bright",
       // The white's counts stop at the top of the colorimeter's range.
       .world = [](World& w) { w.model = R"("model": { "black": 0.3, "peak": 400, "response": { "gamma": 2.2 } })"; },
       .codes = engine_test::kGreyList, .result = failed, .errorWindows = 1,
       .error = plugins::kTooBrightText},
      {.name = "low_contrast",
       .world = [](World& w) { w.model = R"("model": { "black": 100, "peak": 30, "response": { "gamma": 2.2 } })"; },
       .codes = engine_test::kGreyList, .result = is(kSanityCheckFailed), .errorWindows = 1,
       .error = Vask3_10_Strings::IDS_UnexpectedValue() + " (100.0, 130.0)"},
      {.name = "gamut_answered_no",
       .before =
           [] {
             DisplayInfo::SetValue(Globals::gGamma, "Gamut", "2");
             Globals::gNewPrefs->SetValue("dontShowAgain_CoreSampleTechCheck", false);
           },
       .codes = engine_test::kGreyList, .result = is(kTechCheckStopped),
       .question = "From the measurements, it appears to be a normal-gamut monitor."},
      {.name = "cancelled",
       .afterReading = onReading(5, [](HeadlessHost& host) { fw::CallLater(0, [&host] { host.Cancel(); }); }),
       .codes = engine_test::kGreyList, .result = is(kRunCancelled)},
      {.name = "cancelled_mid_wait",
       // Inside the settle wait of the ninth patch.
       .afterColor = [](HeadlessHost& host,
                        size_t shown) {
         if (shown == 9) fw::CallLater(100, [&host] { host.Cancel(); });
       },
       .codes = engine_test::kGreyList, .result = is(kRunCancelled)},
      {.name = "bad_list", .codes = "0,17,19,36,29,33", .result = is(kEngineFailed), .errorWindows = 1,
       .error = "position 3 holds code 36"},
      {.name = "throwing_step",
       .before =
           [] {
             Globals::gGammaTracker.ReplaceCurrent(2);  // a grey-balanced object: no grey correction
             Globals::RefreshGammaObject();
           },
       .codes = engine_test::kGreyList, .result = is(kEngineFailed), .errorWindows = 1,
       .error = "IllegalCastException"},
      {.name = "refused_correction",
       .before =
           [] {
             // A purple white: next to no green in the table.
             const ::XYZColor purple = ColorSpaces::xyY2XYZ({0.45, 0.12, 1});
             Globals::gGamma.SetTargetWhitePoint(plugins::XYZColor{purple.X, purple.Y, purple.Z});
           },
       .codes = engine_test::kGreyList, .result = failed, .errorWindows = 1},
  };
}

// A host that tells the test of every patch it shows.
class WatchedHost : public HeadlessHost {
 public:
  std::function<void(size_t)> onColor;
  void SetColor(fw::Color c) override {
    HeadlessHost::SetColor(c);
    if (onColor) onColor(++shown_);
  }

 private:
  size_t shown_ = 0;
};

class Faults : public EngineTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, ARunThatFailsSavesNothingAndKeepsTheProfile) {
  const FaultCase& c = GetParam();
  if (c.world) {
    World world;
    c.world(world);
    StartWorld(world);
  }
  ASSERT_EQ(Save("Before"), 0);
  const std::string before = AssignedProfile();
  ASSERT_EQ(before, folder_ + "/data/icc/Before.icc");
  if (c.before) c.before();
  if (!c.question.empty()) ExpectQuestion("No");

  CodeListTask task(CodeListTask::ParseCodes(c.codes));
  WatchedHost host;
  host.Bind(task, 0);
  size_t readings = 0;
  if (c.afterReading) {
    task.mReadingObserver = [&, log = task.mReadingObserver](const CoreSample::Reading& r) {
      log(r);
      c.afterReading(host, ++readings);
    };
  }
  if (c.afterColor) host.onColor = [&](size_t shown) { c.afterColor(host, shown); };
  ExpectErrorWindow(c.errorWindows);
  for (bool ended = host.Run(); !ended;) ended = host.Continue();
  EXPECT_TRUE(c.result(host.Result())) << host.Result();
  EXPECT_FALSE(host.TimerRunning());
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), size_t(c.errorWindows));
  if (!c.error.empty()) {
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
  const std::vector<std::string> asked = TakeQuestions();
  ASSERT_EQ(asked.size(), c.question.empty() ? 0u : 1u);
  if (!c.question.empty()) {
    EXPECT_NE(asked[0].find(c.question), std::string::npos) << asked[0];
  }
  // Nothing was saved, and the old profile is still the display's.
  sim::AttachDisplay(1);
  EXPECT_EQ(AssignedProfile(), before);
  EXPECT_EQ(ProfileFiles(), std::vector<std::string>{"Before.icc"});
  EXPECT_EQ(Leftovers(folder_), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, Faults, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, AColorimeterPluggedAgainCompletesTheNextRun) {
  const std::vector<std::shared_ptr<sim::UsbDevice>> devices = sim::ConnectedUsbDevices();
  for (const auto& d : devices) sim::UnplugUsbDevice(d);
  ExpectErrorWindow();
  const int64_t failed = RunList(engine_test::kGreyList);
  EXPECT_NE(failed, 1);
  EXPECT_EQ(TakeErrors().size(), 1u);
  // Plugged in again; the application makes sure of the colorimeter before
  // every run.
  for (const auto& d : devices) sim::PlugUsbDevice(d);
  Globals::gSensor.Initialize(0, 0);
  ASSERT_TRUE(Globals::gSensor.DeviceIsPresent());
  EXPECT_EQ(RunList(engine_test::kGreyList), 1);
}

// --- a full disk ---------------------------------------------------------------------------

TEST_F(EngineTest, AFullDiskLeavesNoPartialFileAndTheSaveSucceedsOnceThereIsRoom) {
  ASSERT_EQ(Save("Before"), 0);
  const std::string recordFolder = RecordFolder();
  const std::vector<std::string> records = engine_test::Names(recordFolder);
  ASSERT_EQ(records.size(), 1u);
  const std::string record = engine_test::Read(recordFolder + "/" + records[0]);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Writing past 1 KiB fails with EFBIG instead of killing the process.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    small.rlim_cur = 1024;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(10);
    // Every error window the run and the save open is closed at once.
    for (int i = 0; i < 20; ++i) ExpectErrorWindow();
    const int64_t result = RunList(engine_test::kGreyList);
    if (result != 1) _exit(11);
    if (Save("Test") == 0) _exit(12);
    if (!Leftovers(folder_).empty()) _exit(13);
    if (std::filesystem::exists(folder_ + "/data/icc/Test.icc")) _exit(14);
    // Room again: the same calibration saves without measuring.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(15);
    if (Save("Test") != 0) _exit(16);
    if (AssignedProfile() != folder_ + "/data/icc/Test.icc") _exit(17);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The record file the run could not rewrite is whole.
  EXPECT_EQ(engine_test::Read(recordFolder + "/" + records[0]), record);
  EXPECT_EQ(Leftovers(folder_), std::vector<std::string>{});
}

}  // namespace
