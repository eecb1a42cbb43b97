// Whole runs on the virtual hardware, through the H colorimeter of
// libVomerix.so, the solvers of libLumtra.so and the headless host on the
// sim clock: a grey calibration saved and assigned as a profile, the
// white-point iteration, the engine-run tool, and runs that fail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "colour/conversions.h"
#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "engine_env.h"
#include "fw/events.h"
#include "fw/xml.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "prefs/XmlPreferences.h"
#include "sim/usb_device.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"

namespace {

using engine_test::EngineTest;
using engine_test::World;
using XYZ = plugins::XYZColor;

// What the display showed at a reading: the patch and the loaded table.
struct Shown {
  fw::Color patch;
  XYZ xyz;
  std::vector<float> red, green, blue;
};

// Watches every reading of a run (keeping the host's own log).
void Watch(HeadlessHost& host, CodeListTask& task, std::vector<Shown>& shown,
           std::function<void(size_t)> after = nullptr) {
  host.Bind(task, 0);
  auto log = task.mReadingObserver;
  task.mReadingObserver = [log, &shown, after](const CoreSample::Reading& r) {
    log(r);
    sim::DisplayState state;
    sim::GetDisplayState(1, &state);
    shown.push_back({r.patch, r.xyz, state.red, state.green, state.blue});
    if (after) after(shown.size());
  };
}

int64_t RunWatched(HeadlessHost& host) {
  for (bool ended = host.Run(); !ended;) ended = host.Continue();
  return host.Result();
}

// The noise-free XYZ of the display model for a patch through a table.
XYZ Model(const Shown& s) {
  auto drive = [](const std::vector<float>& table, uint8_t v) {
    const double at = v * (table.size() - 1) / 255.0;
    const size_t i = static_cast<size_t>(at);
    const double f = at - i;
    const double value = i + 1 < table.size() ? table[i] * (1 - f) + table[i + 1] * f : table[i];
    return std::clamp(value, 0.0, 1.0);
  };
  sim::DisplayState state;
  sim::GetDisplayState(1, &state);
  const sim::Xyz xyz = sim::ModelOutput(*sim::FindDisplay(1), state.controls,
                                        {drive(s.red, s.patch.red), drive(s.green, s.patch.green),
                                         drive(s.blue, s.patch.blue)});
  return {xyz.X, xyz.Y, xyz.Z};
}

std::vector<fw::Color> Greys(int first, int step, int count) {
  std::vector<fw::Color> v;
  for (int i = 0; i < count; ++i) {
    const auto l = static_cast<uint8_t>(first + step * i);
    v.push_back(fw::RGB(l, l, l));
  }
  return v;
}

// --- a grey calibration ---------------------------------------------------------------------

struct GreyCase {
  const char* name;
  double targetGamma;
  size_t readings;
  std::vector<fw::Color> secondRamp;
};

class GreyCalibration : public EngineTest, public ::testing::WithParamInterface<GreyCase> {};

TEST_P(GreyCalibration, FromTheFirstPatchToAnAssignedProfile) {
  const GreyCase& c = GetParam();
  Globals::gGamma.SetTargetGamma(c.targetGamma);
  CodeListTask task(CodeListTask::ParseCodes(engine_test::kGreyList));
  HeadlessHost host;
  std::vector<Shown> shown;
  Watch(host, task, shown);
  EXPECT_EQ(RunWatched(host), 1);

  // The patches: white (10 and 19), black, red, green, blue, grey 15 ... 255,
  // black, and the second grey ramp.
  std::vector<fw::Color> expected = {fw::RGB(255, 255, 255), fw::RGB(255, 255, 255), fw::RGB(0, 0, 0),
                                     fw::RGB(255, 0, 0),     fw::RGB(0, 255, 0),     fw::RGB(0, 0, 255)};
  for (const fw::Color& g : Greys(15, 16, 16)) expected.push_back(g);
  expected.push_back(fw::RGB(0, 0, 0));
  for (const fw::Color& g : c.secondRamp) expected.push_back(g);
  std::vector<fw::Color> patches;
  for (const auto& e : host.log) patches.push_back(e.patch);
  EXPECT_EQ(patches, expected);
  ASSERT_EQ(shown.size(), c.readings);
  EXPECT_EQ(host.Readings(), c.readings);
  EXPECT_FALSE(host.log[0].read);  // code 10 shows white and reads nothing

  // Every reading is what the model gives for the colour shown through the
  // table loaded at the time.
  for (size_t i = 0; i < shown.size(); ++i) {
    const XYZ m = Model(shown[i]);
    EXPECT_NEAR(shown[i].xyz.Y, m.Y, 0.01 * m.Y + 0.02) << i;
    EXPECT_NEAR(shown[i].xyz.X, m.X, 0.01 * m.X + 0.02) << i;
    EXPECT_NEAR(shown[i].xyz.Z, m.Z, 0.01 * m.Z + 0.02) << i;
  }
  // The second ramp was read through the correction, which stays loaded.
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(1, &state));
  EXPECT_EQ(shown.back().green, state.green);
  EXPECT_EQ(shown.back().blue, state.blue);
  float change = 0;
  for (size_t i = 0; i < 256; ++i) change = std::max(change, std::fabs(state.blue[i] - shown[0].blue[i]));
  EXPECT_GT(change, 0.002);

