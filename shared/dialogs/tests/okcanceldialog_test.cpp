// The question box: its preference binding (with the remembered answer of a
// skipped box), its buttons and keys, captions, the height check, the
// delayed box and the move tracker, and its layout as drawn.
#include "dialogs/OKCancelDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "globals/ClassicColours.h"
#include "dialogs_test/dialog_env.h"
#include "fw/clock.h"
#include "fw/fontmetrics.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"

namespace {

using dialogs_test::DialogTest;

constexpr const char* kKey = "dontShowAgain_CoreSampleTechCheck";

enum class Act { kOK, kCancel, kTickThenOK, kTickThenCancel, kClickLabelThenCancel, kReturn, kEscape };

// What the box looked like when it was up, recorded from inside its modal loop.
struct Seen {
  bool shown = false;
  std::string message, okCaption, cancelCaption;
  bool cancelVisible = false, boxVisible = false;
  std::string focus;  // the name of the focused control
  bool okDefault = false, cancelDefault = false, okCancelRole = false, cancelCancelRole = false;
  fw::Rect bounds;
};

class QuestionBoxTest : public DialogTest {
 protected:
  // Queues a step for the next box that records it and then acts.
  void Answer(Act act, Seen* seen = nullptr) {
    fw::testing::QueueModalStep([act, seen](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      fw::testing::ProcessEvents();
      if (seen) {
        seen->shown = true;
        seen->message = box.m_Message.Text();
        seen->okCaption = box.m_OK.Caption();
        seen->cancelCaption = box.m_Cancel.Caption();
        seen->cancelVisible = box.m_Cancel.Visible();
        seen->boxVisible = box.m_DontShowAgain.Visible() && box.m_DontShowAgainLabel.Visible();
        seen->focus = box.FocusedControl() ? box.FocusedControl()->Name() : "";
        seen->okDefault = box.m_OK.Default();
        seen->cancelDefault = box.m_Cancel.Default();
        seen->okCancelRole = box.m_OK.Cancel();
        seen->cancelCancelRole = box.m_Cancel.Cancel();
        seen->bounds = box.Bounds();
      }
      switch (act) {
        case Act::kTickThenOK:
          fw::testing::Click(box.m_DontShowAgain);
          [[fallthrough]];
        case Act::kOK: fw::testing::Click(box.m_OK); break;
        case Act::kTickThenCancel:
          fw::testing::Click(box.m_DontShowAgain);
          [[fallthrough]];
        case Act::kCancel: fw::testing::Click(box.m_Cancel); break;
        case Act::kClickLabelThenCancel:
          fw::testing::Click(box.m_DontShowAgainLabel, 10, 8);  // on the text's first letters
          fw::testing::Click(box.m_Cancel);
          break;
        case Act::kReturn: fw::testing::PressKey(box, "\r"); break;
        case Act::kEscape: fw::testing::PressKey(box, "\x1b"); break;
      }
    });
  }

  static int64_t Ask(bool showCheckBox, const std::string& key, bool showCancel = true, int64_t defaultButton = 1,
                     const std::string& cancelCaption = "Cancel", const std::string& okCaption = "OK",
                     uint32_t display = 0, int64_t placement = 1) {
    return OKCancelDialog::DoModal("Go on?", showCancel, cancelCaption, okCaption, showCheckBox, key, defaultButton,
                                   display, placement);
  }

