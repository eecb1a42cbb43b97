// The utility's windows and their openers: the alert and its automatic
// dismissal, the error window, the About window, the prompts, the profile
// manager's opening, placement and the first visible window. Offscreen, on
// the driven clock; modal windows are run by queued steps that press the
// windows' own buttons.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/localize.h"
#include "fw/screens.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/RB_Access.h"
#include "online/TextPromptWindow.h"
#include "plugin/plugin.h"
#include "prefs/T3U_Prefs.h"
#include "test_world/world.h"
#include "utility/AlertDialog.h"
#include "utility/DisplayErrorDial.h"
#include "utility/SplashScreen.h"
#include "utility/PreferencesDialog.h"
#include "utility/ProfileManagement.h"
#include "utility/UtilityApp.h"

namespace {

using utility::UtilityApp;
namespace T = fw::testing;

// AllowEventsFor counts in ticks, sixty to the second, so 10 * kTicksPerSecond is 600 ticks, or
// ten seconds on the driven clock.
constexpr int64_t kTicksPerSecond = 60;

// Gives each test a fresh app, preferences and test world. The app is also registered as the
// running one, so a test may go through app_ or through the global entry points such as
// Utils::DisplayError.
class UtilityDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::SetApplicationFolders(TAVREL_RESOURCES, TAVREL_RESOURCES);
    SetRunningApp(&app_);
    utility::InstallErrorWindow();
    // Quit requests land in quits_ as exit codes, which lets a test assert that an answered alert
    // did not ask the app to quit.
    app_.fQuitter = [this](int code) { quits_.push_back(code); };
    // Showing and hiding act on the process only while fPSN holds a value; the visibility test
    // resets it to check the other branch.
    app_.fPSN = 1;
    app_.fTimerDialogButtonPush = std::make_unique<utility::ButtonPushTimer>();
    ::Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>("Morvaleen", "TavrelUtility", "prefs.xml");
  }
  void TearDown() override {
    // A step still queued here means that a window a test expected never ran modally, so the test
    // fails even if its own checks passed.
    EXPECT_EQ(T::DropModalSteps(), 0u);
    EXPECT_TRUE(T::TakeModalErrors().empty());
    // Windows go before the error window maker, the running app and the preferences are taken
    // away, so none is still open once those are gone.
    T::CloseAllWindows();
    Utils::SetErrorWindowMaker(nullptr);
    SetRunningApp(nullptr);
    ::Globals::gT3U_Prefs.reset();
    world_.Services().modifiers = {};
  }
  // The preference is stored as text, so the tests can also set values that are not numbers.
  // DoAlert heeds it when its fourth argument is true.
  void Dismiss(const std::string& value) { ::Globals::gT3U_Prefs->SetValue("DismissDialogs", value, true); }

  // Declared before app_, so the world is built first and destroyed last; the app lives wholly
  // inside it.
  test_world::World world_{{.description = "two-displays.json", .drivenClock = true}};
  UtilityApp app_;
  std::vector<int> quits_;
};

// --- the alert and its automatic dismissal ------------------------------------

struct DismissCase {
  // Becomes the suffix of the generated test's name, so it must be unique and limited to letters
  // and digits.
  std::string name;
  std::string value;
  int64_t seconds;  // 0: no dismissal
};

class AlertDismissal : public UtilityDialogs, public ::testing::WithParamInterface<DismissCase> {};

// Looks at the alert just before and just after the moment it should vanish. For "30" the first
// look comes after 30 * 60 - 6 = 1794 ticks and the second after 1806, six ticks either side of
// the 1800 due.
TEST_P(AlertDismissal, EndsAsOKAfterTheWholeSecondsOrWaitsForTheUser) {
  const DismissCase& c = GetParam();
  Dismiss(c.value);
  bool stillUpBefore = false, hiddenAfter = false;
  T::QueueModalStep([&](fw::Window& w) {
    // Without a dismissal there is no moment to aim at, so the alert is watched for ten minutes
    // and must still be up.
    const int64_t wait = c.seconds > 0 ? c.seconds : 600;
    fw::AllowEventsFor(wait * kTicksPerSecond - 6);
    stillUpBefore = w.Visible();
    fw::AllowEventsFor(12);
    hiddenAfter = !w.Visible();
    // An alert that did not dismiss itself has to be answered, or DoAlert would not return. OK is
    // pressed so that both paths give the same result, false.
    if (!hiddenAfter) T::Click(static_cast<utility::AlertDialog&>(w).OKButton);
  });
  // Cancel is offered, yet the dismissal reads as OK.
  EXPECT_FALSE(app_.DoAlert("Quit TavrelUtility?", false, true, true));
  EXPECT_TRUE(stillUpBefore);
  EXPECT_EQ(hiddenAfter, c.seconds > 0);
  EXPECT_FALSE(app_.fUserCancel);
  EXPECT_EQ(app_.fTimerDialogButtonPush->Mode(), fw::Timer::kModeOff);
  // The period is in milliseconds and built from whole seconds: "2.9" is cut to 2 and gives 2000,
  // while "-5" and "abc" give 0.
  EXPECT_EQ(app_.fTimerDialogButtonPush->fPeriod, c.seconds * 1000);
  EXPECT_TRUE(quits_.empty());
}

