// The profiling and check tasks end to end on the virtual display: what they
// store in the calibration object and the history, a run cancelled before
// it stores, saving after a profiling run, and a profiling run through the
// classic window, whose painted patch the virtual colorimeter measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine_env.h"
#include "fw/window.h"
#include "fw/xml.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "tasks/Profile.h"
#include "tasks/Validate.h"
#include "texts/Vask3_10_Strings.h"
#include "test_dialog.h"
#include "test_world/temp_path.h"

namespace {

using engine_test::EngineTest;
using XYZ = plugins::XYZColor;

// The text of the record's child element `name`.
std::string Field(const fw::XmlNode& record, const std::string& name) {
  for (size_t i = 0; i < record.ChildCount(); ++i)
    if (record.Child(i).Name() == name) return record.Child(i).FirstChild().IsNull() ? "" : record.Child(i).FirstChild().Value();
  // Tells a missing element from an empty one, which gives an empty string, so a failed comparison
  // shows which of the two it met.
  return "<none>";
}
// Counts the children of the first element called `name`. An absent element counts as 0, the same
// as an empty ramp.
size_t Entries(const fw::XmlNode& record, const std::string& name) {
  for (size_t i = 0; i < record.ChildCount(); ++i)
    if (record.Child(i).Name() == name) return record.Child(i).ChildCount();
  return 0;
}

// Looks at what a run left behind in the history files and in gGamma, not at the task's own
// members.
class ProfileValidateTest : public EngineTest {
 protected:
  // The records of the display's history file.
  std::vector<fw::XmlNode> Records() {
    std::vector<fw::XmlNode> out;
    for (const std::string& f : engine_test::Names(HistoryFolder())) {
      if (!f.ends_with(".xml")) continue;
      document_ = fw::XmlDocument::Parse(engine_test::Read(HistoryFolder() + "/" + f));
      for (size_t i = 0; i < document_.DocumentElement().ChildCount(); ++i)
        out.push_back(document_.DocumentElement().Child(i));
    }
    return out;
  }
  // The count starts at -1, so a call that sets nothing cannot pass for a stored ramp of 0
  // samples. The buffer has the largest ramp size because the real count is known only after the
  // call.
  int64_t CorrectedRampCount() {
    int64_t count = -1, time = 0;
    std::vector<XYZ> ramp(plugins::Lumtra::kMaxRampSamples);
    Globals::gGamma.GetCorrectedRampWhi(count, time, ramp.data());
    return count;
  }
  // The history file parsed last by Records. As a member it outlives the call that hands out its
  // nodes.
  fw::XmlDocument document_;
};

// One run of variant 1 and what it should leave behind. The profile case expects 16 ramp readings
// and 21 in all, the check case 8 and 13.
struct RunCase {
  const char* name;
  bool check;  // Validate, else Profile
  int64_t process;
  const char* whiCount;  // the history's count of grey entries
  size_t readings;       // handed to SetCorrected
};

class EndToEnd : public ProfileValidateTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(EndToEnd, StoresTheCalibratedStateAndOneRecord) {
  const RunCase& c = GetParam();
  const XYZ storedGrey{11.0, 12.0, 13.0};
  // Must be set before the task is made, because the constructors read the stored grey.
  Globals::gGamma.SetCorrectedGray(storedGrey);
  std::unique_ptr<CoreSample> task;
  if (c.check) {
    task = std::make_unique<Validate>();
  } else {
    task = std::make_unique<Profile>();
  }
  HeadlessHost host;
  host.Bind(*task, 1);
  // Run returns false when the task stops to wait for the user. Each Continue resumes it until the
  // run has ended.
  for (bool ended = host.Run(); !ended;) ended = host.Continue();
  EXPECT_EQ(host.Result(), kRunCompleted);
  // The five others are the single readings of white, black and the three primaries.
  EXPECT_EQ(host.Readings(), c.readings + 5);

  EXPECT_EQ(CorrectedRampCount(), static_cast<int64_t>(c.readings));
  XYZ white, grey;
  Globals::gGamma.GetCorrectedWhite(white);
  Globals::gGamma.GetCorrectedGray(grey);
  EXPECT_EQ(white.Y, task->mWhitePoint.Y);
  // The grey ramp files its middle step (drive 127) as the grey point, so
  // the measured grey replaces the one the constructor read.
  const XYZ middle = task->mGraSamples[static_cast<size_t>(task->mSamplesToTake / 2)];
  // Confirms that the index picks the step with drive 127, so the grey compared next is the right
  // sample.
  EXPECT_EQ(task->mGraPatches[static_cast<size_t>(task->mSamplesToTake / 2)], fw::RGB(127, 127, 127));
  EXPECT_EQ(grey.Y, middle.Y);
  EXPECT_NE(grey.Y, storedGrey.Y);

