// The sheet: the pages it makes and where, the first page, the return stack
// and the help table.
#include <algorithm>
#include <ostream>
#include <typeinfo>

#include <gtest/gtest.h>

#include "globals/HelpPages.h"
#include "wizard_env.h"
#include "wizardframe/PageState.h"
#include "wizardpages/RegisterPages.h"

namespace wizard_test {
namespace {

using Sheet = WizardTest;

// Copies the matching entries in call order, so a later change to Calls() does not touch the
// result. rfind with position 0 accepts the prefix at the very start only: "set" picks "set 54"
// but not "button 54 Next".
std::vector<std::string> CallsStartingWith(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& call : Calls()) {
    if (call.rfind(prefix, 0) == 0) out.push_back(call);
  }
  return out;
}

// The order is the sheet's creation order as the probes record it in "create" calls. The loop then
// goes over all 58 panels, so an index missing from the list must have a null mPage entry, not
// merely an unrecorded page.
TEST_F(Sheet, MakesThePagesInOrderEachAtTheTopLeftOfItsPanel) {
  const std::vector<int64_t> order{54, 55, 12, 53, 25, 51, 52, 29, 20, 18, 15, 6, 5, 1,
                                   2,  46, 0,  34, 35, 41, 43, 4,  21, 24, 49, 22, 23, 47};
  WizardSheet& sheet = Open();
  std::vector<std::string> expected;
  for (int64_t index : order) expected.push_back("create " + std::to_string(index));
  EXPECT_EQ(CallsStartingWith("create"), expected);
  for (int64_t index = 0; index < 58; ++index) {
    const bool made = std::find(order.begin(), order.end(), index) != order.end();
    // ASSERT and not EXPECT, because the lines after it dereference the page.
    ASSERT_EQ(sheet.mPage[index] != nullptr, made) << index;
    if (!made) continue;
    WizardPage& page = *sheet.mPage[index];
    EXPECT_EQ(page.mIndex, index);
    EXPECT_EQ(page.Host(), &sheet) << index;
    EXPECT_EQ(page.Bounds(), (fw::Rect{0, 0, WizardPage::kWidth, WizardPage::kHeight})) << index;
    EXPECT_EQ(page.Visible(), index == 54) << index;
  }
  // mSheet is static, one pointer for all pages, and has to name the sheet opened here.
  EXPECT_EQ(WizardPage::mSheet, &sheet);
}

TEST_F(Sheet, OpensOnPage54InTheNormalTrackWithAnEmptyStack) {
  // What an earlier wizard left.
  WizardSheetShared::mTrack = 4;
  // Track and stack top are static and outlast a window, so both are given leftovers here. Open
  // must put them back itself, since SetUp's reset ran before these lines.
  WizardSheet::mReturnTop = 256;
  WizardSheet& sheet = Open();
  EXPECT_EQ(sheet.CurrentIndex(), 54);
  EXPECT_EQ(CallsStartingWith("set"), std::vector<std::string>{"set 54"});
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
  // A pop from an empty stack answers 54 and beeps. The beep is what tells this apart from a stack
  // that really held 54.
  EXPECT_EQ(sheet.PopReturn(), 54);
  EXPECT_EQ(Beeps(), 1u);
  // Next has the focus, after the sheet in the tab order.
  EXPECT_EQ(wizard_->next.TabIndex(), 0);
  EXPECT_EQ(sheet.TabIndex(), 1);
}

// The page activated without being shown depends on the kind of one-click run: 47 for a
// recalibration, 21 for a calibration.
struct OneClickCase {
  bool recal;
  int64_t settingsPage;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OneClickCase.
void PrintTo(const OneClickCase& c, std::ostream* os) { *os << (c.recal ? "recalibration" : "calibration"); }

class OneClick : public WizardTest, public ::testing::WithParamInterface<OneClickCase> {};

TEST_P(OneClick, ActivatesTheHiddenSettingsPageThenShowsPage1) {
  // The shell flags must be set before Open, because the choice of the first page is made while
  // the window opens.
  shell_.tapwise = true;
  shell_.tapwiseRecal = GetParam().recal;
  WizardSheet& sheet = Open();
  const std::string settings = "set " + std::to_string(GetParam().settingsPage);
  // Two activations, but only page 1 ends up visible. The settings page comes first, so whatever
  // its OnSetActive sets up is in place when page 1 becomes active.
  EXPECT_EQ(CallsStartingWith("set"), (std::vector<std::string>{settings, "set 1"}));
  EXPECT_EQ(sheet.CurrentIndex(), 1);
  EXPECT_TRUE(sheet.mPage[1]->Visible());
  EXPECT_FALSE(sheet.mPage[GetParam().settingsPage]->Visible());
  // Back has nowhere to go: a beep, and page 1 stays.
  sheet.CurrentPage()->WP_Back();
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(sheet.CurrentIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sheet, OneClick, ::testing::Values(OneClickCase{true, 47}, OneClickCase{false, 21}));

// Three pushes give three silent pops, last in first out. Only the fourth pop finds nothing, beeps
// and falls back to 54.
TEST_F(Sheet, ReturnStackPopsInReverseOrderAndBeepsWhenEmpty) {
  WizardSheet& sheet = Open();
  for (int64_t page : {3, 7, 9}) sheet.PushReturn(page);
  EXPECT_EQ(sheet.PopReturn(), 9);
  EXPECT_EQ(sheet.PopReturn(), 7);
  EXPECT_EQ(sheet.PopReturn(), 3);
  EXPECT_EQ(Beeps(), 0u);
  EXPECT_EQ(sheet.PopReturn(), 54);
  EXPECT_EQ(Beeps(), 1u);
}

// The stack holds 257 entries. Of the 300 pushes, 0 to 299, the first 300 - 257 = 43 (pages 0 to
// 42) fall out at the bottom, which leaves 43 as the oldest and 299 on top.
TEST_F(Sheet, FullStackDropsItsOldestEntry) {
  WizardSheet& sheet = Open();
  for (int64_t page = 0; page < 300; ++page) sheet.PushReturn(page);
  const std::vector<int64_t> stack = sheet.ReturnStack();
  ASSERT_EQ(stack.size(), 257u);
  EXPECT_EQ(stack.front(), 43);
  EXPECT_EQ(stack.back(), 299);
  EXPECT_EQ(sheet.PopReturn(), 299);
  EXPECT_EQ(sheet.PopReturn(), 298);
  WizardSheet::ClearReturn();
  EXPECT_TRUE(sheet.ReturnStack().empty());
  EXPECT_EQ(sheet.PopReturn(), 54);
  EXPECT_EQ(Beeps(), 1u);
}

// No page is made for index 3, yet the panel can be moved there. Callers of CurrentPage must
// therefore expect null, and the page shown before is hidden all the same.
TEST_F(Sheet, AnEmptyPanelHasNoPage) {
  WizardSheet& sheet = Open();
  sheet.SetValue(3);
  EXPECT_EQ(sheet.CurrentPage(), nullptr);
  EXPECT_FALSE(sheet.mPage[54]->Visible());
}

TEST_F(Sheet, HelpFileOfEveryPage) {
  const std::vector<std::pair<int64_t, std::string>> table{
      {0, "INF_TavrelProof.htm"},           {1, "CAL_PlaceSensor.htm"},
      {2, "CAL_SaveProfile.htm"},           {4, "INF_SelectWorkflow.htm"},
      {5, "CLR_AdjustKelvinPresets.htm"},   {6, "CLR_AdjustKelvinSlider.htm"},
      {12, "INF_Welcome.htm"},              {15, "LCD_IdentifyControls.htm"},
      {18, "TGT_AmbientAnalysis.htm"},      {20, "TGT_SelectCurve.htm"},
      {21, "TGT_CalibrationSettings.htm"},  {22, "TGT_AdvCalibrationSettings.htm"},
      {23, "INF_ProfileOverview.htm"},      {24, "INF_ExpertConsole.htm"},
      {25, "TGT_DisplayType.htm"},          {29, "TGT_VorpinSummary.htm"},
      {34, "MeasureAmbientLight.htm"},      {35, "CorvasyncOne-3.htm"},
      {41, "CorvasyncOne-2.htm"},           {43, "CorvasyncMany-2.htm"},
      {46, "CAL_ProfileCreated.htm"},       {47, "TGT_CalibrationSettings.htm"},
      {49, "CorvasyncOne-1.htm"},           {51, "TGT_MakeModel.htm"},
      {52, "TGT_DisplayTechnology.htm"},    {53, "kTGT_Monitor.htm"},
      {54, "INF_SoftproofWorkflow.htm"},    {55, "INF_SoftproofStart.htm"},
  };
  WizardSheet& sheet = Open();
  // Each name is checked twice, as the field the page carries and as the answer of the lookup, so
  // the two cannot drift apart.
  for (const auto& [index, file] : table) {
    EXPECT_EQ(sheet.mPage[index]->fHelpFileName, file) << index;
    EXPECT_EQ(sheet.mPage[index]->TranslateHelpIndex(index), file) << index;
  }
  // The known indices must not have logged anything. This also makes sure that the one message
  // expected below comes from looking up index 3.
  EXPECT_TRUE(world().TakeMessages().empty());
  EXPECT_EQ(sheet.mPage[54]->TranslateHelpIndex(3), "");
  EXPECT_EQ(world().TakeMessages(), std::vector<std::string>{"WizardPage.TranslateHelpIndex - unknown index 3"});
}

// Keeps a reference to the caller's vector, so the engine must be taken out again before that
// vector goes away.
class RecordingHelp : public UniHelpEngine {
 public:
  explicit RecordingHelp(std::vector<std::string>& runs) : runs_(runs) {}
  void Run(const fw::FolderItem& page) override { runs_.push_back(page.Name()); }

 private:
  std::vector<std::string>& runs_;
};

TEST_F(Sheet, HelpOfAPageWithoutAFileTellsTheUserInsteadOfAnEmptyViewer) {
  std::vector<std::string> runs;
  SetUniHelp(std::make_unique<RecordingHelp>(runs));
  WizardSheet& sheet = Open();
  // Index 3 is not among the pages the sheet makes on opening and has no help file, which makes it
  // the case wanted here.
  WizardPage& stray = sheet.Page(3);
  EXPECT_EQ(stray.fHelpFileName, "");
  // Drops what was logged up to here, so that the next check sees the message of WP_Help alone.
  world().TakeMessages();
  stray.WP_Help();
  EXPECT_EQ(world().TakeMessages(), std::vector<std::string>{"WizardPage.TranslateHelpIndex - unknown index 3"});
  EXPECT_TRUE(runs.empty());
  // Done inside the test body, because runs is destroyed at its end, before TearDown.
  SetUniHelp(nullptr);
}

TEST_F(Sheet, EveryPageIndexHasItsClass) {
  const std::vector<std::pair<int64_t, std::string>> classes{
      {0, "CAL_BeforeAfter"},         {1, "CAL_PlaceSensor"},
      {2, "CAL_ProfileName"},         {4, "INF_SelectInterface"},
      {5, "CLR_KelvinPreset"},        {6, "CLR_KelvinSlider"},
      {12, "INF_Introduction"},       {15, "TGT_IdentifyControls"},
      {18, "TGT_AmbientAnalysis"},    {20, "TGT_Curve"},
      {21, "TGT_CalibrationSettings"}, {22, "TGT_AdvancedCalibrationSettings5"},
      {23, "CAL_ProfileOverview"},    {24, "TGT_ExpertCalibrationSettings"},
      {25, "TGT_MonitorType"},        {29, "TGT_VorpinSummary"},
      {34, "TGT_AmbientMeasurement"}, {35, "CAL_MeasureBrightness"},
      {41, "TGT_CorvasyncSettings"},  {43, "CAL_SaveTarget"},
      {46, "CAL_ProfileCreated"},     {47, "TGT_RecalibrationSettings"},
      {49, "TGT_Corvasync"},          {51, "TGT_MakeModel"},
      {52, "TGT_DisplayTechnology"},  {53, "TGT_Monitor"},
      {54, "INF_SoftProofWorkflow"},  {55, "INF_SoftProofStart"},
  };
  // SetUp has registered the probes. The real makers must replace them before Open, which is when
  // the pages are made.
  wizardpages::RegisterPages();
  WizardSheet& sheet = Open();
  for (const auto& [index, name] : classes) {
    ASSERT_NE(sheet.mPage[index], nullptr) << index;
    const std::string mangled = typeid(*sheet.mPage[index]).name();
    // Relies on the Itanium C++ ABI, where typeid gives a class at global scope as its name's
    // length followed by the name, e.g. "15CAL_PlaceSensor". A page class moved into a namespace,
    // or a compiler with other type names, would fail here.
    EXPECT_EQ(mangled, std::to_string(name.size()) + name) << index;
  }
  // The pages that start a track over whenever they become active.
  for (const auto& [index, track] : std::vector<std::pair<int64_t, int64_t>>{{4, 0}, {24, 0}, {47, 0}, {49, 1}}) {
    // 5 differs from each expected track, so a page that leaves the track alone is noticed.
    WizardSheetShared::mTrack = 5;
    sheet.mPage[index]->OnSetActive();
    EXPECT_EQ(WizardSheetShared::mTrack, track) << index;
  }
  // Page makers are static and would outlast this test, so the probes go back in.
  RegisterProbes();
}

}  // namespace
}  // namespace wizard_test