// Covers a plain number, a fraction that is cut rather than rounded, and four values that mean no
// dismissal: zero, a negative, a word and empty text.
INSTANTIATE_TEST_SUITE_P(Values, AlertDismissal,
                         ::testing::Values(DismissCase{"Thirty", "30", 30}, DismissCase{"TwoPointNine", "2.9", 2},
                                           DismissCase{"Zero", "0", 0}, DismissCase{"Negative", "-5", 0},
                                           DismissCase{"Word", "abc", 0}, DismissCase{"Empty", "", 0}),
                         [](const ::testing::TestParamInfo<DismissCase>& info) { return info.param.name; });

TEST_F(UtilityDialogs, AnAlertAnsweredFirstStopsTheTimerWhichNeverFiresOnTheHiddenAlert) {
  Dismiss("5");
  // Holding a shared pointer keeps the alert alive after DoAlert has returned, so its answer can
  // be read again once the timer's moment has passed.
  std::shared_ptr<fw::Window> shown;
  T::QueueModalStep([&](fw::Window& w) {
    shown = w.shared_from_this();
    T::Click(static_cast<utility::AlertDialog&>(w).CancelButton);
  });
  EXPECT_TRUE(app_.DoAlert("Quit TavrelUtility?", false, true, true));
  EXPECT_TRUE(app_.fUserCancel);
  EXPECT_EQ(app_.fTimerDialogButtonPush->Mode(), fw::Timer::kModeOff);
  // Ten seconds is twice the five set above, so a timer left running would have fired by now and
  // turned the stored Cancel into an OK.
  fw::AllowEventsFor(10 * kTicksPerSecond);
  auto& alert = static_cast<utility::AlertDialog&>(*shown);
  EXPECT_TRUE(alert.DidCancel());  // not overwritten by a late firing
  EXPECT_FALSE(alert.Visible());
  EXPECT_FALSE(alert.IsClosed());  // hidden only, still readable
}

TEST_F(UtilityDialogs, WithoutAutomaticDismissalNoTimerRunsAndReturnAnswersOK) {
  // One second is set on purpose: if DoAlert ignored its false fourth argument, the alert would
  // vanish within the three seconds waited below.
  Dismiss("1");
  T::QueueModalStep([&](fw::Window& w) {
    EXPECT_EQ(app_.fTimerDialogButtonPush->Mode(), fw::Timer::kModeOff);
    fw::AllowEventsFor(3 * kTicksPerSecond);
    EXPECT_TRUE(w.Visible());
    T::PressKey(w, "\r");
  });
  EXPECT_FALSE(app_.DoAlert("Status", false, true, false));
}

// Nests one modal run in another: the first alert's step opens the second, whose own step answers
// Cancel. The inner call returns true and the outer false, so the second answer does not leak into
// the first alert.
TEST_F(UtilityDialogs, ASecondAlertHidesTheFirstAsOK) {
  std::shared_ptr<fw::Window> first;
  T::QueueModalStep([&](fw::Window& w) {
    first = w.shared_from_this();
    // Must be queued before the inner DoAlert, since that call blocks until a step has answered
    // the second alert.
    T::QueueModalStep([&](fw::Window& second) {
      EXPECT_FALSE(first->Visible());
      EXPECT_NE(&second, first.get());
      T::Click(static_cast<utility::AlertDialog&>(second).CancelButton);
    });
    EXPECT_TRUE(app_.DoAlert("second", false, true, false));
  });
  EXPECT_FALSE(app_.DoAlert("first", false, true, false));
  EXPECT_FALSE(static_cast<utility::AlertDialog&>(*first).DidCancel());
}

