// The application object's constant answers: version text, stage names,
// architecture suffix and system predicates, colours, the maker's name and
// the placeholder tokens.
#include "app/App.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "prefs/SystemAnswers.h"
#include "dialogs_test/dialog_env.h"
#include "sysinfo/sysinfo.h"

namespace {

// Major 6 and minor 5 stay fixed, so the cases vary only the bug number, stage and build.
App::VersionData Version(int64_t bug, int64_t stage, int64_t build) { return {6, 5, bug, stage, build, "6.5"}; }

TEST(AppVersion, VersionStringByTemplateStageBugAndBuild) {
  struct Case {
    const char* templateText;
    int64_t bug, stage, build;
    const char* expected;
  };
  // "Version ## (@@)" with bug 2, stage 2 and build 17: "##" becomes "6.5" and "@@" becomes
  // "Beta", then ".2", the letter "b" and "-17" follow. A template without "##" gets a space and
  // "6.5" appended first. Bug 0 leaves out its number but not the letter, as in "6.5 Devd-17".
  const Case cases[] = {
      {"Version", 0, 3, 0, "Version 6.5-0"},
      {"", 0, 3, 0, " 6.5-0"},
      {"Version", 2, 2, 17, "Version 6.5.2b-17"},
      {"Version ## (@@)", 2, 2, 17, "Version 6.5 (Beta).2b-17"},
      {"Version ## (@@)", 0, 3, 0, "Version 6.5 (Release)-0"},
      {"Version @@", 2, 2, 17, "Version @@ 6.5.2b-17"},  // no "##": "@@" stays
      {"##/##", 2, 1, 17, "6.5/6.5.2a-17"},              // major.minor twice, bug and letter once
      {"## @@", 0, 0, 17, "6.5 Devd-17"},
      {"## @@", 2, 7, 17, "6.5 .2-17"},                  // an unknown stage: no letter, no name
      {"Version", 0, 7, 0, "Version 6.5-0"},
  };
  for (const Case& c : cases) {
    App app(Version(c.bug, c.stage, c.build));
    EXPECT_EQ(app.GetVersionString(c.templateText), c.expected)
        << "\"" << c.templateText << "\" bug " << c.bug << " stage " << c.stage;
  }
  // This release, from the build settings.
  App release;
  // Stage 3 has no letter and bug 0 is left out, so only the build follows "6.5".
  EXPECT_EQ(release.GetVersionString("Version"), "Version 6.5-0");
  EXPECT_EQ(release.Version().StageCode, 3);
}

TEST(AppVersion, StageStrings) {
  struct Case {
    int64_t stage;
    const char* shortName;
    const char* longName;
  };
  // An unknown stage, above or below the range 0 to 3, leaves both strings as the caller passed
  // them.
  const Case cases[] = {{0, "d", "Dev"}, {1, "a", "Alpha"}, {2, "b", "Beta"}, {3, "", "Release"},
                        {7, "kept", "kept too"}, {-1, "kept", "kept too"}};
  for (const Case& c : cases) {
    // Set anew for each case, so a string left over from the case before can't pass for an
    // untouched one.
    std::string shortName = "kept", longName = "kept too";
    const App app(Version(0, c.stage, 0));
    app.GetStageStrings(shortName, longName);
    EXPECT_EQ(shortName, c.shortName) << c.stage;
    EXPECT_EQ(longName, c.longName) << c.stage;
  }
}

TEST(AppVersion, ColoursAndConstantPredicates) {
  const App app;
  // The getters are held as pointers to const member functions, so one loop can call them all on
  // the const App.
  struct Case {
    fw::Color (App::*get)() const;
    uint32_t rgb;
  };
  const Case cases[] = {
      {&App::GetCustomBackColor, 0xE7E7E7},  {&App::GetCustomLighterRectColor, 0xD6D6D6},
      {&App::GetCustomLighterUIBackColor, 0xD0D0D0}, {&App::GetCustomLinkColor, 0x23A0BF},
      {&App::GetCustomRectColor, 0xC6C6C6},  {&App::GetCustomTextColor, 0x000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((app.*c.get)(), fw::ColorFromHex(c.rgb)) << std::hex << c.rgb;
    // Asking twice must give the same colour.
    EXPECT_EQ((app.*c.get)(), (app.*c.get)());
  }
  // A leading dot alone doesn't make a name invisible here.
  EXPECT_FALSE(app.IsInvisible(".hidden"));
  EXPECT_FALSE(app.UseCustomCursors());
}

// The processor answers on machines the tests describe: the facts are read
// below a fixture root as on the real system.
class ArchitectureTest : public ::testing::Test {
 protected:
  // The root is reset before the tree is deleted, so sysinfo is not left pointing at a folder that
  // is gone.
  void TearDown() override {
    sysinfo::SetRootForTesting("");
    std::filesystem::remove_all(root_);
  }
  // Builds the files of one machine and points sysinfo at them. An empty compatible list means a
  // machine without a device tree, and its files are not created.
  void UseMachine(const std::string& arch, const std::string& compatible) {
    // Clears the machine of the case before, whose device tree would otherwise remain for one that
    // has none. Removing a folder that doesn't exist is no error.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "proc/sys/kernel");
    std::ofstream(root_ / "proc/sys/kernel/arch") << arch << "\n";
    if (!compatible.empty()) {
      std::filesystem::create_directories(root_ / "proc/device-tree");
      // The same list goes to both places where a device tree can be read, so the answer doesn't
      // depend on which one is used.
      std::ofstream(root_ / "proc/device-tree/compatible", std::ios::binary) << compatible;
      std::filesystem::create_directories(root_ / "sys/firmware/devicetree/base");
      std::ofstream(root_ / "sys/firmware/devicetree/base/compatible", std::ios::binary) << compatible;
    }
    sysinfo::SetRootForTesting(root_.string());
  }
  // The process id keeps test processes that run at the same time out of each other's folders.
  std::filesystem::path root_ = std::filesystem::temp_directory_path() / ("app-arch-" + std::to_string(getpid()));
};

TEST_F(ArchitectureTest, TitleSuffixAndSystemPredicates) {
  struct Case {
    const char* arch;
    // A std::string, because the list holds NUL-terminated entries one after another. The cases
    // pass a length, since a plain literal would end at its first NUL: "qcom,sc8280xp" is 13
    // characters, 14 with its NUL.
    std::string compatible;
    // Holds the whole expected title, not only the part that is added.
    const char* suffix;
    bool onIntel, onM1;
  };
  const Case cases[] = {
      {"x86_64", "", "Tavrel X2 Debug: Intel 64-bit native", true, false},
      {"aarch64", std::string("apple,j293\0apple,t8103\0apple,arm-platform\0", 40), "Tavrel X2 Debug: ARM 64-bit native",
       false, true},
      // Another ARM board is no Apple processor: the answers of a native
      // process on any other processor.
      {"aarch64", std::string("qcom,sc8280xp\0", 14), "Tavrel X2 Debug: Intel 64-bit native", true, false},
  };
  // One App serves all machines, so its answers must follow the current root and not a value kept
  // from an earlier case.
  const App app;
  for (const Case& c : cases) {
    UseMachine(c.arch, c.compatible);
    // The title is extended in place, so each case starts again from the bare one.
    std::string title = "Tavrel X2";
    app.AddArchitecureToTitle(title);
    EXPECT_EQ(title, c.suffix);
    EXPECT_EQ(app.IsBigSurOrLaterOnIntel(), c.onIntel) << c.arch;
    EXPECT_EQ(app.IsBigSurOrLaterOnM1(), c.onM1) << c.arch;
    // These two answers are the same on every machine in the table.
    EXPECT_TRUE(app.IsMontereyOrLater());
    EXPECT_EQ(SystemAnswers::IsTranslated(), 0);
  }
}

class CompanyNameTest : public dialogs_test::DialogTest {};

TEST_F(CompanyNameTest, TranslationsOnlyWhenAPlainFolderName) {
  // Asked before any translation is set, so these are the built-in texts.
  EXPECT_EQ(App::kCompanyName(), "Morvaleen");
  EXPECT_EQ(App::kAppNameSub(), "{appname}");
  EXPECT_EQ(App::kCompanyNameSub(), "{companyname}");
  struct Case {
    const char* translation;
    const char* expected;
  };
  // Only the first translation can serve as a single folder name. "a/b" would be two levels, ".."
  // the parent and "." the folder itself, so these and the empty text give way to the built-in
  // name.
  const Case cases[] = {{"Morvaleen SA", "Morvaleen SA"}, {"a/b", "Morvaleen"}, {"..", "Morvaleen"},
                        {".", "Morvaleen"},                {"", "Morvaleen"}};
  for (const Case& c : cases) {
    UseTranslations("fr", {{"App.kCompanyName", c.translation}, {"App.kAppNameSub", "{nom}"}});
    EXPECT_EQ(App::kCompanyName(), c.expected) << c.translation;
    EXPECT_EQ(App::kCompanyName("fr"), c.expected) << c.translation;
    // The placeholder's translation is used in every case, also where the company name beside it
    // is refused.
    EXPECT_EQ(App::kAppNameSub(), "{nom}");
  }
}

}  // namespace
