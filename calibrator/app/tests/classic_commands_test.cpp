// The rest of the classic menus' commands in the shell's offscreen world:
// the utility item while a helper process holds the utility's lock, the
// launch by argument list, Rename Display confirmed and cancelled, the
// about window, the video tutorials' address, the mode switch and the
// page setup.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devicesupport/DeviceSupport.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/AppDialog.h"
#include "periphery/About.h"
#include "periphery/Utility_Timer.h"
#include "prefs/Utils.h"
#include "settingsdialogs/RenameDisplay.h"
#include "shell_env.h"

namespace {

using shell_test::LockHolder;
using shell_test::ShellTest;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ClassicCommandsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    programs_ = dir_ + "/bin";
    std::filesystem::create_directories(programs_);
    fw::SetApplicationFolders(programs_, dir_ + "/share");
  }
  void TearDown() override {
    DisplayInfo::ClearStore();
    ShellTest::TearDown();
  }
  // The record file of the current display, written once with the user's
  // name "Studio".
  std::string WrittenRecordFile() {
    DisplayInfo::AppendRecord(Globals::gGamma);
    DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "Studio");
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
    const std::string folder = DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
    // The record folder holds every display's file: this one names Studio.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (ReadAll(entry.path().string()).find("<DisplayNameUser>Studio</DisplayNameUser>") != std::string::npos)
        files.push_back(entry.path().string());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::string() : files[0];
  }
  // Answers the display-name prompt with the text typed and OK or Cancel.
  void AnswerRename(const std::string& typed, bool confirm) {
    fw::testing::QueueModalStep([this, typed, confirm](fw::Window& w) {
      auto& prompt = dynamic_cast<RenameDisplay&>(w);
      Grab(prompt, "rename-display");
      offered_ = prompt.m_NewName().Text();
      label_ = prompt.m_OldName().Text();
      prompt.m_NewName().SetText(typed);
      fw::testing::Click(confirm ? prompt.m_OK() : prompt.m_Cancel());
    });
  }
  std::string programs_, offered_, label_;
};

TEST_F(ClassicCommandsTest, TheUtilityItemIsOffWhileAnotherProcessHoldsTheUtilitysLock) {
  app_.fMenuItemLaunchUtility = fw::MenuItem("MenuItem_LaunchUtility", "Launch TavrelUtility");
  app_.Event_EnableMenuItems();
  EXPECT_TRUE(app_.fMenuItemLaunchUtility.Enabled());
  LockHolder utility("Tavrel3Utility");
  ASSERT_TRUE(utility.Holds());
  app_.Event_EnableMenuItems();
  EXPECT_FALSE(app_.fMenuItemLaunchUtility.Enabled());
  // Once it has quit, the next preparation enables the item again.
  utility.Release();
  app_.Event_EnableMenuItems();
  EXPECT_TRUE(app_.fMenuItemLaunchUtility.Enabled());
}

TEST_F(ClassicCommandsTest, LaunchStartsTheUtilityByArgumentListAndWatchesItsLock) {
  std::ofstream(programs_ + "/TavrelUtility") << "#!/bin/sh\n";
  std::shared_ptr<Utility_Timer> launcher = Utility_Timer::New();
  ASSERT_TRUE(launcher->LaunchUtility());
  std::vector<fw::TranscriptEntry> launches;
  for (const auto& e : services_->Transcript())
    if (e.kind == "launch") launches.push_back(e);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].text, programs_ + "/TavrelUtility");
  EXPECT_TRUE(launches[0].details.empty()) << "no arguments, no shell";
  // It watches while the utility holds its lock and lets go after it quit.
  {
    LockHolder utility("Tavrel3Utility");
    RunFor(Utility_Timer::kFirstLookMilliseconds + 3 * Utility_Timer::kLookAgainMilliseconds);
    EXPECT_TRUE(launcher->Watching());
  }
  RunFor(Utility_Timer::kLookAgainMilliseconds + 100);
  EXPECT_FALSE(launcher->Watching());
  // The menu command launches it too.
  app_.DoMenuItemLaunchUtility();
  EXPECT_EQ(Entries("launch").size(), 2u);
}

TEST_F(ClassicCommandsTest, AMissingUtilityIsReported) {
  std::vector<std::string> errors;
  ReadErrors(&errors, 1);
  app_.DoMenuItemLaunchUtility();
  EXPECT_EQ(errors, std::vector<std::string>{"TavrelUtility could not be launched."});
  EXPECT_TRUE(Entries("launch").empty());
}