TEST_F(UtilityDialogs, TheBoxAnswersInDSAOnlyWhenOffered) {
  // With the box (unticked preset), ticked by the user.
  T::QueueModalStep([](fw::Window& w) {
    auto& alert = static_cast<utility::AlertDialog&>(w);
    EXPECT_TRUE(alert.DontShowBox.Visible());
    EXPECT_FALSE(alert.DontShowBox.Value());
    // The point is relative to the box and falls near its left end, inside its height of 22.
    T::Click(alert.DontShowBox, 8, 11);
    T::Click(alert.OKButton);
  });
  EXPECT_FALSE(app_.DoAlert("with box", true, false, false));
  // The tick is handed back through fDSA, apart from the return value, which still tells Cancel
  // from OK.
  EXPECT_TRUE(app_.fDSA);
  // Without it fDSA stays.
  T::QueueModalStep([](fw::Window& w) {
    auto& alert = static_cast<utility::AlertDialog&>(w);
    EXPECT_FALSE(alert.DontShowBox.Visible());
    EXPECT_FALSE(alert.CancelButton.Visible());
    T::Click(alert.OKButton);
  });
  EXPECT_FALSE(app_.DoAlert("without box", false, false, false));
  // The value is left over from the alert before, so fDSA tells a caller something about an alert
  // only if that alert offered the box.
  EXPECT_TRUE(app_.fDSA);
}

// Nobody clicks the box here, so DontShow reports the constructors' presets: unticked with two
// arguments, ticked with three. DoAlert's own alert shows it unticked, as the test above checks.
TEST_F(UtilityDialogs, TheConstructorsPresetTheBox) {
  auto two = fw::NewWindow<utility::AlertDialog>("two", true);
  two->Dispose();
  EXPECT_FALSE(two->DontShow());
  EXPECT_FALSE(two->DidCancel());
  auto three = fw::NewWindow<utility::AlertDialog>("three", true, false);
  EXPECT_TRUE(three->DontShowBox.Visible());
  // The argument is the answer to record: true makes DidCancel true, whereas the plain Dispose
  // above leaves it false.
  three->DisposeFromButton(true);
  EXPECT_TRUE(three->DontShow());
  EXPECT_TRUE(three->DidCancel());
  EXPECT_EQ(three->AlertText.Text(), "three");
}

TEST_F(UtilityDialogs, TheAlertsLayoutFollowsItsEdgesAndPaintsTheUtilitysBackground) {
  auto alert = fw::NewWindow<utility::AlertDialog>("Layout", false, true);
  alert->Show();
  T::ProcessEvents();
  EXPECT_EQ(alert->Kind(), fw::WindowKind::GlobalFloatingTitled);
  EXPECT_FALSE(alert->HasCloseButton());
  EXPECT_TRUE(alert->Resizable());
  // Finding the text at position 0 makes this a prefix check; what follows the name and the space
  // is left open.
  EXPECT_EQ(alert->Title().rfind("TavrelUtility ", 0), 0u);
  // Centred across the main screen, a quarter of the free height down.
  const fw::Rect screen = fw::Screens().front().bounds;
  EXPECT_EQ(alert->Left(), screen.left + (screen.width - 600) / 2);
  EXPECT_EQ(alert->Top(), screen.top + (screen.height - 300) / 4);
  // Bounds at 600 x 300 and after growing by 200 and 100. The picture stays put, the message field
  // takes up the growth, the buttons keep to the lower right corner (492 to 692, 266 to 366) and
  // the box keeps to the lower left.
  struct Expect {
    fw::Control* control;
    fw::Rect at600, at800;
  };
  const std::vector<Expect> table = {
      {&alert->AlertCanvas, {20, 9, 64, 64}, {20, 9, 64, 64}},
      {&alert->AlertText, {96, 14, 484, 234}, {96, 14, 684, 334}},
      {&alert->OKButton, {492, 266, 88, 20}, {692, 366, 88, 20}},
      {&alert->CancelButton, {392, 266, 88, 20}, {592, 366, 88, 20}},
      {&alert->DontShowBox, {20, 263, 340, 22}, {20, 363, 340, 22}},
  };
  for (const Expect& e : table) EXPECT_EQ(e.control->Bounds(), e.at600) << e.control->Name();
  // The box covers rows 263 to 284, so row 285 is the first one below it and must show the
  // window's own background.
  EXPECT_EQ(T::PixelAt(*alert, 40, 285), ClassicColours::kBack);
  EXPECT_EQ(T::PixelAt(*alert, 300, 200), (fw::Color{255, 255, 255, 0}));  // the message's field
  // Resized the way a user would do it, so the controls have to follow through the window's own
  // layout.
  T::ResizeAsUser(*alert, 800, 400);
  T::ProcessEvents();
  for (const Expect& e : table) EXPECT_EQ(e.control->Bounds(), e.at800) << e.control->Name();
  // Right of and below the moved OK button, which ends at 780 and 386: the area gained by resizing
  // must be painted too.
  EXPECT_EQ(T::PixelAt(*alert, 790, 395), ClassicColours::kBack);
}

