// The calibration classes' task lists by luminance mode, display kind, the
// full-measurement answers and the window mode; the class choice; and
// CalibrateG's own codes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/HeadlessCalibrateHost.h"
#include "engine_env.h"
#include "globals/Globals.h"
#include "globals/RoomLightRule.h"
#include "tasks/CalibrateGBL_ARLS.h"
#include "tasks/CalibrateTasks.h"
#include "tasks/CalibrationChoice.h"
#include "texts/STRs.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using engine_test::EngineTest;
using Codes = std::vector<Enums::eCS>;
using plugins::LumtraProperty;

// The luminance classes with the maximum-luminance answer fixed.
template <class Base>
class FixedL : public Base {
 public:
  // Overrides only the FullCal answer, which a real run would work out for itself. With true the
  // CalibrateGL list for an LCD gains 105, 92, 17, 89, 90, 82 between 77 and 106; with false it
  // goes from 77 straight to 106.
  explicit FixedL(bool full) : full_(full) {}
  bool FullCal() override { return full_; }

 private:
  bool full_;
};

// The grey-balanced classes with the ramp answer fixed.
template <class Base>
class FixedGB : public Base {
 public:
  // Does the same for FullCalGB. In the CalibrateGB lists true gives 26, 27, 28 and 102 where
  // false gives 22, 23, 24 and 103. The CalibrateGBL lists keep 22, 23, 24 either way, and true
  // adds 26, 27, 28 later on.
  explicit FixedGB(bool full) : full_(full) {}
  bool FullCalGB() override { return full_; }

 private:
  bool full_;
};

// Builds the class under test with its full-measurement answer fixed. CalibrateG and CalibrateGI
// are made plain, so for them the answer has no effect and their cases give a single value.
std::unique_ptr<CoreSample> Make(const std::string& name, bool full) {
  if (name == "CalibrateG") return std::make_unique<CalibrateG>();
  if (name == "CalibrateGI") return std::make_unique<CalibrateGI>();
  if (name == "CalibrateGL") return std::make_unique<FixedL<CalibrateGL>>(full);
  if (name == "CalibrateGIL") return std::make_unique<FixedL<CalibrateGIL>>(full);
  if (name == "CalibrateGB") return std::make_unique<FixedGB<CalibrateGB>>(full);
  if (name == "CalibrateGBL") return std::make_unique<FixedGB<CalibrateGBL>>(full);
  if (name == "CalibrateBPP") return std::make_unique<FixedGB<CalibrateBPP>>(full);
  // Any name not matched above ends up here, so a misspelt class name in a case shows as a wrong
  // list and not as a null task.
  return std::make_unique<FixedGB<CalibrateGBL_ARLS>>(full);
}

// The list up to and with its first 33 (all 129 entries when it has none).
Codes Written(const CoreSample& task) {
  // Entries after the first 33 are left out of the comparison, so a case need not spell out the
  // tail of the fixed-size list. A list without 33 comes back whole, which lets a refused task be
  // compared down to its last entry.
  Codes out;
  for (Enums::eCS code : task.mTaskList) {
    out.push_back(code);
    // The code is pushed before this check, so the 33 itself is part of the result and the
    // expected lists must end with it.
    if (code == 33) break;
  }
  return out;
}

// What a refused task's list looks like: zeros throughout. The parentheses matter, since braces
// would make a list of two elements, the size and a 0.
const Codes kNothing(CoreSample::kTaskListSize, 0);
const std::vector<int64_t> kEveryType = {-1, 0, 1, 2, 3};
// Leaves out 1 and 2, the CRT and projector types, which have cases of their own wherever the list
// depends on the display.
const std::vector<int64_t> kNotCRTNorProjector = {-1, 0, 3};