TEST_F(ClassicCommandsTest, RenameDisplayConfirmedRewritesTheRecord) {
  const std::string file = WrittenRecordFile();
  ASSERT_FALSE(file.empty());
  AnswerRename("Office Left", true);
  app_.DoMenuItemRenameDisplay();
  EXPECT_EQ(offered_, "Studio");
  EXPECT_EQ(label_, "Studio");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser", ""), "Office Left");
  EXPECT_NE(ReadAll(file).find("<DisplayNameUser>Office Left</DisplayNameUser>"), std::string::npos);
}

TEST_F(ClassicCommandsTest, RenameDisplayCancelledLeavesTheRecordFileUntouched) {
  const std::string file = WrittenRecordFile();
  ASSERT_FALSE(file.empty());
  // An hour old, so that any rewrite shows in the time too.
  const auto before = std::filesystem::last_write_time(file) - std::chrono::hours(1);
  std::filesystem::last_write_time(file, before);
  const std::string bytes = ReadAll(file);
  AnswerRename("Office Left", false);
  app_.DoMenuItemRenameDisplay();
  EXPECT_EQ(ReadAll(file), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(file), before);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser", ""), "Studio");
}

TEST_F(ClassicCommandsTest, RenameDisplayConfirmedUnchangedStillWritesTheRecord) {
  const std::string file = WrittenRecordFile();
  ASSERT_FALSE(file.empty());
  const auto before = std::filesystem::last_write_time(file) - std::chrono::hours(1);
  std::filesystem::last_write_time(file, before);
  AnswerRename("Studio", true);
  app_.DoMenuItemRenameDisplay();
  EXPECT_NE(std::filesystem::last_write_time(file), before);
}

TEST_F(ClassicCommandsTest, AboutShowsModallyOnTheCurrentDisplay) {
  MakeCurrentDisplay(dialogs_test::kSecondDisplay);
  std::string title;
  fw::Rect bounds;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& about = dynamic_cast<About&>(w);
    Grab(about, "about");
    title = about.Title();
    bounds = about.Bounds();
    fw::testing::Click(about, 300, 60);
  });
  app_.ShowAbout();
  EXPECT_EQ(title, "Tavrel X2 " + Utils::GetApplicationVersion());
  EXPECT_GE(bounds.left, 1920) << "on the second display";
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

TEST_F(ClassicCommandsTest, OnlyAWebAddressOfTheVideoTutorialsReachesTheBrowser) {
  const struct {
    const char* text;
    bool web;
  } cases[] = {{"https://help.example.invalid/videos", true},
               {"HTTP://help.example.invalid", true},
               {"http://", false},
               {"https:///etc/passwd", false},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"help.example.invalid/videos", false},
               {"https://help.example.invalid/a b", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(App::IsWebAddress(c.text), c.web) << c.text;

  app_._MenuItemVideoHelp_Action();
  EXPECT_EQ(Entries("url"), std::vector<std::string>{App::kVideoHelpURL()});
  EXPECT_TRUE(App::IsWebAddress(App::kVideoHelpURL()));
  // A translation that names a local file opens nothing.
  UseTranslations("fr", {{"App.kVideoHelpURL", "file:///etc/passwd"}});
  services_->ClearTranscript();
  app_._MenuItemVideoHelp_Action();
  EXPECT_TRUE(Entries("url").empty());
}

TEST_F(ClassicCommandsTest, TheModeSwitch) {
  app_.fIsWizard = false;
  app_.fIsConsole = true;
  // Any other text: nothing.
  app_.SwitchToMode("Somewhere Else");
  EXPECT_FALSE(app_.fIsWizard);
  EXPECT_TRUE(app_.fIsConsole);
  EXPECT_FALSE(app_.AppDialogExists);
  // The assistant, compared without regard to case: the wizard shows.
  app_.SwitchToMode("calibration ASSISTANT");
  EXPECT_TRUE(app_.fIsWizard);
  EXPECT_FALSE(app_.fIsConsole);
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  EXPECT_TRUE(wizard->Visible());
  EXPECT_TRUE(app_.AppDialogExists);
  // The console without a changed display: no question, the wizard hides.
  app_.SwitchToMode("Expert Console");
  EXPECT_TRUE(app_.fIsConsole);
  EXPECT_FALSE(app_.fIsWizard);
  EXPECT_FALSE(wizard->Visible());
}

TEST_F(ClassicCommandsTest, TheConsoleAsksBeforeMovingToAnotherDisplay) {
  MakeCurrentDisplay(dialogs_test::kSecondDisplay);
  ASSERT_NE(Globals::gGamma, Globals::gGammaTracker.GetFirstGammaObject());
  app_.SwitchToMode("Calibration Assistant");
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->PagePanel1().CurrentPage()->onIsMonitorChanged = [] { return true; };
  const std::string name = DeviceSupport::GetMonitorNameNEW(dialogs_test::kSecondDisplay);
  std::vector<std::string> questions;
  auto answer = [&questions](bool ok) {
    fw::testing::QueueModalStep([&questions, ok](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      questions.push_back(box.m_Message().Text());
      fw::testing::Click(ok ? box.m_OK() : box.m_Cancel());
    });
  };
  // Cancel changes nothing.
  answer(false);
  app_.SwitchToMode("Expert Console");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "The application window will be moved to the display \"" + name +
                              "\". Please be sure the display is turned on before continuing.");
  EXPECT_TRUE(app_.fIsWizard);
  EXPECT_FALSE(app_.fIsConsole);
  EXPECT_TRUE(wizard->Visible());
  // OK: the wizard is centred on that display, then the console mode.
  answer(true);
  app_.SwitchToMode("Expert Console");
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_TRUE(app_.fIsConsole);
  EXPECT_FALSE(app_.fIsWizard);
  EXPECT_GE(wizard->Left(), 1920);
  EXPECT_FALSE(wizard->Visible());
}

