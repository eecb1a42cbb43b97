// The task lists of the pre-calibration, profiling and check tasks, by
// window mode and display kind, with the progress totals the engine counts
// from them; lists the engine refuses; and how the lists are copied.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../src/TaskLists.h"
#include "engine_env.h"
#include "fw/events.h"
#include "globals/Globals.h"
#include "tasks/PreCal.h"
#include "tasks/Profile.h"
#include "tasks/Validate.h"

namespace {

using engine_test::EngineTest;
using Codes = std::vector<Enums::eCS>;

enum class Kind { kPreCal, kProfile, kValidate };

std::unique_ptr<CoreSample> Make(Kind kind) {
  switch (kind) {
    case Kind::kPreCal: return std::make_unique<PreCal>();
    case Kind::kProfile: return std::make_unique<Profile>();
    case Kind::kValidate: return std::make_unique<Validate>();
  }
  return nullptr;
}

// The list up to and with its first 33 (all 129 entries when it has none).
Codes Written(const CoreSample& task) {
  Codes out;
  for (Enums::eCS code : task.mTaskList) {
    out.push_back(code);
    if (code == 33) break;
  }
  return out;
}

const Codes kNothing(CoreSample::kTaskListSize, 0);

struct ListCase {
  const char* name;
  Kind kind;
  int64_t mode;
  std::vector<int64_t> monitorTypes;  // each gives the same list
  Codes list;
  double total;   // progress total
  bool refused;
};

class Lists : public EngineTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(Lists, ByWindowModeAndDisplayKind) {
  const ListCase& c = GetParam();
  for (int64_t type : c.monitorTypes) {
    Globals::gGamma.SetMonitorType(type);
    std::unique_ptr<CoreSample> task = Make(c.kind);
    HeadlessHost host;
    host.Bind(*task, c.mode);
    EXPECT_EQ(Written(*task), c.list) << "monitor type " << type;
    EXPECT_EQ(task->mTotalTasks, c.total) << "monitor type " << type;
    EXPECT_EQ(!task->Refusal().empty(), c.refused) << task->Refusal();
    EXPECT_EQ(task->mTask, task->mTaskList[0]);
    EXPECT_EQ(task->mNextTask, 1);
  }
}

const std::vector<int64_t> kEveryType = {-1, 0, 1, 2, 3};

INSTANTIATE_TEST_SUITE_P(
    Tasks, Lists,
    ::testing::Values(
        ListCase{"precal_0", Kind::kPreCal, 0, kEveryType,
                 {0, 17, 7, 44, 10, 19, 21, 98, 22, 23, 24, 43, 18, 42, 29, 33}, 5, false},
        // Mode 1 opens with 36, which nothing answers: refused.
        ListCase{"precal_1_crt", Kind::kPreCal, 1, {1}, {36, 17, 7, 22, 23, 24, 41, 19, 18, 29, 33}, 4, true},
        ListCase{"precal_1_other", Kind::kPreCal, 1, {-1, 0, 2, 3}, {36, 7, 17, 22, 23, 24, 41, 19, 18, 29, 33}, 4,
                 true},
        ListCase{"precal_2", Kind::kPreCal, 2, {0}, kNothing, 0, true},
        ListCase{"profile_1", Kind::kProfile, 1, kEveryType,
                 {0, 17, 30, 56, 10, 19, 21, 98, 22, 23, 24, 25, 32, 18, 29, 33}, 21, false},
        ListCase{"profile_2", Kind::kProfile, 2, kEveryType, {0, 30, 56, 31, 10, 19, 21, 98, 25, 32, 18, 29, 33}, 18,
                 false},
        ListCase{"profile_0", Kind::kProfile, 0, {0}, kNothing, 0, true},
        ListCase{"profile_3", Kind::kProfile, 3, {0}, kNothing, 0, true},
        ListCase{"validate_1", Kind::kValidate, 1, kEveryType,
                 {0, 17, 66, 55, 10, 19, 21, 98, 22, 23, 24, 25, 32, 18, 29, 33}, 13, false},
        ListCase{"validate_2_projector", Kind::kValidate, 2, {2},
                 {0, 17, 44, 55, 10, 19, 21, 98, 69, 43, 18, 71, 29, 33}, 2, false},
        ListCase{"validate_2_other", Kind::kValidate, 2, {-1, 0, 1, 3},
                 {0, 70, 17, 44, 55, 10, 19, 21, 98, 69, 43, 18, 71, 29, 33}, 2, false},
        ListCase{"validate_0", Kind::kValidate, 0, {0}, kNothing, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, TheDisplayKindIsAskedForEveryEntry) {
  // A display that turns out to be a projector while the list is written:
  // the entries after that are the projector's.
  Globals::gGamma.SetMonitorType(0);
  fw::CallLater(0, [] { Globals::gGamma.SetMonitorType(2); });
  Validate task;
  HeadlessHost host;
  host.Bind(task, 2);
  EXPECT_EQ(Written(task), (Codes{0, 17, 44, 55, 10, 19, 21, 98, 69, 43, 18, 71, 29, 33}));
}

TEST(TaskLists, CopyingNeverPassesTheLastCountedPosition) {
  CoreSample::TaskList list{};
  const Codes endless(300, 19);
  const size_t last = task_lists::Copy(list, 120, [&] { return task_lists::Codes(endless); });
  EXPECT_EQ(last, CoreSample::kCountedTasks - 1);
  EXPECT_EQ(list[127], 19);
  EXPECT_EQ(list[128], 0);
  EXPECT_EQ(list[119], 0);
}

}  // namespace
