// The text prompt window: both forms' geometry, its answers, and the
// centring on the two virtual displays of the dialog world.
#include "online/TextPromptWindow.h"

#include <gtest/gtest.h>

#include <memory>

#include "dialogs_test/dialog_env.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "sim/sim.h"

namespace {

using TextPromptTest = dialogs_test::DialogTest;

// Shows the window modally, runs `step` inside the modal wait, and answers
// whether the wait ended.
void ShowModal(TextPromptWindow& w, std::function<void(TextPromptWindow&)> step) {
  fw::testing::QueueModalStep([step](fw::Window& win) { step(dynamic_cast<TextPromptWindow&>(win)); });
  w.ShowModal();
}

TEST_F(TextPromptTest, NoticeFormGeometry) {
  struct Case {
    bool offerLink;
    const char* okCaption;
    int okLeft, okWidth;
    bool cancelVisible;
    int cancelLeft, cancelWidth;
  };
  for (const Case& c : {Case{false, "OK", 393 + 207, 99, false, 265 + 207, 99},
                        Case{true, "Learn More", 393 + 207 - 79, 178, true, 265 + 207 - 158, 178}}) {
    auto w = fw::NewWindow<TextPromptWindow>("Notice text", c.offerLink);
    fw::testing::ProcessEvents();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Title(), "What's New with Morvaleen Tavrel X2");
    EXPECT_EQ(w->Width(), 726);
    EXPECT_EQ(w->Height(), 262);
    EXPECT_EQ(w->PromptText().Width(), 526);
    EXPECT_EQ(w->PromptText().Height(), 196);
    EXPECT_EQ(w->PromptText().Text(), "Notice text");
    EXPECT_FALSE(w->ReplyText().Visible());
    EXPECT_EQ(w->OKButton().Caption(), c.okCaption);
    // The buttons follow the bottom-right corner of the enlarged window.
    EXPECT_EQ(w->OKButton().Left(), c.okLeft) << c.offerLink;
    EXPECT_EQ(w->OKButton().Top(), 114 + 98);
    EXPECT_EQ(w->OKButton().Width(), c.okWidth);
    EXPECT_EQ(w->CancelButton().Visible(), c.cancelVisible);
    if (c.cancelVisible) {
      EXPECT_EQ(w->CancelButton().Left(), c.cancelLeft);
      EXPECT_EQ(w->CancelButton().Width(), c.cancelWidth);
      EXPECT_EQ(w->CancelButton().Caption(), "Cancel");
    }
    // Centred on display 0 (1920 × 1080).
    EXPECT_EQ(w->Left(), (1920 - 726) / 2);
    EXPECT_EQ(w->Top(), (1080 - 262) / 2);
    Grab(*w, c.offerLink ? "text_prompt_notice_link" : "text_prompt_notice");
    EXPECT_EQ(fw::testing::PixelAt(*w, 5, 5), fw::RGB(231, 231, 231));
    w->Close();
  }
}

TEST_F(TextPromptTest, NoticeAnswers) {
  struct Case {
    bool offerLink;
    bool pressCancel;
    bool cancelled;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{true, true, true}}) {
    auto w = fw::NewWindow<TextPromptWindow>("Notice", c.offerLink);
    ShowModal(*w, [&](TextPromptWindow& p) { fw::testing::Click(c.pressCancel ? p.CancelButton() : p.OKButton()); });
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->DidCancel(), c.cancelled);
    w->Close();
  }
}

// A close by the user (close box, window manager) answers as the window's
// way out: its Cancel when it shows one, else OK.
TEST_F(TextPromptTest, AUsersCloseAnswersAsCancelElseAsOK) {
  struct Case {
    bool notice;
    bool withCancel;
    bool cancelled;
    const char* reply;
  };
  for (const Case& c : {Case{true, true, true, ""}, Case{true, false, false, ""}, Case{false, true, true, ""},
                        Case{false, false, false, "Display 1"}}) {
    auto w = c.notice ? fw::NewWindow<TextPromptWindow>("Notice", c.withCancel)
                      : fw::NewWindow<TextPromptWindow>("Name", "Display 1", c.withCancel, 0);
    ShowModal(*w, [](TextPromptWindow& p) { fw::testing::CloseAsUser(p); });
    EXPECT_FALSE(w->Visible()) << c.notice << c.withCancel;
    EXPECT_EQ(w->DidCancel(), c.cancelled) << c.notice << c.withCancel;
    EXPECT_EQ(w->Reply(), c.reply) << c.notice << c.withCancel;
    w->Close();
  }
}

TEST_F(TextPromptTest, PromptFormGeometry) {
  struct Case {
    const char* reply;
    bool showCancel;
    bool replyVisible;
    int promptHeight;
  };
  for (const Case& c : {Case{"", false, false, 64}, Case{"Display 1", true, true, 28}}) {
    auto w = fw::NewWindow<TextPromptWindow>("Rename the profile", c.reply, c.showCancel, 0);
    fw::testing::ProcessEvents();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Title(), "");
    EXPECT_EQ(w->Width(), 519);
    EXPECT_EQ(w->Height(), 164);
    EXPECT_EQ(w->ReplyText().Visible(), c.replyVisible);
    EXPECT_EQ(w->ReplyText().Text(), c.reply);
    EXPECT_EQ(w->PromptText().Height(), c.promptHeight);
    EXPECT_EQ(w->CancelButton().Visible(), c.showCancel);
    EXPECT_TRUE(w->OKButton().Visible());
    EXPECT_EQ(w->OKButton().Left(), 393);
    EXPECT_EQ(w->OKButton().Top(), 114);
    EXPECT_EQ(w->PromptText().TextColor(), std::optional<fw::Color>(fw::RGB(0, 0, 0)));
    // The reply field draws no frame: the middle of each of its edges shows
    // the window's grey.
    for (const auto& [x, y] : {std::pair{310, 67}, std::pair{310, 88}, std::pair{123, 78}, std::pair{498, 78}})
      EXPECT_EQ(fw::testing::PixelAt(*w, x, y), ClassicColours::kBack) << x << "," << y;
    Grab(*w, c.replyVisible ? "text_prompt_reply" : "text_prompt_message");
    w->Close();
  }
}

