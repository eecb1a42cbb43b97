// The profile-saved and lookup-table reset sheets, shown in a window as
// their openers show them: the result of each button and key, once; the
// focus on OK; the layout of the buttons.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "fw/ui_testing.h"
#include "stages/modals.h"
#include "stages_env.h"
#include "toolkit/modal.h"

namespace stages_test {
namespace {

// Show puts a sheet over an otherwise empty host window and gathers every answer as JSON text in
// `results`. Comparing the whole vector catches a missing answer, a wrong one and a second one
// alike.
class ModalsTest : public StagesTest {
 protected:
  // Shows the content in a sheet over the host window; the opener's answer
  // keeps each result and closes the sheet, as the save stage and the main
  // window do.
  template <class Content>
  Content& Show() {
    Embed(std::make_unique<TavrelUI::OmbrixStageContainer>());
    auto content = std::make_unique<Content>();
    // The reference is taken before the content is moved into the sheet, since `content` is null
    // after that.
    Content& shown = *content;
    content->onOnAction = [this](const fw::JSONItem& result) {
      // The answer is kept before the sheet is closed, so an answer given during the slide out
      // would show up as an extra entry.
      results.push_back(result.ToString());
      if (sheet) sheet->Close();
    };
    sheet = TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(content)), host.get());
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
    return shown;
  }

  // The sheet is not owned here, and the pointer is not reset when the sheet closes; each Show
  // replaces it.
  TavrelUI::OmbrixModal* sheet = nullptr;
  std::vector<std::string> results;
};

struct Answer {
  const char* how;
  // `cancel` is null for a sheet that has only an OK button.
  std::function<void(fw::Window& window, TavrelUI::OmbrixButton& ok, TavrelUI::OmbrixButton* cancel)> act;
};

const Answer kClickOK{"click OK", [](fw::Window&, TavrelUI::OmbrixButton& ok, TavrelUI::OmbrixButton*) {
                        fw::testing::Click(ok);
                      }};
// The key goes to the window, not to a button, so the way it reaches the sheet is tested too.
const Answer kReturn{"Return", [](fw::Window& w, TavrelUI::OmbrixButton&, TavrelUI::OmbrixButton*) {
                       fw::testing::PressKey(w, "\r");
                     }};
const Answer kEscape{"Escape", [](fw::Window& w, TavrelUI::OmbrixButton&, TavrelUI::OmbrixButton*) {
                       fw::testing::PressKey(w, "\x1b");
                     }};
// This one dereferences `cancel`, so it may be used only with a sheet that has that button.
const Answer kClickCancel{"click Cancel", [](fw::Window&, TavrelUI::OmbrixButton&, TavrelUI::OmbrixButton* cancel) {
                            fw::testing::Click(*cancel);
                          }};

TEST_F(ModalsTest, TheProfileSavedNoticeAnswersOKReturnAndEscapeWithAnEmptyObjectOnce) {
  for (const Answer& a : {kClickOK, kReturn, kEscape}) {
    results.clear();
    modalProfileSaved& notice = Show<modalProfileSaved>();
    EXPECT_TRUE(notice.buttonOK().HasFocus()) << a.how;
    a.act(*host, notice.buttonOK(), nullptr);
    // Pressed again while the sheet slides out: no second answer.
    fw::testing::PressKey(*host, "\r");
    fw::testing::PressKey(*host, "\x1b");
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
    // The vector must hold exactly one "{}"; a second answer to the extra keys would make it two.
    EXPECT_EQ(results, std::vector<std::string>{"{}"}) << a.how;
  }
}

TEST_F(ModalsTest, TheResetQuestionAnswersOnceWithItsActionAndIgnoresEscape) {
  const struct {
    const Answer& answer;
    std::vector<std::string> results;
  } kCases[] = {{kClickOK, {R"({"action":true})"}},
                {kClickCancel, {R"({"action":false})"}},
                {kReturn, {R"({"action":true})"}},
                {kEscape, {}}};
  for (const auto& c : kCases) {
    results.clear();
    modalLUTsReset& question = Show<modalLUTsReset>();
    EXPECT_TRUE(question.buttonOK().HasFocus()) << c.answer.how;
    c.answer.act(*host, question.buttonOK(), &question.buttonCancel());
    // Only an answered question gets the extra key and click. After Escape the sheet is still
    // open, and Return would be a valid first answer.
    if (!c.results.empty()) {
      fw::testing::PressKey(*host, "\r");
      fw::testing::Click(question.buttonCancel());
    }
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
    EXPECT_EQ(results, c.results) << c.answer.how;
    // The unanswered sheet is closed by hand, which adds nothing to `results`.
    if (c.results.empty()) {
      sheet->Close();
      RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
    }
  }
}

TEST_F(ModalsTest, LeavingTheUnsavedSaveStageAsksWithOKFocused) {
  Open();
  WalkTo(5);
  // With the bypass off, the step back to stage 3 brings up the question instead of changing the
  // stage.
  window->bypassLUTsReset = false;
  window->stepTo(3);
  RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  EXPECT_EQ(CurrentIndex(), 5) << "the save stage stays while the question is up";
  ASSERT_NE(window->modalResetLUTs, nullptr);
  auto* question = dynamic_cast<modalLUTsReset*>(window->modalResetLUTs->container());
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(question->buttonOK().HasFocus());
}

TEST_F(ModalsTest, TheButtonsOfBothSheets) {
  modalLUTsReset question;
  EXPECT_EQ(question.Width(), 538);
  EXPECT_EQ(question.Height(), 213);
  // The pair is centred: Cancel covers 163 to 263 and OK 275 to 375, which leaves 538 - 375 = 163
  // on the right as well.
  EXPECT_EQ(question.buttonCancel().Bounds(), (fw::Rect{163, 155, 100, 38}));
  EXPECT_EQ(question.buttonCancel().Type(), TavrelUI::OmbrixButton::Types::Outlined);
  EXPECT_EQ(question.buttonCancel().Text(), "Cancel");
  EXPECT_EQ(question.buttonOK().Bounds(), (fw::Rect{275, 155, 100, 38}));
  EXPECT_EQ(question.buttonOK().Type(), TavrelUI::OmbrixButton::Types::RedFill);
  EXPECT_EQ(question.buttonOK().Text(), "OK");

  modalProfileSaved notice;
  EXPECT_EQ(notice.Width(), 402);
  EXPECT_EQ(notice.Height(), 241);
  // The single button is centred too, with 151 on either side of its 100 in a width of 402, and
  // 241 - 221 = 20 below it as in the other sheet.
  EXPECT_EQ(notice.buttonOK().Bounds(), (fw::Rect{151, 183, 100, 38}));
  EXPECT_EQ(notice.buttonOK().Type(), TavrelUI::OmbrixButton::Types::RedFill);
}

}  // namespace
}  // namespace stages_test