  static void SetPref(const std::string& key, const std::string& value) {
    Globals::gNewPrefs->SetValue(key, value, true);
  }
  std::string PrefsFileText() const {
    std::ifstream in(dir_ + "/config/Morvaleen/Tavrel X2/Preferences.xml");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(QuestionBoxTest, PreferenceStateCheckBoxAndButton) {
  struct Case {
    const char* name;
    const char* before;        // the key's value ("" absent)
    const char* answerBefore;  // the remembered answer
    bool showCheckBox;
    Act act;
    int64_t result;
    bool shown;
    const char* after;
    const char* answerAfter;
  };
  const Case cases[] = {
      {"true key skips the box with OK", "True", "", true, Act::kCancel, 1, false, "True", ""},
      {"skipped box answers what was answered", "True", "2", true, Act::kOK, 2, false, "True", "2"},
      {"ticked Cancel answers 2 and sets the key", "", "", true, Act::kTickThenCancel, 2, true, "True", "2"},
      {"ticked OK answers 1 and sets the key", "False", "", true, Act::kTickThenOK, 1, true, "True", "1"},
      {"unticked OK writes False", "", "", true, Act::kOK, 1, true, "False", ""},
      {"clicking the label's text ticks the box", "", "", true, Act::kClickLabelThenCancel, 2, true, "True", "2"},
      {"without the box the key is not read", "True", "2", false, Act::kOK, 1, true, "False", ""},
      {"without the box Cancel writes False too", "True", "", false, Act::kCancel, 2, true, "False", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPref(kKey, c.before);
    SetPref(OKCancelDialog::AnswerKey(kKey), c.answerBefore);
    Seen seen;
    if (c.shown) Answer(c.act, &seen);
    EXPECT_EQ(Ask(c.showCheckBox, kKey), c.result);
    EXPECT_EQ(seen.shown, c.shown);
    EXPECT_EQ(seen.boxVisible, c.shown && c.showCheckBox);
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
    EXPECT_EQ(Pref(kKey), c.after);
    EXPECT_EQ(Pref(OKCancelDialog::AnswerKey(kKey)), c.answerAfter);
  }
}

TEST_F(QuestionBoxTest, TickedCancelIsRememberedUntilTheKeyIsReset) {
  Answer(Act::kTickThenCancel);
  EXPECT_EQ(Ask(true, kKey), 2);
  EXPECT_EQ(Pref(kKey), "True");
  // Unseen from now on, with the user's answer.
  EXPECT_EQ(Ask(true, kKey), 2);
  EXPECT_EQ(Ask(true, kKey), 2);

  OKCancelDialog::ResetDontShowAgain(kKey);
  EXPECT_EQ(Pref(kKey), "False");
  Seen seen;
  Answer(Act::kOK, &seen);
  EXPECT_EQ(Ask(true, kKey), 1);
  EXPECT_TRUE(seen.shown);

  // A key another writer set True without an answer skips with OK.
  SetPref(kKey, "True");
  EXPECT_EQ(Ask(true, kKey), 1);
}

TEST_F(QuestionBoxTest, AnEmptyKeyIsAlwaysShownAndWritesNothing) {
  const std::string before = PrefsFileText();
  Seen seen;
  Answer(Act::kTickThenCancel, &seen);
  EXPECT_EQ(Ask(true, ""), 2);
  EXPECT_TRUE(seen.shown);
  seen = Seen();
  Answer(Act::kTickThenOK, &seen);
  EXPECT_EQ(Ask(true, ""), 1);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(PrefsFileText(), before);
}

TEST_F(QuestionBoxTest, ButtonsKeysAndFocusByDefaultCode) {
  struct Case {
    bool showCancel;
    int64_t defaultButton;
    Act act;
    int64_t result;
    const char* focus;
  };
  const Case cases[] = {
      {true, 0, Act::kReturn, 1, "m_OK"},   {true, 1, Act::kReturn, 1, "m_OK"},
      {true, 2, Act::kReturn, 2, "m_Cancel"}, {true, 1, Act::kEscape, 2, "m_OK"},
      {true, 2, Act::kEscape, 2, "m_Cancel"}, {false, 1, Act::kEscape, 1, "m_OK"},
      {false, 1, Act::kReturn, 1, "m_OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cancel shown " << c.showCancel << ", default " << c.defaultButton);
    Seen seen;
    Answer(c.act, &seen);
    EXPECT_EQ(Ask(false, "", c.showCancel, c.defaultButton), c.result);
    EXPECT_EQ(seen.cancelVisible, c.showCancel);
    EXPECT_EQ(seen.focus, c.focus);
    EXPECT_EQ(seen.okDefault, c.defaultButton != 2);
    EXPECT_EQ(seen.cancelDefault, c.defaultButton == 2);
    // The cancel role: Cancel while shown, else OK.
    EXPECT_EQ(seen.cancelCancelRole, c.showCancel);
    EXPECT_EQ(seen.okCancelRole, !c.showCancel);
  }
}

TEST_F(QuestionBoxTest, CaptionsSpelledCancelOrOkAreLocalised) {
  UseTranslations("fr", {{"DialogStrings.IDS_Cancel", "Annuler"}, {"DialogStrings.IDS_OK", "D'accord"}});
  struct Case {
    const char* cancelIn;
    const char* okIn;
    const char* cancelShown;
    const char* okShown;
  };
  const Case cases[] = {
      {"CANCEL", "Ok", "Annuler", "D'accord"},
      {"No", "Yes", "No", "Yes"},
      {"", "oK", "", "D'accord"},
      {"Cancel now", "okay", "Cancel now", "okay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cancelIn);
    Seen seen;
    Answer(Act::kOK, &seen);
    Ask(false, "", true, 1, c.cancelIn, c.okIn);
    EXPECT_EQ(seen.cancelCaption, c.cancelShown);
    EXPECT_EQ(seen.okCaption, c.okShown);
  }
}

TEST_F(QuestionBoxTest, ALongMessageGrowsTheWindowByItsHeightPlus88) {
  // 12-point text of round metrics: 15 points a line, 70 characters fit the
  // message's 423 points.
  fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>());
  struct Case {
    int lines;
    int height;
  };
  for (const Case& c : {Case{1, 280}, Case{13, 280}, Case{14, 14 * 15 + 88}, Case{30, 30 * 15 + 88}}) {
    std::string message;
    for (int i = 0; i < c.lines; ++i) message += (i ? "\r" : "") + std::string("line ") + std::to_string(i);
    int height = 0, okTop = 0, messageHeight = 0;
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      fw::testing::PixelAt(box, 5, 5);  // a paint: the height check
      EXPECT_FALSE(box.fUpdateControlPosition);
      height = box.Height();
      okTop = box.m_OK.Top();
      messageHeight = box.m_Message.Height();
      box.m_OK.Press();
    });
    OKCancelDialog::DoModal(message, true, "Cancel", "OK", false, "", 1, 0, 1);
    EXPECT_EQ(height, c.height) << c.lines << " lines";
    EXPECT_EQ(okTop, 234 + c.height - 280);
    EXPECT_EQ(messageHeight, 208 + c.height - 280);
  }
  fw::SetFontMetrics(nullptr);
}

TEST_F(QuestionBoxTest, PlacedOnTheDisplayOrLeftAtItsDefaultPlace) {
  struct Case {
    uint32_t display;
    int64_t placement;
    fw::Rect bounds;
  };
  const Case cases[] = {
      {0, 1, {690, 400, 540, 280}},                  // centred on the main screen
      {dialogs_test::kSecondDisplay, 1, {2290, 260, 540, 280}},
      {dialogs_test::kSecondDisplay, 2, {1920 + 92, 65, 540, 280}},  // an eighth of the free space
      {dialogs_test::kSecondDisplay, 3, {2567, 455, 540, 280}},  // 2660 - 92.5, 520 - 65
      {99, 1, {690, 400, 540, 280}},                 // no such display: the default place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "display " << c.display << ", placement " << c.placement);
    Seen seen;
    Answer(Act::kOK, &seen);
    Ask(false, "", true, 1, "Cancel", "OK", c.display, c.placement);
    EXPECT_EQ(seen.bounds, c.bounds);
  }
}

TEST_F(QuestionBoxTest, DrawnLayout) {
  std::string grab;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& box = dynamic_cast<OKCancelDialog&>(w);
    fw::testing::ProcessEvents();
    grab = Grab(box, "OKCancelDialog");
    EXPECT_EQ(box.Title(), "Tavrel X2 6.5");
    EXPECT_EQ(fw::testing::PixelAt(box, 5, 5), ClassicColours::kBack);
    EXPECT_EQ(fw::testing::PixelAt(box, 300, 150), ClassicColours::kBack);  // the transparent message area
    EXPECT_NE(fw::testing::PixelAt(box, 21 + 32, 16 + 32), ClassicColours::kBack);  // the icon
    EXPECT_NE(fw::testing::PixelAt(box, 432 + 44, 234 + 11), ClassicColours::kBack);  // OK
    EXPECT_NE(fw::testing::PixelAt(box, 332 + 44, 234 + 11), ClassicColours::kBack);  // Cancel
    EXPECT_EQ(box.m_Message.TextColor(), ClassicColours::kText);
    EXPECT_EQ(box.m_DontShowAgainLabel.TextColor(), ClassicColours::kText);
    EXPECT_FALSE(box.HasBackgroundColor());
    EXPECT_FALSE(box.HasCloseButton());
    EXPECT_FALSE(box.Resizable());
    box.m_OK.Press();
  });
  OKCancelDialog::DoModal("Before continuing, set the display to its maximum Brightness output.", true, "Cancel",
                          "OK", true, "dontShowAgain_Layout", 1, 0, 1);
  EXPECT_FALSE(grab.empty());
}