// A message longer than the window (Explain Status with its log): at
// 600 x 300 it scrolls under the wheel and the keys.
TEST_F(UtilityDialogs, ALongMessageScrollsUnderTheWheelAndTheKeys) {
  std::string message = "Log Information:  \n";
  // The minutes run from 10 to 59 and then start over, which keeps them at two digits over the 80
  // entries.
  for (int i = 0; i < 80; ++i) message += "1/1/24 9:" + std::to_string(10 + i % 50) + " AM - entry " + std::to_string(i) + "\n";
  auto alert = fw::NewWindow<utility::AlertDialog>(message, false);
  alert->Show();
  T::ProcessEvents();
  fw::TextArea& text = alert->AlertText;
  EXPECT_EQ(text.Text(), message);
  // Fatal on purpose: if the text fitted the field, the scrolling checks below would mean nothing.
  ASSERT_GT(text.MaximumScrollPosition(), 0);
  EXPECT_EQ(text.ScrollPosition(), 0);
  // The down key walks past the last line shown.
  text.SetFocus();
  // The character 0x1F stands for the down arrow. Forty presses carry the caret beyond the visible
  // lines, and the field has to scroll after it.
  for (int i = 0; i < 40; ++i) T::PressKey(*alert, "\x1f");
  const int keyed = text.ScrollPosition();
  EXPECT_GT(keyed, 0);
  T::Scroll(text, 0, 2);
  EXPECT_GT(text.ScrollPosition(), keyed);
  // Far more than 80 lines can need, so the position must be cut back to the maximum rather than
  // stored as given.
  text.SetScrollPosition(1 << 20);
  EXPECT_EQ(text.ScrollPosition(), text.MaximumScrollPosition());

  auto shortOne = fw::NewWindow<utility::AlertDialog>("One line.", false);
  shortOne->Show();
  T::ProcessEvents();
  EXPECT_EQ(shortOne->AlertText.MaximumScrollPosition(), 0);
}

// --- the push timer -----------------------------------------------------------------

TEST_F(UtilityDialogs, ThePushTimerLeavesOtherWindowsAloneAndKeepsItsWindow) {
  utility::ButtonPushTimer none;
  none.Init(1000);
  none.Start();
  fw::AllowEventsFor(2 * kTicksPerSecond);  // no window: nothing
  auto other = fw::NewWindow<utility::PreferencesDialog>();
  other->Show();
  // Giving the constructor a window and a period only arms the timer; it stays off until Start.
  utility::ButtonPushTimer timer(other, 1000);
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeOff);
  timer.Start();
  fw::AllowEventsFor(2 * kTicksPerSecond);
  EXPECT_TRUE(other->Visible());
  auto alert = fw::NewWindow<utility::AlertDialog>("timed", true);
  alert->Show();
  timer.Init(alert, 1000);
  timer.Start();
  // Init without a window changes the period and stops the timer but keeps the alert, which is why
  // the bare Start further down still hides it.
  timer.Init(1000);  // Init stops it
  fw::AllowEventsFor(2 * kTicksPerSecond);
  EXPECT_TRUE(alert->Visible());
  timer.Start();
  fw::AllowEventsFor(2 * kTicksPerSecond);
  EXPECT_FALSE(alert->Visible());
  alert->Show();
  // Neither firing nor hiding makes the timer forget its alert, so it can be started again without
  // another Init.
  timer.Start();  // the same window again
  fw::AllowEventsFor(2 * kTicksPerSecond);
  EXPECT_FALSE(alert->Visible());
}

// --- the error window ----------------------------------------------------------------