  // One calibration record, the grey ramp of the first ramp only.
  const std::vector<std::string> files = engine_test::Names(HistoryFolder());
  std::string historyFile;
  for (const std::string& f : files)
    if (f.ends_with(".xml")) historyFile = f;
  ASSERT_FALSE(historyFile.empty());
  fw::XmlDocument history = fw::XmlDocument::Parse(engine_test::Read(HistoryFolder() + "/" + historyFile));
  ASSERT_EQ(history.DocumentElement().ChildCount(), 1u);
  const fw::XmlNode record = history.DocumentElement().FirstChild();
  EXPECT_EQ(record.Child(14).FirstChild().Value(), "1");
  EXPECT_EQ(record.Child(27).FirstChild().Value(), "16");
  EXPECT_EQ(record.Child(24).FirstChild().Value(), "1");
  EXPECT_EQ(record.Child(31).ChildCount(), 16u);

  // The colorimeter in the display record.
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "SensorSN", ""), "00000001");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "SensorVersion", ""), "sw 1.0/hw H100");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "SensorMode", ""), "2");

  // Saved and assigned: the profile's table is the display's.
  EXPECT_EQ(Save("Test"), 0);
  EXPECT_EQ(AssignedProfile(), folder_ + "/data/icc/Test.icc");
  std::vector<uint32_t> red, green, blue;
  int64_t size = 0, count = 0;
  ASSERT_EQ(ICCSupport::GetVCGT(1, "vcgt", red, green, blue, size, count), 0);
  ASSERT_EQ(count, 256);
  const double top = size == 1 ? 255.0 : 65535.0;
  for (size_t i = 0; i < 256; i += 15) {
    EXPECT_NEAR(red[i] / top, state.red[i], 1.0 / 255) << i;
    EXPECT_NEAR(green[i] / top, state.green[i], 1.0 / 255) << i;
    EXPECT_NEAR(blue[i] / top, state.blue[i], 1.0 / 255) << i;
  }
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, GreyCalibration,
                         ::testing::Values(GreyCase{"target_gamma", 2.2, 30, Greys(31, 32, 8)},
                                           GreyCase{"target_curves", 0, 38, Greys(15, 16, 16)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, TheNewerFormRunsTheSameCalibration) {
  CodeListTask task(CodeListTask::ParseCodes(engine_test::kGreyList));
  HeadlessHost host(HeadlessHost::Form::kOmbrix);
  EXPECT_EQ(RunList(host, task), 1);
  EXPECT_EQ(host.Readings(), 30u);
  EXPECT_EQ(host.count, 30);
  EXPECT_EQ(host.step, task.mNextTask);
}

// --- the white-point iteration --------------------------------------------------------------

TEST_F(EngineTest, TheWhitePointIteratesToAnOffTargetWhite) {
  // Crosstalk between the channels: the white-point table the primaries
  // predict misses the target, so the iteration has work to do.
  World world;
  world.model.insert(world.model.find('{') + 1, R"( "interaction": 0.06, )");
  StartWorld(world);
  Globals::gGamma.SetTargetWhitePoint(5000);
  CodeListTask task(CodeListTask::ParseCodes(engine_test::kWhitePointList));
  HeadlessHost host;
  std::vector<Shown> shown;
  std::vector<Enums::eCS> codes;
  Watch(host, task, shown);
  EXPECT_EQ(RunWatched(host), 1);
  for (const auto& e : host.log)
    if (e.read) codes.push_back(e.code);

  XYZ targetWhite;
  Globals::gGamma.GetTargetWhitePoint(targetWhite);
  const Types::xyYColor target = ColorSpaces::XYZ2xyY({targetWhite.X, targetWhite.Y, targetWhite.Z});
  const Types::xyYColor white = ColorSpaces::XYZ2xyY({task.mWhitePoint.X, task.mWhitePoint.Y, task.mWhitePoint.Z});
  std::vector<size_t> iterations;  // readings of code 77
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == 77) iterations.push_back(i);
  ASSERT_FALSE(iterations.empty());
  const bool within = std::fabs(white.x - target.x) <= 0.001 && std::fabs(white.y - target.y) <= 0.001;
  const auto tops = [&](size_t i) { return std::make_tuple(shown[i].red.back(), shown[i].green.back(), shown[i].blue.back()); };
  const bool lastMovedNothing = tops(iterations.back()) == tops(iterations.back() - 1);
  EXPECT_TRUE(within || task.mIterCount == 9 || lastMovedNothing)
      << white.x << "," << white.y << " for " << target.x << "," << target.y << " after " << task.mIterCount;
  // One reading and one load per call: every call but a last one that moved
  // nothing read the white through a new table.
  EXPECT_LE(iterations.size(), size_t(task.mIterCount));
  EXPECT_GE(iterations.size() + 1, size_t(task.mIterCount));
  for (size_t k = 0; k + 1 < iterations.size(); ++k) EXPECT_NE(tops(iterations[k]), tops(iterations[k] - 1)) << k;
  // The final maxima are the display object's white-point scale.
  int64_t r = 0, g = 0, b = 0, r0 = 0, g0 = 0, b0 = 0;
  Globals::gGamma.GetWhitePointScale(r, g, b);
  ASSERT_EQ(DeviceSupport::GetWhitepointLUT(1, r0, g0, b0), 0);
  EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(r0, g0, b0));
}

