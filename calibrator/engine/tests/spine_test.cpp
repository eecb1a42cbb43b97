// The spine of the task: binding and its checks on the list, counting the
// progress total, progress, the patch colour of a code, the list filter, and
// the endings of Dispatch.
#include <gtest/gtest.h>

#include "engine_env.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"

namespace {

using engine_test::EngineTest;

// A list task whose engine internals a test may reach.
class Probe : public CodeListTask {
 public:
  using CodeListTask::CodeListTask;
  using CoreSample::Advance;
};

// --- binding and counting ----------------------------------------------------------------------

struct CountCase {
  // Also becomes the name of the test instance, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  const char* codes;
  double targetGamma;
  double total;
};

class Counting : public EngineTest, public ::testing::WithParamInterface<CountCase> {};

// Binding alone counts the list and loads its first entry, so mTask is already entry 0 and
// mNextTask points at entry 1 before any Dispatch. Code 33 may stand after the 29 without a
// refusal, although no class answers it.
TEST_P(Counting, TheProgressTotalFollowsTheRampLengths) {
  const CountCase& c = GetParam();
  // Set before Bind, because the count made there depends on the target in force.
  Globals::gGamma.SetTargetGamma(c.targetGamma);
  Probe task(CodeListTask::ParseCodes(c.codes));
  HeadlessHost host;
  host.Bind(task, 0);
  EXPECT_EQ(task.mTotalTasks, c.total);
  EXPECT_EQ(task.mTask, 0);
  EXPECT_EQ(task.mNextTask, 1);
  EXPECT_EQ(task.Refusal(), "");
}

// A single patch counts one and a ramp counts one for each level it shows: 16, or 8 when
// shortened. With gamma 2.2 the first list gives 5 singles + 8 + 16 = 29; with a target of 0 or -1
// neither ramp is shortened, so it gives 5 + 16 + 16 = 37. The opening 0 and the 29 add nothing,
// and counting ends at the 29, so stops_at_29 counts just its first 19.
INSTANTIATE_TEST_SUITE_P(
    Lists, Counting,
    ::testing::Values(CountCase{"target_gamma", "0,19,21,22,23,24,25,111,25,29,33", 2.2, 29},
                      CountCase{"target_curves", "0,19,21,22,23,24,25,111,25,29,33", 0, 37},
                      CountCase{"target_unset", "0,19,21,22,23,24,25,111,25,29,33", -1, 37},
                      CountCase{"short_then_long", "0,55,25,56,26,29", 2.2, 24},
                      CountCase{"stops_at_29", "0,19,29,19,25,28", 2.2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Counting covers positions 0 to 127. Here position 0 holds the 0 and positions 1 to 127 hold code
// 19, which makes 127 patches, while the 29 lands one position too late to be seen.
TEST_F(EngineTest, EntryIndex128IsNeverCounted) {
  std::string codes = "0";
  for (int i = 1; i < 128; ++i) codes += ",19";
  codes += ",29";  // index 128
  Probe task(CodeListTask::ParseCodes(codes));
  HeadlessHost host;
  host.Bind(task, 0);
  EXPECT_EQ(task.mTotalTasks, 127);
  // Without a 29 among the counted entries the list is refused.
  EXPECT_NE(task.Refusal().find("no code 29 in positions 0 to 127"), std::string::npos) << task.Refusal();
}

struct RefusedCase {
  const char* name;
  const char* codes;
  // A part of the expected error text, in which positions start at 0.
  const char* why;
};

class RefusedLists : public EngineTest, public ::testing::WithParamInterface<RefusedCase> {};

// A bad list is noted at binding but reported by the first Dispatch, with kEngineFailed and one
// error window that names the task's class and the reason. The unchanged mNextTask and the empty
// host log show that no step ran and no patch was shown.
TEST_P(RefusedLists, TheFirstDispatchEndsTheRunWithTheEngineStatus) {
  const RefusedCase& c = GetParam();
  CodeListTask task(CodeListTask::ParseCodes(c.codes));
  HeadlessHost host;
  ExpectErrorWindow();
  EXPECT_EQ(RunList(host, task), kEngineFailed);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("CodeListTask"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
  EXPECT_EQ(task.mNextTask, 1);  // nothing ran
  EXPECT_TRUE(host.log.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RefusedLists,
    ::testing::Values(RefusedCase{"all_zero", "0", "no code 29 in positions 0 to 127"},
                      RefusedCase{"unanswered_code", "0,17,36,29,33", "position 2 holds code 36"},
                      RefusedCase{"unanswered_first", "99,29", "position 0 holds code 99"}),
    [](const auto& info) { return std::string(info.param.name); });

// Index 128 is one past the last position a run may use. Advance has to throw before it changes
// anything, so the current code and the index both keep their values.
TEST_F(EngineTest, TheRunNeverGoesPastTheCountedEntries) {
  Probe task(CodeListTask::ParseCodes("0,29"));
  HeadlessHost host;
  host.Bind(task, 0);
  task.mNextTask = 128;
  EXPECT_THROW(task.Advance(), fw::OutOfBoundsException);
  EXPECT_EQ(task.mNextTask, 128);
  EXPECT_EQ(task.mTask, 0);
}

// --- dispatch ----------------------------------------------------------------------------------

TEST_F(EngineTest, ACodeNoClassAnswersStaysAndReturnsZero) {
  Probe task(CodeListTask::ParseCodes("0,29"));
  HeadlessHost host;
  host.Bind(task, 0);
  // The code is put in by hand, since a list with an unanswered code ahead of its 29 would be
  // refused. Dispatch reports no error and does not advance, so the next call would meet the same
  // code again.
  task.mTask = 33;
  task.mNextTask = 5;
  // Starts at 7 so that the 0 expected below can only have been written by Dispatch.
  int64_t done = 7;
  EXPECT_EQ(task.Dispatch(done), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(task.mTask, 33);
  EXPECT_EQ(task.mNextTask, 5);
}

// Completing does not advance past the 29, so a further Dispatch completes again and the host is
// told a second time. The classic form then shows 100 percent; the newer one gets the index of the
// next entry as its step, with a count of 1.
TEST_F(EngineTest, Code29CompletesAgainWhenDispatchedAgain) {
  for (HeadlessHost::Form form : {HeadlessHost::Form::kClassic, HeadlessHost::Form::kOmbrix}) {
    Probe task(CodeListTask::ParseCodes("0,17,19,29,33"));
    HeadlessHost host(form);
    EXPECT_EQ(RunList(host, task), 1);
    EXPECT_EQ(host.completions, 1);
    int64_t done = 0;
    EXPECT_EQ(task.Dispatch(done), 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(host.completions, 2);
    EXPECT_EQ(task.mTask, 29);
    if (form == HeadlessHost::Form::kClassic) {
      EXPECT_EQ(host.percent, 100);
    } else {
      EXPECT_EQ(host.step, task.mNextTask);
      EXPECT_EQ(host.count, 1);
    }
  }
}

// One Dispatch may run several codes. The status of the inner code becomes the result of the outer
// call, and mTask stays on the code that failed, not on the one the call began with.
TEST_F(EngineTest, AChainedCodeThatFailsFailsTheOuterDispatch) {
  // Code 0 runs on into 98, whose check fails on the readings of nothing.
  Probe task(CodeListTask::ParseCodes("0,98,29"));
  HeadlessHost host;
  host.Bind(task, 0);
  ExpectErrorWindow();
  int64_t done = 0;
  EXPECT_EQ(task.Dispatch(done), kSanityCheckFailed);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(task.mTask, 98);
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_TRUE(host.closed);
}

// --- progress ----------------------------------------------------------------------------------

struct ProgressCase {
  const char* name;
  HeadlessHost::Form form;
  double total, countBefore;
  Enums::eCS code;
  // A value of -1 means that the host was sent nothing for it; the classic form gets a percentage,
  // the newer one a step and a count.
  int64_t percent, step, count;
};

class Progress : public EngineTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, CountsMeasuringCodesOnly) {
  const ProgressCase& c = GetParam();
  Probe task(CodeListTask::ParseCodes("0,29"));
  HeadlessHost host(c.form);
  host.Bind(task, 0);
  // Overwritten after Bind, which sets the total from the list.
  task.mTotalTasks = c.total;
  task.mTaskCount = c.countBefore;
  task.mTask = c.code;
  task.UpdateProgress();
  EXPECT_EQ(host.percent, c.percent);
  EXPECT_EQ(host.step, c.step);
  EXPECT_EQ(host.count, c.count);
}

// The count goes up before it is reported: 19 + 1 = 20 of 40 is 50 percent, or step 20 of 40 in
// the newer form. Fractions are cut, so 1 of 3 gives 33. A total of 0 reports 0 instead of
// dividing by it, and code 57, which takes no measurement, sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Progress,
    ::testing::Values(ProgressCase{"classic_half", HeadlessHost::Form::kClassic, 40, 19, 25, 50, -1, -1},
                      ProgressCase{"newer_half", HeadlessHost::Form::kOmbrix, 40, 19, 19, -1, 20, 40},
                      ProgressCase{"classic_truncates", HeadlessHost::Form::kClassic, 3, 0, 28, 33, -1, -1},
                      ProgressCase{"nothing_to_count", HeadlessHost::Form::kClassic, 0, 0, 19, 0, -1, -1},
                      ProgressCase{"not_a_measuring_code", HeadlessHost::Form::kClassic, 40, 19, 57, -1, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- patch colours, durations, the list filter -----------------------------------------------------

TEST_F(EngineTest, RampLevelsNeverShowBlack) {
  struct Case {
    // The index of the last step, not the number of steps: 15 stands for 16 levels and 7 for 8,
    // hence the inclusive loop below.
    int64_t samples;
    // Both ramps begin above black and end at full level: 15 + 16 × 15 = 255 and 31 + 32 × 7 =
    // 255.
    int first, step;
  } cases[] = {{15, 15, 16}, {7, 31, 32}};
  const Enums::eCS codes[] = {25, 26, 27, 28};
  for (const Case& c : cases) {
    for (Enums::eCS code : codes) {
      Probe task(CodeListTask::ParseCodes("0,29"));
      HeadlessHost host;
      host.Bind(task, 0);
      task.mSamplesToTake = c.samples;
      task.mTask = code;
      for (int64_t i = 0; i <= c.samples; ++i) {
        task.mArrayIndex = i;
        task.SetMessageAndColor();
        const auto level = static_cast<uint8_t>(c.first + c.step * i);
        // Code 25 drives all three channels together; 26, 27 and 28 drive red, green and blue
        // alone.
        const fw::Color expected{code == 25 || code == 26 ? level : uint8_t{0},
                                 code == 25 || code == 27 ? level : uint8_t{0},
                                 code == 25 || code == 28 ? level : uint8_t{0}, 0};
        EXPECT_EQ(task.mPatchColor, expected) << code << " step " << i;
        EXPECT_EQ(host.log.back().patch, expected);
      }
    }
  }
}

TEST_F(EngineTest, SinglePatchColoursAndDurations) {
  struct Case {
    Enums::eCS code;
    fw::Color color;
  } cases[] = {{10, fw::RGB(255, 255, 255)}, {19, fw::RGB(255, 255, 255)}, {20, fw::RGB(127, 127, 127)},
               {21, fw::RGB(0, 0, 0)},       {22, fw::RGB(255, 0, 0)},       {23, fw::RGB(0, 255, 0)},
               {24, fw::RGB(0, 0, 255)}};
  Probe task(CodeListTask::ParseCodes("0,29"));
  HeadlessHost host;
  host.Bind(task, 0);
  for (const Case& c : cases) {
    task.mTask = c.code;
    // Put back to 20 for each code, so the 50 below cannot be left over from the case before.
    task.mDuration = 20;
    task.SetMessageAndColor();
    EXPECT_EQ(task.mPatchColor, c.color) << c.code;
    EXPECT_EQ(task.mDuration, 50) << c.code;
  }
  // Any other code leaves colour and duration.
  task.mTask = 57;
  task.mDuration = 20;
  task.SetMessageAndColor();
  // Still the blue of code 24, the last case of the loop.
  EXPECT_EQ(task.mPatchColor, fw::RGB(0, 0, 255));
  EXPECT_EQ(task.mDuration, 20);
}

// The brighter the previous step of the same ramp, the shorter the next patch: 50 up to the
// threshold T, 30 above T up to and including 2T, 20 beyond. For green T is 30, so a previous Y of
// 60 still gives 30 while 60.006 gives 20.
TEST_F(EngineTest, RampDurationsFollowThePreviousStep) {
  struct Case {
    Enums::eCS code;
    double threshold;
  } colours[] = {{25, 50}, {26, 13}, {27, 30}, {28, 7}};
  struct Step {
    double factor;  // previous step's Y as a multiple of the threshold
    int64_t duration;
  } steps[] = {{1.0, 50}, {1.0001, 30}, {2.0, 30}, {2.0001, 20}, {0.5, 50}};
  for (const auto& colour : colours) {
    for (const Step& s : steps) {
      // A new task each time, so no sample of an earlier case can affect the duration.
      Probe task(CodeListTask::ParseCodes("0,29"));
      HeadlessHost host;
      host.Bind(task, 0);
      task.mTask = colour.code;
      CoreSample::Samples& samples = colour.code == 25   ? task.mGraSamples
                                     : colour.code == 26 ? task.mRedSamples
                                     : colour.code == 27 ? task.mGrnSamples
                                                         : task.mBluSamples;
      samples[2].Y = colour.threshold * s.factor;
      // Step 3 looks back at sample 2, which was filled above.
      task.mArrayIndex = 3;
      task.mDuration = 50;
      task.SetMessageAndColor();
      EXPECT_EQ(task.mDuration, s.duration) << colour.code << " at " << s.factor << " T";
      // The first step of a ramp keeps whatever duration there was.
      task.mArrayIndex = 0;
      task.mDuration = 20;
      task.SetMessageAndColor();
      EXPECT_EQ(task.mDuration, 20);
    }
  }
}

// Code 105 starts a skipped stretch and 106 ends it; a code between them, such as 57, keeps the
// state it is given. With keepAll set nothing is skipped, not even at 105.
TEST(CoreSample, CheckSkip) {
  struct Case {
    Enums::eCS code;
    bool skipping, keepAll, result;
  } cases[] = {{105, false, false, true}, {106, true, false, false}, {57, true, false, true},
               {105, false, true, false}, {57, false, false, false}, {106, true, true, false}};
  Probe task(std::vector<Enums::eCS>{0, 29});
  for (const Case& c : cases)
    EXPECT_EQ(task.CheckSkip(c.code, c.skipping, c.keepAll), c.result) << c.code << c.skipping << c.keepAll;
}

}  // namespace