TEST_F(UtilityDialogs, TheErrorWindowShowsTheLibrarysCodeAndWhereAndOKOnlyCloses) {
  int reports = 0;
  ::DisplayErrorDial::SetReportSender([&](int64_t, const std::string&, const std::string&, const std::vector<std::string>&,
                                               const std::vector<std::string>&, bool) {
    ++reports;
    return std::string("https://help");
  });
  utility::InstallErrorWindow();  // the utility's sender: nothing sent
  plugin::Ref rba = RB_Access::New(RB_Access::Variant::kUtility);
  ASSERT_TRUE(rba);
  std::shared_ptr<fw::Window> shown;
  T::QueueModalStep([&](fw::Window& w) {
    shown = w.shared_from_this();
    auto* dial = dynamic_cast<utility::DisplayErrorDial*>(&w);
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->msg.Text(), "The table could not be read.");
    // Made from the last part of the file path and the line number: "/src/calibration/gamma" and
    // 120 give "gamma 120".
    EXPECT_EQ(dial->where.Text(), "gamma 120");
    EXPECT_FALSE(dial->where.Multiline());
    EXPECT_TRUE(dial->what.Multiline());
    // The code appears in decimal and in hexadecimal, here 255 and 0xFF.
    EXPECT_EQ(dial->what.Text(), "255 (0xFF)");
    EXPECT_EQ(dial->mErrorCode, 255);
    EXPECT_FALSE(dial->PB_HELP.Visible());
    EXPECT_FALSE(dial->HasCloseButton());
    EXPECT_EQ(dial->Bounds().width, 600);
    EXPECT_EQ(T::PixelAt(w, 300, 290), ClassicColours::kBack);
    // Asks for a report directly; the empty reply, unlike the link the counting sender would
    // return, shows that the utility's sender answered.
    EXPECT_EQ(dial->SendErrorReport(true), "");
    T::PressKey(w, "\r");
  });
  // As the calibration library reports it, through the callback object.
  plugin::String* message = plugin::NewString("The table could not be read.");
  plugin::String* file = plugin::NewString("/src/calibration/gamma");
  plugin::CallMethodVoid<plugin::String*, long, plugin::String*, long, long, long>(rba.get(), RB_Access::kDisplayError,
                                                                                  message, 255, file, 120, 0, 0);
  // The strings were created here and are released here, after the call; the window has already
  // been answered by then because the call blocks while it is up.
  plugin::ReleaseString(file);
  plugin::ReleaseString(message);
  // Fatal, because without a window the next check would go through a null pointer.
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->IsClosed());
  EXPECT_EQ(reports, 0);
}

// A file and a method are passed along, yet with code 0 both detail fields stay empty.
TEST_F(UtilityDialogs, TheErrorWindowWithCodeZeroShowsTheMessageAlone) {
  T::QueueModalStep([&](fw::Window& w) {
    auto& dial = dynamic_cast<utility::DisplayErrorDial&>(w);
    EXPECT_EQ(dial.msg.Text(), "Plain message");
    EXPECT_EQ(dial.where.Text(), "");
    EXPECT_EQ(dial.what.Text(), "");
    EXPECT_FALSE(dial.PB_HELP.Visible());
    T::Click(dial.PB_OK1);
  });
  Utils::DisplayError("Plain message", 0, "a/b.cpp", "Run", false, 0);
}

// The utility's buttons are translated under the utility's own button
// texts, not under the main application's dialog texts of the same words.
TEST_F(UtilityDialogs, TheErrorAndAlertButtonsAreTranslatedAsTheUtilitysButtons) {
  // The file gives the same two words under both prefixes with different translations, so a button
  // that used the wrong prefix would read "D'accord" or "Abandon".
  const std::string folder = world_.Folder() + "/Translations";
  ASSERT_TRUE(fw::FolderItem(folder).CreateFolders());
  std::ofstream(folder + "/fr.json") << R"({"Vask3_10_Strings.IDS_OK": "Valider", "Vask3_10_Strings.IDS_Cancel": "Annuler",)"
                                        R"( "DialogStrings.IDS_OK": "D'accord", "DialogStrings.IDS_Cancel": "Abandon"})";
  fw::SetTranslationsFolder(folder);
  setenv("LANGUAGE", "fr", 1);
  // Comes last because the folder and the language must both be in place when the translations are
  // read.
  fw::ReloadTranslations();
  struct Shown {
    std::string window, ok, cancel;
  };
  std::vector<Shown> shown;
  T::QueueModalStep([&](fw::Window& w) {
    auto& dial = dynamic_cast<utility::DisplayErrorDial&>(w);
    shown.push_back({"error", dial.PB_OK1.Caption(), ""});
    T::Click(dial.PB_OK1);
  });
  Utils::DisplayError("Plain message", 7, "a/b.cpp", "Run", false, 0);
  T::QueueModalStep([&](fw::Window& w) {
    auto& alert = dynamic_cast<utility::AlertDialog&>(w);
    shown.push_back({"alert", alert.OKButton.Caption(), alert.CancelButton.Caption()});
    T::Click(alert.OKButton);
  });
  app_.DoAlert("Question", false, true, false);
  // The environment and the translations outlast this test, so they are put back before the fatal
  // check below, which could end the function early.
  fw::SetTranslationsFolder("");
  unsetenv("LANGUAGE");
  fw::ReloadTranslations();
  const std::vector<Shown> expected = {{"error", "Valider", ""}, {"alert", "Valider", "Annuler"}};
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i].ok, expected[i].ok) << expected[i].window;
    EXPECT_EQ(shown[i].cancel, expected[i].cancel) << expected[i].window;
  }
}

// --- the About window ---------------------------------------------------------------