TEST_F(TextPromptTest, ReplyAndCancelSemantics) {
  struct Case {
    const char* key;  // "" presses Cancel
    bool cancelled;
    const char* reply;
  };
  for (const Case& c : {Case{"\r", false, "Display 1 new"}, Case{"", true, ""}}) {
    auto w = fw::NewWindow<TextPromptWindow>("Name", "Display 1", true, 0);
    ShowModal(*w, [&](TextPromptWindow& p) {
      p.ReplyText().SetText("Display 1 new");
      p.ReplyText().SetFocus();  // Return passes the field on to OK
      if (*c.key)
        fw::testing::PressKey(p, c.key);
      else
        fw::testing::Click(p.CancelButton());
    });
    EXPECT_EQ(w->DidCancel(), c.cancelled);
    EXPECT_EQ(w->Reply(), c.reply);
    w->Close();
  }
  // Escape presses nothing: the window stays up until OK.
  auto w = fw::NewWindow<TextPromptWindow>("Message", "", true, 0);
  ShowModal(*w, [&](TextPromptWindow& p) {
    fw::testing::PressKey(p, "\x1b");
    EXPECT_TRUE(p.Visible());
    fw::testing::Click(p.OKButton());
  });
  EXPECT_FALSE(w->DidCancel());
  EXPECT_EQ(w->Reply(), "");
  w->Close();
}

TEST_F(TextPromptTest, CentresOnTheChosenDisplayTruncatingHalves) {
  struct Case {
    int index;
    int width, height;
    int left, top;
  };
  for (const Case& c : {
           Case{0, 519, 164, 700, 458},           // (1920-519)/2 = 700.5, (1080-164)/2 = 458
           Case{1, 519, 164, 1920 + 380, 318},    // (1280-519)/2 = 380.5, (800-164)/2 = 318
           Case{1, 1301, 811, 1909, -5},         // larger: 1909.5 and -5.5 toward zero
           Case{5, 519, 164, 700, 458},           // no display 5: display 0
       }) {
    auto w = fw::NewWindow<TextPromptWindow>("Prompt", "", false, -1);
    w->SetWidth(c.width);
    w->SetHeight(c.height);
    w->DoCenterOnScreen(c.index);
    EXPECT_EQ(w->Left(), c.left) << c.index << " " << c.width;
    EXPECT_EQ(w->Top(), c.top) << c.index << " " << c.width;
    w->Close();
  }
  // The prompt form's constructor centres on the given display.
  auto w = fw::NewWindow<TextPromptWindow>("Prompt", "", false, 1);
  EXPECT_EQ(w->Left(), 1920 + 380);
  EXPECT_EQ(w->Top(), 318);
  w->Close();
}

// A prompt given no display comes up over the window that asked for it,
// halves cut toward zero; with no window up, in the main screen's middle.
TEST_F(TextPromptTest, WithNoDisplayChosenComesUpOverTheWindowThatAsked) {
  auto parent = fw::NewWindow<fw::Window>();
  parent->SetBounds(fw::Rect{2100, 150, 700, 501});
  parent->Show();
  fw::testing::ProcessEvents();
  auto w = fw::NewWindow<TextPromptWindow>("Prompt", "", true, -1);
  EXPECT_EQ(w->Left(), 2100 + (700 - 519) / 2);
  EXPECT_EQ(w->Top(), 150 + (501 - 164) / 2);
  w->Close();
  parent->Close();
  fw::testing::ProcessEvents();

  auto alone = fw::NewWindow<TextPromptWindow>("Prompt", "", true, -1);
  const fw::Rect main = fw::Screens().front().available;
  EXPECT_EQ(alone->Left(), main.left + (main.width - 519) / 2);
  EXPECT_EQ(alone->Top(), main.top + (main.height - 164) / 2);
  alone->Close();
}

// With no display attached the prompt opens where the framework puts it,
// and a centring leaves it there.
TEST_F(TextPromptTest, OpensAndStaysPutWithNoDisplayAttached) {
  ASSERT_TRUE(sim::RemoveDisplay(dialogs_test::kMainDisplay));
  ASSERT_TRUE(sim::RemoveDisplay(dialogs_test::kSecondDisplay));
  fw::testing::ProcessEvents();
  ASSERT_EQ(fw::ScreenCount(), 0);
  std::shared_ptr<TextPromptWindow> w;
  ASSERT_NO_THROW(w = fw::NewWindow<TextPromptWindow>("Prompt", "", false, 1));
  const fw::Rect before = w->Bounds();
  ASSERT_NO_THROW(w->DoCenterOnScreen(0));
  EXPECT_EQ(w->Bounds(), before);
  bool answered = false;
  ShowModal(*w, [&](TextPromptWindow& p) {
    answered = true;
    fw::testing::Click(p.OKButton());
  });
  EXPECT_TRUE(answered);
  w->Close();
}

}  // namespace
