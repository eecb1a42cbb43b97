// The application object's alerts, prompt, centring, start-up
// defaults of the one-time notes, and the projector instructions, through
// the real windows under the scripted dialog backend.
#include "app/App.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "dialogs/AlertDialog.h"
#include "dialogs/OKCancelDialog.h"
#include "dialogs/ProjectorCalibrationInstructions.h"
#include "dialogs/TextPromptWindowModal.h"
#include "dialogs_test/dialog_env.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"

namespace {

// Makes app_ the running application once the base fixture is ready, so code that asks for the
// running application reaches the object whose fields the tests read.
class AppAlertTest : public dialogs_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetRunningApp(&app_);
  }
  // The next alert: the step sees it, then ticks the box when asked and
  // presses OK or Cancel.
  static void AnswerAlert(bool tick, bool cancel, std::function<void(AlertDialog&)> look = {}) {
    // Queue this before the call that opens the alert, because the step runs inside that modal
    // call. The captures are copies, since this function has returned by then. A window of another
    // type makes the reference cast throw.
    fw::testing::QueueModalStep([=](fw::Window& w) {
      auto& alert = dynamic_cast<AlertDialog&>(w);
      if (look) look(alert);
      if (tick) fw::testing::Click(alert.DontShowBox());
      fw::testing::Click(cancel ? static_cast<fw::Control&>(alert.CancelButton()) : alert.OKButton());
    });
  }
  std::string PrefsPath() const { return dir_ + "/config/Morvaleen/Tavrel X2/Preferences.xml"; }
  std::string PrefsText() const {
    // A missing file reads as empty text, so the before and after comparison also works when no
    // preferences are stored yet.
    std::ifstream in(PrefsPath());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  App app_;
};