// The copyright line's black text stands on a light part of the picture:
// every pixel behind its label gives at least the 4.5 : 1 contrast of
// ordinary text.
TEST_F(UtilityDialogs, TheAboutPicturesCopyrightLineCanBeRead) {
  app_.DoAbout(false, false);
  std::shared_ptr<utility::SplashScreen> about = app_.m_SplashScreen;
  ASSERT_TRUE(about);
  // The line names the year and the maker.
  EXPECT_TRUE(std::regex_search(about->CopyrightText.Text(), std::regex("\\b(19|20)[0-9]{2}\\b")))
      << about->CopyrightText.Text();
  EXPECT_NE(about->CopyrightText.Text().find("Morvaleen"), std::string::npos);
  // A label without a colour of its own is measured with the classic text colour.
  const fw::Color text = about->CopyrightText.TextColor().value_or(ClassicColours::kText);
  const fw::Rect line = about->CopyrightText.Bounds();
  // Relative luminance from 0 for black to 1 for white; each channel is made linear before
  // weighting, because stored colour values are not proportional to light.
  auto luminance = [](fw::Color c) {
    auto linear = [](int v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
  };
  const fw::Picture picture = about->Backdrop();
  ASSERT_FALSE(picture.IsNil());
  // Starts far above any possible ratio, so the first pixel replaces it and the lowest one
  // remains.
  double worst = 1e9;
  for (int y = line.top; y < line.Bottom(); ++y)
    for (int x = line.left; x < line.Right(); ++x) {
      // The names assume a picture lighter than the text; the ratio sorts the two itself, so a
      // dark pixel is rated properly as well. For black text a pixel passes from luminance 0.175
      // up, as 0.225 / 0.05 = 4.5.
      const double lighter = luminance(picture.Pixel(x, y)), darker = luminance(text);
      worst = std::min(worst, (std::max(lighter, darker) + 0.05) / (std::min(lighter, darker) + 0.05));
    }
  EXPECT_GE(worst, 4.5);
  about->Close();
}

TEST_F(UtilityDialogs, AboutHidesAfterFifteenSecondsAndASecondAboutReplacesTheFirst) {
  app_.DoAbout(false, false);
  std::shared_ptr<utility::SplashScreen> first = app_.m_SplashScreen;
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->Visible());
  EXPECT_EQ(first->Kind(), fw::WindowKind::GlobalFloatingTitled);
  EXPECT_TRUE(first->HasCloseButton());
  EXPECT_FALSE(first->MBS_Version.Visible());
  EXPECT_FALSE(first->AllVersionText.Visible());
  EXPECT_EQ(first->AllVersionText.Text(), "@@ Version ##");
  EXPECT_EQ(first->CopyrightText.TextColor(), std::optional<fw::Color>(ClassicColours::kText));
  fw::AllowEventsFor(10 * kTicksPerSecond);
  app_.DoAbout(false, false);
  EXPECT_FALSE(first->Visible());
  auto second = app_.m_SplashScreen;
  EXPECT_NE(second, first);
  // Now 24 seconds after the first window opened and 14 after the second. Had the second taken
  // over the first one's remaining time, it would have gone after five.
  fw::AllowEventsFor(14 * kTicksPerSecond);
  EXPECT_TRUE(second->Visible());  // its own 15 s
  fw::AllowEventsFor(2 * kTicksPerSecond);
  EXPECT_FALSE(second->Visible());
}

TEST_F(UtilityDialogs, TheStartUpSplashRunsModallyForThreeSecondsAndAClickHidesAtOnce) {
  T::QueueModalStep([](fw::Window& w) {
    // Looks at 174 ticks and again at 186, either side of the 180 that make three seconds. The
    // splash hides itself, so this step presses nothing.
    fw::AllowEventsFor(3 * kTicksPerSecond - 6);
    EXPECT_TRUE(w.Visible());
    fw::AllowEventsFor(12);
    EXPECT_FALSE(w.Visible());
  });
  app_.DoAbout(true, false);
  app_.DoAbout(false, false);
  auto& splash = *app_.m_SplashScreen;
  T::Click(splash, 300, 100);
  EXPECT_FALSE(splash.Visible());
  // Runs past the fifteen seconds of the window that was clicked away, so its timer has had its
  // chance to act on a hidden window.
  fw::AllowEventsFor(16 * kTicksPerSecond);  // the later firing changes nothing
  EXPECT_FALSE(splash.Visible());
  EXPECT_FALSE(splash.IsClosed());
}

