// The start-up checklist in its sheet over a window: every confirmation
// (Continue, Return, Escape) stores the box and hands back the very flow
// object; the option box's width follows the language; the help link opens
// its page and nothing else.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/application.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "stages/modalStartup.h"
#include "stages_env.h"
#include "texts/Vask3_10_Strings.h"
#include "toolkit/modal.h"

namespace stages_test {
namespace {

class StartupTest : public StagesTest {
 public:
  using StagesTest::ClickOn;
  using StagesTest::host;

 protected:
  // The checklist over the host window, answered as the main window
  // answers it: the opener closes the sheet.
  modalStartup& Show() {
    // Embedding the empty container makes the host window on the first call; later calls in one
    // test reuse that window, so several sheets can open over it in turn.
    Embed(std::make_unique<TavrelUI::OmbrixStageContainer>());
    // As tall as the main window, which the checklist is made to fit.
    host->SetHeight(ombrixMainWindow::kHeight);
    // A new flow object for each showing, kept in the member because the tests check identity with
    // SameObject, which an equal copy made elsewhere would not prove.
    flow = fw::JSONItem();
    flow.SetValue("type", fw::Variant(int64_t{0}));
    auto content = std::make_unique<modalStartup>(flow);
    // Taken before the move: the sheet takes over the pointer, but the checklist stays where it
    // was allocated, so the reference holds as long as the sheet keeps it.
    modalStartup& shown = *content;
    // Captures the fixture rather than the sheet, since sheet gets its value only from ShowIn
    // below; it is read when an answer arrives.
    content->onOnAction = [this](const fw::JSONItem& result) {
      results.push_back(result);
      if (sheet) sheet->Close();
    };
    auto made = std::make_unique<TavrelUI::OmbrixModal>(std::move(content));
    sheetHidden = false;
    made->onHidden = [this] { sheetHidden = true; };
    sheet = TavrelUI::OmbrixModal::ShowIn(std::move(made), host.get());
    // Lets the slide-in finish, with 100 ms to spare, so that clicks meet the controls at their
    // final places.
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
    return shown;
  }
  std::string Stored() { return Globals::gNewPrefs->GetValue("startupDontShowAgain"); }