TEST_F(AppAlertTest, AlertAnswersAndTheBoxState) {
  const std::string prefsBefore = PrefsText();
  // Both start opposite to the expected values, so a step that never ran fails the checks below.
  bool boxShown = false, cancelShown = true;
  AnswerAlert(true, false, [&](AlertDialog& a) {
    boxShown = a.DontShowBox().Visible();
    cancelShown = a.CancelButton().Visible();
    EXPECT_EQ(a.AlertText().Text(), "Note");
    EXPECT_TRUE(a.AlertCanvas().Backdrop().SameObject(app_.GetTavrelIcon()));
  });
  // The result tells whether the user cancelled, so OK gives false; the box's state comes back
  // separately in fDSA.
  EXPECT_FALSE(app_.DoAlert("Note", true, false, true));
  EXPECT_TRUE(boxShown);
  EXPECT_FALSE(cancelShown);
  EXPECT_FALSE(app_.fUserCancel);
  EXPECT_TRUE(app_.fDSA);
  EXPECT_EQ(PrefsText(), prefsBefore);  // the alert stores no preference

  // Without the box fDSA keeps the earlier answer; Cancel is answered.
  AnswerAlert(false, true, [&](AlertDialog& a) { boxShown = a.DontShowBox().Visible(); });
  // boxShown is still true from the first alert, so the false below proves that this step looked
  // at the new window.
  EXPECT_TRUE(app_.DoAlert("Question", false, true, true));
  EXPECT_FALSE(boxShown);
  EXPECT_TRUE(app_.fUserCancel);
  EXPECT_TRUE(app_.fDSA);

  // With the box again: fDSA starts False and takes the box's state.
  AnswerAlert(false, false);
  EXPECT_FALSE(app_.DoAlert("Note", true, false, true));
  EXPECT_FALSE(app_.fDSA);
  EXPECT_FALSE(app_.fUserCancel);
  // No step is left over, so each of the three calls opened its alert.
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

TEST_F(AppAlertTest, AlertsAreCentredOnTheirDisplayUnlessKeepingTheirPlace) {
  MakeCurrentDisplay(dialogs_test::kMainDisplay);
  // Kept before the next call changes the current display, so that a case can name the main
  // display while the second one is current.
  const plugins::Lumtra mainDisplay = Globals::gGamma;
  MakeCurrentDisplay(dialogs_test::kSecondDisplay);
  const plugins::Lumtra secondDisplay = Globals::gGamma;
  // Both centre a 580 by 270 alert. On the main display 670 + 290 = 960 and 405 + 135 = 540, the
  // middle of 1920 by 1080. The second display starts at x = 1920, and there 350 + 290 = 640 and
  // 265 + 135 = 400.
  const fw::Rect onMain{670, 405, 580, 270}, onSecond{1920 + 350, 265, 580, 270};
  struct Case {
    const char* name;
    std::function<void(App&)> call;
    fw::Rect bounds;
    bool menuBar;
  };
  // The second display is current in every case. An alert that keeps its place therefore shows
  // onMain without following the current display, and a screen-centred alert without the box
  // ignores the display it was given.
  const Case cases[] = {
      {"DoAlert on the current display", [](App& a) { a.DoAlert("n", true, false, false); }, onSecond, false},
      {"DoAlert keeping its place", [](App& a) { a.DoAlert("n", false, false, true); }, onMain, true},
      {"DoScreenCenteredAlert on the given display",
       [&](App& a) { a.DoScreenCenteredAlert("n", mainDisplay, true, false, false); }, onMain, false},
      {"DoScreenCenteredAlert without the box: as DoAlert",
       [&](App& a) { a.DoScreenCenteredAlert("n", mainDisplay, false, false, false); }, onSecond, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::Rect bounds;
    bool menuBar = false;
    AnswerAlert(false, false, [&](AlertDialog& a) {
      bounds = a.Bounds();
      menuBar = a.MenuBarVisible();
    });
    c.call(app_);
    EXPECT_EQ(bounds, c.bounds);
    EXPECT_EQ(menuBar, c.menuBar);
  }
  // The box of the screen-centred alert is reported too.
  AnswerAlert(true, false);
  EXPECT_FALSE(app_.DoScreenCenteredAlert("n", secondDisplay, true, false, false));
  EXPECT_TRUE(app_.fDSA);
}

TEST_F(AppAlertTest, TextPrompt) {
  struct Case {
    const char* name;
    const char* text;
    const char* typed;
    bool cancel;
    bool result;
    const char* after;
  };
  // The result is true on cancel, and the text is then emptied, so a caller must look at the
  // result before using the text. Typing lands after the existing text. The last entry has 70
  // characters and keeps the first 64, ending in 0123.
  const Case cases[] = {
      {"cancelled: empty, whatever was typed", "Display", " 2", true, true, ""},
      {"untouched: unchanged", "Display", "", false, false, "Display"},
      {"typed: the entry", "Display", " 2", false, false, "Display 2"},
      {"longer than 64: cut", "0123456789012345678901234567890123456789012345678901234567890123456789", "", false,
       false, "0123456789012345678901234567890123456789012345678901234567890123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string title, prompt;
    fw::testing::QueueModalStep([&](fw::Window& w) {
      auto& p = dynamic_cast<TextPromptWindowModal&>(w);
      title = p.Title();
      prompt = p.PromptText().Text();
      p.ProfileNameText().SetFocus();
      fw::testing::Type(p, c.typed);
      fw::testing::Click(c.cancel ? p.CancelButton() : p.OKButton());
    });
    // A fresh copy for each case, because the call writes its answer back into it.
    std::string text = c.text;
    EXPECT_EQ(app_.DoTextPrompt("Save As...", "Save Display Profile:", "", text, false), c.result);
    EXPECT_EQ(app_.fUserCancel, c.result);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(title, "Save As...");
    EXPECT_EQ(prompt, "Save Display Profile:");
  }
}

TEST_F(AppAlertTest, CentreOnTheMainScreen) {
  struct Case {
    int width, height;
    bool vertical;
    int left, top;
  };
  // Left is half the free width: (1920 - 400) / 2 = 760. Top is half the free height when vertical
  // is true, 780 / 2 = 390, and otherwise a quarter, 780 / 4 = 195. For 2001 by 1401 the halves of
  // -81 and -321 are -40.5 and -160.5, which become -40 and -160.
  const Case cases[] = {
      {400, 300, false, 760, 195},  // a quarter of the free 780
      {400, 300, true, 760, 390},
      {2000, 1400, false, -40, -80},  // larger than the screen: negative offsets
      {2001, 1401, true, -40, -160},  // truncated toward zero
  };
  for (const Case& c : cases) {
    auto window = fw::NewWindow<fw::Window>();
    // Starts away from every expected position, so a call that moved nothing would fail.
    window->SetBounds(fw::Rect{5, 5, c.width, c.height});
    app_.DoCenterOnMainScreen(*window, c.vertical);
    EXPECT_EQ(window->Left(), c.left) << c.width << " x " << c.height << " " << c.vertical;
    EXPECT_EQ(window->Top(), c.top) << c.width << " x " << c.height << " " << c.vertical;
    window->Close();
  }
}

TEST_F(AppAlertTest, DisableDontShowAgainWritesOnlyTheFalseKeys) {
  // Counts the rewrites of any file (each ends with its rename).
  int rewrites = 0;
  fw::testing::SetAtomicWriteStepHook([&](int step) { rewrites += step == 4; });
  struct Case {
    const char* name;
    std::vector<const char*> falseKeys;  // set back to False before the call
    bool withAnswer;                     // one of them with a remembered answer
    int rewrites;
  };
  // The order matters, because the cases share one preference file: the first creates the keys,
  // and the second relies on finding them all True. In the last case the single False key costs
  // two rewrites because an answer is stored with it.
  const Case cases[] = {
      {"a file without the keys: all seven, one rewrite each", {}, false, 7},
      {"all True: nothing written", {}, false, 0},
      {"one False", {"dontShowAgain_FirstTimeVideo"}, false, 1},
      {"two False", {"dontShowAgain_IterativeGray", "dontShowAgain_CorvasyncTavrelTune"}, false, 2},
      // The preferences dialog's reset without forgetting the answer: the
      // question box skips the note with OK again, as at every start.
      {"False with an answer", {"dontShowAgain_CoreSampleTechCheck"}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* key : c.falseKeys) {
      Globals::gNewPrefs->SetValue(key, false);
      if (c.withAnswer) Globals::gNewPrefs->SetValue(OKCancelDialog::AnswerKey(key), std::string("2"), true);
    }
    // Reset only after the keys are prepared, since those SetValue calls rewrite the file too and
    // would be counted.
    rewrites = 0;
    app_.DisableDontShowAgain();
    EXPECT_EQ(rewrites, c.rewrites);
    for (const char* key : App::kStartupDontShowAgainKeys) EXPECT_EQ(Pref(key), "True") << key;
  }
  // The hook refers to the local counter, so it must be gone before the test returns.
  fw::testing::SetAtomicWriteStepHook(nullptr);
  // No modal step is queued, so the answer has to come without a user. It is 1, although "2" was
  // stored before the last reset.
  EXPECT_EQ(OKCancelDialog::DoModal("Wider gamut?", true, "No", "Yes", true, "dontShowAgain_CoreSampleTechCheck", 1, 0,
                                    1),
            1);
}

TEST_F(AppAlertTest, ProjectorInstructionsOnTheCurrentDisplayUntilOK) {
  UseTranslations("de", {{"PlaceSensor.Header", "Den Tavrel wie gezeigt platzieren"}});
  MakeCurrentDisplay(dialogs_test::kSecondDisplay);
  // Shares ownership of the window, so that it can still be asked whether it is closed after the
  // modal call has returned.
  std::shared_ptr<fw::Window> shown;
  fw::Rect bounds;
  std::string title;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& p = dynamic_cast<ProjectorCalibrationInstructions&>(w);
    shown = p.shared_from_this();
    bounds = p.Bounds();
    title = p.Title();
    // Escape must leave the instructions open; the click on OK is what ends the modal call.
    fw::testing::PressKey(p, "\x1b");
    EXPECT_TRUE(p.Visible());
    fw::testing::Click(p.m_OK);
  });
  app_.DoShowProjectorCalibrationInstructions();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->IsClosed());
  // Centred on the second display: 219 + 421 = 640 and 151 + 249 = 400, measured from its left
  // edge at 1920.
  EXPECT_EQ(bounds, (fw::Rect{1920 + 219, 151, 842, 498}));
  EXPECT_EQ(title, "Den Tavrel wie gezeigt platzieren");
}

TEST_F(AppAlertTest, TheLogOperationsLeaveNoTrace) {
  auto files = [&] {
    std::vector<std::pair<std::string, uintmax_t>> list;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) {
      if (e.is_regular_file()) list.emplace_back(e.path().string(), e.file_size());
    }
    // Directory iteration has no fixed order, so the list is sorted before comparing. With path
    // and size in each entry, a file that is added, removed or resized shows up.
    std::sort(list.begin(), list.end());
    return list;
  };
  const auto before = files();
  app_.LogInit();
  app_.LogWrite("Vask4 Launch", true, 0, 0);
  app_.OurDebugLog("message");
  EXPECT_EQ(files(), before);
}

}  // namespace
