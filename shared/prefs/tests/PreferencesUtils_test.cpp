// The preference folders: created level by level and private, reused, and
// the application's folder when a level cannot be had.
#include "prefs/PreferencesUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "prefs/Preferences.h"
#include "prefs_env.h"

namespace {

using prefs_test::PrefsTest;

unsigned Mode(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST_F(PrefsTest, FirstCallCreatesBothLevelsPrivateToTheUser) {
  const fw::FolderItem folder = PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", "Tavrel X2");
  EXPECT_EQ(folder.Path(), config_.Path() + "/Morvaleen/Tavrel X2");  // blanks kept
  EXPECT_TRUE(folder.IsFolder());
  EXPECT_EQ(Mode(config_.Path() + "/Morvaleen"), 0700u);
  EXPECT_EQ(Mode(folder.Path()), 0700u);
  // A second call returns the same folder and changes nothing.
  fw::WriteFileAtomically(folder.Path() + "/marker", "x");
  EXPECT_EQ(PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", "Tavrel X2"), folder);
  EXPECT_TRUE(folder.Child("marker").Exists());
}

// The configuration folder the variable names is what is tested in these
// tests, so they point it elsewhere (inside the sandbox, which puts the
// variable back at the end).
TEST_F(PrefsTest, MissingConfigurationFolderIsCreatedToo) {
  const std::string base = config_.Path() + "/new-home-config";
  setenv("XDG_CONFIG_HOME", base.c_str(), 1);
  const fw::FolderItem folder = PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", "TavrelUtility");
  EXPECT_EQ(folder.Path(), base + "/Morvaleen/TavrelUtility");
  EXPECT_EQ(Mode(base), 0700u);
}

// A test world removed before the run names a configuration folder whose
// parents are gone too: the whole path is made, and no fallback is taken.
TEST_F(PrefsTest, MissingPathOfTheConfigurationFolderIsCreatedPrivate) {
  const std::string base = config_.Path() + "/world/config";
  setenv("XDG_CONFIG_HOME", base.c_str(), 1);
  const fw::FolderItem folder = PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", "Tavrel X2");
  EXPECT_EQ(folder.Path(), base + "/Morvaleen/Tavrel X2");
  EXPECT_TRUE(folder.IsFolder());
  for (const std::string& level : {config_.Path() + "/world", base, base + "/Morvaleen"})
    EXPECT_EQ(Mode(level), 0700u) << level;
  EXPECT_FALSE(PreferencesUtils::TakeFallback());
}

TEST_F(PrefsTest, XmlIsAppendedUnlessPresent) {
  const fw::FolderItem a = PreferencesUtils::GetFolderItemForPreferencesFile("Morvaleen", "TavrelUtility", "Preferences");
  const fw::FolderItem b =
      PreferencesUtils::GetFolderItemForPreferencesFile("Morvaleen", "TavrelUtility", "Preferences.xml");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.Path(), UtilityFile());
  EXPECT_FALSE(a.Exists());
  EXPECT_EQ(PreferencesUtils::GetFolderItemForPreferencesFile("M", "A", "x.XML").Name(), "x.XML.xml");
}

struct FallbackCase {
  const char* name;
  const char* blocker;  // a file put where a folder should be, relative to the base ("" for none)
  const char* base;     // XDG_CONFIG_HOME relative to the test's folder
  const char* company;
  const char* application;
  const char* unavailable;  // the level named by TakeFallback, relative to the test's folder
};

class Fallback : public PrefsTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(Fallback, ApplicationFolderWhenALevelCannotBeHad) {
  const FallbackCase& c = GetParam();
  const std::string base = config_.Path() + "/" + c.base;
  setenv("XDG_CONFIG_HOME", base.c_str(), 1);
  if (*c.blocker) Put(config_.Path() + "/" + c.blocker, "a file, not a folder");
  EXPECT_EQ(PreferencesUtils::GetFolderItemForPreferencesFolder(c.company, c.application).Path(),
            application_.Path());
  EXPECT_TRUE(Messages().empty());
  // The level is told once, for the application to tell the user.
  EXPECT_EQ(PreferencesUtils::TakeFallback(), config_.Path() + "/" + c.unavailable);
  EXPECT_FALSE(PreferencesUtils::TakeFallback());
}

INSTANTIATE_TEST_SUITE_P(
    PreferencesUtils, Fallback,
    ::testing::Values(
        FallbackCase{"company_is_a_file", "cfg/Morvaleen", "cfg", "Morvaleen", "Tavrel X2", "cfg/Morvaleen"},
        FallbackCase{"application_is_a_file", "cfg/Morvaleen/Tavrel X2", "cfg", "Morvaleen", "Tavrel X2",
                     "cfg/Morvaleen/Tavrel X2"},
        FallbackCase{"base_is_a_file", "cfg", "cfg", "Morvaleen", "Tavrel X2", "cfg"},
        FallbackCase{"base_parent_is_a_file", "no", "no/such/cfg", "Morvaleen", "Tavrel X2", "no/such/cfg"},
        FallbackCase{"company_no_plain_name", "", "cfg", "../escape", "Tavrel X2", "cfg"},
        FallbackCase{"application_no_plain_name", "", "cfg", "Morvaleen", "a/b", "cfg/Morvaleen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, StoreInTheFallbackFolderWorksBesideTheApplication) {
  Put(config_.Path() + "/Morvaleen", "a file, not a folder");
  Preferences prefs("Morvaleen", "Tavrel X2", "Preferences.xml");
  prefs.SetValue("k", "v", true);
  EXPECT_EQ(Element(application_.Path() + "/Preferences.xml", "k"), "v");
}

}  // namespace
