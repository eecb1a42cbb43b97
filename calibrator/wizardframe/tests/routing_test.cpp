// The routing of each track, over the page holders and one to three virtual
// displays.
#include <filesystem>
#include <fstream>
#include <ostream>

#include <gtest/gtest.h>

#include "displayinfo/DisplayInfo.h"
#include "fw/screens.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "monitorlist/MonitorList.h"
#include "monitorlist_testing/list_fixture.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "settings/Settings.h"
#include "sim/sim.h"
#include "wizard_env.h"
#include "wizardframe/PageState.h"

namespace wizard_test {
namespace {

using plugins::LumtraProperty;
using Recal = TGT_RecalibrationSettingsShared;

// Asks the wizard sheet which page follows a given page and checks both the answer and what the
// call changes. The route depends on static and global state: the track in mTrack, the settings of
// the pages, the record of the current display and the simulated shell. NextPage may itself change
// the track, the kind of calibration, the current display or the return stack, so consecutive
// calls in a test build on each other and their order matters. The page to leave is passed in each
// time, so a test may jump to a page without walking there. An answer of -1 means that no page
// follows.
class WizardRouting : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    sheet_ = &Open();
  }
  int64_t Next(int64_t current) { return sheet_->NextPage(current); }
  // Writes both flags each time, so that no test depends on what the simulated display reports by
  // itself.
  static void Controls(bool presets, bool slider) {
    Globals::gGamma.Set(LumtraProperty::mHasKelvinPresets, presets ? 1 : 0);
    Globals::gGamma.Set(LumtraProperty::mHasKelvinSlider, slider ? 1 : 0);
  }
  static void Record(const std::string& key, const std::string& value) {
    DisplayInfo::SetValue(Globals::gGamma, key, value);
  }
  // Borrowed from Open(), which returns a reference; the fixture does not delete it.
  WizardSheet* sheet_ = nullptr;
};

// --- the normal track -------------------------------------------------------------------

TEST_F(WizardRouting, SoftProofWorkflowByPreference) {
  Globals::gNewPrefs->SetValue("SoftproofAtStartup", true);
  EXPECT_EQ(Next(54), 55);
  Globals::gNewPrefs->SetValue("SoftproofAtStartup", false);
  EXPECT_EQ(Next(54), 12);
  // Page 55 answers with itself, so Next does not leave it.
  EXPECT_EQ(Next(55), 55);
}

// One way to make the current display count as new. The function runs inside the test body,
// because the display it changes exists only after SetUp.
struct NewDisplayCase {
  const char* name;
  std::function<void()> make;
};

void PrintTo(const NewDisplayCase& c, std::ostream* os) { *os << c.name; }

class NewDisplay : public WizardRouting, public ::testing::WithParamInterface<NewDisplayCase> {};

// With one display the route goes straight to page 25; with two it first stops at page 53 to
// select one. Both routes switch to track 2.
TEST_P(NewDisplay, IntroductionStartsEditingTheDisplayInformation) {
  GetParam().make();
  EXPECT_EQ(Next(12), 25);
  EXPECT_EQ(WizardSheetShared::mTrack, 2);
  world().UseDescription("two-displays.json");
  MakeDisplayKnown();
  // MakeDisplayKnown gives the second half a known display to start from, so the condition under
  // test has to be applied again.
  GetParam().make();
  // The first call left the track at 2. Without this reset the call below would be routed on the
  // editing track.
  WizardSheetShared::mTrack = 0;
  EXPECT_EQ(Next(12), 53);
  EXPECT_EQ(WizardSheetShared::mTrack, 2);
}

