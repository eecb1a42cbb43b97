#include "colorsync/folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>

#include "bytes.h"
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

// The display profile's bytes with its size field set to `declared`, written
// as a file of `length` bytes (sparse past the bytes, so the file cap costs
// no disk).
void WriteSparse(const std::string& path, uint32_t declared, off_t length) {
  std::vector<uint8_t> bytes = testing::DisplayProfile().Serialize();
  detail::Put32(bytes.data(), declared);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(::ftruncate(fd, length), 0);
  ::close(fd);
}

// The walk takes a display profile as a whole read takes it, from its header
// and tag table; what a whole read refuses is not listed.
TEST(Folders, DisplayProfilesAreJudgedAsAWholeReadJudgesThem) {
  TempDir dir;
  constexpr off_t kCap = static_cast<off_t>(detail::kMaxProfileFileSize);
  const struct {
    const char* name;
    uint32_t declared;
    off_t length;
  } cases[] = {
      {"at the file cap", static_cast<uint32_t>(kCap), kCap},
      {"one byte past the cap", static_cast<uint32_t>(kCap), kCap + 1},
      {"declaring more than the file holds", static_cast<uint32_t>(kCap), kCap - 1},
      {"shorter than its tag table", 4096, 140},
  };
  const std::string folder = dir / "icc";
  ASSERT_TRUE(detail::MakeFolders(folder, false));
  for (const auto& c : cases) {
    const std::string path = folder + "/" + c.name + ".icc";
    WriteSparse(path, c.declared, c.length);
    Profile whole;
    const Status read = Profile::ReadFile(path, &whole);
    Header header;
    std::vector<Signature> tags;
    EXPECT_EQ(ReadFileLayout(path, &header, &tags), read) << c.name;
    Profile part;
    EXPECT_EQ(Profile::ReadFileInPart(path, {MakeSignature("desc")}, 16, &part), read) << c.name;
    if (read == Status::kOk) {
      EXPECT_EQ(tags, whole.TagSignatures()) << c.name;
      EXPECT_EQ(header.profileClass, kDisplayClass) << c.name;
    }
  }
  ScopedEnv data("XDG_DATA_HOME", dir.path());
  const std::vector<std::string> paths = InstalledDisplayProfilePaths();
  EXPECT_EQ(std::vector<std::string>(paths.begin(), std::find_if(paths.begin(), paths.end(), [&](const auto& p) {
                                       return !p.starts_with(folder);
                                     })),
            std::vector<std::string>{folder + "/at the file cap.icc"});
}

// A profile read in part holds the tags asked for, each cut at the most
// asked for, and every other tag empty but there.
TEST(Folders, AProfileReadInPartHoldsTheStartOfTheTagsAskedFor) {
  TempDir dir;
  ASSERT_EQ(testing::DisplayProfile().WriteFile(dir / "p.icc"), Status::kOk);
  Profile whole;
  ASSERT_EQ(Profile::ReadFile(dir / "p.icc", &whole), Status::kOk);
  const Signature desc = MakeSignature("desc"), cprt = MakeSignature("cprt");
  const size_t cut = whole.Tag(desc)->size() - 1;
  ASSERT_LT(whole.Tag(cprt)->size(), cut);
  Profile part;
  ASSERT_EQ(Profile::ReadFileInPart(dir / "p.icc", {desc, cprt}, cut, &part), Status::kOk);
  EXPECT_EQ(part.TagSignatures(), whole.TagSignatures());
  EXPECT_EQ(std::memcmp(&part.header(), &whole.header(), sizeof(Header)), 0);
  for (const Signature sig : whole.TagSignatures()) {
    const std::vector<uint8_t>& all = *whole.Tag(sig);
    const std::vector<uint8_t> expected =
        sig == cprt ? all : sig == desc ? std::vector<uint8_t>(all.begin(), all.begin() + static_cast<ptrdiff_t>(cut))
                                        : std::vector<uint8_t>{};
    EXPECT_EQ(*part.Tag(sig), expected) << SignatureText(sig);
  }
}

