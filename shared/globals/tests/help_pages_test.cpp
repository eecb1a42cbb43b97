#include "globals/HelpPages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "fw/localize.h"
#include "fw/services.h"
#include "globals/AppInterface.h"

namespace {

class FakeApp : public AppInterface {
 public:
  // Empty means that the application has no help folder at all.
  std::optional<fw::FolderItem> help;
  std::optional<fw::FolderItem> HelpFolder() const override { return help; }
  fw::Window* MainAppWindow() const override { return nullptr; }
  void Quit(int) override {}
  void DoBeep() override {}
};

// SetUniHelp takes ownership of the engine, so the pages go into a vector of the fixture that can
// still be read whatever happens to the engine.
class RecordingEngine : public UniHelpEngine {
 public:
  explicit RecordingEngine(std::vector<std::string>* runs) : runs_(runs) {}
  void Run(const fw::FolderItem& page) override { runs_->push_back(page.Path()); }

 private:
  std::vector<std::string>* runs_;
};

class HelpPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's folders; what an earlier
    // run with the same id left behind is removed first.
    dir_ = std::filesystem::temp_directory_path() / ("help-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Help Files" / "ENU");
    std::ofstream(dir_ / "Help Files" / "ENU" / "HLP_Preferences.htm") << "<html>Preferences</html>";
    app_.help = fw::FolderItem((dir_ / "Help Files").string());
    SetRunningApp(&app_);
    SetUniHelp(std::make_unique<RecordingEngine>(&runs_));
    services_ = fw::ScriptedServices::Install();
  }
  void TearDown() override {
    // The application was handed over as a plain pointer to a member, so it must be withdrawn
    // before the fixture is destroyed.
    SetRunningApp(nullptr);
    SetUniHelp(nullptr);
    fw::ScriptedServices::Uninstall();
    // The language and the translations folder belong to the whole process and would change the
    // folder name in later tests.
    unsetenv("LANGUAGE");
    fw::SetTranslationsFolder("");
    std::filesystem::remove_all(dir_);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& e : services_->Transcript()) {
      if (e.kind == "message") out.push_back(e.text);
    }
    return out;
  }

  std::filesystem::path dir_;
  FakeApp app_;
  std::vector<std::string> runs_;
  std::shared_ptr<fw::ScriptedServices> services_;
};

TEST_F(HelpPagesTest, FoundPageOpensInTheViewer) {
  Utils::DisplayHelpFile("HLP_Preferences.htm");
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0], (dir_ / "Help Files" / "ENU" / "HLP_Preferences.htm").string());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HelpPagesTest, MissingPagesAreNamed) {
  struct Case {
    bool helpFolderSet;
    // The third name leads to a page that exists once its ".." is resolved, and is still refused.
    // The empty name leads to the ENU folder itself, which is no page.
    const char* page;
    const char* message;
  } cases[] = {
      {false, "HLP_Preferences.htm", "Couldn't locate Help file named ENU/HLP_Preferences.htm."},
      {true, "INF_Welcome.htm", "Couldn't locate Help file named ENU/INF_Welcome.htm."},
      {true, "../ENU/HLP_Preferences.htm", "Couldn't locate Help file named ENU/../ENU/HLP_Preferences.htm."},
      {true, "", "Couldn't locate Help file named ENU/."},
  };
  for (const Case& c : cases) {
    if (!c.helpFolderSet) app_.help.reset();
    services_->ClearTranscript();
    Utils::DisplayHelpFile(c.page);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    // Puts the folder back after the first row, which runs without one.
    app_.help = fw::FolderItem((dir_ / "Help Files").string());
  }
  EXPECT_TRUE(runs_.empty());
}

TEST_F(HelpPagesTest, RunningLanguageNamesItsFolder) {
  std::filesystem::create_directories(dir_ / "Translations");
  // The translated kLanguage is what names the folder. No FRA folder exists, so the message is
  // where the name can be seen.
  std::ofstream(dir_ / "Translations" / "fr.json") << R"({"QVN_21_Strings.kLanguage": "FRA"})";
  fw::SetTranslationsFolder((dir_ / "Translations").string());
  setenv("LANGUAGE", "fr", 1);
  // Reloaded only after the folder and the language are set, so that both take effect.
  fw::ReloadTranslations();
  Utils::DisplayHelpFile("HLP_Preferences.htm");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Couldn't locate Help file named FRA/HLP_Preferences.htm."});
}

// With everywhere set, any occurrence is replaced, even inside "Tavrel5s". Without it a match must
// be followed by a space or the end of the text, so "Tavrel5s" and "Tavrel5." stay as they are.
// Case matters in both modes, and the result says whether the text changed.
TEST(HelpStrings, DeviceWordRewriting) {
  struct Case {
    const char* text;
    bool everywhere;
    const char* result;
    bool changed;
  } cases[] = {
      {"Tavrel5 Help", true, "TavrelX Help", true},
      {"TavrelX Help", true, "TavrelX Help", false},
      {"Tavrel5s", true, "TavrelXs", true},
      {"Tavrel5s", false, "Tavrel5s", false},
      {"About Tavrel5", false, "About TavrelX", true},
      {"Tavrel5.", false, "Tavrel5.", false},
      {"Tavrel5 and Tavrel5 Tavrel5", false, "TavrelX and TavrelX TavrelX", true},
      {"tavrel5 help", true, "tavrel5 help", false},
      {"", true, "", false},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // Starts as true so that the last check proves the call clears it, whether or not it changed
    // the text.
    bool flag = true;
    EXPECT_EQ(Utils::Load5orXHelpStringScanAndUpdate(text, flag, c.everywhere), c.changed) << c.text;
    EXPECT_EQ(text, c.result);
    EXPECT_FALSE(flag);
  }
}

}  // namespace