TEST_F(UtilityDialogs, TheKitVersionShowsOnlyWithControlDown) {
  // Qt reports a Mac's Control key as the meta modifier, hence the field set here.
  world_.Services().modifiers.meta = true;
  app_.DoAbout(false, false);
  auto& splash = *app_.m_SplashScreen;
  EXPECT_TRUE(splash.MBS_Version.Visible());
  EXPECT_EQ(splash.MBS_Version.Text(), utility::SplashScreen::KitVersion());
  // Only the major versions are pinned, and for libzip just the name, so a minor library update
  // does not break the test.
  EXPECT_EQ(splash.MBS_Version.Text().rfind("Qt 6.", 0), 0u);
  EXPECT_NE(splash.MBS_Version.Text().find(", lcms2 2."), std::string::npos);
  EXPECT_NE(splash.MBS_Version.Text().find(", libusb 1."), std::string::npos);
  EXPECT_NE(splash.MBS_Version.Text().find(", libzip "), std::string::npos);
}

// --- prompts --------------------------------------------------------------------------

TEST_F(UtilityDialogs, TheReplyPromptRoundTripsTheAnswerAndCancelEmptiesIt) {
  T::QueueModalStep([](fw::Window& w) {
    auto& prompt = static_cast<TextPromptWindow&>(w);
    EXPECT_TRUE(prompt.ReplyText().Visible());
    EXPECT_EQ(prompt.ReplyText().Text(), "Studio");
    prompt.ReplyText().SetText("Studio Left");
    T::Click(prompt.OKButton());
  });
  std::string reply = "Studio";
  EXPECT_FALSE(app_.DoTextPromptWithReply("New name?", reply, true, 0));
  EXPECT_EQ(reply, "Studio Left");
  T::QueueModalStep([](fw::Window& w) { T::Click(static_cast<TextPromptWindow&>(w).CancelButton()); });
  // Cancel returns true and empties the reply although "Studio Left" went in. A caller has to
  // check the return value before using the text, and keep its own copy of the old name.
  EXPECT_TRUE(app_.DoTextPromptWithReply("New name?", reply, true, 1));
  EXPECT_EQ(reply, "");
}

// The utility's copy of the clipboard field has no mouse-over: entering it
// raises nothing to the instance.
TEST_F(UtilityDialogs, EnteringThePromptsFieldRaisesNothing) {
  int entered = 0;
  T::QueueModalStep([&](fw::Window& w) {
    auto& prompt = static_cast<TextPromptWindow&>(w);
    prompt.ReplyText().onMouseEnter = [&] { ++entered; };
    T::ProcessEvents();
    // The pointer first rests outside the field, so that the next move really enters it.
    T::MoveMouse(prompt, 5, 5);
    T::MoveMouse(prompt, prompt.ReplyText().Left() + 10, prompt.ReplyText().Top() + 10);
    T::Click(prompt.OKButton());
  });
  std::string reply = "Studio";
  app_.DoTextPromptWithReply("New name?", reply, true, 0);
  EXPECT_EQ(entered, 0);
}

// The world has two displays, so screen 7 does not exist. The window's centre is checked rather
// than its exact place.
TEST_F(UtilityDialogs, APromptForAScreenThatIsNotThereStandsOnTheMainScreen) {
  const fw::Rect main = fw::Screens().front().bounds;
  T::QueueModalStep([&](fw::Window& w) {
    EXPECT_TRUE(main.Contains(w.Left() + w.Width() / 2.0, w.Top() + w.Height() / 2.0));
    T::Click(static_cast<TextPromptWindow&>(w).OKButton());
  });
  EXPECT_FALSE(app_.DoTextPrompt("Delete the profile?", true, 7));
}

// --- profile manager, first visible window, visibility ------------------------------

TEST_F(UtilityDialogs, TheProfileManagerOpensModallyAndClosesItsState) {
  T::QueueModalStep([&](fw::Window& w) {
    EXPECT_TRUE(app_.fDoingProfileManagement);
    EXPECT_TRUE(static_cast<utility::ProfileManagement&>(w).HoldsLock());
    // A second call must not start another modal run: no step is queued for it, and the Finished
    // click below belongs to the manager already open.
    app_.DoProfileManagement();  // open already: nothing
    T::Click(static_cast<utility::ProfileManagement&>(w).FinishedButton);
  });
  app_.DoProfileManagement();
  EXPECT_FALSE(app_.fDoingProfileManagement);
  EXPECT_FALSE(app_.fProfileManagement);
}

