// The question box: its preference binding (with the remembered answer of a
// skipped box), its buttons and keys, captions, its size from its message,
// the delayed boxes one after the other and the move tracker, and its
// layout as drawn.
#include "dialogs/OKCancelDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "globals/ClassicColours.h"
#include "dialogs_test/dialog_env.h"
#include "globals/Geometry.h"
#include "fw/clock.h"
#include "fw/fontmetrics.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"

namespace {

using dialogs_test::DialogTest;

// Every test that binds a box to this key also touches the answer stored beside it, whose name
// comes from OKCancelDialog::AnswerKey(kKey).
constexpr const char* kKey = "dontShowAgain_CoreSampleTechCheck";

// The two kTick values and kClickLabelThenCancel act on the check box before they press a button,
// because the button ends the modal loop and nothing could be ticked after it.
enum class Act { kOK, kCancel, kTickThenOK, kTickThenCancel, kClickLabelThenCancel, kReturn, kEscape };

// What the box looked like when it was up, recorded from inside its modal loop.
struct Seen {
  // Stays false when no box came up, since only the queued step sets it. That is how a skipped box
  // is told from a shown one.
  bool shown = false;
  std::string message, okCaption, cancelCaption;
  bool cancelVisible = false, boxVisible = false;
  std::string focus;  // the name of the focused control
  bool okDefault = false, cancelDefault = false, okCancelRole = false, cancelCancelRole = false;
  fw::Rect bounds;
};

// DoModal blocks until its box closes, so each test first queues what the user will do with Answer
// and then calls Ask. The queued step runs inside the modal loop, fills a Seen and closes the box,
// after which Ask returns the code of the button: 1 for OK, 2 for Cancel.
class QuestionBoxTest : public DialogTest {
 protected:
  // Queues a step for the next box that records it and then acts.
  void Answer(Act act, Seen* seen = nullptr) {
    // The act is captured by value, but seen is a bare pointer, so the caller's Seen must live
    // until the box has closed. All fields are copied before the act, because the act closes the
    // box. The dynamic_cast to a reference throws if some other window takes the step.
    fw::testing::QueueModalStep([act, seen](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      fw::testing::ProcessEvents();
      if (seen) {
        seen->shown = true;
        seen->message = box.m_Message().Text();
        seen->okCaption = box.m_OK().Caption();
        seen->cancelCaption = box.m_Cancel().Caption();
        seen->cancelVisible = box.m_Cancel().Visible();
        seen->boxVisible = box.m_DontShowAgain().Visible() && box.m_DontShowAgainLabel().Visible();
        seen->focus = box.FocusedControl() ? box.FocusedControl()->Name() : "";
        seen->okDefault = box.m_OK().Default();
        seen->cancelDefault = box.m_Cancel().Default();
        seen->okCancelRole = box.m_OK().Cancel();
        seen->cancelCancelRole = box.m_Cancel().Cancel();
        seen->bounds = box.Bounds();
      }
      // Ticking falls through to the plain button case, so kTickThenOK is one click on the check
      // box followed by exactly what kOK does.
      switch (act) {
        case Act::kTickThenOK:
          fw::testing::Click(box.m_DontShowAgain());
          [[fallthrough]];
        case Act::kOK: fw::testing::Click(box.m_OK()); break;
        case Act::kTickThenCancel:
          fw::testing::Click(box.m_DontShowAgain());
          [[fallthrough]];
        case Act::kCancel: fw::testing::Click(box.m_Cancel()); break;
        case Act::kClickLabelThenCancel:
          fw::testing::Click(box.m_DontShowAgainLabel(), 10, 8);  // on the text's first letters
          fw::testing::Click(box.m_Cancel());
          break;
        case Act::kReturn: fw::testing::PressKey(box, "\r"); break;
        case Act::kEscape: fw::testing::PressKey(box, "\x1b"); break;
      }
    });
  }

  // The defaults describe the plain case: Cancel shown, OK as the default button, placement 1 with
  // display 0, which the placement test finds centred on the main screen. Tests name only the
  // arguments they vary, up to the last one they need.
  static int64_t Ask(bool showCheckBox, const std::string& key, bool showCancel = true, int64_t defaultButton = 1,
                     const std::string& cancelCaption = "Cancel", const std::string& okCaption = "OK",
                     uint32_t display = 0, int64_t placement = 1) {
    return OKCancelDialog::DoModal("Go on?", showCancel, cancelCaption, okCaption, showCheckBox, key, defaultButton,
                                   display, placement);
  }

