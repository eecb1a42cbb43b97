// The base codes one at a time, and the run start (code 0).
#include <gtest/gtest.h>

#include <cmath>

#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "engine_env.h"
#include "globals/Globals.h"

namespace {

using engine_test::EngineTest;

// A task bound to a host with `code` as its current code and 29 after it.
struct OneCode {
  // The list puts the code at index 1 and 29 at index 2. Setting mTask and mNextTask by hand
  // leaves the task as if the run had just fetched the code, so no run start is needed.
  explicit OneCode(Enums::eCS code) : task(std::vector<Enums::eCS>{0, code, 29, 33}) {
    host.Bind(task, 0);
    task.mTask = code;
    task.mNextTask = 2;
  }
  int64_t Dispatch() { return task.Dispatch(done); }
  // True when exactly one step was taken: 29 is current but has not been run, and the next index
  // is that of 33.
  bool Advanced() const { return task.mTask == 29 && task.mNextTask == 3; }
  CodeListTask task;  // outlives the host it is bound to
  HeadlessHost host;
  int64_t done = 0;
};

// Reads the table from the simulated display rather than from the engine, so the tests see what
// really arrived there.
std::vector<float> RedTable() {
  sim::DisplayState state;
  EXPECT_TRUE(sim::GetDisplayState(1, &state));
  return state.red;
}

// Code 55 gives 7 samples and 56 gives 15, while 111 chooses by target gamma: 7 for 2.2, but 15
// for 0 and -1.
TEST_F(EngineTest, CodesThatSetAFieldAndMoveOn) {
  struct Case {
    Enums::eCS code;
    double targetGamma;
    int64_t samplesToTake;
  } cases[] = {{55, 2.2, 7}, {56, 2.2, 15}, {111, 2.2, 7}, {111, 0, 15}, {111, -1, 15}};
  for (const Case& c : cases) {
    Globals::gGamma.SetTargetGamma(c.targetGamma);
    OneCode one(c.code);
    // No case expects 3, so a code that leaves the field alone fails the test.
    one.task.mSamplesToTake = 3;
    EXPECT_EQ(one.Dispatch(), 0);
    EXPECT_TRUE(one.Advanced()) << c.code;
    EXPECT_EQ(one.task.mSamplesToTake, c.samplesToTake) << c.code << " " << c.targetGamma;
  }
  // IterateWP counts its calls in this field and stops at nine, so a new iteration has to begin
  // from 0.
  OneCode iteration(84);
  iteration.task.mIterCount = 6;
  EXPECT_EQ(iteration.Dispatch(), 0);
  EXPECT_EQ(iteration.task.mIterCount, 0);
  // These two codes are expected only to move the run on.
  for (Enums::eCS marker : {105, 106}) {
    OneCode one(marker);
    EXPECT_EQ(one.Dispatch(), 0);
    EXPECT_TRUE(one.Advanced()) << marker;
  }
}

TEST_F(EngineTest, Code109KeepsTheWhiteThat110PutsBack) {
  OneCode save(109);
  save.task.mWhitePoint = {90, 95, 100};
  save.Dispatch();
  // Overwrites the white between the two codes, so that finding 95 again proves the restore.
  save.task.mWhitePoint = {1, 2, 3};
  // The same task carries on with 110, and the index goes back to 2 so that Advanced can be used
  // once more.
  save.task.mTask = 110;
  save.task.mNextTask = 2;
  EXPECT_EQ(save.Dispatch(), 0);
  EXPECT_EQ(save.task.mWhitePoint.Y, 95);
  EXPECT_TRUE(save.Advanced());
}

TEST_F(EngineTest, WindowCodes) {
  OneCode enable(43);
  enable.Dispatch();
  EXPECT_TRUE(enable.host.continueEnabled);
  EXPECT_TRUE(enable.Advanced());
  for (Enums::eCS code : {44, 54}) {
    OneCode disable(code);
    // Enabled beforehand, because otherwise a code that did nothing would pass as well.
    disable.host.continueEnabled = true;
    disable.Dispatch();
    EXPECT_FALSE(disable.host.continueEnabled) << code;
    EXPECT_TRUE(disable.Advanced());
  }
  OneCode start(17);
  start.host.continueEnabled = true;
  EXPECT_EQ(start.Dispatch(), 0);
  EXPECT_FALSE(start.host.continueEnabled);
  EXPECT_TRUE(start.host.TimerRunning());
  EXPECT_TRUE(start.Advanced());
  // 18 stops the timer and runs the next code (29) at once.
  start.task.mTask = 18;
  start.task.mNextTask = 2;
  EXPECT_EQ(start.Dispatch(), 0);
  EXPECT_FALSE(start.host.TimerRunning());
  EXPECT_EQ(start.done, 1);
  EXPECT_EQ(start.host.completions, 1);
}

TEST_F(EngineTest, Code7LoadsALinearTable) {
  // Loads a reduced table first, with red ending at 200/255 or about 0.784, so that the linear
  // table cannot simply be the one already there.
  ASSERT_EQ(DeviceSupport::SetWhitepointLUT(1, 200, 180, 160), 0);
  EXPECT_NEAR(RedTable().back(), 200.0 / 255, 1e-3);
  OneCode linear(7);
  EXPECT_EQ(linear.Dispatch(), 0);
  EXPECT_TRUE(linear.Advanced());
  const std::vector<float> red = RedTable();
  for (size_t i = 0; i < red.size(); ++i) EXPECT_NEAR(red[i], i / 255.0, 1e-4) << i;
}

TEST_F(EngineTest, Code104MakesTheMeasuredWhiteTheDisplaysWhite) {
  OneCode white(104);
  // These fractions are exact in binary, so the stored value can be compared without a tolerance.
  white.task.mWhitePoint = {150.5, 160.25, 170.125};
  EXPECT_EQ(white.Dispatch(), 0);
  plugins::XYZColor stored;
  Globals::gGamma.GetUncorrectedWhite(stored);
  EXPECT_EQ(stored.Y, 160.25);
  EXPECT_TRUE(white.Advanced());
}

TEST_F(EngineTest, Codes107And108CopyTheTableAndWriteItBack) {
  OneCode read(107);
  EXPECT_EQ(read.Dispatch(), 0);
  EXPECT_TRUE(read.Advanced());
  ASSERT_EQ(read.task.mLUTEntryCount, 256);
  EXPECT_EQ(read.task.LUTred[255], 255u);
  // Multiplies before dividing to keep the integer precision: 255 becomes 765 / 4 = 191, the top
  // expected on the display below.
  for (uint32_t& v : read.task.LUTred) v = v * 3 / 4;
  read.task.mTask = 108;
  read.task.mNextTask = 2;
  EXPECT_EQ(read.Dispatch(), 0);
  EXPECT_TRUE(read.Advanced());
  EXPECT_NEAR(RedTable().back(), 191.0 / 255, 1e-3);

  // A nearly black table is refused: the message names the status, the run
  // moves on and ends with it.
  for (std::vector<uint32_t>* v : {&read.task.LUTred, &read.task.LUTgrn, &read.task.LUTblu})
    for (uint32_t& e : *v) e /= 40;
  // The tops are now 191 / 40 = 4 in integer division. The task is set back to 108 to write this
  // table as well.
  read.task.mTask = 108;
  read.task.mNextTask = 2;
  const int64_t status = read.Dispatch();
  EXPECT_NE(status, 0);
  EXPECT_TRUE(read.Advanced());
  // The lookup-table service names its check first.
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "CoreSample.Dispatch - SetLUT (" + std::to_string(status) + ")");
  // The display still has the earlier top of 191, so the refused table did not replace it.
  EXPECT_NEAR(RedTable().back(), 191.0 / 255, 1e-3);
}

