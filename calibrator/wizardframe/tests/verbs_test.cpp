// The page verbs: their steps in order, the stack and the page shown.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "globals/HelpPages.h"
#include "wizard_env.h"

namespace wizard_test {
namespace {

// Go12 always names page 12, which is also the page the cases start from, so it covers going to
// the page already shown.
enum class Verb { Next, Back, Go12, Help, Action };

// The first fields after the name set up the page's answers. The last three are what must hold
// afterwards: the recorded calls, the return stack from oldest to newest, and the index shown.
struct VerbCase {
  const char* name;
  Verb verb;
  bool agrees;  // the page's OnKillActive
  bool cancel;  // the page's OnButtonClick sets handled
  std::vector<std::string> calls;
  std::vector<int64_t> stack;
  int64_t shown;
};

void PrintTo(const VerbCase& c, std::ostream* os) { *os << c.name; }

class WizardPageVerbs : public WizardTest, public ::testing::WithParamInterface<VerbCase> {};

void RunVerb(WizardPage& page, Verb verb) {
  switch (verb) {
    case Verb::Next:
      page.WP_Next();
      break;
    case Verb::Back:
      page.WP_Back();
      break;
    case Verb::Go12:
      page.WP_Go(12);
      break;
    case Verb::Help:
      page.WP_Help();
      break;
    case Verb::Action:
      page.WP_Action();
      break;
  }
}

// The count is static because the engine is handed over to SetUniHelp and the test keeps no
// pointer to it. It therefore carries over between cases and has to be zeroed in each.
class NoHelp : public UniHelpEngine {
 public:
  void Run(const fw::FolderItem&) override { ++runs; }
  static inline int runs = 0;
};

// Every case starts on page 12 with 54 on the stack, runs one verb, and compares calls, stack and
// page shown. A step that is skipped, repeated or out of order shows up in the list of calls.
TEST_P(WizardPageVerbs, StepsInOrder) {
  const VerbCase& c = GetParam();
  // The help content, with page 12's topic.
  const std::string help = world().Folder() + "/help";
  std::filesystem::create_directories(help + "/ENU");
  // The temporary stream closes at the end of the statement, so the topic is on disk before the
  // wizard opens.
  std::ofstream(help + "/ENU/INF_Welcome.htm") << "<html></html>";
  app_.help = fw::FolderItem(help);
  NoHelp::runs = 0;
  SetUniHelp(std::make_unique<NoHelp>());
  WizardSheet& sheet = Open();
  // Page 12 first, with 54 on the stack, so that Back has a page to return to.
  sheet.CurrentPage()->WP_Next();
  ASSERT_EQ(sheet.CurrentIndex(), 12);
  WizardPage& page = *sheet.CurrentPage();
  // Keeps the probe's own handler, since the next statement replaces it. The wrapper calls it
  // first, so the click is recorded even when the case cancels it.
  auto record = page.OnButtonClick;
  page.OnButtonClick = [record, &c](bool& handled, Enums::ButtonClickType type) {
    record(handled, type);
    handled = c.cancel;
  };
  // This hook only supplies the answer. The "kill 12" entry comes from ProbePage::OnKillActive,
  // whichever answer is given.
  page.onKillActive = [&c] { return c.agrees; };
  // Opening the wizard and the step from 54 to 12 have recorded calls too; only those of the verb
  // are compared.
  Calls().clear();
  RunVerb(page, c.verb);
  EXPECT_EQ(Calls(), c.calls);
  EXPECT_EQ(sheet.ReturnStack(), c.stack);
  EXPECT_EQ(sheet.CurrentIndex(), c.shown);
  EXPECT_EQ(sheet.mPage[c.shown]->Visible(), true);
  // The help engine runs once for an uncancelled Help and stays idle for the other verbs.
  EXPECT_EQ(NoHelp::runs, c.verb == Verb::Help && !c.cancel ? 1 : 0);
  SetUniHelp(nullptr);
}

// From page 12 (54 on the stack); the routing leaves 12 for 52 on a known display.
INSTANTIATE_TEST_SUITE_P(
    Sheet, WizardPageVerbs,
    ::testing::Values(
        VerbCase{"NextCancelled", Verb::Next, true, true, {"button 12 Next"}, {54}, 12},
        VerbCase{"NextRefused", Verb::Next, false, false, {"button 12 Next", "kill 12"}, {54}, 12},
        VerbCase{"Next", Verb::Next, true, false, {"button 12 Next", "kill 12", "set 52"}, {54, 12}, 52},
        VerbCase{"BackCancelled", Verb::Back, true, true, {"button 12 Back"}, {54}, 12},
        // Back asks no OnKillActive of page 12 and cannot be refused.
        VerbCase{"Back", Verb::Back, false, false, {"button 12 Back", "set 54"}, {}, 54},
        VerbCase{"GoRefused", Verb::Go12, false, false, {"kill 12"}, {54}, 12},
        // No button event; the index shown already is pushed once more.
        VerbCase{"Go", Verb::Go12, true, false, {"kill 12", "set 12"}, {54, 12}, 12},
        VerbCase{"HelpCancelled", Verb::Help, true, true, {"button 12 Help"}, {54}, 12},
        VerbCase{"Help", Verb::Help, true, false, {"button 12 Help"}, {54}, 12},
        VerbCase{"Action", Verb::Action, true, false, {"button 12 Action"}, {54}, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// Next pushes 54 and Back takes it off again, so the stack ends empty. The status bar hears of
// each page as it is shown, 12 and then 54.
TEST_F(WizardTest, NextThenBackReturnsToThePageLeft) {
  WizardSheet& sheet = Open();
  std::vector<int64_t> status;
  sheet.OnUpdateStatusBar = [&status](int64_t page) { status.push_back(page); };
  sheet.CurrentPage()->WP_Next();
  sheet.CurrentPage()->WP_Back();
  EXPECT_EQ(sheet.CurrentIndex(), 54);
  EXPECT_TRUE(sheet.ReturnStack().empty());
  EXPECT_EQ(status, (std::vector<int64_t>{12, 54}));
}

// Next on page 23 has no page to go to. It still asks OnKillActive and pushes 23, but then quits
// instead of activating a page, and the status bar gets -1.
TEST_F(WizardTest, TheEndOfTheWalkQuitsOnceAndChangesNoPage) {
  WizardSheet& sheet = Open();
  std::vector<int64_t> status;
  sheet.OnUpdateStatusBar = [&status](int64_t page) { status.push_back(page); };
  // Moves the panel directly: nothing is pushed and the status bar is not told, which is why -1 is
  // the only status expected.
  sheet.SetValue(23);
  Calls().clear();
  sheet.CurrentPage()->WP_Next();
  EXPECT_EQ(shell_.quits, 1);
  EXPECT_EQ(sheet.CurrentIndex(), 23);
  EXPECT_EQ(sheet.ReturnStack(), std::vector<int64_t>{23});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"button 23 Next", "kill 23"}));
  EXPECT_EQ(status, std::vector<int64_t>{-1});
}

// The new page's OnSetActive has to run before the panel moves and the stack changes. Otherwise an
// exception from it would leave the wizard on a half-entered page or with an extra entry.
TEST_F(WizardTest, AThrowingOnSetActiveLeavesPanelAndStackAsTheyWere) {
  WizardSheet& sheet = Open();
  sheet.mPage[12]->onSetActive = [] { throw std::runtime_error("page 12 failed"); };
  EXPECT_THROW(sheet.CurrentPage()->WP_Next(), std::runtime_error);
  EXPECT_EQ(sheet.CurrentIndex(), 54);
  EXPECT_TRUE(sheet.ReturnStack().empty());
  EXPECT_TRUE(sheet.mPage[54]->Visible());
  EXPECT_FALSE(sheet.mPage[12]->Visible());
  // The same must hold for WP_Go, which comes without a button event.
  EXPECT_THROW(sheet.CurrentPage()->WP_Go(12), std::runtime_error);
  EXPECT_EQ(sheet.CurrentIndex(), 54);
  EXPECT_TRUE(sheet.ReturnStack().empty());
  // Back onto a failing page: the stack keeps its entry, the track its value.
  sheet.mPage[12]->onSetActive = nullptr;
  sheet.CurrentPage()->WP_Next();
  sheet.mPage[54]->onSetActive = [] { throw std::runtime_error("page 54 failed"); };
  // Back may remove the entry only once page 54 has been activated. If it popped first, the
  // failure would lose the way back.
  EXPECT_THROW(sheet.CurrentPage()->WP_Back(), std::runtime_error);
  EXPECT_EQ(sheet.CurrentIndex(), 12);
  EXPECT_EQ(sheet.ReturnStack(), std::vector<int64_t>{54});
}

// The exception passes through WP_Next to the caller and counts as neither consent nor refusal;
// panel and stack stay as they are.
TEST_F(WizardTest, AThrowingOnKillActiveChangesNothing) {
  WizardSheet& sheet = Open();
  sheet.mPage[54]->onKillActive = []() -> bool { throw std::runtime_error("refused loudly"); };
  EXPECT_THROW(sheet.CurrentPage()->WP_Next(), std::runtime_error);
  EXPECT_EQ(sheet.CurrentIndex(), 54);
  EXPECT_TRUE(sheet.ReturnStack().empty());
}

// Unlike page 12, page 55 has its OnKillActive called on Back. The hook answers false, but the
// answer does not hold the page: "set 54" follows.
TEST_F(WizardTest, BackFromTheSoftProofStartAsksItsOnKillActiveButGoesBack) {
  WizardSheet& sheet = Open();
  sheet.CurrentPage()->WP_Go(55);
  sheet.mPage[55]->onKillActive = [] { return false; };
  Calls().clear();
  sheet.CurrentPage()->WP_Back();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"button 55 Back", "kill 55", "set 54"}));
  EXPECT_EQ(sheet.CurrentIndex(), 54);
}