  static void SetPref(const std::string& key, const std::string& value) {
    Globals::gNewPrefs->SetValue(key, value, true);
  }
  // Reads the file on disk rather than the values in memory, so a write under an unexpected key
  // would show up too. A file that cannot be opened gives an empty string.
  std::string PrefsFileText() const {
    std::ifstream in(dir_ + "/config/Morvaleen/Tavrel X2/Preferences.xml");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Each row sets both stored values, asks once and checks the result and both values afterwards.
// For example, key "True" with answer "2" returns 2 without a box, while the same pair with
// showCheckBox false shows the box, returns the pressed button and leaves "False" and an empty
// answer.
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
    // A step is queued only where a box is expected. One queued for a skipped box would stay in
    // the queue and answer the next row's box instead.
    if (c.shown) Answer(c.act, &seen);
    EXPECT_EQ(Ask(c.showCheckBox, kKey), c.result);
    EXPECT_EQ(seen.shown, c.shown);
    EXPECT_EQ(seen.boxVisible, c.shown && c.showCheckBox);
    // Zero here means that the step queued for this row was used up, so the rows do not run into
    // each other.
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
    EXPECT_EQ(Pref(kKey), c.after);
    EXPECT_EQ(Pref(OKCancelDialog::AnswerKey(kKey)), c.answerAfter);
  }
}

// One step is queued for three calls: the first shows the box and stores 2, the other two must
// return 2 from the preferences alone.
TEST_F(QuestionBoxTest, TickedCancelIsRememberedUntilTheKeyIsReset) {
  Answer(Act::kTickThenCancel);
  EXPECT_EQ(Ask(true, kKey), 2);
  EXPECT_EQ(Pref(kKey), "True");
  // Unseen from now on, with the user's answer.
  EXPECT_EQ(Ask(true, kKey), 2);
  EXPECT_EQ(Ask(true, kKey), 2);

  // The reset makes the box appear again, and it is then closed with OK unticked, so the key stays
  // "False" for the last part of the test.
  OKCancelDialog::ResetDontShowAgain(kKey);
  EXPECT_EQ(Pref(kKey), "False");
  Seen seen;
  Answer(Act::kOK, &seen);
  EXPECT_EQ(Ask(true, kKey), 1);
  EXPECT_TRUE(seen.shown);

  // A key another writer set True without an answer skips with OK.
  SetPref(kKey, "True");
  // The result 1 also proves that the earlier answer 2 is gone by now. Had it survived the reset
  // and the unticked OK, this call would return 2.
  EXPECT_EQ(Ask(true, kKey), 1);
}

// The box is ticked both times, so a tick without a key must have no effect: the second call still
// shows the box, and the preferences file keeps its text.
TEST_F(QuestionBoxTest, AnEmptyKeyIsAlwaysShownAndWritesNothing) {
  const std::string before = PrefsFileText();
  Seen seen;
  Answer(Act::kTickThenCancel, &seen);
  EXPECT_EQ(Ask(true, ""), 2);
  EXPECT_TRUE(seen.shown);
  // Cleared so that the second shown check cannot pass on what the first box recorded.
  seen = Seen();
  Answer(Act::kTickThenOK, &seen);
  EXPECT_EQ(Ask(true, ""), 1);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(PrefsFileText(), before);
}

// Default codes 0 and 1 both select OK, and 2 selects Cancel. Return gives the default button's
// result; Escape gives 2 while Cancel is shown, whatever the default, and 1 when OK is the only
// button.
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

// The whole caption is compared without regard to letter case. "CANCEL" and "oK" are replaced by
// the translations, "Cancel now" and "okay" are shown as given, and an empty caption stays empty.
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

// The expected sizes are sums of fixed parts. The width is the larger of the message's (97 left,
// its text, 20 right) and the bottom row's. The height is the larger of the text plus 88 and the
// 138 the icon needs: one line gives 15 + 88 = 103, so 138 holds, while fourteen give 210 + 88 =
// 298.
TEST_F(QuestionBoxTest, SizedToItsMessageWithNothingCut) {
  // 12-point text of round metrics: 6 points a character, 15 a line; the
  // message wraps at the designed 423 points (70 characters).
  fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>());
  auto lines = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "\r" : "") + std::string("line ") + std::to_string(i);
    return text;
  };
  const std::string words = "Please stay at your computer after you click the next button on this screen. "
                            "The application will take a few measurements and then wait for you to adjust "
                            "the Brightness control of the display. After that it goes on.";
  struct Case {
    const char* name;
    std::string message;
    bool showCancel, showBox;
    int width, height;  // of the box
  };
  const Case cases[] = {
      // 17 characters: the message's 102 points right of the icon; the icon
      // over the buttons sets the height.
      {"one line alone", "Adjustments Saved", false, false, 97 + 102 + 20, 16 + 64 + 12 + 22 + 24},
      // The bottom row is wider: "Don't show again" (96), Cancel, OK.
      {"one line with the box", "Go on?", true, true, 42 + 96 + 12 + 88 + 12 + 88 + 20, 138},
      {"a full line", std::string(70, 'x'), true, false, 97 + 420 + 20, 138},
      // 215 characters in lines of 68, 70, 66 and 8: as wide as the widest,
      // as tall as the message and four button heights.
      {"wrapped", words, false, true, 97 + 420 + 20, 4 * 15 + 88},
      {"fourteen lines", lines(14), true, false, 21 + 88 + 12 + 88 + 20, 14 * 15 + 88},
      {"thirty lines", lines(30), false, false, 97 + 7 * 6 + 20, 30 * 15 + 88},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::Rect box, message, ok, cancel, label;
    Utils::TextExtent laidOut;
    // The locals are captured by reference and filled while DoModal below is still running. The
    // box is gone once DoModal returns, so everything to be compared is copied out here.
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& d = dynamic_cast<OKCancelDialog&>(w);
      fw::testing::PixelAt(d, 5, 5);  // a paint: sizing the box again changes nothing
      EXPECT_FALSE(d.fUpdateControlPosition);
      box = d.Bounds();
      message = d.m_Message().Bounds();
      ok = d.m_OK().Bounds();
      cancel = d.m_Cancel().Bounds();
      label = d.m_DontShowAgainLabel().Bounds();
      // Measured at the label's final width, so the wrapping is the one the label has to hold and
      // not the one assumed before sizing.
      laidOut = Utils::MeasureText(d.m_Message(), d.m_Message().Text(), d.m_Message().Width());
      d.m_OK().Press();
    });
    OKCancelDialog::DoModal(c.message, c.showCancel, "Cancel", "OK", c.showBox, "", 1, 0, 1);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
    // The designed margins around the message and the buttons.
    EXPECT_EQ(message, (fw::Rect{97, 14, c.width - 117, c.height - 72}));
    // Counted from the lower right corner: 20 points of margin and 88 of button make 108, and 24
    // below plus 22 of button make 46. Cancel lies a further 88 + 12 to the left, hence 208.
    EXPECT_EQ(ok, (fw::Rect{c.width - 108, c.height - 46, 88, 22}));
    EXPECT_EQ(cancel, (fw::Rect{c.width - 208, c.height - 46, 88, 22}));
    // Nothing cut: every line of the message within its label, the label
    // within the box and above the buttons, the box's label before them.
    EXPECT_LE(laidOut.width, message.width);
    EXPECT_LE(laidOut.height, message.height);
    EXPECT_LE(message.top + message.height, ok.top);
    EXPECT_LE(message.left + message.width, box.width);
    if (c.showBox) {
      // "Don't show again" has 16 characters, 96 points at 6 each. The label must end before the
      // leftmost visible button, which is OK when Cancel is hidden.
      EXPECT_GE(label.width, 96);
      EXPECT_LE(label.left + label.width, (c.showCancel ? cancel : ok).left);
    }
  }
  // Takes the fixed metrics away again so that they do not reach later tests. Failed EXPECT checks
  // do not leave the function, so this line still runs after a mismatch.
  fw::SetFontMetrics(nullptr);
}

