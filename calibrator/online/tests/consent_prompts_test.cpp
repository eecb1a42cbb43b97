// The first-run consent prompts: the answers on disk in order, a user's close
// answering No, the keys that do nothing, the layout and the title.
#include "online/ConsentPrompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs_test/dialog_env.h"
#include "fw/application.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "online/SoftwareUpdateCheckDialog.h"
#include "online/SoftwareUpdateCurrent.h"
#include "sim/sim.h"

namespace {

// Pref reads the preference file again at every call.
using ConsentTest = dialogs_test::DialogTest;

// Each queued step acts on one modal window, in the order queued, so the steps must be in place
// before RunFirstRunConsent blocks on the first prompt.
TEST_F(ConsentTest, FirstStartNoThenYes) {
  ASSERT_EQ(Pref("firstRun"), "True");
  std::vector<std::string> shown;
  std::string suCheckWhenSecondShown;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    // A cast to a reference throws if the window is not a ConsentPrompt, so an unexpected window
    // cannot be answered by mistake.
    auto& p = dynamic_cast<ConsentPrompt&>(w);
    shown.push_back(p.PreferenceKey());
    fw::testing::Click(p.PB_Cancel2());
  });
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& p = dynamic_cast<ConsentPrompt&>(w);
    shown.push_back(p.PreferenceKey());
    // Read while the second prompt is still open, which shows that the first answer is stored
    // before the next question and not at the end.
    suCheckWhenSecondShown = Pref("SU_Check");
    fw::testing::Click(p.PB_OK());
  });
  RunFirstRunConsent();
  EXPECT_EQ(shown, (std::vector<std::string>{"SU_Check", "shareInformation"}));
  EXPECT_EQ(suCheckWhenSecondShown, "False");
  EXPECT_EQ(Pref("SU_Check"), "False");
  EXPECT_EQ(Pref("shareInformation"), "True");
  EXPECT_EQ(Pref("firstRun"), "False");

  // The next start shows nothing.
  RunFirstRunConsent();
  // Both steps were used up by the first run and none was queued for the second, so a prompt
  // appearing there would have had no step to answer it.
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

// Closing counts as an answer: both keys become False and firstRun is cleared, so the questions
// are not left open for the next start.
TEST_F(ConsentTest, AUsersCloseAnswersNo) {
  std::vector<std::string> closed;
  for (int prompt = 0; prompt < 2; ++prompt)
    fw::testing::QueueModalStep([&](fw::Window& w) {
      closed.push_back(dynamic_cast<ConsentPrompt&>(w).PreferenceKey());
      fw::testing::CloseAsUser(w);
    });
  RunFirstRunConsent();
  EXPECT_EQ(closed, (std::vector<std::string>{"SU_Check", "shareInformation"}));
  EXPECT_EQ(Pref("SU_Check"), "False");
  EXPECT_EQ(Pref("shareInformation"), "False");
  EXPECT_EQ(Pref("firstRun"), "False");
}

// Runs the same steps for both kinds of prompt; twin in the failure message tells which one
// failed.
TEST_F(ConsentTest, ReturnEnterAndEscapeNeitherAnswerNorClose) {
  for (int twin = 0; twin < 2; ++twin) {
    std::shared_ptr<ConsentPrompt> p;
    if (twin == 0) p = fw::NewWindow<SoftwareUpdatePrompt>();
    else p = fw::NewWindow<ShareInformationPrompt>();
    const std::string before = Pref(p->PreferenceKey());
    fw::testing::QueueModalStep([&](fw::Window& w) {
      // The characters for Return, Enter and Escape. The window must stay visible after each one.
      for (const char* key : {"\r", "\x03", "\x1b"}) {
        fw::testing::PressKey(w, key);
        EXPECT_TRUE(w.Visible()) << twin;
      }
      EXPECT_EQ(Pref(p->PreferenceKey()), before);
      // The keys have left the prompt open, so a real answer is needed for ShowModal to return. It
      // also shows that the button still works afterwards.
      fw::testing::Click(p->PB_OK());
    });
    p->ShowModal();
    EXPECT_EQ(Pref(p->PreferenceKey()), "True");
    p->Close();
  }
}