  const std::vector<fw::XmlNode> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Field(records[0], "Process"), std::to_string(c.process));
  EXPECT_EQ(Field(records[0], "WhiCount"), c.whiCount);
  EXPECT_EQ(Entries(records[0], "WhiRamp"), c.readings);
  // SaveValues passes a count of 0 for each primary, which leaves these ramps empty, while the
  // count fields of the record still read 1.
  for (const char* ramp : {"RedRamp", "GrnRamp", "BluRamp"}) EXPECT_EQ(Entries(records[0], ramp), 0u) << ramp;
  for (const char* count : {"RedCount", "GrnCount", "BluCount"}) EXPECT_EQ(Field(records[0], count), "1") << count;
}

// The lambda turns the case name into the test's suffix, so a failure is reported under "profile"
// or "check" and not under an index.
INSTANTIATE_TEST_SUITE_P(Tasks, EndToEnd,
                         ::testing::Values(RunCase{"profile", false, 3, "16", 16}, RunCase{"check", true, 4, "8", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileValidateTest, BothTasksStartFromTheStoredCalibratedGrey) {
  const XYZ storedGrey{11.0, 12.0, 13.0};
  Globals::gGamma.SetCorrectedGray(storedGrey);
  Validate check;
  Profile profile;
  // Neither task is bound to a host or run, so the values can come from the constructors alone.
  // The casts give both the common base type that the list needs.
  for (const CoreSample* task : {static_cast<const CoreSample*>(&check), static_cast<const CoreSample*>(&profile)}) {
    EXPECT_EQ(task->mGrayPoint.X, 11.0);
    EXPECT_EQ(task->mGrayPoint.Y, 12.0);
    EXPECT_EQ(task->mGrayPoint.Z, 13.0);
  }
}

TEST_F(ProfileValidateTest, ARunCancelledBeforeItStoresStoresNothing) {
  for (bool check : {false, true}) {
    std::unique_ptr<CoreSample> task;
    if (check) {
      task = std::make_unique<Validate>();
    } else {
      task = std::make_unique<Profile>();
    }
    // Taken before the run, since gGamma may already hold a ramp. The test asks for an unchanged
    // count, not for 0.
    const int64_t rampBefore = CorrectedRampCount();
    HeadlessHost host;
    host.Bind(*task, 1);
    // Taken after Bind, and still called first by the new observer, so that whatever was listening
    // goes on hearing of each reading.
    auto log = task->mReadingObserver;
    task->mReadingObserver = [&, log](const CoreSample::Reading& r) {
      log(r);
      // The five single readings come first, so the seventh is the second of the ramp. Code 32,
      // which stores, stands after the ramp in both lists and is not reached.
      if (host.Readings() == 7) host.Cancel();  // in the grey ramp
    };
    // True without a Continue: the cancelled run ends by itself and does not wait at a later step.
    EXPECT_TRUE(host.Run());
    EXPECT_EQ(host.Result(), kRunCancelled);
    EXPECT_EQ(CorrectedRampCount(), rampBefore) << check;
    EXPECT_TRUE(Records().empty()) << check;
  }
}

TEST_F(ProfileValidateTest, TheCheckPromptsNameTheBrightnessControlOnlyForABacklightOf1) {
  // Mode 2 on a display that is no projector: 70 opens the run, 71 ends it.
  for (int64_t backlight : {0, 1, 2}) {
    // Type 0 selects the head that contains 70. With type 2, a projector, the list would start
    // without that prompt.
    Globals::gGamma.SetMonitorType(0);
    Globals::gGamma.Set(plugins::LumtraProperty::mHasBacklight, backlight);
    Validate task;
    HeadlessHost host;
    host.Bind(task, 2);
    for (bool ended = host.Run(); !ended;) ended = host.Continue();
    EXPECT_EQ(host.Result(), kRunCompleted);
    const bool brightness = backlight == 1;
    // Code 70 stands directly after the opening 0, so its text is expected as the first message.
    EXPECT_EQ(host.messages.front(), brightness ? Vask3_10_Strings::IDS_SetWhiteLuminanceMaxB()
                                                : Vask3_10_Strings::IDS_SetWhiteLuminanceMaxC())
        << backlight;
    // Searched for in the whole list, so the test does not depend on how many messages come before
    // or after this prompt.
    EXPECT_NE(std::find(host.messages.begin(), host.messages.end(),
                        brightness ? Vask3_10_Strings::IDS_SetWhiteLuminanceDefaultB()
                                   : Vask3_10_Strings::IDS_SetWhiteLuminanceDefaultC()),
              host.messages.end())
        << backlight;
    // Code 69 made the last white the uncalibrated white.
    XYZ uncorrected;
    Globals::gGamma.GetUncorrectedWhite(uncorrected);
    EXPECT_EQ(uncorrected.Y, task.mWhitePoint.Y);
  }
}

TEST_F(ProfileValidateTest, SavingAfterAProfilingRunWithoutAssigningKeepsTheOldAssignment) {
  // Calibrates and saves once, so that an assigned profile exists whose name the later save could
  // replace.
  ASSERT_EQ(RunList(engine_test::kGreyList), kRunCompleted);
  ASSERT_EQ(Save("Calibrated"), 0);
  const std::string assigned = AssignedProfile();
  ASSERT_NE(assigned.find("Calibrated"), std::string::npos) << assigned;

  Profile task;
  HeadlessHost host;
  host.Bind(task, 1);
  for (bool ended = host.Run(); !ended;) ended = host.Continue();
  ASSERT_EQ(host.Result(), kRunCompleted);
  const plugins::Lumtra& gamma = Globals::gGamma;
  const std::vector<uint8_t> tag = ICCSupport::MV02_Write1(gamma);
  // The payload leaves out the first 8 bytes of the tag. A tag of 8 bytes or fewer gives an empty
  // payload, which keeps the start of the range from passing its end.
  const std::string payload = tag.size() > 8 ? std::string(tag.begin() + 8, tag.end()) : std::string();
  EXPECT_EQ(plugins::SaveProfileToDisk(gamma, "Profiled", payload, 0, false), 0);
  const std::vector<std::string> files = ProfileFiles();
  // Compares the beginning of the name, so whatever follows "Profiled" in the file name does not
  // matter.
  EXPECT_NE(std::find_if(files.begin(), files.end(), [](const std::string& f) { return f.starts_with("Profiled"); }),
            files.end());
  EXPECT_EQ(AssignedProfile(), assigned);
}

// A profiling run through the classic window reads what the window painted
// under the colorimeter: the same as the headless run of the same list, on
// a display without noise, within the colorimeter's rounding.
TEST_F(ProfileValidateTest, TheClassicWindowsPaintedPatchIsWhatTheColorimeterReads) {
  // With sigma 0 the two runs can be compared reading by reading. Noise would add differences that
  // have nothing to do with the window.
  engine_test::World quiet;
  quiet.model =
      R"("model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
                    "white": [0.3127, 0.3290], "black": 0.25, "peak": 160, "response": { "gamma": 2.2 },
                    "noise": { "sigma": 0, "seed": 7 } })";
  struct Read {
    fw::Color patch;
    XYZ xyz;
  };
  // Adds a recorder in front of the task's observer without displacing it. `reads` is held by
  // reference, so the vector has to outlive the run; both are declared outside the blocks that
  // hold the tasks.
  const auto watch = [](CoreSample& task, std::vector<Read>& reads) {
    auto log = task.mReadingObserver;
    task.mReadingObserver = [log, &reads](const CoreSample::Reading& r) {
      if (log) log(r);
      reads.push_back({r.patch, r.xyz});
    };
  };

  StartWorld(quiet);
  std::vector<Read> windowed;
  std::vector<fw::Color> screenAtReading;
  {
    Profile task;
    auto dialog = fw::NewWindow<engine_test::TestSampleDialog>();
    dialog->mSampler = &task;
    dialog->FinishCreateSelf(1);
    watch(task, windowed);
    auto log = task.mReadingObserver;
    // Wraps the observer that `watch` has just installed, so it can be called without a null
    // check. The pixel is taken during the reading, which ties each screen colour to the reading
    // with the same index.
    task.mReadingObserver = [log, &screenAtReading](const CoreSample::Reading& r) {
      log(r);
      screenAtReading.push_back(fw::testing::ScreenPixel(1, 960, 540));
    };
    // Queued beforehand because DoModal does not return until the dialog is closed. The step
    // presses OK when the run waits for the user.
    fw::testing::QueueModalStep([&](fw::Window&) { dialog->OnOK(); });
    EXPECT_EQ(dialog->DoModal(), kRunCompleted);
    const test_world::TempPath grab("classic-window.png");
    EXPECT_TRUE(fw::testing::GrabToPNG(*dialog, grab));
  }

  // Starts the world afresh, so the headless run does not begin with what the windowed run stored.
  StartWorld(quiet);
  std::vector<Read> headless;
  {
    Profile task;
    HeadlessHost host;
    host.Bind(task, 1);
    watch(task, headless);
    for (bool ended = host.Run(); !ended;) ended = host.Continue();
    EXPECT_EQ(host.Result(), kRunCompleted);
  }

  // 16 ramp readings and five single ones. The sizes are asserted because the loop below indexes
  // all the vectors together.
  ASSERT_EQ(windowed.size(), 21u);
  ASSERT_EQ(headless.size(), windowed.size());
  for (size_t i = 0; i < windowed.size(); ++i) {
    EXPECT_EQ(windowed[i].patch, headless[i].patch) << i;
    EXPECT_EQ(screenAtReading[i], windowed[i].patch) << i;
    // The tolerance grows with the value: 0.01 at 0 and 0.21 at 100. The fixed part keeps dark
    // readings from needing an exact match.
    for (auto [a, b] : {std::pair{windowed[i].xyz.X, headless[i].xyz.X}, std::pair{windowed[i].xyz.Y, headless[i].xyz.Y},
                        std::pair{windowed[i].xyz.Z, headless[i].xyz.Z}})
      EXPECT_NEAR(a, b, 0.01 + 0.002 * std::abs(b)) << "reading " << i;
  }
}

}  // namespace