// Lowered bounds for one test.
class ScopedWalkLimits {
 public:
  ScopedWalkLimits(size_t entries, size_t profiles) : old_(detail::gWalkLimits) {
    detail::gWalkLimits = {entries, profiles};
  }
  ~ScopedWalkLimits() { detail::gWalkLimits = old_; }

 private:
  detail::WalkLimits old_;
};

// A folder filled past the walk's bounds is listed in part and the walk says
// so; a folder within them is listed whole without a word.
TEST(Folders, TheWalkStopsAtItsBoundsAndSaysSo) {
  const struct {
    const char* name;
    size_t mostEntries, mostProfiles;
    int profiles, others;
    size_t listed;
    const char* note;
  } cases[] = {
      {"at both bounds", 10, 4, 4, 6, 4, nullptr},
      {"more profiles than listed", 100, 4, 7, 0, 4, "more than 4 profiles"},
      {"more entries than walked", 10, 100, 30, 0, 10, "more than 10 entries"},
  };
  const Profile display = testing::DisplayProfile();
  for (const auto& c : cases) {
    const ScopedWalkLimits limits(c.mostEntries, c.mostProfiles);
    TempDir dir;
    for (int i = 0; i < c.profiles; ++i)
      ASSERT_EQ(display.WriteFile(dir / ("p" + std::to_string(i) + ".icc")), Status::kOk);
    for (int i = 0; i < c.others; ++i) ASSERT_TRUE(detail::WriteFileAtomically(dir / ("n" + std::to_string(i)), {}));
    ::testing::internal::CaptureStderr();
    const std::vector<std::string> paths = InstalledProfilePaths(dir.path());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(paths.size(), c.listed) << c.name;
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end())) << c.name;
    if (c.note) EXPECT_NE(said.find(c.note), std::string::npos) << c.name << ": " << said;
    else EXPECT_EQ(said, "") << c.name;
  }
}

// Entries that are no profile files (a FIFO no one writes, a socket, links
// that loop or lead nowhere) are passed at once; a link to a profile counts,
// folders deeper than the walk goes are left out.
TEST(Folders, EntriesThatAreNoFilesAreLeftOutAtOnce) {
  TempDir dir;
  const std::string icc = dir / "icc";
  std::string deep = icc;
  const Profile display = testing::DisplayProfile();
  std::vector<std::string> expected;
  for (int depth = 0; depth <= 10; ++depth) {
    ASSERT_TRUE(detail::MakeFolders(deep, false));
    ASSERT_EQ(display.WriteFile(deep + "/p.icc"), Status::kOk);
    if (depth <= 8) expected.push_back(deep + "/p.icc");
    deep += "/d";
  }
  ASSERT_EQ(::mkfifo((icc + "/fifo.icc").c_str(), 0644), 0);
  std::filesystem::create_symlink(icc + "/loop.icc", icc + "/loop.icc");
  std::filesystem::create_symlink(icc + "/gone.icc", icc + "/dangling.icc");
  std::filesystem::create_directory_symlink(icc, icc + "/up");
  std::filesystem::create_symlink(icc + "/p.icc", icc + "/link.icc");
  expected.push_back(icc + "/link.icc");
  // A socket's path must fit in its address: it is bound beside the folder
  // and moved in (under a very long temporary folder there is none).
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string shortPath = dir / "s";
  if (shortPath.size() < sizeof address.sun_path) {
    std::memcpy(address.sun_path, shortPath.c_str(), shortPath.size() + 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::filesystem::rename(shortPath, icc + "/socket.icc");
  }
  ::close(s);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(InstalledProfilePaths(icc), expected);
  ScopedEnv data("XDG_DATA_HOME", dir.path());
  std::vector<std::string> displays = InstalledDisplayProfilePaths();
  displays.resize(std::min(displays.size(), expected.size()));
  EXPECT_EQ(displays, expected);
}

}  // namespace
}  // namespace colorsync