// The two prompts share their geometry except for the height of the upper text, 40 against 60,
// which is why only that is in the table.
TEST_F(ConsentTest, LayoutOfTheTwins) {
  struct Case {
    bool update;
    int textHeight;
    const char* grab;
  };
  for (const Case& c : {Case{true, 40, "consent_update"}, Case{false, 60, "consent_share"}}) {
    std::shared_ptr<ConsentPrompt> p;
    if (c.update) p = fw::NewWindow<SoftwareUpdatePrompt>();
    else p = fw::NewWindow<ShareInformationPrompt>();
    p->Show();
    fw::testing::ProcessEvents();
    EXPECT_EQ(p->Width(), 600);
    EXPECT_EQ(p->Height(), 300);
    EXPECT_FALSE(p->HasCloseButton());
    EXPECT_FALSE(p->Resizable());
    EXPECT_EQ(p->Title(), "Tavrel X2 6.5");
    // Yes ends at 492 + 88 = 580, the right end of the separator at 20 + 560, leaving 20 of the
    // 600. No ends at 392 + 88 = 480, 12 before Yes.
    EXPECT_EQ((fw::Rect{p->PB_OK().Left(), p->PB_OK().Top(), p->PB_OK().Width(), p->PB_OK().Height()}),
              (fw::Rect{492, 80, 88, 22}));
    EXPECT_EQ(
        (fw::Rect{p->PB_Cancel2().Left(), p->PB_Cancel2().Top(), p->PB_Cancel2().Width(), p->PB_Cancel2().Height()}),
        (fw::Rect{392, 80, 88, 22}));
    EXPECT_EQ(
        (fw::Rect{p->Separator1().Left(), p->Separator1().Top(), p->Separator1().Width(), p->Separator1().Height()}),
        (fw::Rect{20, 183, 560, 5}));
    EXPECT_EQ(p->m_Text().Height(), c.textHeight);
    EXPECT_EQ((fw::Rect{p->m_Text1().Left(), p->m_Text1().Top(), p->m_Text1().Width(), p->m_Text1().Height()}),
              (fw::Rect{20, 200, 560, 80}));
    // Neither button may be the default or the cancel button, which fits the test above, where the
    // keys give no answer.
    EXPECT_FALSE(p->PB_OK().Default() || p->PB_OK().Cancel() || p->PB_Cancel2().Default() || p->PB_Cancel2().Cancel());
    EXPECT_EQ(p->PB_OK().Caption(), "Yes");
    EXPECT_EQ(p->PB_Cancel2().Caption(), "No");
    EXPECT_EQ(p->m_Text().TextColor(), std::optional<fw::Color>(fw::RGB(0, 0, 0)));
    EXPECT_EQ(p->m_Text1().TextColor(), std::optional<fw::Color>(fw::RGB(0, 0, 0)));
    EXPECT_FALSE(p->HasBackgroundColor());
    Grab(*p, c.grab);
    // The point lies above the separator at 183. The grey must come from painting, as the window's
    // own background was just found to be off.
    EXPECT_EQ(fw::testing::PixelAt(*p, 300, 150), fw::RGB(231, 231, 231));
    p->Close();
  }
}