// One case stands for every combination of its modes, types and answers. GL_lcd_full covers 1 x 3
// x 1 = 3 of them, ARLS_full 2 x 5 x 1 = 10, and each must give the same list.
struct ListCase {
  const char* name;
  const char* className;
  std::vector<int64_t> luminanceModes;  // each gives the same list
  std::vector<int64_t> monitorTypes;    // each gives the same list
  // Holds both answers where they make no difference, as in GL_projector, whose list has no
  // maximum-luminance steps even when the full answer is true.
  std::vector<bool> full;               // full-measurement answers giving the list
  // Handed to Bind. It can change the list: CalibrateG with 0 has 104 after 98, while with 99 it
  // has 20 before 98 and goes through 95, 58, 19, 84, 77 instead of 25, 57, 111, 21, 25.
  int64_t windowMode;
  // Must be in the form Written returns: up to and with the first 33, or all entries when there is
  // none.
  Codes list;
  bool refused;
};

class CalibrateLists : public EngineTest, public ::testing::WithParamInterface<ListCase> {};

// Only binds the task and never calls Run, so it checks how the list is chosen and not what its
// codes do.
TEST_P(CalibrateLists, AreCopiedAsTheSettingsSay) {
  const ListCase& c = GetParam();
  for (int64_t mode : c.luminanceModes) {
    for (int64_t type : c.monitorTypes) {
      for (bool full : c.full) {
        // Globals::gGamma is shared by all rounds of the loop, so both settings are written anew
        // each time, and before Bind, because the list is read straight after it.
        Globals::gGamma.Set(LumtraProperty::mLuminanceMode, mode);
        Globals::gGamma.SetMonitorType(type);
        // A fresh task and host for each combination, so that no list or refusal from the round
        // before can satisfy the checks.
        std::unique_ptr<CoreSample> task = Make(c.className, full);
        HeadlessCalibrateHost host;
        host.Bind(*task, c.windowMode);
        // One case covers up to ten combinations; this text tells which of them failed.
        const std::string where = "mode " + std::to_string(mode) + " type " + std::to_string(type) + " full " +
                                  std::to_string(full);
        EXPECT_EQ(Written(*task), c.list) << where;
        // Refusal and list are checked together: a refused task must give its reason, and an
        // accepted one must leave the text empty.
        EXPECT_EQ(!task->Refusal().empty(), c.refused) << where << ": " << task->Refusal();
      }
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Classes, CalibrateLists,
    ::testing::Values(
        // The visual list also in measured mode: the choice gives this class
        // for any colorimeter but the H model.
        ListCase{"G", "CalibrateG", {0, 1}, kEveryType, {false}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 104, 22, 23, 24, 112, 25, 57, 111, 21, 25, 67, 18, 29, 33}, false},
        ListCase{"G_brightness", "CalibrateG", {0, 1}, kEveryType, {false}, 99,
                 {0, 17, 54, 56, 7, 10, 19, 21, 20, 98, 22, 23, 24, 112, 95, 58, 19, 84, 77, 67, 18, 29, 33}, false},
        ListCase{"GI", "CalibrateGI", {0}, {-1, 0, 1, 3}, {false}, 99,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 104, 22, 23, 24, 112, 25, 57, 99, 111, 25, 67, 18, 29, 33}, false},
        ListCase{"GI_projector", "CalibrateGI", {0}, {2}, {false}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 104, 22, 23, 24, 112, 25, 57, 99, 111, 21, 25, 67, 18, 29, 33},
                 false},
        ListCase{"GI_measured", "CalibrateGI", {1}, {0}, {false}, 0, kNothing, true},
        ListCase{"GL_crt_full", "CalibrateGL", {1}, {1}, {true}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 50, 51, 21, 20, 19, 22, 23, 24, 112, 95, 58, 19, 84, 77, 105, 92,
                  17, 89, 90, 82, 106, 52, 53, 84, 78, 74, 25, 57, 107, 7, 19, 104, 108, 111, 21, 25, 67, 18, 29, 33},
                 false},
        ListCase{"GL_crt", "CalibrateGL", {1}, {1}, {false}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 50, 51, 21, 20, 19, 22, 23, 24, 112, 95, 58, 19, 84, 77, 106,
                  52, 53, 84, 78, 74, 25, 57, 107, 7, 19, 104, 108, 111, 21, 25, 67, 18, 29, 33},
                 false},
        ListCase{"GL_projector", "CalibrateGL", {1}, {2}, {false, true}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 20, 22, 23, 24, 112, 95, 58, 19, 84, 77, 84, 101, 83, 84, 78, 74,
                  25, 57, 107, 7, 19, 104, 108, 111, 25, 67, 18, 29, 33},
                 false},
        ListCase{"GL_lcd_full", "CalibrateGL", {1}, kNotCRTNorProjector, {true}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 20, 22, 23, 24, 112, 95, 58, 19, 84, 77, 105, 92, 17, 89, 90, 82,
                  106, 84, 101, 83, 84, 78, 74, 25, 57, 107, 7, 19, 104, 108, 111, 25, 67, 18, 29, 33},
                 false},
        ListCase{"GL_lcd", "CalibrateGL", {1}, kNotCRTNorProjector, {false}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 20, 22, 23, 24, 112, 95, 58, 19, 84, 77, 106, 84, 101, 83, 84, 78,
                  74, 25, 57, 107, 7, 19, 104, 108, 111, 25, 67, 18, 29, 33},
                 false},
        ListCase{"GL_visual", "CalibrateGL", {0}, {0}, {false}, 0, kNothing, true},
        ListCase{"GIL_crt_full", "CalibrateGIL", {1}, {1}, {true}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 50, 51, 21, 20, 19, 22, 23, 24, 112, 58, 19, 84, 77, 105, 92, 17,
                  89, 90, 82, 106, 52, 53, 84, 78, 74, 25, 57, 99, 107, 7, 19, 104, 108, 111, 21, 25, 67, 18, 29, 33},
                 false},
        ListCase{"GIL_projector", "CalibrateGIL", {1}, {2}, {false, true}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 20, 22, 23, 24, 112, 58, 19, 84, 77, 84, 101, 83, 84, 78, 25, 57,
                  99, 107, 7, 19, 104, 108, 111, 25, 67, 18, 29, 33},
                 false},
        ListCase{"GIL_lcd", "CalibrateGIL", {1}, kNotCRTNorProjector, {false}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 20, 22, 23, 24, 112, 58, 19, 84, 77, 106, 84, 101, 83, 84, 78, 25,
                  57, 99, 107, 7, 19, 104, 108, 111, 25, 67, 18, 29, 33},
                 false},
        ListCase{"GIL_visual", "CalibrateGIL", {0}, {0}, {true}, 0, kNothing, true},
        ListCase{"GB_full", "CalibrateGB", {0}, kEveryType, {true}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 104, 26, 27, 28, 112, 25, 109, 58, 19, 84, 77, 110, 102, 111, 21,
                  25, 67, 18, 29, 33},
                 false},
        ListCase{"GB_fast", "CalibrateGB", {0}, kEveryType, {false}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 104, 22, 23, 24, 112, 25, 109, 58, 19, 84, 77, 110, 103, 111, 21,
                  25, 67, 18, 29, 33},
                 false},
        ListCase{"GB_measured", "CalibrateGB", {1}, {0}, {true}, 0, kNothing, true},
        ListCase{"GBL_crt_full", "CalibrateGBL", {1}, {1}, {true}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 50, 51, 20, 19, 22, 23, 24, 112, 58, 19, 52, 53, 7, 26, 27, 28, 25,
                  102, 111, 21, 25, 67, 107, 7, 19, 104, 108, 18, 29, 33},
                 false},
        ListCase{"GBL_other_fast", "CalibrateGBL", {1}, {-1, 0, 2, 3}, {false}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 20, 22, 23, 24, 112, 58, 19, 84, 77, 84, 101, 83, 84, 78, 74, 7,
                  25, 103, 111, 21, 25, 67, 107, 7, 19, 104, 108, 18, 29, 33},
                 false},
        ListCase{"GBL_visual", "CalibrateGBL", {0}, {0}, {true}, 0, kNothing, true},
        // Codes nothing answers, and no 33: refused.
        ListCase{"BPP_visual", "CalibrateBPP", {0}, {0}, {false}, 0,
                 [] {
                   // Here the refused list is not blank: 29 codes are written and remain there,
                   // and the refusal is expected all the same.
                   Codes c = {0, 17, 54, 56, 7, 10, 19, 21, 98, 22, 23, 24, 58, 19,
                              119, 125, 127, 122, 123, 124, 126, 120, 121, 56, 21, 25, 67, 107, 29};
                   // Pads the 29 codes with 100 zeros to the full 129, since Written finds no 33
                   // to stop at and returns every entry.
                   c.resize(CoreSample::kTaskListSize, 0);
                   return c;
                 }(),
                 true},
        ListCase{"ARLS_full", "CalibrateGBL_ARLS", {0, 1}, kEveryType, {true}, 99,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 20, 22, 23, 24, 112, 58, 19, 84, 77, 84, 113, 101, 83, 84, 78, 74,
                  7, 26, 27, 28, 25, 102, 111, 21, 25, 67, 107, 7, 19, 104, 108, 19, 116, 114, 84, 78, 74, 56, 25, 102,
                  117, 115, 84, 78, 74, 56, 25, 102, 118, 18, 29, 33},
                 false},
        ListCase{"ARLS_fast", "CalibrateGBL_ARLS", {0, 1}, kEveryType, {false}, 0,
                 {0, 17, 54, 56, 7, 10, 19, 21, 98, 20, 22, 23, 24, 112, 58, 19, 84, 77, 84, 113, 101, 83, 84, 78, 74,
                  7, 25, 103, 111, 21, 25, 67, 107, 7, 19, 104, 108, 19, 116, 114, 84, 78, 74, 56, 25, 103, 117, 115,
                  84, 78, 74, 56, 25, 103, 118, 18, 29, 33},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(CalibrationChoice, FollowsTheRuleInOrder) {
  using calibration_choice::kGreyBalancedSolver;
  using calibration_choice::kGreySolver;
  // The cases fix the order of precedence. A sensor other than 3 gives CalibrateG even with
  // ambient 2; next, ambient 2 gives the room-light class whatever the luminance mode and grey
  // balance; only then do luminance mode and grey balance decide. Monitor type 1 without realCRT
  // turns the visual balanced choice into CalibrateG, but leaves the measured one at CalibrateGBL.
  struct Case {
    const char* name;
    calibration_choice::Settings s;
    const char* className;
    int64_t solver;
    bool setToOne;
  } cases[] = {
      // sensor, ambient, luminance, grey balance, monitor, realCRT, classic, matching
      {"other colorimeter, measured", {2, 2, 1, 1, 0, 0, false, false}, "CalibrateG", kGreySolver, false},
      {"no colorimeter", {0, 0, 0, 2, 0, 0, true, true}, "CalibrateG", kGreySolver, false},
      {"room light", {3, 2, 0, 0, 1, 0, false, false}, "CalibrateGBL_ARLS", kGreyBalancedSolver, false},
      {"room light, measured", {3, 2, 1, 2, 0, 0, false, false}, "CalibrateGBL_ARLS", kGreyBalancedSolver, false},
      {"visual", {3, 0, 0, 0, 0, 0, false, false}, "CalibrateG", kGreySolver, false},
      {"visual balanced", {3, 0, 0, 1, 0, 0, false, false}, "CalibrateGB", kGreyBalancedSolver, false},
      {"visual balanced CRT", {3, 0, 0, 1, 1, 0, false, false}, "CalibrateG", kGreySolver, false},
      {"visual balanced real CRT", {3, 0, 0, 1, 1, 1, false, false}, "CalibrateGB", kGreyBalancedSolver, false},
      {"visual iterative", {3, 1, 0, 2, 0, 0, false, false}, "CalibrateGI", kGreySolver, false},
      {"visual other", {3, 0, 0, 5, 0, 0, false, false}, "CalibrateG", kGreySolver, false},
      {"measured", {3, 0, 1, 0, 0, 0, false, false}, "CalibrateGL", kGreySolver, false},
      {"measured balanced", {3, 0, 1, 1, 1, 0, false, false}, "CalibrateGBL", kGreyBalancedSolver, false},
      {"measured iterative", {3, 0, 1, 2, 0, 0, false, false}, "CalibrateGIL", kGreySolver, false},
      {"measured other", {3, 0, 1, 7, 0, 0, false, false}, "CalibrateGL", kGreySolver, false},
      {"classic matching sets 1", {3, 0, 1, 7, 0, 0, true, true}, "CalibrateGBL", kGreyBalancedSolver, true},
      {"classic matching keeps 2", {3, 0, 1, 2, 0, 0, true, true}, "CalibrateGIL", kGreySolver, false},
      {"newer window never matches", {3, 0, 1, 7, 0, 0, false, true}, "CalibrateGL", kGreySolver, false},
  };
  for (const Case& c : cases) {
    const calibration_choice::Choice choice = calibration_choice::Choose(c.s);
    EXPECT_EQ(choice.className, c.className) << c.name;
    EXPECT_EQ(choice.solver, c.solver) << c.name;
    // True only when the choice itself changed the grey balance. With classic and matching both
    // set, 7 becomes 1 and leads to CalibrateGBL, while 2 is kept and leads to CalibrateGIL.
    EXPECT_EQ(choice.grayBalancedSetToOne, c.setToOne) << c.name;
    // Ties the two functions together: a class name that Choose can return must also be one that
    // MakeCalibrateTask can build.
    EXPECT_NE(calibration_choice::MakeCalibrateTask(choice.className), nullptr) << c.name;
  }
  // An unknown name gives null here, unlike this file's own Make, which falls back to a default
  // class.
  EXPECT_EQ(calibration_choice::MakeCalibrateTask("CalibrateX"), nullptr);
}

// Compares the whole array, so order and length count as well as the values. Entries 2, 1 and 0
// are 180, 120 and 90, the same whites that the room-light run's three saves are expected to aim
// at in calibrate_family_test.cpp.
TEST(AmbientRecommendations, HoldTheRoomLightPagesValues) {
  EXPECT_EQ(AmbientRecommendations::gWlRecc, (std::array<int64_t, 5>{90, 120, 180, 200, 200}));
}

// Makes two choices in a row on the same global settings object, going from a grey-balanced class
// to a plain one, to show that the second choice does not leave the first one's solver in place.
TEST_F(EngineTest, TheWindowsChoiceReplacesTheSolver) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.Set(LumtraProperty::mAmbientLight, 0);
  gamma.Set(LumtraProperty::mLuminanceMode, 1);
  gamma.Set(LumtraProperty::mGrayBalanced, 1);
  std::string name;
  std::unique_ptr<CoreSample> task = calibration_choice::ChooseCalibrateTask(false, &name);
  EXPECT_EQ(name, "CalibrateGBL");
  // The name is only text reported beside the task; the cast proves that the object really is of
  // that class.
  EXPECT_NE(dynamic_cast<CalibrateGBL*>(task.get()), nullptr);
  // Cast serves as the probe for the solver's kind: it must succeed while the grey-balanced solver
  // is in place and throw once the other has replaced it.
  EXPECT_NO_THROW(plugins::CCalGB::Cast(Globals::gGamma));
  // Only the grey balance changes; ambient light 0 and luminance mode 1 still hold, so the choice
  // moves from CalibrateGBL to CalibrateGL.
  Globals::gGamma.Set(LumtraProperty::mGrayBalanced, 0);
  task = calibration_choice::ChooseCalibrateTask(true, &name);
  EXPECT_EQ(name, "CalibrateGL");
  EXPECT_THROW(plugins::CCalGB::Cast(Globals::gGamma), std::exception);
}

