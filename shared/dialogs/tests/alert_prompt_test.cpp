// The alert and the text prompt: their three and one forms, answers, box,
// growth, placement, entry limit and mask layout, and how they are drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "dialogs/AlertDialog.h"
#include "globals/ClassicColours.h"
#include "dialogs/ShellPictures.h"
#include "dialogs/TextPromptWindowModal.h"
#include "dialogs_test/dialog_env.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"

namespace {

using dialogs_test::DialogTest;

class AlertTest : public DialogTest {
 protected:
  // Shows the alert modally, running `step` inside; closes it afterwards.
  static void ShowModal(AlertDialog& alert, std::function<void(AlertDialog&)> step) {
    // The step is queued first because ShowModal returns only once the alert has been answered, so
    // nothing after it could press a button. Casting to a reference throws std::bad_cast if some
    // other window is the modal one, instead of handing the step a wrong object.
    fw::testing::QueueModalStep([step](fw::Window& w) { step(dynamic_cast<AlertDialog&>(w)); });
    alert.ShowModal();
    // Closing ends the window but not the object: the caller still holds it, so DidCancel and
    // DontShow can be read afterwards.
    alert.Close();
  }
};

TEST_F(AlertTest, AnswersOfTheThreeForms) {
  enum Form { kPlain, kWithBox, kWithDisplay };
  struct Case {
    const char* name;
    Form form;
    bool preset;
    int labelClicks;
    bool tickBox;
    bool cancel;
    bool didCancel, dontShow;
    bool closedByUser = false;  // left by the user's close (Alt+F4) instead of a button
  };
  // DontShow is independent of the way out: a tick survives Cancel and the user's close. A click
  // on the label flips the box, so a preset of true with two clicks goes to false and back to
  // true, while one click from false ends at true.
  const Case cases[] = {
      {"plain, OK", kPlain, false, 0, false, false, false, false},
      {"plain, Cancel", kPlain, false, 0, false, true, true, false},
      {"box ticked, Cancel", kWithBox, false, 0, true, true, true, true},
      {"box ticked, OK", kWithBox, false, 0, true, false, false, true},
      {"preset kept, OK", kWithBox, true, 0, false, false, false, true},
      {"label clicked twice", kWithDisplay, true, 2, false, false, false, true},
      {"label clicked once", kWithDisplay, false, 1, false, true, true, true},
      {"closed by the user, as Cancel", kWithBox, false, 0, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<AlertDialog> alert;
    // The forms differ in their leading arguments: the second adds the box's preset, and the third
    // puts a display before that preset. The flag just before the picture shows the Cancel button,
    // which the cancelling rows need.
    if (c.form == kPlain) alert = fw::NewWindow<AlertDialog>("Note", true, TavrelXIcon(), true, 0, -1);
    if (c.form == kWithBox) alert = fw::NewWindow<AlertDialog>("Note", c.preset, true, TavrelXIcon(), true, 0, -1);
    if (c.form == kWithDisplay)
      alert = fw::NewWindow<AlertDialog>("Note", Globals::gGamma, c.preset, true, TavrelXIcon(), true, 0, -1);
    EXPECT_TRUE(alert->Visible());
    // The preset can be read before the alert has been shown. The plain form has no box to offer
    // and reports false.
    EXPECT_EQ(alert->DontShow(), c.form != kPlain && c.preset);
    ShowModal(*alert, [&](AlertDialog& a) {
      EXPECT_EQ(a.DontShowBox().Visible(), c.form != kPlain);
      EXPECT_EQ(a.DontShowText().Visible(), c.form != kPlain);
      // This also holds for the hidden box of the plain form, because the plain rows leave their
      // preset false.
      EXPECT_EQ(a.DontShowBox().Value(), c.preset);
      for (int i = 0; i < c.labelClicks; ++i) fw::testing::Click(a.DontShowText(), 20, 10);
      if (c.tickBox) fw::testing::Click(a.DontShowBox());
      // The cast to fw::Control& gives both arms of the conditional one type, so either button can
      // be passed to Click.
      if (c.closedByUser)
        fw::testing::CloseAsUser(a);
      else
        fw::testing::Click(c.cancel ? static_cast<fw::Control&>(a.CancelButton()) : a.OKButton());
      // Every way out has to hide the alert while the step is still running, before ShowModal's
      // caller gets to close it.
      EXPECT_FALSE(a.Visible());
    });
    EXPECT_EQ(alert->DidCancel(), c.didCancel);
    EXPECT_EQ(alert->DontShow(), c.dontShow);
  }
}

TEST_F(AlertTest, EnlargingMovesTheButtonsAndGrowsTheText) {
  struct Case {
    int64_t enlarge;
    int height, buttonsTop, textHeight;
  };
  // Growth adds to a base of 270: an enlargement of 100 gives a height of 370, buttons at 232 +
  // 100 = 332 and a text height of 190 + 100 = 290. A negative value counts as zero, so -5 gives
  // the same numbers as 0.
  for (const Case& c : {Case{0, 270, 232, 190}, Case{-5, 270, 232, 190}, Case{100, 370, 332, 290}}) {
    auto alert = fw::NewWindow<AlertDialog>("Note", false, true, TavrelXIcon(), true, c.enlarge, -1);
    EXPECT_EQ(alert->Width(), 580);
    EXPECT_EQ(alert->Height(), c.height);
    // Pointers to the common base let one loop check that the four controls share a single top
    // edge; the name in the message tells which one failed.
    for (fw::Control* control : std::initializer_list<fw::Control*>{&alert->OKButton(), &alert->CancelButton(),
                                                                     &alert->DontShowBox(), &alert->DontShowText()}) {
      EXPECT_EQ(control->Top(), c.buttonsTop) << control->Name();
    }
    EXPECT_EQ(alert->AlertText().Height(), c.textHeight);
    // The extra room is vertical only, so the width and the OK button's left edge are the same in
    // each row.
    EXPECT_EQ(alert->OKButton().Left(), 453);
    alert->Close();
  }
}

TEST_F(AlertTest, PlacementAndMenuBar) {
  MakeCurrentDisplay(dialogs_test::kMainDisplay);
  // Taken while the main display is current. After the switch below, Globals::gGamma no longer
  // names it, and the third form could not be given a display other than the current one.
  const plugins::Lumtra mainDisplay = Globals::gGamma;
  MakeCurrentDisplay(dialogs_test::kSecondDisplay);
  struct Case {
    const char* name;
    bool keepPlace;
    bool givenMain;  // the third form, naming the main display
    fw::Rect bounds;
  };
  // The centre of 580 by 270 lies 290 and 135 from its corner: 670 + 290 = 960 and 405 + 135 = 540
  // on the main screen, 350 + 290 = 640 and 265 + 135 = 400 on the second, which starts at 1920.
  // In the last row the given display wins over the current one.
  const Case cases[] = {
      {"kept: centred on the main screen", true, false, {670, 405, 580, 270}},
      {"on the current display", false, false, {1920 + 350, 265, 580, 270}},
      {"on the given display", false, true, {670, 405, 580, 270}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto alert = c.givenMain ? fw::NewWindow<AlertDialog>("Note", mainDisplay, false, false, fw::Picture(),
                                                           c.keepPlace, 0, -1)
                             : fw::NewWindow<AlertDialog>("Note", false, fw::Picture(), c.keepPlace, 0, -1);
    EXPECT_EQ(alert->Bounds(), c.bounds);
    // The menu bar goes with the kept place: the alerts placed on a display come without it.
    EXPECT_EQ(alert->MenuBarVisible(), c.keepPlace);
    EXPECT_FALSE(alert->CancelButton().Visible());
    alert->Close();
  }
}

TEST_F(AlertTest, EscapeIsNotBoundAndTheAlertIsDrawnInTheClassicColours) {
  auto alert = fw::NewWindow<AlertDialog>("Sorry, there was a problem reading the Target file.", true, true,
                                          TavrelXIcon(), true, 0, -1);
  ShowModal(*alert, [&](AlertDialog& a) {
    fw::testing::ProcessEvents();
    fw::testing::PressKey(a, "\x1b");
    // Escape must leave the alert open; were it bound, the Return below would come too late to
    // give the answer.
    EXPECT_TRUE(a.Visible());
    Grab(a, "AlertDialog");
    EXPECT_EQ(fw::testing::PixelAt(a, 4, 4), ClassicColours::kBack);
    // The point (66, 62) lies inside the icon, so any colour but the background's shows that the
    // picture was painted.
    EXPECT_NE(fw::testing::PixelAt(a, 30 + 36, 26 + 36), ClassicColours::kBack);  // the icon
    EXPECT_EQ(a.AlertText().TextColor(), ClassicColours::kText);
    EXPECT_EQ(a.DontShowText().TextColor(), ClassicColours::kText);
    // Return answers as OK and lets ShowModal come back, which the check after the modal run
    // confirms.
    fw::testing::PressKey(a, "\r");
  });
  EXPECT_FALSE(alert->DidCancel());
}

class PromptTest : public DialogTest {
 protected:
  // An empty mask gives the plain layout. The last argument is the entry limit, counted in
  // characters, which the tests below fill up to and beyond.
  static std::shared_ptr<TextPromptWindowModal> Make(const std::string& mask, const std::string& initial) {
    return fw::NewWindow<TextPromptWindowModal>("Save As...", "Save Display Profile:", mask, initial, TavrelXIcon(),
                                                64);
  }
};

TEST_F(PromptTest, TheEntryKeepsAtMost64Characters) {
  const std::string seventy(70, 'a');
  auto prompt = Make("", seventy);
  // The limit already applies to the initial text: 70 characters go in and the first 64 stay.
  EXPECT_EQ(prompt->ProfileNameText().Text(), std::string(64, 'a'));
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto& p = dynamic_cast<TextPromptWindowModal&>(w);
    p.ProfileNameText().SetFocus();
    fw::testing::Type(p, "b");
    EXPECT_EQ(p.ProfileNameText().Text(), std::string(64, 'a'));
    fw::testing::PressKey(p, "\r");
  });
  prompt->ShowModal();
  EXPECT_FALSE(prompt->DidCancel());
  EXPECT_EQ(prompt->Reply(), std::string(64, 'a'));
  prompt->Close();

  // Characters, not bytes: "é" is two bytes.
  EXPECT_EQ(FirstCharacters("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
  // A limit beyond the end returns the text unchanged.
  EXPECT_EQ(FirstCharacters("abc", 5), "abc");
}

TEST_F(PromptTest, AFullFieldRefusesTypingInTheMiddleAndKeepsItsCaret) {
  // The two halves make the caret's place visible: after the 32 steps left it stands between the
  // last a and the first b. Were the x accepted there and the end trimmed, a b would be missing.
  const std::string full = std::string(32, 'a') + std::string(32, 'b');
  auto prompt = Make("", full);
  fw::testing::QueueModalStep([&full](fw::Window& w) {
    auto& p = dynamic_cast<TextPromptWindowModal&>(w);
    p.ProfileNameText().SetFocus();
    fw::testing::PressKey(p, "\x1d");  // to the end
    for (int i = 0; i < 32; ++i) fw::testing::PressKey(p, "\x1c");  // left, between the a and the b
    fw::testing::Type(p, "x");
    EXPECT_EQ(p.ProfileNameText().Text(), full) << "nothing dropped at the end";
    // The caret stayed where it was: a character taken away there makes
    // room for the x in its place.
    fw::testing::PressKey(p, "\b");
    fw::testing::Type(p, "x");
    // Backspace takes the last a, leaving 31 + 32 = 63 characters, so the x now fits and brings
    // the field back to 64.
    EXPECT_EQ(p.ProfileNameText().Text(), std::string(31, 'a') + "x" + std::string(32, 'b'));
    fw::testing::PressKey(p, "\r");
  });
  prompt->ShowModal();
  EXPECT_EQ(prompt->Reply(), std::string(31, 'a') + "x" + std::string(32, 'b'));
  prompt->Close();
}

TEST_F(PromptTest, APasteKeepsTheWholeCharactersThatFit) {
  struct Case {
    std::string clipboard, expectedEnd;
  };
  // "é" two bytes, "😀" four: whole characters or none.
  for (const Case& c : {Case{"ab", "a"}, Case{"\xF0\x9F\x98\x80z", "\xF0\x9F\x98\x80"},
                        Case{"a\nb", "a"}, Case{"\xC3\xA9\xC3\xA9", "\xC3\xA9"}}) {
    SCOPED_TRACE(c.clipboard);
    // With 63 characters in the field there is room for exactly one more, whatever its length in
    // bytes: the four-byte character fits as well as the a.
    auto prompt = Make("", std::string(63, 'q'));
    prompt->ProfileNameText().SetFocus();
    // The caret goes to the end first, so that the pasted character is appended and the expected
    // text can be written as the old one plus its end.
    fw::testing::PressKey(*prompt, "\x1d");
    services_->SetClipboardText(c.clipboard);
    prompt->ProfileNameText().Paste();
    EXPECT_EQ(prompt->ProfileNameText().Text(), std::string(63, 'q') + c.expectedEnd);
    // Full now: another paste changes nothing.
    prompt->ProfileNameText().Paste();
    EXPECT_EQ(prompt->ProfileNameText().Text(), std::string(63, 'q') + c.expectedEnd);
    prompt->Close();
  }
}

TEST_F(PromptTest, ALongInitialTextOfWideCharactersKeepsItsFirst64Whole) {
  std::string initial;
  for (int i = 0; i < 35; ++i) initial += "\xC3\xA9\xF0\x9F\x98\x80";  // 70 characters, 210 bytes
  auto prompt = Make("", initial);
  // Each pair is 2 + 4 = 6 bytes, so 64 characters are 32 pairs or 192 bytes. A cut at 64 bytes
  // would fall inside the eleventh pair, after 60 + 2 + 2 bytes, and split its second character.
  const std::string expected = initial.substr(0, 32 * 6);
  EXPECT_EQ(prompt->ProfileNameText().Text(), expected);
  prompt->Close();
}

TEST_F(PromptTest, AnswersAfterOKAndCancel) {
  struct Case {
    const char* initial;
    const char* typed;
    bool cancel;
    bool didCancel;
    const char* reply;
    bool closedByUser = false;  // left by the user's close (Alt+F4) instead of a button
  };
  // Cancel and the user's close both empty the reply, although the field held "Display 2" by then.
  // An empty reply alone does not mean cancelled: the first row answers OK with nothing entered,
  // so DidCancel has to be asked.
  const Case cases[] = {
      {"", "", false, false, ""},
      {"Display", " 2", true, true, ""},
      {"Display", " 2", false, false, "Display 2"},
      {"Display", " 2", true, true, "", true},
  };
  for (const Case& c : cases) {
    auto prompt = Make("", c.initial);
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& p = dynamic_cast<TextPromptWindowModal&>(w);
      p.ProfileNameText().SetFocus();
      fw::testing::Type(p, c.typed);
      fw::testing::PressKey(p, "\x1b");  // not bound
      EXPECT_TRUE(p.Visible());
      if (c.closedByUser)
        fw::testing::CloseAsUser(p);
      else
        fw::testing::Click(c.cancel ? p.CancelButton() : p.OKButton());
    });
    prompt->ShowModal();
    EXPECT_EQ(prompt->DidCancel(), c.didCancel);
    EXPECT_EQ(prompt->Reply(), c.reply);
    prompt->Close();
  }
}

TEST_F(PromptTest, MaskLayoutAndPlacement) {
  auto plain = Make("", "");
  EXPECT_EQ(plain->ProfileNameText().Bounds(), (fw::Rect{123, 110, 375, 22}));
  EXPECT_EQ(plain->PromptText().Height(), 72);
  // Centred on the current display, the main one.
  EXPECT_EQ(plain->Bounds(), (fw::Rect{697, 428, 525, 223}));
  plain->Close();

  auto masked = Make("###", "");
  // The mask narrows the field by 70 and moves it right by 35, so its centre stays where it was:
  // 123 + 187.5 and 158 + 152.5 are both 310.5. It also sits 19 higher, under a prompt text that
  // is 17 shorter.
  EXPECT_EQ(masked->ProfileNameText().Bounds(), (fw::Rect{158, 91, 305, 22}));
  EXPECT_EQ(masked->PromptText().Height(), 55);
  EXPECT_EQ(masked->ProfileNameText().Alignment(), fw::TextAlignment::Center);
  EXPECT_EQ(masked->ProfileNameText().FontSize(), 16);
  masked->Close();

  MakeCurrentDisplay(dialogs_test::kSecondDisplay);
  auto second = Make("", "");
  // Halves are dropped in the centring: 525 by 223 has its middle at 262.5 and 111.5, and from the
  // second display's centre of 640 and 400 that gives 377 and 288.
  EXPECT_EQ(second->Bounds(), (fw::Rect{1920 + 377, 288, 525, 223}));
  second->Close();

  Globals::gGamma = plugins::Lumtra();  // no current display: the main screen
  auto none = Make("", "");
  // Without a current display the prompt has the same bounds as on the main one.
  EXPECT_EQ(none->Bounds(), (fw::Rect{697, 428, 525, 223}));
  none->Close();
}

TEST_F(PromptTest, DrawnLabelBlackOnTheLightBackgroundFieldLightOnDark) {
  auto prompt = Make("", "Tavrel X2 Display");
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& p = dynamic_cast<TextPromptWindowModal&>(w);
    fw::testing::ProcessEvents();
    Grab(p, "TextPromptWindowModal");
    EXPECT_EQ(p.Title(), "Save As...");
    EXPECT_EQ(fw::testing::PixelAt(p, 4, 4), ClassicColours::kBack);
    EXPECT_EQ(fw::testing::PixelAt(p, 123 + 370, 110 + 11), fw::RGB(62, 62, 62));  // the field's end
    // No border: the dark band reaches the field's corners and edges.
    EXPECT_FALSE(p.ProfileNameText().AllowFocusRing());
    // The field starts at (123, 110) and is 375 by 22, so its last column is 123 + 374 and its
    // last row 110 + 21. The points are two opposite corners and the middle of the top edge, where
    // a border would show first.
    for (auto [x, y] : {std::pair{123, 110}, std::pair{123 + 374, 110 + 21}, std::pair{123 + 187, 110}})
      EXPECT_EQ(fw::testing::PixelAt(p, x, y), fw::RGB(62, 62, 62)) << x << ", " << y;
    EXPECT_EQ(p.PromptText().TextColor(), ClassicColours::kText);
    EXPECT_EQ(p.ProfileNameText().TextColor(), fw::RGB(220, 220, 220));
    fw::testing::Click(p.CancelButton());
  });
  prompt->ShowModal();
  prompt->Close();
}