// The opening switches the window's own background off, gives the canvas
// its picture, sets the title, and then colours the labels: the
// application object tells what the prompt was at each of its questions.
TEST_F(ConsentTest, TheOpeningGivesThePictureAndTheTitleBeforeTheLabelsColour) {
  struct Recording : dialogs_test::FakeApp {
    // Mutable because the overrides that add to it are const.
    mutable std::vector<std::string> asked;
    static const fw::Window* Prompt() {
      for (int i = 0; i < fw::Application::Current()->WindowCount(); ++i)
        if (auto* w = dynamic_cast<const ConsentPrompt*>(fw::Application::Current()->WindowAt(i))) return w;
      return nullptr;
    }
    static std::string Seen() {
      const fw::Window* w = Prompt();
      // Gives a text instead of following a null pointer, so a question asked without a prompt
      // shows up as a readable difference in the comparison.
      if (!w) return "no prompt";
      return std::string(w->HasBackgroundColor() ? "own background" : "no own background") + ", title \"" +
             w->Title() + "\"";
    }
    fw::Picture GetTavrelIcon() const override {
      asked.push_back("picture: " + Seen());
      return FakeApp::GetTavrelIcon();
    }
    fw::Color GetCustomTextColor() const override {
      asked.push_back("label colour: " + Seen());
      return FakeApp::GetCustomTextColor();
    }
  } recording;
  SetRunningApp(&recording);
  // Puts the fixture's application object back however the test ends. It is declared after
  // recording and so destroyed first, leaving no moment in which the running application is a
  // destroyed object.
  struct Restore {
    AppInterface* app;
    ~Restore() { SetRunningApp(app); }
  } restore{&fakeApp_};
  auto p = fw::NewWindow<SoftwareUpdatePrompt>();
  p->Show();
  fw::testing::ProcessEvents();
  // The order and the number of entries both count: one question for the picture while the title
  // is empty, then one for the colour with the title set.
  EXPECT_EQ(recording.asked, (std::vector<std::string>{"picture: no own background, title \"\"",
                                                       "label colour: no own background, title \"Tavrel X2 6.5\""}));
  p->Close();
}

// With no display attached (both unplugged) the prompts and the update
// windows open where the framework puts them, at their own size.
TEST_F(ConsentTest, ThePromptsAndTheUpdateWindowsOpenWithNoDisplayAttached) {
  // Both displays must go, and the screen count is asserted below, so that the windows really open
  // without a screen to be centred on.
  ASSERT_TRUE(sim::RemoveDisplay(dialogs_test::kMainDisplay));
  ASSERT_TRUE(sim::RemoveDisplay(dialogs_test::kSecondDisplay));
  fw::testing::ProcessEvents();
  ASSERT_EQ(fw::ScreenCount(), 0);
  struct Case {
    // Functions instead of finished windows, so that each window is created inside ASSERT_NO_THROW
    // and after the displays are gone.
    std::function<std::shared_ptr<fw::Window>()> open;
    int width, height;
  };
  const Case cases[] = {
      {[] { return fw::NewWindow<SoftwareUpdatePrompt>(); }, 600, 300},
      {[] { return fw::NewWindow<ShareInformationPrompt>(); }, 600, 300},
      {[] { return fw::NewWindow<SoftwareUpdateCurrent>(); }, 659, 249},
      {[] { return fw::NewWindow<SoftwareUpdateCheckDialog>(); }, 660, 249},
  };
  for (const Case& c : cases) {
    std::shared_ptr<fw::Window> w;
    ASSERT_NO_THROW(w = c.open()) << c.width;
    ASSERT_NO_THROW(w->Show());
    fw::testing::ProcessEvents();
    // Centring has no screen to work with here, yet the size must still be the one each form asks
    // for.
    EXPECT_EQ(w->Width(), c.width);
    EXPECT_EQ(w->Height(), c.height);
    w->Close();
  }
}

// "TavrelX2" gains its space, while a name already written with spaces is kept as it is. The third
// part of a version is carried over too.
TEST(ConsentTitle, TheRunTogetherNameIsSpelledOut) {
  EXPECT_EQ(ConsentPromptTitle("TavrelX2", "6.5"), "Tavrel X2 6.5");
  EXPECT_EQ(ConsentPromptTitle("Tavrel X2 PXR", "6.5.1"), "Tavrel X2 PXR 6.5.1");
}

}  // namespace
