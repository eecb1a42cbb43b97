// Quitting the main application (the displays' calibrated tables back, the
// lock free, once only) and what happens to an exception nothing caught (the
// message box, the error report behind the consent gate, the quit), on the
// virtual displays with the local report service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/AlertDialog.h"
#include "fw/exceptions.h"
#include "fw/ui_testing.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "mainwindow/ombrixMainWindow.h"
#include "icc_env.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "startup_env.h"

namespace {

using shell_test::LockHolder;
using startup_test::RecordingApp;
using startup_test::StartupTest;

// Both preferences are set before any application opens, so the tests start past the first run.
// The consent test shows that firstRun set to True keeps a report back even with shareInformation
// set to True.
class QuitTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetPref("firstRun", "False");
    SetPref("SU_Check", "False");
  }
  static std::string ReportFile() {
    return PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder())
               .Path() +
           "/ShareInfo/Report.xml";
  }
  // A file that cannot be opened gives an empty string, not an error, so a missing report shows up
  // as failed find checks.
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int ErrorReports() const {
    int n = 0;
    for (const std::string& kind : RequestKinds()) n += kind == "errorreport";
    return n;
  }
};

// Entry `i` of 256 of a table, as a fraction.
float At(const std::vector<float>& table, size_t i) { return table.at(i * table.size() / 256); }

// The value at entry 128 tells which table is loaded: gamma 2 gives about 0.5 squared, or 0.25,
// and a linear table about 0.5. The tolerance of 0.01 keeps the two well apart.
TEST_F(QuitTest, EveryDisplayGetsItsProfilesTableBackOnce) {
  // Each display's profile holds a table of gamma 2 (entry 128 about 0.25).
  for (uint32_t id : {dialogs_test::kMainDisplay, dialogs_test::kSecondDisplay}) {
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}), id,
                      "Display" + std::to_string(id) + ".icc");
  }
  NewApp().Event_Open();
  // A measurement left linear tables loaded.
  for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = Globals::gGammaTracker.GetNextGammaObject(d)) {
    d.SetLinear();
  }
  // Confirms that the linear tables really replaced the profiles' own; without this, the 0.25
  // found later could be left over from the opening rather than restored by the quit.
  for (uint32_t id : {dialogs_test::kMainDisplay, dialogs_test::kSecondDisplay}) {
    EXPECT_NEAR(At(icc_test::Loaded(id, 1), 128), 0.5, 0.01) << id;
  }
  // The running application holds the single-instance lock, so a helper process cannot get it yet.
  // This is the counterpart to the check after the quit.
  LockHolder before(App::kSingleInstanceLock);
  EXPECT_FALSE(before.Holds());

  app->DoQuit();
  EXPECT_EQ(app->quitCodes, std::vector<int>{0});
  for (uint32_t id : {dialogs_test::kMainDisplay, dialogs_test::kSecondDisplay}) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(At(icc_test::Loaded(id, c), 128), 0.25, 0.01) << id << " " << c;
  }
  LockHolder after(App::kSingleInstanceLock);
  EXPECT_TRUE(after.Holds());
  after.Release();

  // A second quit does nothing: the table loaded since stays.
  Globals::gGammaTracker.GetFirstGammaObject().SetLinear();
  // The linear table just loaded would read 0.25 again if the restore ran twice, and the code list
  // would hold two zeros.
  app->DoQuit();
  EXPECT_EQ(app->quitCodes, std::vector<int>{0});
  EXPECT_NEAR(At(icc_test::Loaded(Globals::gGammaTracker.GetFirstGammaObject().GetMonitorHandle(), 1), 128), 0.5,
              0.01);
}

// Drives the quit through the window's button instead of calling DoQuit, and expects the same
// three effects: exit code 0, restored tables and a free lock.
TEST_F(QuitTest, NextOnTheResultsStageQuitsInOrder) {
  for (uint32_t id : {dialogs_test::kMainDisplay, dialogs_test::kSecondDisplay}) {
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}), id,
                      "Display" + std::to_string(id) + ".icc");
  }
  NewApp().Event_Open();
  ASSERT_NE(app->fMainWindow, nullptr);
  ombrixMainWindow& window = *app->fMainWindow;
  window.stepTo(static_cast<int64_t>(window.stack.size()) - 1);
  // The step slides for kSlideMilliseconds; waiting 100 ms beyond that lets it finish before the
  // current stage is compared and Next is pressed.
  fw::Thread::Sleep(ombrixMainWindow::kSlideMilliseconds + 100);
  ASSERT_EQ(window.currentStage(), window.stack.back());
  for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = Globals::gGammaTracker.GetNextGammaObject(d)) {
    d.SetLinear();
  }
  window.nextButton().Press();
  EXPECT_EQ(app->quitCodes, std::vector<int>{0});
  for (uint32_t id : {dialogs_test::kMainDisplay, dialogs_test::kSecondDisplay}) {
    EXPECT_NEAR(At(icc_test::Loaded(id, 1), 128), 0.25, 0.01) << id;
  }
  LockHolder after(App::kSingleInstanceLock);
  EXPECT_TRUE(after.Holds());
  after.Release();
}

// How far the table is from the identity, at most.
double FromIdentity(const std::vector<float>& table) {
  double most = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    // Entry i of an identity table is i / (size - 1), so with 256 entries entry 255 is 1.0 and
    // entry 128 about 0.502. The absolute difference counts deviations in either direction.
    most = std::max(most, std::fabs(table[i] - static_cast<double>(i) / (table.size() - 1)));
  }
  return most;
}