  fw::JSONItem flow;
  TavrelUI::OmbrixModal* sheet = nullptr;
  bool sheetHidden = false;
  std::vector<fw::JSONItem> results;
};

struct Confirm {
  const char* how;
  std::function<void(StartupTest& test, modalStartup& checklist)> act;
};

// The two keys go to the host window and not to a control of the checklist, so they test the way
// from window to sheet as well.
const Confirm kConfirms[] = {
    {"click Continue", [](StartupTest& t, modalStartup& c) { t.ClickOn(c.confirmButton()); }},
    {"Return", [](StartupTest& t, modalStartup&) { fw::testing::PressKey(*t.host, "\r"); }},
    {"Escape", [](StartupTest& t, modalStartup&) { fw::testing::PressKey(*t.host, "\x1b"); }},
};

TEST_F(StartupTest, EveryConfirmationStoresTheBoxAndHandsBackTheVeryFlowObject) {
  for (const Confirm& c : kConfirms) {
    for (bool ticked : {false, true}) {
      SCOPED_TRACE(std::string(c.how) + (ticked ? ", ticked" : ", clear"));
      // "0" is neither of the texts a confirmation writes ("True" or "False"), so the checks below
      // can tell an untouched preference from one stored in this pass.
      Globals::gNewPrefs->SetValue("startupDontShowAgain", std::string("0"), true);
      results.clear();
      modalStartup& checklist = Show();
      EXPECT_TRUE(checklist.confirmButton().HasFocus());
      if (ticked) ClickOn(checklist.dontShowOption());
      EXPECT_EQ(checklist.dontShowOption().Value(), ticked);
      EXPECT_EQ(Stored(), "0") << "nothing stored before the confirmation";
      c.act(*this, checklist);
      ASSERT_EQ(results.size(), 1u);
      EXPECT_TRUE(results[0].SameObject(flow));
      EXPECT_EQ(results[0].ToString(), R"({"type":0})") << "no key of the checklist's own";
      EXPECT_EQ(Stored(), ticked ? "True" : "False");
      // The sheet must be gone before the next pass opens another one over the same host.
      RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
      EXPECT_TRUE(sheetHidden);
    }
  }
}

TEST_F(StartupTest, ATickedBoxKeepsTheChecklistAwayAtTheNextStart) {
  modalStartup& checklist = Show();
  ClickOn(checklist.dontShowOption());
  ClickOn(checklist.confirmButton());
  ASSERT_EQ(Stored(), "True");
  RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  Open(true);
  EXPECT_EQ(window->modalStartup, nullptr);
}

TEST_F(StartupTest, AConfirmationWhileTheSheetSlidesOutWritesAndAnswersAgain) {
  modalStartup& checklist = Show();
  // No RunFor stands between the two presses, so the sheet closed by the first is still sliding
  // out when the second arrives, now with the box ticked.
  checklist.confirmButton().Press();
  checklist.dontShowOption().SetValue(true);
  checklist.confirmButton().Press();
  EXPECT_EQ(results.size(), 2u) << "this opener keeps listening; the main window lets go after the first";
  EXPECT_EQ(Stored(), "True");
}

// The box grows about its middle: 223 + 240 / 2 = 343 without extra width, 208 + 270 / 2 = 343
// with 30 more, and 190 + 305 / 2 = 342.5 with 65 more.
TEST_F(StartupTest, TheOptionBoxWidensForLongerLanguages) {
  const struct {
    const char* code;
    const char* language;
    int left, width;
  } kCases[] = {{"de", "DEU", 190, 305}, {"it", "ITA", 190, 305}, {"ru", "RUS", 190, 305},
                {"es", "ESP", 208, 270}, {"fr", "FRA", 223, 240}, {"ja", "JPN", 223, 240}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.language);
    UseTranslation(c.code, {{"QVN_21_Strings.kLanguage", c.language}});
    // Made anew after the language is set, and measured without being shown in a window.
    modalStartup checklist{fw::JSONItem()};
    const fw::Control& box = checklist.dontShowOption();
    EXPECT_EQ(box.Left(), c.left);
    EXPECT_EQ(box.Width(), c.width);
  }
  // The code is compared in upper case.
  EXPECT_EQ(modalStartup::OptionExtraWidth("deu"), 65);
  EXPECT_EQ(modalStartup::OptionExtraWidth("esp"), 30);
  EXPECT_EQ(modalStartup::OptionExtraWidth("enu"), 0);
}

TEST_F(StartupTest, TheLinkOpensTheCalibrationHelpPageAndLeavesTheSheetOpen) {
  Globals::gNewPrefs->SetValue("startupDontShowAgain", std::string("0"), true);
  modalStartup& checklist = Show();
  // Drops what the shown sheet may have recorded, so that the single entry expected below belongs
  // to the click.
  services->ClearTranscript();
  ClickOn(checklist.learnMoreLink());
  ASSERT_EQ(services->Transcript().size(), 1u);
  EXPECT_EQ(services->Transcript()[0].kind, "url");
  EXPECT_EQ(services->Transcript()[0].text, Vask3_10_Strings::IDS_URL_HelpX2() + "-displaycalibration");
  EXPECT_TRUE(results.empty());
  // A sheet that had begun to close would have reported itself hidden by the end of this wait.
  RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  EXPECT_FALSE(sheetHidden);
  EXPECT_EQ(Stored(), "0");
}

TEST_F(StartupTest, TheDisplaySectionListsItsThreeStepsInOrder) {
  modalStartup& checklist = Show();
  const char* starts[3] = {" \u2219 Reset Contrast", " \u2219 Set the Color Temperature",
                           " \u2219 Adjust the Brightness"};
  const int tops[3] = {441, 461, 483};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(checklist.displayLine(i).Index(), i);
    // rfind with position 0 finds a match only at the very start, so this compares beginnings and
    // leaves the rest of the line free.
    EXPECT_EQ(checklist.displayLine(i).Text().rfind(starts[i], 0), 0u) << checklist.displayLine(i).Text();
    EXPECT_EQ(checklist.displayLine(i).Top(), tops[i]);
  }
  EXPECT_EQ(checklist.Width(), modalStartup::kWidth);
  EXPECT_EQ(checklist.Height(), modalStartup::kHeight);
  EXPECT_FALSE(checklist.iconHeader().Icon().IsNil()) << "the pictures are installed with the resources";
}

}  // namespace
}  // namespace stages_test