// Runs without the fixed metrics of the test before, so the limits are ranges and not exact sizes.
// The steps are used in the order queued: the short note fills small, the paragraph fills large.
TEST_F(QuestionBoxTest, AOneLineNoteInTheProgramsFontsComesInASmallBox) {
  fw::Rect small, large;
  for (fw::Rect* seen : {&small, &large}) {
    fw::testing::QueueModalStep([seen](fw::Window& w) {
      *seen = w.Bounds();
      dynamic_cast<OKCancelDialog&>(w).m_OK().Press();
    });
  }
  OKCancelDialog::DoModal("Adjustments Saved", false, "", "OK", false, "", 1, 0, 1);
  std::string paragraph;
  for (int i = 0; i < 60; ++i) paragraph += "The measurements are taken one after the other. ";
  OKCancelDialog::DoModal(paragraph, false, "", "OK", false, "", 1, 0, 1);
  EXPECT_LT(small.width, 300);
  EXPECT_LT(small.height, 150);
  // The long one wraps at the designed width and grows downwards.
  EXPECT_GT(large.width, 500);
  // The widest box possible for a message is 97 + 423 + 20 = 540 points.
  EXPECT_LE(large.width, 540);
  EXPECT_GT(large.height, 280);
}

// The expected origins are the free space shared out, with fractions dropped. On the main screen
// (1920 - 229) / 2 = 845.5 gives 845 and (1080 - 138) / 2 gives 471. The second display starts at
// x 1920 and leaves 1051 × 662 free, so its centre is 1920 + 525.5, which gives 2445, and 331.
TEST_F(QuestionBoxTest, PlacedOnTheDisplayOrLeftAtItsDefaultPlace) {
  struct Case {
    uint32_t display;
    int64_t placement;
    fw::Rect bounds;
  };
  // "Go on?" with Cancel: the bottom row's 229 × 138.
  const Case cases[] = {
      {0, 1, {845, 471, 229, 138}},  // centred on the main screen
      {dialogs_test::kSecondDisplay, 1, {2445, 331, 229, 138}},
      {dialogs_test::kSecondDisplay, 2, {1920 + 131, 82, 229, 138}},  // an eighth of the free space
      {dialogs_test::kSecondDisplay, 3, {2839, 579, 229, 138}},  // 1920 + 1051 - 131.4, 662 - 82.75
      {99, 1, {845, 471, 229, 138}},  // no such display: the default place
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
    // The transparent message area under its one line.
    EXPECT_EQ(fw::testing::PixelAt(box, box.m_Message().Left() + 100, box.m_Message().Top() + 40), ClassicColours::kBack);
    // The middle of the 64-point icon, whose corner is at 21, 16. The two button checks likewise
    // probe the middle of an 88 × 22 button.
    EXPECT_NE(fw::testing::PixelAt(box, 21 + 32, 16 + 32), ClassicColours::kBack);  // the icon
    EXPECT_NE(fw::testing::PixelAt(box, box.m_OK().Left() + 44, box.m_OK().Top() + 11), ClassicColours::kBack);
    EXPECT_NE(fw::testing::PixelAt(box, box.m_Cancel().Left() + 44, box.m_Cancel().Top() + 11), ClassicColours::kBack);
    EXPECT_EQ(box.m_Message().TextColor(), ClassicColours::kText);
    EXPECT_EQ(box.m_DontShowAgainLabel().TextColor(), ClassicColours::kText);
    EXPECT_FALSE(box.HasBackgroundColor());
    EXPECT_FALSE(box.HasCloseButton());
    EXPECT_FALSE(box.Resizable());
    box.m_OK().Press();
  });
  OKCancelDialog::DoModal("Before continuing, set the display to its maximum Brightness output.", true, "Cancel",
                          "OK", true, "dontShowAgain_Layout", 1, 0, 1);
  // The checks above sit inside the queued step, so a box that never came up would skip them all.
  // A filled path shows that the step ran.
  EXPECT_FALSE(grab.empty());
}