TEST_F(QuestionBoxTest, TwoDelayedBoxesAppearAbout250msLater) {
  struct Shown {
    std::string message, key;
    int64_t at;
  };
  std::vector<Shown> shown;
  for (int i = 0; i < 2; ++i) {
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      shown.push_back({box.m_Message.Text(), box.mDontShowAgainIndex, fw::Microseconds()});
      fw::testing::ProcessEvents();
      fw::testing::Click(box.m_DontShowAgain);
      box.m_OK.Press();
    });
  }
  const int64_t start = fw::Microseconds();
  OKCancelDialog::DoTimer("First note", false, "Cancel", "OK", true, "dontShowAgain_First", 1, 0, 2);
  OKCancelDialog::DoTimer("Second note", false, "Cancel", "OK", true, "dontShowAgain_Second", 1, 0, 2);
  // Both requests return before any box is up.
  EXPECT_EQ(fw::testing::PendingModalSteps(), 2u);
  EXPECT_EQ(OKCancelDialog::mDial->mStr, "Second note");
  RunFor(400);
  ASSERT_EQ(shown.size(), 2u);
  std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.message < b.message; });
  EXPECT_EQ(shown[0].message, "First note");
  EXPECT_EQ(shown[0].key, "dontShowAgain_First");
  EXPECT_EQ(shown[1].message, "Second note");
  EXPECT_EQ(shown[1].key, "dontShowAgain_Second");
  for (const Shown& s : shown) {
    EXPECT_GE(s.at - start, 250000);
    EXPECT_LT(s.at - start, 300000);
  }
  EXPECT_EQ(Pref("dontShowAgain_First"), "True");
  EXPECT_EQ(Pref("dontShowAgain_Second"), "True");

  // A delayed box whose key is set shows nothing.
  OKCancelDialog::DoTimer("First note", false, "Cancel", "OK", true, "dontShowAgain_First", 1, 0, 2);
  RunFor(400);
  EXPECT_TRUE(OKCancelDialog::mDial->IsClosed());
  OKCancelDialog::mDial.reset();
}