TEST_F(UtilityDialogs, TheProfileManagerWhoseLockIsHeldElsewhereReturnsAtOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The lock has to be held by another process, so a child takes it and keeps it until it is
  // killed.
  const pid_t child = fork();
  if (child == 0) {
    fw::NamedLock lock("ProfileManagement");
    const char ok = lock.TryEnter() ? '1' : '0';
    // Leaves with _exit so that the child does not run the exit handlers it inherited from the
    // test process.
    if (write(fds[1], &ok, 1) != 1) _exit(2);
    for (;;) pause();
  }
  char ok = 0;
  // Blocks until the child has tried the lock, so the manager below cannot get there first.
  ASSERT_EQ(read(fds[0], &ok, 1), 1);
  ASSERT_EQ(ok, '1');
  // The watchdog: a modal run would find no step and be noted as an error.
  const int64_t before = fw::Microseconds();
  app_.DoProfileManagement();
  // The clock is driven, so equal readings mean that no time was let pass, not merely that the
  // call was quick.
  EXPECT_EQ(fw::Microseconds(), before);
  EXPECT_FALSE(app_.fDoingProfileManagement);
  EXPECT_FALSE(app_.fProfileManagement);
  // The child loops for good and must be killed; waitpid then collects it so that no zombie
  // remains.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
}

TEST_F(UtilityDialogs, TheFirstVisibleWindowSkipsHiddenAndFloatingOnes) {
  EXPECT_EQ(app_.FirstVisibleWindow(), nullptr);
  auto hidden = fw::NewWindow<utility::PreferencesDialog>();
  hidden->Hide();
  auto splash = fw::NewWindow<utility::SplashScreen>(false, false, 15);
  // Two windows exist by now, one hidden and one floating, and neither counts.
  EXPECT_EQ(app_.FirstVisibleWindow(), nullptr);
  T::QueueModalStep([&](fw::Window& w) {
    EXPECT_EQ(app_.FirstVisibleWindow(), &w);
    T::Click(static_cast<utility::PreferencesDialog&>(w).CancelButton);
  });
  app_.DoPrefs();
  EXPECT_EQ(UtilityApp::FrameCode(fw::WindowKind::Floating), 3);
  EXPECT_LT(UtilityApp::FrameCode(fw::WindowKind::PlainBox), 3);
}

TEST_F(UtilityDialogs, VisibilityHidesAndShowsTheUtilitysWindowsAndToggleFlipsTheFlag) {
  auto prefs = fw::NewWindow<utility::PreferencesDialog>();
  prefs->Show();
  app_.DoSetVisibility(false);
  EXPECT_FALSE(UtilityApp::IsMyProcessVisible());
  EXPECT_FALSE(prefs->Visible());
  EXPECT_FALSE(app_.fIsShown);
  app_.DoToggleVisibility();
  EXPECT_TRUE(app_.fIsShown);
  EXPECT_TRUE(UtilityApp::IsMyProcessVisible());
  EXPECT_TRUE(prefs->Visible());
  // With fPSN empty the flag still flips to false while the windows stay up, so fIsShown and the
  // process's real visibility can differ.
  app_.fPSN.reset();  // without a process only the flag changes
  app_.DoToggleVisibility();
  EXPECT_FALSE(app_.fIsShown);
  EXPECT_TRUE(UtilityApp::IsMyProcessVisible());
}

// The window is 870 x 300. On a screen 1200 high, for example, true puts it (1200 - 300) / 2 = 450
// below the screen's top and false puts it 225 below.
TEST_F(UtilityDialogs, CentringOnTheMainScreenTakesHalfOrAQuarterOfTheFreeHeight) {
  auto window = fw::NewWindow<utility::PreferencesDialog>();
  window->Show();
  const fw::Rect main = fw::Screens().front().bounds;
  UtilityApp::DoCenterOnMainScreen(*window, true);
  EXPECT_EQ(window->Left(), main.left + (main.width - 870) / 2);
  EXPECT_EQ(window->Top(), main.top + (main.height - 300) / 2);
  UtilityApp::DoCenterOnMainScreen(*window, false);
  EXPECT_EQ(window->Top(), main.top + (main.height - 300) / 4);
  T::Click(window->CancelButton);
}

// The first three colours are written out as numbers, so a changed constant in ClassicColours
// would not slip through unnoticed; the two lighter ones are compared with the constants
// themselves.
TEST_F(UtilityDialogs, TheColoursAreTheClassicOnes) {
  EXPECT_EQ(app_.GetCustomBackColor(), (fw::Color{231, 231, 231, 0}));
  EXPECT_EQ(app_.GetCustomRectColor(), (fw::Color{198, 198, 198, 0}));
  EXPECT_EQ(app_.GetCustomTextColor(), (fw::Color{0, 0, 0, 0}));
  EXPECT_EQ(app_.GetCustomLighterRectColor(), ClassicColours::kLighterRect);
  EXPECT_EQ(app_.GetCustomLighterUIBackColor(), ClassicColours::kLighterUIBack);
  EXPECT_FALSE(app_.GetTavrelIcon().IsNil());
}

}  // namespace