// A missing resource gives the windows a nil picture: they paint without
// it, their background where it would stand.
TEST_F(PromptTest, TheAlertAndThePromptPaintWithTheirPictureMissing) {
  // Built directly because Make always passes the icon.
  auto prompt = fw::NewWindow<TextPromptWindowModal>("Save As...", "Save Display Profile:", "", "x", fw::Picture(), 64);
  fw::testing::QueueModalStep([this](fw::Window& w) {
    fw::testing::ProcessEvents();
    Grab(w, "TextPromptWindowModal-no-icon");
    // The same offset at which the alert's icon is looked for above; here it must show the
    // background.
    EXPECT_EQ(fw::testing::PixelAt(w, 30 + 36, 26 + 36), ClassicColours::kBack);
    fw::testing::PressKey(w, "\r");
  });
  prompt->ShowModal();
  prompt->Close();

  // The alert's short form, with neither a box nor a Cancel button. The check below takes the
  // middle of its canvas, where a picture would be drawn.
  auto alert = fw::NewWindow<AlertDialog>("Nothing to show beside this.", false, fw::Picture(), false, 0, 0);
  fw::testing::QueueModalStep([this](fw::Window& w) {
    auto& a = dynamic_cast<AlertDialog&>(w);
    fw::testing::ProcessEvents();
    Grab(a, "AlertDialog-no-icon");
    EXPECT_EQ(fw::testing::PixelAt(a, a.AlertCanvas().Left() + a.AlertCanvas().Width() / 2,
                                   a.AlertCanvas().Top() + a.AlertCanvas().Height() / 2),
              ClassicColours::kBack);
    fw::testing::PressKey(a, "\r");
  });
  alert->ShowModal();
  alert->Close();
}

}  // namespace