TEST_F(ClassicCommandsTest, ThePageSetupIsAskedForOnceAndItsNumbersFollowTheAnswer) {
  // False twice: the dialog only the first time.
  EXPECT_TRUE(app_.DoPageSetup(false));
  EXPECT_TRUE(app_.DoPageSetup(false));
  EXPECT_EQ(Entries("page-setup").size(), 1u);
  ASSERT_NE(app_.fPrintSetup, nullptr);
  EXPECT_EQ(app_.fPrinterWidth, app_.fPrintSetup->Width());
  EXPECT_EQ(app_.fPrinterHeight, app_.fPrintSetup->Height());
  EXPECT_EQ(app_.fPrinterHorizontalDPI, app_.fPrintSetup->PrinterResolution()) << "the printer's full resolution";
  EXPECT_EQ(app_.fPrinterVerticalDPI, app_.fPrintSetup->PrinterResolution());
  EXPECT_DOUBLE_EQ(app_.fPageWidthInches, app_.fPrinterWidth / 72.0);
  EXPECT_DOUBLE_EQ(app_.fPageHeightInches, app_.fPrinterHeight / 72.0);
  // True and cancelled: False, the numbers zeroed, the setup kept.
  services_->QueueDialogAnswer("Cancel");
  EXPECT_FALSE(app_.DoPageSetup(true));
  EXPECT_NE(app_.fPrintSetup, nullptr);
  EXPECT_EQ(app_.fPrinterWidth, 0);
  EXPECT_EQ(app_.fPrinterVerticalDPI, 0);
  EXPECT_EQ(app_.fPageHeightInches, 0);
  // Cleared, the next ask-free call uses the kept setup without a dialog.
  EXPECT_TRUE(app_.DoPageSetup(false));
  EXPECT_EQ(Entries("page-setup").size(), 2u);
}

TEST_F(ClassicCommandsTest, ACancelledFirstPageSetupIsAskedForAgain) {
  services_->QueueDialogAnswer("Cancel");
  EXPECT_FALSE(app_.DoPageSetup(false));
  EXPECT_EQ(app_.fPrintSetup, nullptr);
  EXPECT_EQ(app_.fPrinterWidth, 0);
  EXPECT_TRUE(app_.DoPageSetup(false));
  EXPECT_EQ(Entries("page-setup").size(), 2u);
}

TEST_F(ClassicCommandsTest, HelpAsksForTheWelcomePage) {
  // No help folder in this world: the user is told which page is missing.
  app_._MenuItemHelp_Action();
  const std::vector<std::string> messages = Entries("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("/INF_Welcome.htm"), std::string::npos) << messages[0];
}

}  // namespace