// --- the development tool ---------------------------------------------------------------------

// A folder for tool runs of a test: the one-display description copied in.
std::string ToolFolder(const std::string& dir) {
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(sim_testing::DescriptionFile("one-display.json"), dir + "/one-display.json");
  return dir;
}

// The environment of a development tool on the virtual hardware of `dir`
// (its description, its XDG folders, offscreen).
std::vector<std::string> ToolWorld(const std::string& dir) {
  return sim_testing::WorldEnvironment(dir, dir + "/one-display.json");
}

TEST_F(EngineTest, EngineRunCalibratesSavesAndAssigns) {
  const std::string dir = ToolFolder(folder_ + "/tool");
  const sim_testing::ProgramResult run =
      sim_testing::RunProgram(ENGINE_RUN, {"--save", "Test", engine_test::kGreyList}, ToolWorld(dir));
  ASSERT_NE(run.status, -1) << run.err;  // it ran and ended by itself
  EXPECT_EQ(run.status, 0) << run.err;

  const std::vector<std::string> all = sim_testing::Lines(run.out);
  ASSERT_EQ(all.size(), 33u) << run.out;
  EXPECT_EQ(all[0], "10 255,255,255 -");
  EXPECT_EQ(all[1].rfind("19 255,255,255 ", 0), 0u);
  EXPECT_EQ(all[7].rfind("25 31,31,31 ", 0), 0u);
  EXPECT_EQ(all[23].rfind("25 31,31,31 ", 0), 0u);
  EXPECT_EQ(all[30].rfind("25 255,255,255 ", 0), 0u);
  EXPECT_EQ(all[31], "result 1");
  EXPECT_EQ(all[32], "saved Test 0 " + dir + "/data/icc/Test.icc");
  EXPECT_TRUE(std::filesystem::exists(dir + "/data/icc/Test.icc"));
  // The display's profile in the store of the desktop's colour service.
  EXPECT_NE(engine_test::Read(dir + "/config/tavrel-colorsync/device-profiles").find("Test.icc"), std::string::npos);
  // The display's record as the application's save leaves it: the new
  // profile and the save's time as the last calibration and check, so the
  // utility reads the display as calibrated.
  const std::string records = dir + "/config/Morvaleen/Tavrel X2/DisplayInformation";
  const std::vector<std::string> files = engine_test::Names(records);
  ASSERT_EQ(files.size(), 1u);
  const std::string record = engine_test::Read(records + "/" + files[0]);
  EXPECT_NE(record.find("<ProfileName>Test.icc</ProfileName>"), std::string::npos) << record;
  const std::regex sqlDateTime(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  for (const std::string key : {"LastCalibrated", "LastVorpin"}) {
    std::smatch stamp;
    const std::regex element("<" + key + ">([^<]*)</" + key + ">");
    ASSERT_TRUE(std::regex_search(record, stamp, element)) << key << "\n" << record;
    EXPECT_TRUE(std::regex_match(stamp[1].str(), sqlDateTime)) << key << " " << stamp[1];
  }
}

// This process and the tools it starts as programs of one desktop session
// on one shared virtual world, that of `dir` (a tool folder); the sim and
// this process's description are put back at the end.
class SharedSession {
 public:
  explicit SharedSession(const std::string& dir) : environment_(ToolWorld(dir)) {
    std::erase_if(environment_, [](const std::string& e) { return e.starts_with("TAVREL_SIM_WORLD="); });
    environment_.push_back("TAVREL_SIM_WORLD=shared");
    const char* own = std::getenv(sim::kDescriptionVariable);
    description_ = own ? own : "";
    session_.ShareWorld();
    setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
    setenv(sim::kDescriptionVariable, (dir + "/one-display.json").c_str(), 1);
    sim::Reset();
  }
  ~SharedSession() {
    sim::Reset();
    setenv(sim::kDescriptionVariable, description_.c_str(), 1);
  }
  SharedSession(const SharedSession&) = delete;
  SharedSession& operator=(const SharedSession&) = delete;

  // The environment of the session's programs.
  const std::vector<std::string>& Environment() const { return environment_; }

 private:
  std::vector<std::string> environment_;
  std::string description_;
  sim_testing::Sandbox session_{""};
};

// This process and engine-run as two programs of one desktop session on one
// shared virtual world: the table the run loads with its saved calibration
// is the one this process then finds on the display and measures through.
TEST_F(EngineTest, TheCalibrationARunLeavesIsOnTheSharedDisplay) {
  SharedSession session(ToolFolder(folder_ + "/session"));
  ASSERT_TRUE(sim::SharesWorld());
  sim::DisplayState before;
  ASSERT_TRUE(sim::GetDisplayState(1, &before));

  const sim_testing::ProgramResult run =
      sim_testing::RunProgram(ENGINE_RUN, {"--save", "Shared", engine_test::kGreyList}, session.Environment());
  ASSERT_EQ(run.status, 0) << run.err;

  sim::DisplayState after;
  ASSERT_TRUE(sim::GetDisplayState(1, &after));
  EXPECT_NEAR(before.red[128], 128 / 255.0, 1e-6);
  EXPECT_NE(after.red, before.red) << "the calibrated table is on the display";
}

// The tray utility started on a session whose display holds a saved
// calibration loads that calibration into the display's table as it starts;
// this process, on the same shared world, finds it there.
TEST_F(EngineTest, TheUtilitysStartUpLoadIsOnTheSharedDisplay) {
  const std::string dir = ToolFolder(folder_ + "/session");
  SharedSession session(dir);
  ASSERT_TRUE(sim::SharesWorld());
  const sim_testing::ProgramResult run =
      sim_testing::RunProgram(ENGINE_RUN, {"--save", "Shared", engine_test::kGreyList}, session.Environment());
  ASSERT_EQ(run.status, 0) << run.err;
  sim::DisplayState calibrated;
  ASSERT_TRUE(sim::GetDisplayState(1, &calibrated));

  // The display as it comes back without its calibration.
  std::vector<float> linear(calibrated.red.size());
  for (size_t i = 0; i < linear.size(); ++i) linear[i] = static_cast<float>(i / (linear.size() - 1.0));
  ASSERT_NE(calibrated.red, linear);
  ASSERT_TRUE(sim::SetTable(1, linear, linear, linear));

  // The utility's log, for a failure to show.
  const std::string utilityFolder = dir + "/config/Morvaleen/TavrelUtility";
  std::filesystem::create_directories(utilityFolder);
  std::ofstream(utilityFolder + "/TavrelUtility.config") << "log\n";
  sim_testing::RunningProgram utility(UTILITY_PROGRAM, {}, session.Environment());
  ASSERT_TRUE(utility.Started());
  // It loads the tables once, near the end of its start.
  sim::DisplayState shown;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (sim::GetDisplayState(1, &shown) && shown.red == linear && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const sim_testing::ProgramResult ended = utility.End();
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(shown.red, calibrated.red) << "the saved calibration is loaded again\n"
                                       << engine_test::Read(utilityFolder + "/TavrelUtility.log");
  EXPECT_EQ(shown.blue, calibrated.blue);
}

TEST_F(EngineTest, ASaveRacedByAStartUpCheckLeavesTheRecordNamingTheNewProfile) {
  // A start-up check started with a run that saves: it reads the display's
  // record and profile and writes the record while the run starts up,
  // measures, saves and assigns its profile and writes the record. Round r
  // starts the check r * 5 ms after the run, so that the two meet at
  // different steps.
  const std::string dir = ToolFolder(folder_ + "/race");
  const std::string records = dir + "/config/Morvaleen/Tavrel X2/DisplayInformation";
  constexpr int kRounds = 8;
  std::vector<std::string> wrong;
  for (int round = 0; round < kRounds; ++round) {
    const std::string name = "P" + std::to_string(round);
    sim_testing::RunningProgram run(ENGINE_RUN, {"--save", name, engine_test::kGreyList}, ToolWorld(dir));
    ASSERT_TRUE(run.Started());
    usleep(static_cast<useconds_t>(round) * 5000);
    sim_testing::RunningProgram check(STARTUP_CHECK, {}, ToolWorld(dir));
    ASSERT_TRUE(check.Started());
    EXPECT_EQ(run.Wait().status, 0) << name;
    EXPECT_EQ(check.Wait().status, 0) << name;

    const std::vector<std::string> files = engine_test::Names(records);
    ASSERT_EQ(files.size(), 1u);
    const std::string record = engine_test::Read(records + "/" + files[0]);
    if (record.find("<ProfileName>" + name + ".icc</ProfileName>") == std::string::npos) wrong.push_back(name);
    ASSERT_NE(engine_test::Read(dir + "/config/tavrel-colorsync/device-profiles").find(name + ".icc"),
              std::string::npos);
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << kRounds << " rounds left another name, the first after "
                             << wrong.front();
}

}  // namespace