// Each request must keep its own message and key, although mDial refers only to the latest one.
// The first step closes its box at once, so the second box is not held back and both fall in the
// same 250 to 300 ms window.
TEST_F(QuestionBoxTest, TwoDelayedBoxesAppearAbout250msLater) {
  struct Shown {
    std::string message, key;
    int64_t at;
  };
  std::vector<Shown> shown;
  for (int i = 0; i < 2; ++i) {
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      shown.push_back({box.m_Message().Text(), box.mDontShowAgainIndex, fw::Microseconds()});
      fw::testing::ProcessEvents();
      fw::testing::Click(box.m_DontShowAgain());
      box.m_OK().Press();
    });
  }
  // Taken before both requests, so the lower limit of 250000 microseconds holds for each of them.
  const int64_t start = fw::Microseconds();
  OKCancelDialog::DoTimer("First note", false, "Cancel", "OK", true, "dontShowAgain_First", 1, 0, 2);
  OKCancelDialog::DoTimer("Second note", false, "Cancel", "OK", true, "dontShowAgain_Second", 1, 0, 2);
  // Both requests return before any box is up.
  EXPECT_EQ(fw::testing::PendingModalSteps(), 2u);
  EXPECT_EQ(OKCancelDialog::mDial->mStr, "Second note");
  RunFor(400);
  ASSERT_EQ(shown.size(), 2u);
  // Sorted by message because this test leaves the order of appearance open; the next one checks
  // it.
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
  // mDial is static and would otherwise carry this box into the next test.
  OKCancelDialog::mDial.reset();
}