// Each condition is enough alone. The user names carry a tab or spaces around -1 and -2, so the
// comparison has to ignore surrounding white space.
INSTANTIATE_TEST_SUITE_P(
    WizardRouting, NewDisplay,
    ::testing::Values(NewDisplayCase{"FirstCal", [] { DisplayInfo::SetValue(Globals::gGamma, "FirstCal", "1"); }},
                      NewDisplayCase{"UnknownKind", [] { Globals::gGamma.SetMonitorType(-1); }},
                      NewDisplayCase{"NewMonitorList",
                                     [] { DisplayInfo::SetValue(Globals::gGamma, "NewMonitorList", "1"); }},
                      NewDisplayCase{"UserNameMinus1",
                                     [] { DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", " -1\t"); }},
                      NewDisplayCase{"UserNameMinus2",
                                     [] { DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "-2 "); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the cases above: with none of those conditions, page 12 leads to page 52 and
// the track stays 0.
TEST_F(WizardRouting, IntroductionOnAKnownDisplayGoesToTheTechnology) {
  EXPECT_EQ(Next(12), 52);
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
  EXPECT_EQ(Next(52), 4);
}

TEST_F(WizardRouting, WorkflowChoice) {
  INF_SelectInterfaceShared::m_WorkflowWizard = true;
  INF_SelectInterfaceShared::m_WorkflowStudio = true;
  // Both flags are true here, so this also shows that the wizard workflow wins over the studio
  // one.
  EXPECT_EQ(Next(4), 47);
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
  INF_SelectInterfaceShared::m_WorkflowWizard = false;
  EXPECT_EQ(Next(4), 49);
  EXPECT_EQ(WizardSheetShared::mTrack, 1);
  // The studio choice moved the track to 1, and page 4 has to be left on the normal track again.
  WizardSheetShared::mTrack = 0;
  INF_SelectInterfaceShared::m_WorkflowStudio = false;
  EXPECT_EQ(Next(4), 24);
}

struct RecalCase {
  bool advanced;
  int64_t action;
  int64_t next;
  int64_t track;
  bool full;  // gFullCalibration after (it enters True)
};

void PrintTo(const RecalCase& c, std::ostream* os) {
  *os << "advanced " << c.advanced << ", action " << c.action;
}

class RecalibrationSettings : public WizardRouting, public ::testing::WithParamInterface<RecalCase> {};

TEST_P(RecalibrationSettings, ByAdvancedAndAction) {
  Controls(true, false);
  Globals::gFullCalibration = true;
  Recal::mAdvanced = GetParam().advanced;
  Recal::mCalibrationAction = GetParam().action;
  EXPECT_EQ(Next(47), GetParam().next);
  EXPECT_EQ(WizardSheetShared::mTrack, GetParam().track);
  EXPECT_EQ(Globals::gFullCalibration, GetParam().full);
  // The list is built whenever page 47 is left, even in the cases that go to page 22 or 1 and do
  // not show a controls page next. The 5 is there because the display has presets and no slider.
  EXPECT_EQ(sheet_->controlsScreensList, (std::vector<int64_t>{1, 5, 1}));
}

// The advanced flag is looked at before the action: action 0 leads to page 22 and keeps the full
// calibration when advanced, but to page 5 with the flag cleared when not. Action 1 changes to the
// check track, and action 2 differs from 0 only in keeping the full calibration.
INSTANTIATE_TEST_SUITE_P(WizardRouting, RecalibrationSettings,
                         ::testing::Values(RecalCase{true, 0, 22, 0, true}, RecalCase{false, 1, 1, 5, true},
                                           RecalCase{false, 0, 5, 0, false}, RecalCase{false, 2, 5, 0, true}));

TEST_F(WizardRouting, CalibrationSettingsLeaveTheKindAlone) {
  Controls(false, true);
  Globals::gFullCalibration = true;
  EXPECT_EQ(Next(21), 6);
  // Unlike page 47, page 21 must not touch this flag, whichever way it is left.
  EXPECT_TRUE(Globals::gFullCalibration);
  TGT_CalibrationSettingsShared::mAdvanced = true;
  EXPECT_EQ(Next(21), 22);
}

TEST_F(WizardRouting, BackToBasicDropsTwoEntries) {
  TGT_AdvancedCalibrationSettings5Shared::mBasic = true;
  // Leaving page 22 for the basic settings removes 22 and the 47 below it, so 12, 47, 22 becomes
  // 12. Otherwise going back from the basic page would lead to the pages just left.
  for (int64_t page : {12, 47, 22}) sheet_->PushReturn(page);
  Record("FirstCal", "0");
  EXPECT_EQ(Next(22), 47);
  EXPECT_EQ(sheet_->ReturnStack(), std::vector<int64_t>{12});
  Record("FirstCal", "1");
  // A first calibration returns to page 21 instead of 47, the page with the settings for that
  // case.
  EXPECT_EQ(Next(22), 21);
  // A stack of one entry becomes empty, not negative.
  EXPECT_TRUE(sheet_->ReturnStack().empty());
  // mReturnTop is the index of the last entry, so -1 is the empty stack. Taking two from index 0
  // without a limit would give -2.
  EXPECT_EQ(WizardSheet::mReturnTop, -1);
  TGT_AdvancedCalibrationSettings5Shared::mBasic = false;
  // With the basic flag off, page 22 follows the same action as page 47, and 1 again starts the
  // check track.
  Recal::mCalibrationAction = 1;
  EXPECT_EQ(Next(22), 1);
  EXPECT_EQ(WizardSheetShared::mTrack, 5);
}

struct ExpertCase {
  int64_t action;
  int64_t next;
  int64_t track;
  bool full;  // enters False for 1, True otherwise
};

void PrintTo(const ExpertCase& c, std::ostream* os) { *os << "action " << c.action; }

class ExpertConsole : public WizardRouting, public ::testing::WithParamInterface<ExpertCase> {};

TEST_P(ExpertConsole, ByAction) {
  Controls(true, true);
  TGT_ExpertCalibrationSettingsShared::mNextAction = GetParam().action;
  // Actions 0 and 1 enter with the opposite of the value they must leave, so doing nothing would
  // fail. The others enter True and must leave it alone.
  Globals::gFullCalibration = GetParam().action != 1;
  EXPECT_EQ(Next(24), GetParam().next);
  EXPECT_EQ(WizardSheetShared::mTrack, GetParam().track);
  EXPECT_EQ(Globals::gFullCalibration, GetParam().full);
}

// Actions 0 and 1 share a route and differ only in the flag, while 2 and 3 go to the sensor
// placement on tracks 5 and 4. Action 7 covers a value without a route of its own: it gives page 0
// and keeps the track.
INSTANTIATE_TEST_SUITE_P(WizardRouting, ExpertConsole,
                         ::testing::Values(ExpertCase{0, 5, 0, false}, ExpertCase{1, 5, 0, true},
                                           ExpertCase{2, 1, 5, true}, ExpertCase{3, 1, 4, true},
                                           ExpertCase{7, 0, 0, true}));

struct ControlsCase {
  const char* name;
  bool presets, slider, ambient;
  std::vector<int64_t> walk;  // from page 21 to page 1
};

void PrintTo(const ControlsCase& c, std::ostream* os) { *os << c.name; }

class ControlSteps : public WizardRouting, public ::testing::WithParamInterface<ControlsCase> {};

TEST_P(ControlSteps, WalkFromTheSettingsToThePlacement) {
  Controls(GetParam().presets, GetParam().slider);
  shell_.ambient = GetParam().ambient;
  std::vector<int64_t> walk;
  // Page 21 itself is not recorded, but the final 1 is. The loop also stops at eight pages, so a
  // route that runs in circles fails the comparison instead of hanging the test.
  int64_t page = 21;
  while (page != 1 && walk.size() < 8) walk.push_back(page = Next(page));
  EXPECT_EQ(walk, GetParam().walk);
}

// The controls pages come first, presets (5) before slider (6), and the room light adds 34 and 18
// after them. With everything on, the walk is 21, 5, 6, 34, 18, 1; with nothing on, page 21 leads
// directly to 1.
INSTANTIATE_TEST_SUITE_P(WizardRouting, ControlSteps,
                         ::testing::Values(ControlsCase{"PresetsOnly", true, false, false, {5, 1}},
                                           ControlsCase{"SliderOnly", false, true, false, {6, 1}},
                                           ControlsCase{"Both", true, true, false, {5, 6, 1}},
                                           ControlsCase{"Neither", false, false, false, {1}},
                                           ControlsCase{"BothRoomLight", true, true, true, {5, 6, 34, 18, 1}},
                                           ControlsCase{"NeitherRoomLight", false, false, true, {34, 18, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardRouting, IdentifyControlsByFirstCalibration) {
  Record("FirstCal", "1");
  EXPECT_EQ(Next(15), 21);
  Record("FirstCal", "0");
  EXPECT_EQ(Next(15), 47);
}

TEST_F(WizardRouting, PlaceSensorWithRoomLightSwitching) {
  Globals::gGamma.Set(LumtraProperty::mAmbientLight, 2);
  EXPECT_EQ(Next(1), 0);
  EXPECT_EQ(shell_.roomLightSwitches, 1);
  Globals::gGamma.Set(LumtraProperty::mAmbientLight, 1);
  EXPECT_EQ(Next(1), 2);
  // The counter adds up over the test, so a value still at 1 means that this call made no switch.
  // Only the ambient setting 2 switches, and it also skips page 2.
  EXPECT_EQ(shell_.roomLightSwitches, 1);
  EXPECT_EQ(Next(2), 0);
}

struct OneClickCase {
  const char* name;
  bool recal, prompt, switching;
  int64_t next;
  int switches;
};

void PrintTo(const OneClickCase& c, std::ostream* os) { *os << c.name; }

class OneClickPlacement : public WizardRouting, public ::testing::WithParamInterface<OneClickCase> {};

TEST_P(OneClickPlacement, EndsOrAsksTheName) {
  const OneClickCase& c = GetParam();
  shell_.tapwise = true;
  shell_.tapwiseRecal = c.recal;
  shell_.promptForName = c.prompt;
  // The flag starts equal to the recalibration choice and must end as its opposite, so both
  // directions prove that leaving page 1 sets it.
  Globals::gFullCalibration = c.recal;
  Globals::gGamma.Set(LumtraProperty::mAmbientLight, c.switching ? 2 : 0);
  EXPECT_EQ(Next(1), c.next);
  EXPECT_EQ(Globals::gFullCalibration, !c.recal);
  EXPECT_EQ(shell_.roomLightSwitches, c.switches);
  // The route out of page 2 depends on the prompt alone: the run ends there if the name was asked
  // for, and otherwise the normal route to page 0 applies.
  EXPECT_EQ(Next(2), c.prompt ? -1 : 0);
}

// NoPrompt has switching on and still expects no switch, because the run ends at page 1 without a
// prompt. With a prompt, switching replaces page 2: one switch is made and the run ends.
INSTANTIATE_TEST_SUITE_P(WizardRouting, OneClickPlacement,
                         ::testing::Values(OneClickCase{"NoPrompt", false, false, true, -1, 0},
                                           OneClickCase{"RecalNoPrompt", true, false, false, -1, 0},
                                           OneClickCase{"Prompt", false, true, false, 2, 0},
                                           OneClickCase{"PromptSwitching", true, true, true, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardRouting, TheEndOfTheNormalWalk) {
  std::vector<int64_t> status;
  sheet_->OnUpdateStatusBar = [&status](int64_t page) { status.push_back(page); };
  EXPECT_EQ(Next(0), 23);
  EXPECT_EQ(Next(29), 0);
  EXPECT_EQ(Next(23), -1);
  EXPECT_EQ(Next(34), 18);
  EXPECT_EQ(Next(18), 1);
  EXPECT_EQ(Next(46), 4);  // a page the track does not route
  // The status callback gets every answer, including the -1 at the end and the fallback to page 4.
  EXPECT_EQ(status, (std::vector<int64_t>{23, 0, -1, 18, 1, 4}));
}

// --- editing the display information ------------------------------------------------------

class EditDisplayInformation : public WizardRouting {
 protected:
  void SetUp() override {
    WizardRouting::SetUp();
    // Set after the base set-up, so that the tests start on track 2 whatever opening the wizard
    // did to this static.
    WizardSheetShared::mTrack = 2;
  }
  static std::string RecordFolder() {
    return DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
  }
  // The make-and-model list knows the virtual display (vendor "TVR",
  // product 4097) as a "Tavrel" "Sim Pro 24".
  void KnowTheDisplay() {
    const std::string settings = world().Folder() + "/settings.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // UseFile names it.
    std::ofstream(settings) << "{\"monitorListKey\": \"" << monitorlist_testing::KeySetting() << "\"}";
    settings::UseFile(settings);
    // The list is keyed by hexadecimal text: 1001 is 4097, and 52D2 is TVR packed as in an EDID,
    // five bits a letter (T 20, V 22, R 18). The list is enciphered under the key that the
    // settings file above provides, so the two must stay in step.
    const std::string list = monitorlist_testing::EncipherList(
        monitorlist_testing::ListText({{"52D2", "1001", "Tavrel", "Sim Pro 24", "LCD", "3"}}));
    fw::WriteFileAtomically(MonitorList::ListFolder().Child(MonitorList::kListFileName).Path(), list);
  }
  void TearDown() override {
    // UseFile is a free function whose choice would outlast this test, so it is undone before the
    // base fixture goes.
    settings::UseFile("");
    WizardRouting::TearDown();
  }
};

TEST_F(EditDisplayInformation, SelectionGoesToTheType) { EXPECT_EQ(Next(53), 25); }

TEST_F(EditDisplayInformation, AKnownDisplaySkipsMakeAndModel) {
  KnowTheDisplay();
  std::vector<int64_t> status;
  sheet_->OnUpdateStatusBar = [&status](int64_t page) { status.push_back(page); };
  EXPECT_EQ(Next(25), 15);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "Manufacturer"), "Tavrel");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "Model"), "Sim Pro 24");
  // The notification ran for the page routed as if 51 were left, then for 25's answer.
  EXPECT_EQ(status, (std::vector<int64_t>{15, 15}));
  EXPECT_EQ(WizardSheetShared::mTrack, 2);
}

TEST_F(EditDisplayInformation, ControlHeldForcesMakeAndModel) {
  KnowTheDisplay();
  world().Services().modifiers.meta = true;
  EXPECT_EQ(Next(25), 51);
  // The modifier changes only the route: the display is still looked up and its model stored, but
  // page 51 is shown so that the user can correct it.
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "Model"), "Sim Pro 24");
  world().Services().modifiers.meta = false;
  EXPECT_EQ(Next(51), 15);
}

TEST_F(EditDisplayInformation, AnUnknownDisplayAsksMakeAndModel) { EXPECT_EQ(Next(25), 51); }

TEST_F(EditDisplayInformation, LeavingWritesTheRecord) {
  Record("NewMonitorList", "1");
  EXPECT_EQ(Next(15), 52);
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
  const std::vector<std::string> files = test_world::FileNames(RecordFolder());
  // An assertion that stops the test, because files[0] is read next.
  ASSERT_EQ(files.size(), 1u);
  const std::string text = test_world::ReadText(RecordFolder() + "/" + files[0]);
  // The mark was set to 1 above and must be written as 0. Otherwise page 12 would treat the
  // display as new again the next time.
  EXPECT_NE(text.find("<NewMonitorList>0</NewMonitorList>"), std::string::npos) << text;
  EXPECT_TRUE(world().TakeMessages().empty());
}

TEST_F(EditDisplayInformation, AnUnwritableRecordIsReportedAndTheWalkGoesOn) {
  // A file where the record folder should be.
  const std::string folder = RecordFolder();
  // The folder may already exist, and a regular file can take its path only once it is gone.
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "in the way";
  // Drops messages from earlier steps, so that the single one counted below comes from leaving
  // page 15.
  world().TakeMessages();
  EXPECT_EQ(Next(15), 52);
  EXPECT_EQ(world().TakeMessages().size(), 1u);
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
}

// --- display matching -------------------------------------------------------------------

class Matching : public WizardRouting {
 protected:
  std::string Description() const override { return "three-displays.json"; }
  void SetUp() override {
    WizardRouting::SetUp();
    WizardSheetShared::mTrack = 1;
  }
  static void Mark(std::initializer_list<int> displays) {
    // Cleared first, so that marks from an earlier call do not add to the new ones. The indices
    // are not checked here; the tests use 0 to 2.
    TGT_CorvasyncShared::mMatchMonitor = {};
    for (int i : displays) TGT_CorvasyncShared::mMatchMonitor[i] = true;
  }
  static int64_t Current() { return Globals::gGammaTracker.GetCurrentGammaIndex(); }
  // The wizard's centre lies on display i.
  bool CentredOn(int64_t i) const {
    int64_t top, left, width, height, depth;
    Globals::gGammaTracker.GetGammaObject(i).GetMonitorBounds(top, left, width, height, depth);
    const fw::Rect b = wizard_->Bounds();
    const int64_t x = b.left + b.width / 2, y = b.top + b.height / 2;
    // The ranges include the first pixel and exclude the end: a display at left 0 with width 1920
    // holds 0 to 1919, and 1920 belongs to its neighbour. The global display must agree as well,
    // so moving the window alone is not enough.
    return x >= left && x < left + width && y >= top && y < top + height && Globals::gGamma == Globals::gGammaTracker.GetGammaObject(i);
  }
  static void Measured(int64_t i, double luminance) {
    plugins::Lumtra display = Globals::gGammaTracker.GetGammaObject(i);
    plugins::XYZColor white;
    // Reads the white point first and replaces only Y, so its other components are written back
    // unchanged. A negative luminance leaves the display unmeasured.
    display.GetCorrectedWhite(white);
    white.Y = luminance;
    display.SetCorrectedWhite(white);
  }
};

// Checks what the matching tests build on: three displays, each with its own peak. The count is
// asserted first because the loop indexes the displays.
TEST_F(Matching, ThreeDisplaysWithPeakLuminances) {
  ASSERT_EQ(Globals::gGammaTracker.GetCount(), 3);
  const std::vector<double> peaks{180.7, 152.2, 200};
  for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(sim::Active().displays[i].model.peak, peaks[i]);
}

TEST_F(Matching, DisplaysZeroAndTwo) {
  Mark({0, 2});
  // The refresh needs an open information window, and the wizard window serves as one.
  // OnlyDisplayOne leaves this out and expects no refresh.
  Globals::gInfo = wizard_.get();
  EXPECT_EQ(Next(49), 35);
  for (int64_t i = 0; i < 3; ++i) Measured(i, 100);
  EXPECT_EQ(Next(35), 34);
  EXPECT_EQ(Next(34), 41);
  EXPECT_EQ(Next(41), 43);
  EXPECT_EQ(Next(43), 1);
  EXPECT_EQ(Current(), 0);
  EXPECT_TRUE(CentredOn(0));
  EXPECT_EQ(Next(1), 2);
  // Page 2 closes the round for one display and leads back to page 1 for the next marked one.
  // Display 1 is not marked, so the run goes from 0 to 2.
  EXPECT_EQ(Next(2), 1);
  EXPECT_EQ(Current(), 2);
  EXPECT_TRUE(CentredOn(2));
  // Both start with values other than 0, so that the zeros expected below prove that the end of
  // the run resets them.
  CAL_BeforeAfterShared::mInitialTab = 1;
  TGT_CorvasyncPageShared::mProofImage = 3;
  EXPECT_EQ(Next(1), 2);
  EXPECT_EQ(Next(2), 0);
  EXPECT_EQ(Current(), 0);
  EXPECT_TRUE(CentredOn(0));
  EXPECT_EQ(CAL_BeforeAfterShared::mInitialTab, 0);
  EXPECT_EQ(TGT_CorvasyncPageShared::mProofImage, 0);
  // One refresh for each change of display seen above, from 0 to 2 and from 2 back to 0.
  EXPECT_EQ(shell_.refreshes, 2);
  EXPECT_EQ(Next(0), 23);
  EXPECT_EQ(Next(23), -1);
  EXPECT_EQ(WizardSheetShared::mTrack, 1);
}

TEST_F(Matching, OnlyDisplayOne) {
  Mark({1});
  EXPECT_EQ(Next(49), 35);
  // Display 1 is the only one marked, so its value alone lets page 35 go on.
  Measured(1, 90);
  EXPECT_EQ(Next(35), 34);
  EXPECT_EQ(Next(41), 43);
  EXPECT_EQ(Next(43), 1);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(Next(1), 2);
  EXPECT_EQ(Next(2), 0);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(shell_.refreshes, 0);  // no information window open
}

// Without marks there is nothing to wait for on page 35, yet the run still passes page 1 once, on
// display 0, and ends at page 2.
TEST_F(Matching, NoDisplayMarked) {
  Mark({});
  EXPECT_EQ(Next(49), 35);
  EXPECT_EQ(Next(35), 34);
  EXPECT_EQ(Next(41), 43);
  EXPECT_EQ(Next(43), 1);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Next(2), 0);
}

TEST_F(Matching, BrightnessRepeatsUntilEveryChosenDisplayIsMeasured) {
  Mark({0, 2});
  Globals::gGammaTracker.SetCurrentGammaObject(1);
  // The tracker's current index and gGamma are separate globals. Both are set, so that they name
  // the same display when page 49 is left.
  Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
  EXPECT_EQ(Next(49), 35);
  // Nothing is measured at first. Display 1 keeps its -1 to the end without holding up the walk,
  // because only the marked displays 0 and 2 are waited for.
  for (int64_t i = 0; i < 3; ++i) Measured(i, -1);
  EXPECT_EQ(Next(35), 35);
  Measured(0, 120);
  EXPECT_EQ(Next(35), 35);
  Measured(2, 130);
  EXPECT_EQ(Next(35), 34);
  // Back on the display current when page 49 was left.
  EXPECT_EQ(Current(), 1);
  EXPECT_TRUE(CentredOn(1));
}

TEST_F(Matching, ADisplayUnpluggedAfterTheChoice) {
  Mark({0, 1, 2});
  Globals::gGammaTracker.SetCurrentGammaObject(2);
  EXPECT_EQ(Next(49), 35);
  // Leaving page 49 remembers the current display as the one to return to. Here it is the one
  // about to disappear.
  EXPECT_EQ(WizardSheet::mainCorvasyncMonitor, 2);
  world().UseDescription("two-displays.json");
  // With two displays left the valid indices are 0 and 1, while the mark for 2 remains set. The
  // rest of the test checks that this old mark is not followed.
  ASSERT_EQ(Globals::gGammaTracker.GetCount(), 2);
  EXPECT_EQ(Next(41), 43);
  EXPECT_EQ(Next(43), 1);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Next(2), 1);
  EXPECT_EQ(Current(), 1);
  // Display 2 is gone: the run ends, on the main display instead of it.
  EXPECT_EQ(Next(2), 0);
  EXPECT_EQ(Current(), 0);
}

TEST_F(Matching, AnUnroutedPageEndsTheTrack) {
  // This track falls back to page 0, while the normal, profile and check tracks fall back to page
  // 4. Track 0 is restored in either case.
  EXPECT_EQ(Next(12), 0);
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
}

// --- profile only and calibration check ---------------------------------------------------

TEST_F(WizardRouting, ProfileOnlyTrack) {
  WizardSheetShared::mTrack = 4;
  EXPECT_EQ(Next(24), 1);
  EXPECT_EQ(Next(1), 0);
  EXPECT_EQ(Next(0), 23);
  EXPECT_EQ(Next(23), -1);
  // Reaching the end does not reset the track; only the page without a route below does.
  EXPECT_EQ(WizardSheetShared::mTrack, 4);
  // Kept for last, because the fallback leaves track 4 and later calls would follow the normal
  // routes.
  EXPECT_EQ(Next(21), 4);
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
}

TEST_F(WizardRouting, CalibrationCheckTrack) {
  WizardSheetShared::mTrack = 5;
  EXPECT_EQ(Next(21), 1);
  EXPECT_EQ(Next(22), 1);
  EXPECT_EQ(Next(1), 29);
  EXPECT_EQ(Next(29), 0);
  EXPECT_EQ(Next(0), 23);
  EXPECT_EQ(Next(23), -1);
  TGT_AdvancedCalibrationSettings5Shared::mBasic = true;
  // A single entry is pushed, so dropping two has to stop at the empty stack here too. Going back
  // to the basic settings keeps the check track.
  sheet_->PushReturn(22);
  EXPECT_EQ(Next(22), 47);
  EXPECT_EQ(WizardSheet::mReturnTop, -1);
  EXPECT_EQ(WizardSheetShared::mTrack, 5);
  EXPECT_EQ(Next(24), 4);
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
}

TEST_F(WizardRouting, RecalibrateAfterACheck) {
  WizardSheetShared::mTrack = 5;
  // Starts True, so that the False expected below shows the route itself clears it.
  Globals::gFullCalibration = true;
  TGT_VorpinSummaryShared::mRecalibrate = true;
  // Without the recalibrate choice page 29 leads to 0. With it the walk returns to page 47 on the
  // normal track, with the radio choice already set to 2.
  EXPECT_EQ(Next(29), 47);
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
  EXPECT_EQ(Recal::mRadio, 2);
  EXPECT_FALSE(Globals::gFullCalibration);
}

}  // namespace
}  // namespace wizard_test