TEST_F(QuitTest, ADisplayWithoutAProfileGetsTheIdentityTableWithoutAnError) {
  icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}),
                    dialogs_test::kMainDisplay, "Main.icc");
  NewApp().Event_Open();
  // The second display has no profile; a run left its test table loaded.
  app->SetKnownLUT(dialogs_test::kSecondDisplay);
  // Guards the test itself: the loaded table must differ from the identity before the quit, or
  // finding less than 1e-5 afterwards would prove nothing.
  ASSERT_GT(FromIdentity(icc_test::Loaded(dialogs_test::kSecondDisplay, 2)), 1e-4);
  app->DoQuit();
  EXPECT_NEAR(At(icc_test::Loaded(dialogs_test::kMainDisplay, 1), 128), 0.25, 0.01);
  for (int c = 0; c < 3; ++c) EXPECT_LT(FromIdentity(icc_test::Loaded(dialogs_test::kSecondDisplay, c)), 1e-5) << c;
  EXPECT_EQ(app->quitCodes, std::vector<int>{0});
}

TEST_F(QuitTest, QuittingBeforeTheDisplayListExistsStillQuits) {
  RecordingApp& a = NewApp();
  // Globals::Destructor runs first, so DoQuit finds no display list to walk; the code 3 passed in
  // must still be recorded and fQuitting set.
  Globals::Destructor();
  a.DoQuit(3);
  EXPECT_EQ(a.quitCodes, std::vector<int>{3});
  EXPECT_TRUE(a.fQuitting);
}

TEST_F(QuitTest, AnUnhandledExceptionIsShownReportedAndEndsTheRun) {
  SetPref("shareInformation", "True");
  // The record names each display's profile.
  for (uint32_t id : {dialogs_test::kMainDisplay, dialogs_test::kSecondDisplay}) {
    icc_test::Install(icc_test::NamedDisplayProfile("Display " + std::to_string(id)), id,
                      "Display" + std::to_string(id) + ".icc");
  }
  NewApp().Event_Open();
  bool handled = false;
  try {
    throw fw::NilObjectException("no target for the menu command");
  } catch (...) {
    // std::current_exception gives the exception only while it is being handled, so the call has
    // to stand inside the catch block.
    handled = app->Event_UnhandledException(std::current_exception());
  }
  EXPECT_TRUE(handled);
  const std::vector<std::string> messages = Entries("message");
  ASSERT_EQ(messages.size(), 1u);
  std::vector<std::string> lines;
  std::stringstream text(messages[0]);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "App.UnhandledException");
  EXPECT_EQ(lines[1], "NilObjectException");
  EXPECT_EQ(lines[2], "Error = 0");
  EXPECT_EQ(lines[3], "Message = no target for the menu command");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "Stack");

  const std::string report = ReadText(ReportFile());
  EXPECT_NE(report.find("<Error>"), std::string::npos);
  EXPECT_NE(report.find("no target for the menu command"), std::string::npos);
  EXPECT_NE(report.find("App.UnhandledException"), std::string::npos);
  EXPECT_EQ(ErrorReports(), 1);
  EXPECT_EQ(app->quitCodes, std::vector<int>{1});
  LockHolder other(App::kSingleInstanceLock);
  EXPECT_TRUE(other.Holds());
}

TEST_F(QuitTest, WithoutConsentNothingIsWrittenOrSent) {
  struct Case {
    const char* firstRun;
    const char* share;
  } cases[] = {{"False", "False"}, {"True", "True"}};  // declined, or not yet asked
  for (const Case& c : cases) {
    // Each pass gets a fresh application, so its code list holds just this pass's 1. The
    // preferences change only after Event_Open, which starts with firstRun at False; the end of
    // the loop puts that value back for the next pass.
    NewApp().Event_Open();
    SetPref("firstRun", c.firstRun);
    SetPref("shareInformation", c.share);
    EXPECT_TRUE(app->Event_UnhandledException(std::make_exception_ptr(std::out_of_range("row 9"))));
    EXPECT_FALSE(std::filesystem::exists(ReportFile())) << c.firstRun;
    EXPECT_EQ(ErrorReports(), 0);
    EXPECT_EQ(app->quitCodes, std::vector<int>{1});
    SetPref("firstRun", "False");
  }
}

TEST_F(QuitTest, WithoutAPreferenceFileTheExceptionIsShownAndTheRunEnds) {
  NewApp().Event_Open();
  // With the shared pointer empty there is no consent to read; the handler must still show the
  // message, quit with 1 and give up the lock.
  Globals::gNewPrefs.reset();
  EXPECT_TRUE(app->Event_UnhandledException(std::make_exception_ptr(std::runtime_error(""))));
  EXPECT_EQ(app->quitCodes, std::vector<int>{1});
  EXPECT_FALSE(app->fMutex);
  // The text showed the empty message as it was.
  const std::vector<std::string> messages = Entries("message");
  ASSERT_EQ(messages.size(), 1u);
  // Newlines on both sides of the searched text pin down a line with nothing after the equals
  // sign.
  EXPECT_NE(messages[0].find("\nMessage = \n"), std::string::npos);
  Globals::LoadPreferences();
}

TEST_F(QuitTest, TheWhitePointAlertEndsTheRun) {
  NewApp().Event_Open();
  bool alerted = false;
  // The step is queued before the call because the alert is modal. The pointer cast yields null
  // for another kind of window, so alerted stays false instead of an exception being thrown.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    alerted = dynamic_cast<AlertDialog*>(&w) != nullptr;
    w.Hide();
  });
  app->DoHandleWindowsError999();
  EXPECT_TRUE(alerted);
  EXPECT_EQ(app->quitCodes, std::vector<int>{1});
}

}  // namespace
