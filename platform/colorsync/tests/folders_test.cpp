#include "colorsync/folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>

#include "files.h"
#include "test_env.h"
#include "test_profiles.h"

namespace colorsync {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// The variables and their defaults are what is tested here, so the test
// sets them (and no sandbox does).
TEST(Folders, FollowXdgVariablesAndTheirDefaults) {
  TempDir dir;
  {
    ScopedEnv data("XDG_DATA_HOME", dir / "data");
    ScopedEnv config("XDG_CONFIG_HOME", dir / "config/");
    EXPECT_EQ(ProfileFolder(Domain::kUser), dir / "data/icc");
    EXPECT_EQ(ConfigHome(), dir / "config");
  }
  ScopedEnv home("HOME", dir.path());
  // The longest path the kernel takes is a folder's; one byte more, or the
  // longest value a variable can hold, names none.
  const std::string longest = "/" + std::string(PATH_MAX - 2, 'l');
  {
    ScopedEnv data("XDG_DATA_HOME", longest);
    EXPECT_EQ(ProfileFolder(Domain::kUser), longest + "/icc");
  }
  for (const std::string& unusable : {std::string(), std::string("relative/data"), longest + "l",
                                     "/" + std::string((128 << 10) - 2, 'l')}) {
    ScopedEnv data("XDG_DATA_HOME", unusable);
    ScopedEnv config("XDG_CONFIG_HOME", unusable);
    ScopedEnv local("TAVREL_LOCAL_PROFILES", unusable);
    EXPECT_EQ(ProfileFolder(Domain::kUser), dir / ".local/share/icc") << unusable.size();
    EXPECT_EQ(ConfigHome(), dir / ".config");
    EXPECT_EQ(ProfileFolder(Domain::kLocal), "/usr/local/share/color/icc");
  }
  {
    ScopedEnv local("TAVREL_LOCAL_PROFILES", std::nullopt);
    ScopedEnv system("TAVREL_SYSTEM_PROFILES", std::nullopt);
    EXPECT_EQ(ProfileFolder(Domain::kLocal), "/usr/local/share/color/icc");
    EXPECT_EQ(ProfileFolder(Domain::kSystem), "/usr/share/color/icc");
  }
  // The test world moves both into its own folder.
  ScopedEnv local("TAVREL_LOCAL_PROFILES", std::string("/world/local/icc"));
  ScopedEnv system("TAVREL_SYSTEM_PROFILES", std::string("/world/system/icc"));
  EXPECT_EQ(ProfileFolder(Domain::kLocal), "/world/local/icc");
  EXPECT_EQ(ProfileFolder(Domain::kSystem), "/world/system/icc");
}

TEST(Folders, EnsureUserProfileFolderCreatesIt) {
  TempDir dir;
  ScopedEnv data("XDG_DATA_HOME", dir / "a/b");
  ASSERT_TRUE(EnsureUserProfileFolder());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/icc"));
  EXPECT_TRUE(EnsureUserProfileFolder());
}

// A home that names no folder the kernel can take is the password
// database's, as an unset one is.
TEST(Folders, AnUnusableHomeIsThePasswordDatabases) {
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  std::string own = pw->pw_dir;
  while (own.size() > 1 && own.back() == '/') own.pop_back();
  for (const std::optional<std::string>& home :
       {std::optional<std::string>(), std::optional<std::string>("home/u"),
        std::optional<std::string>("/" + std::string((128 << 10) - 2, 'h'))}) {
    ScopedEnv h("HOME", home);
    EXPECT_EQ(HomeFolder(), own) << (home ? home->size() : 0);
  }
  ScopedEnv h("HOME", std::string("/home/u/"));
  EXPECT_EQ(HomeFolder(), "/home/u");
}

// The folders of a path are made one by one; a path longer than any the
// kernel takes is refused before the first is made.
TEST(Folders, MakeFoldersRefusesAPathNoFolderCanHave) {
  TempDir dir;
  std::string deep = dir / "d";
  while (deep.size() < PATH_MAX + 16) deep += "/d";
  EXPECT_FALSE(detail::MakeFolders(deep, false));
  EXPECT_FALSE(std::filesystem::exists(dir / "d"));
  std::string made = dir / "m";
  for (int i = 0; i < 100; ++i) made += "/m";
  EXPECT_TRUE(detail::MakeFolders(made, true));
  EXPECT_TRUE(std::filesystem::is_directory(made));
  EXPECT_EQ(std::filesystem::status(dir / "m/m").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST(Folders, InstalledProfilesAreTheDisplayProfilesThatParse) {
  TempDir dir;
  ScopedEnv data("XDG_DATA_HOME", dir.path());
  const std::string icc = dir / "icc";
  ASSERT_TRUE(detail::MakeFolders(icc + "/vendor", false));
  const Profile display = testing::DisplayProfile();
  Profile printer = display;
  Header h = printer.header();
  h.profileClass = MakeSignature("prtr");
  printer.SetHeader(h);
  ASSERT_EQ(display.WriteFile(icc + "/b.icc"), Status::kOk);
  ASSERT_EQ(display.WriteFile(icc + "/A.ICM"), Status::kOk);
  ASSERT_EQ(display.WriteFile(icc + "/vendor/c.icc"), Status::kOk);
  ASSERT_EQ(display.WriteFile(icc + "/.hidden.icc"), Status::kOk);
  ASSERT_EQ(printer.WriteFile(icc + "/printer.icc"), Status::kOk);
  std::vector<uint8_t> cut = display.Serialize();
  cut.resize(cut.size() / 2);
  ASSERT_TRUE(detail::WriteFileAtomically(icc + "/truncated.icc", cut));
  ASSERT_TRUE(detail::WriteFileAtomically(icc + "/notes.txt", {'h', 'i'}));

  const std::vector<std::string> paths = InstalledDisplayProfilePaths();
  const std::vector<std::string> user(paths.begin(),
                                      std::find_if(paths.begin(), paths.end(), [&](const std::string& p) {
                                        return !p.starts_with(icc);
                                      }));
  EXPECT_EQ(user, (std::vector<std::string>{icc + "/A.ICM", icc + "/b.icc", icc + "/vendor/c.icc"}));
  EXPECT_EQ(user.size(), static_cast<size_t>(std::count_if(paths.begin(), paths.end(), [&](const std::string& p) {
              return p.starts_with(icc);
            })));
}

TEST(Folders, InstalledProfilesOfEveryClassPerFolder) {
  TempDir dir;
  ScopedEnv data("XDG_DATA_HOME", dir.path());
  const std::string icc = dir / "icc";
  ASSERT_TRUE(detail::MakeFolders(icc + "/vendor", false));
  const Profile display = testing::DisplayProfile();
  Profile printer = display;
  Header h = printer.header();
  h.profileClass = MakeSignature("prtr");
  printer.SetHeader(h);
  ASSERT_EQ(display.WriteFile(icc + "/b.icc"), Status::kOk);
  ASSERT_EQ(printer.WriteFile(icc + "/A printer.icc"), Status::kOk);
  ASSERT_EQ(printer.WriteFile(icc + "/vendor/c.icc"), Status::kOk);
  ASSERT_EQ(display.WriteFile(icc + "/.hidden.icc"), Status::kOk);
  std::vector<uint8_t> cut = printer.Serialize();
  cut.resize(cut.size() / 2);
  ASSERT_TRUE(detail::WriteFileAtomically(icc + "/truncated.icc", cut));
  ASSERT_TRUE(detail::WriteFileAtomically(icc + "/notes.txt", {'h', 'i'}));

  const std::vector<std::string> expected{icc + "/A printer.icc", icc + "/b.icc", icc + "/vendor/c.icc"};
  EXPECT_EQ(InstalledProfilePaths(icc), expected);
  EXPECT_EQ(InstalledProfilePaths(Domain::kUser), expected);
  EXPECT_TRUE(InstalledProfilePaths(dir / "missing").empty());
  EXPECT_TRUE(InstalledProfilePaths(std::string()).empty());
}

}  // namespace
}  // namespace colorsync