// CalibrateG's own codes: the text, the white patch (not for 48), the icon
// and picture, and the move to the next code.
TEST_F(EngineTest, CalibrateGsOwnCodesPromptAndMoveOn) {
  struct Case {
    Enums::eCS code;
    int64_t contrast, backlight;
    std::string text;  // "" none
    bool whitePatch;
    std::vector<int> icons;
  } cases[] = {
      {46, 0, 0, STRs::IDS_Text04(), true, {}},
      {47, 0, 0, Vask3_10_Strings::IDS_SetBCDefaultsLCD(), true, {}},
      {48, 0, 0, STRs::IDS_Text05(), false, {1}},
      {49, 0, 0, "", false, {0}},
      {70, 1, 1, Vask3_10_Strings::IDS_SetWhiteLuminanceMaxC(), true, {}},
      // Unlike the check's 70, the contrast control decides, not the backlight.
      {70, 0, 1, Vask3_10_Strings::IDS_SetWhiteLuminanceMaxB(), true, {}},
      {71, 0, 1, Vask3_10_Strings::IDS_SetWhiteLuminanceDefaultB(), true, {}},
      {71, 1, 0, Vask3_10_Strings::IDS_SetWhiteLuminanceDefaultC(), true, {}},
  };
  // Each case gets its own task and host, so the messages, icons and images compared below come
  // from that case alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Globals::gGamma.Set(LumtraProperty::mHasContrast, c.contrast);
    Globals::gGamma.Set(LumtraProperty::mHasBacklight, c.backlight);
    CalibrateG task;
    HeadlessCalibrateHost host;
    host.Bind(task, 0);
    // Stops the test here if the class does not claim the code, since the results of Dispatch
    // would then say nothing about it.
    ASSERT_TRUE(task.HandlesCode(c.code));
    // These codes are in none of CalibrateG's expected lists above, so the test puts the code in
    // by hand and sets the index of the entry to follow it.
    task.mTask = c.code;
    task.mNextTask = 5;
    // Taken after Bind, so that only patches shown by Dispatch count.
    const size_t patches = host.log.size();
    // Starts at a value other than the expected 0, so the check below proves that Dispatch wrote
    // to it.
    int64_t done = 7;
    EXPECT_EQ(task.Dispatch(done), 0);
    EXPECT_EQ(done, 0);
    // Moving on means loading the entry at mNextTask and then raising the index: from 5 the task
    // takes mTaskList[5], which is 10 in CalibrateG's list, and the index becomes 6.
    EXPECT_EQ(task.mTask, task.mTaskList[5]);
    EXPECT_EQ(task.mNextTask, 6);
    if (!c.text.empty()) {
      ASSERT_FALSE(host.messages.empty());
      EXPECT_EQ(host.messages.back(), c.text);
    }
    // Checks both directions: 48 and 49 must add nothing to the log, the other codes must add at
    // least one entry, and the last one must be full white.
    EXPECT_EQ(host.log.size() > patches, c.whitePatch);
    if (c.whitePatch) {
      EXPECT_EQ(host.log.back().patch, fw::RGB(255, 255, 255));
    }
    // Compared as a whole list, so codes without an icon must leave it empty. Code 48 sets 1
    // together with the picture checked next, and 49 sets 0 with no picture.
    EXPECT_EQ(host.icons, c.icons);
    EXPECT_EQ(host.images, c.code == 48 ? std::vector<std::string>{"IDB_LuminanceTarget_Black"}
                                        : std::vector<std::string>{});
  }
}

}  // namespace