TEST_F(QuestionBoxTest, AMoveThenReleaseRerunsTheHeightCheckOnce) {
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& box = dynamic_cast<OKCancelDialog&>(w);
    RunFor(100);  // the placement's own move has been tracked
    fw::testing::PixelAt(box, 5, 5);
    ASSERT_FALSE(box.fWindowMovedTimer);
    ASSERT_FALSE(box.fUpdateControlPosition);

    services_->mouseDown = true;  // the user drags the box
    box.SetLeft(box.Left() + 30);
    WindowMovedTimer* tracker = box.fWindowMovedTimer.get();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->fKind, WindowMovedTimer::kQuestionBox);
    EXPECT_EQ(tracker->fPeriod, 50);
    box.SetTop(box.Top() + 20);
    EXPECT_EQ(box.fWindowMovedTimer.get(), tracker);  // one tracker for the whole drag
    RunFor(200);
    EXPECT_EQ(box.fWindowMovedTimer.get(), tracker);  // still waiting for the release
    EXPECT_FALSE(box.fUpdateControlPosition);

    const fw::Rect moved = box.Bounds();
    services_->mouseDown = false;
    RunFor(60);
    EXPECT_FALSE(box.fWindowMovedTimer);
    EXPECT_TRUE(box.fUpdateControlPosition);
    fw::testing::PixelAt(box, 5, 5);
    EXPECT_FALSE(box.fUpdateControlPosition);
    EXPECT_EQ(box.Bounds(), moved);  // not placed again
    box.m_OK.Press();
  });
  OKCancelDialog::DoModal("Moved", true, "Cancel", "OK", false, "", 1, 0, 1);
}

}  // namespace