TEST_F(EngineTest, AFailedTableReadIsShownAndEndsTheRun) {
  // Without its display the table cannot be read, which provokes the failure.
  ASSERT_TRUE(sim::RemoveDisplay(1));
  OneCode read(107);
  const int64_t status = read.Dispatch();
  EXPECT_NE(status, 0);
  EXPECT_TRUE(read.Advanced());
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "CoreSample.Dispatch - GetLUT (" + std::to_string(status) + ")");
}

// --- the run start --------------------------------------------------------------------------------

TEST_F(EngineTest, TheRunStartStampsTheColorimeterAndRunsOn) {
  // Values other than -1 show that the run start resets the scale; likewise the duration of 20
  // below has to come back as 50.
  Globals::gGamma.SetWhitePointScale(10, 20, 30);
  CodeListTask task(CodeListTask::ParseCodes("0,29,33"));
  task.mDuration = 20;
  HeadlessHost host;
  // The first code (29) ends the run within the start's own dispatch.
  EXPECT_EQ(RunList(host, task), 1);
  EXPECT_EQ(host.completions, 1);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(task.mDuration, 50);
  int64_t r = 0, g = 0, b = 0;
  Globals::gGamma.GetWhitePointScale(r, g, b);
  EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(-1, -1, -1));
  EXPECT_EQ(Globals::gSensorSerial, "00000001");
  // The colorimeter data must reach the display record as well as the global, and further down
  // also the file on disk.
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "SensorSN", ""), "00000001");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "SensorVersion", ""), "sw 1.0/hw H100");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "SensorMode", ""), "2");
  // The record file was rewritten at once.
  const std::vector<std::string> files = engine_test::Names(RecordFolder());
  ASSERT_EQ(files.size(), 1u);
  const std::string record = engine_test::Read(RecordFolder() + "/" + files[0]);
  EXPECT_NE(record.find("<SensorSN>00000001</SensorSN>"), std::string::npos);
  EXPECT_NE(record.find("<SensorVersion>sw 1.0/hw H100</SensorVersion>"), std::string::npos);
}