TEST_F(QuestionBoxTest, DelayedBoxesComeOneAfterTheOtherInTheOrderRequested) {
  SetPref("dontShowAgain_Seen", "True");
  std::vector<std::string> shown;
  size_t waitingWhileFirstUp = 0;
  bool firstClosedBeforeSecond = false;
  std::shared_ptr<fw::Window> first;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    shown.push_back(dynamic_cast<OKCancelDialog&>(w).m_Message().Text());
    // Holding the window keeps the object alive after its box has closed, so the second step can
    // still ask it whether it is closed.
    first = w.shared_from_this();
    // This runs the event loop inside the first box's own modal loop, well past the 250 ms delay
    // of the other two requests. They come due here and must wait.
    RunFor(1000);  // the user reads it; the other requests' time comes meanwhile
    waitingWhileFirstUp = fw::testing::PendingModalSteps();
    dynamic_cast<OKCancelDialog&>(w).m_OK().Press();
  });
  fw::testing::QueueModalStep([&](fw::Window& w) {
    shown.push_back(dynamic_cast<OKCancelDialog&>(w).m_Message().Text());
    firstClosedBeforeSecond = first && first->IsClosed();
    dynamic_cast<OKCancelDialog&>(w).m_OK().Press();
  });
  OKCancelDialog::DoTimer("First note", false, "Cancel", "OK", true, "dontShowAgain_First", 1, 0, 1);
  OKCancelDialog::DoTimer("Seen note", false, "Cancel", "OK", true, "dontShowAgain_Seen", 1, 0, 1);
  OKCancelDialog::DoTimer("Third note", false, "Cancel", "OK", true, "dontShowAgain_Third", 1, 0, 1);
  // The first step alone outlasts these 400 ms. The third box must therefore follow as the first
  // closes and the remaining events are handled, not after a fresh delay.
  RunFor(400);
  EXPECT_EQ(shown, (std::vector<std::string>{"First note", "Third note"}));
  EXPECT_EQ(waitingWhileFirstUp, 1u) << "no other box while the first is up";
  EXPECT_TRUE(firstClosedBeforeSecond);
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  OKCancelDialog::mDial.reset();
}

// A move starts a timer that looks at the mouse button every 50 ms. While the button is down it
// keeps waiting; after the release it ends itself and sets fUpdateControlPosition, and the next
// paint does the check and clears the flag.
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
    // Four periods of the tracker pass with the button held, so a tracker that ended by itself
    // would be noticed.
    RunFor(200);
    EXPECT_EQ(box.fWindowMovedTimer.get(), tracker);  // still waiting for the release
    EXPECT_FALSE(box.fUpdateControlPosition);

    const fw::Rect moved = box.Bounds();
    services_->mouseDown = false;
    // Just over one 50 ms period, enough for a single look at the released button.
    RunFor(60);
    EXPECT_FALSE(box.fWindowMovedTimer);
    EXPECT_TRUE(box.fUpdateControlPosition);
    fw::testing::PixelAt(box, 5, 5);
    EXPECT_FALSE(box.fUpdateControlPosition);
    EXPECT_EQ(box.Bounds(), moved);  // not placed again
    box.m_OK().Press();
  });
  OKCancelDialog::DoModal("Moved", true, "Cancel", "OK", false, "", 1, 0, 1);
}

}  // namespace