// The track before Back, the page Back returns to, and the track expected afterwards.
struct TrackCase {
  int64_t before;
  int64_t target;
  int64_t after;
};

void PrintTo(const TrackCase& c, std::ostream* os) {
  *os << "track " << c.before << ", back onto " << c.target;
}

class BackTrackRules : public WizardTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(BackTrackRules, TrackAfterBack) {
  WizardSheet& sheet = Open();
  // Puts the target on the stack by hand, so Back can be tried onto a page without walking there
  // first.
  sheet.PushReturn(GetParam().target);
  sheet.SetValue(52);
  // Set last, because Open resets the track to 0 and this value must be the one in force when Back
  // is pressed.
  WizardSheetShared::mTrack = GetParam().before;
  sheet.CurrentPage()->WP_Back();
  EXPECT_EQ(sheet.CurrentIndex(), GetParam().target);
  EXPECT_EQ(WizardSheetShared::mTrack, GetParam().after);
}

// Back onto 53, 25, 51 or 15 gives track 2, here from 0 and, for 53, also from 2. Back onto 12
// turns 2 into 0 but leaves 1 alone, and back onto 4 keeps 0.
INSTANTIATE_TEST_SUITE_P(Sheet, BackTrackRules,
                         ::testing::Values(TrackCase{2, 12, 0}, TrackCase{0, 53, 2}, TrackCase{0, 25, 2},
                                           TrackCase{0, 51, 2}, TrackCase{0, 15, 2}, TrackCase{2, 53, 2},
                                           TrackCase{1, 12, 1}, TrackCase{0, 4, 0}));

}  // namespace
}  // namespace wizard_test