// A backlight of -1 gives mode 2; other values give their whole part, so 3.7 becomes 3 and text
// that is no number becomes 0.
TEST_F(EngineTest, TheColorimeterModeFollowsTheRecordsBacklight) {
  struct Case {
    const char* backlight;
    int64_t mode;
  } cases[] = {{"-1", 2}, {"1", 1}, {"4", 4}, {"3.7", 3}, {"abc", 0}, {"", 0}};
  for (const Case& c : cases) {
    DisplayInfo::SetValue(Globals::gGamma, "Backlight", c.backlight);
    // A mode that no case expects, so that a start which leaves it unchanged is noticed.
    MainApp().m_displayType = 9;
    EXPECT_EQ(RunList("0,29"), 1);
    EXPECT_EQ(MainApp().m_displayType, c.mode) << c.backlight;
    EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "SensorMode", ""), std::to_string(c.mode)) << c.backlight;
  }
}

TEST_F(EngineTest, ADisplayWithoutRecordStartsWithMode0AndAMessagePerValue) {
  // Index -1 means that the display has no record, so each attempt to store a value and the final
  // write report a message, yet the run still completes.
  Globals::gGamma.Set(plugins::LumtraProperty::mDI_Index, -1);
  EXPECT_EQ(RunList("0,29"), 1);
  EXPECT_EQ(MainApp().m_displayType, 0);
  const std::vector<std::string> messages = Messages();
  // Three values and the record write make four messages; the third is counted but its text is not
  // compared.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0], "DisplayInfo.SetValue( SensorMode, 0 ) gamma.mDI_Index equals -1");
  EXPECT_EQ(messages[1], "DisplayInfo.SetValue( SensorSN, 00000001 ) gamma.mDI_Index equals -1");
  EXPECT_EQ(messages[3], "DisplayInfo.WriteRecord--gamma.mDI_Index equals -1");
}

TEST_F(EngineTest, AnotherColorimeterKindTakesTheCalibrationSetOfTheDisplayKind) {
  Globals::gSensor = plugins::Vomerix::New("Vomerix");
  // The recorded mode 7 and the current type 5 differ on purpose: with this sensor the start must
  // neither copy one to the other nor derive a mode from the backlight.
  DisplayInfo::SetValue(Globals::gGamma, "SensorMode", "7");
  MainApp().m_displayType = 5;
  EXPECT_EQ(RunList("0,29"), 1);
  EXPECT_EQ(MainApp().m_displayType, 5);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "SensorMode", ""), "7");
  // The device-less object's placeholder texts are stored as they come.
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "SensorSN", ""), Globals::gSensorSerial);
}

TEST_F(EngineTest, AStartAfterAStartRunsTheStartAgain) {
  CodeListTask task(CodeListTask::ParseCodes("0,0,29,33"));
  HeadlessHost host;
  EXPECT_EQ(RunList(host, task), 1);
  // Both starts and code 29, at index 2, ran in a single call; the next index stays on 33, which
  // was not reached.
  EXPECT_EQ(task.mNextTask, 3);
}

}  // namespace
