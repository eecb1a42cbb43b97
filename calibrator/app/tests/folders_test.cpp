// The folders of the installed data, the switch file beside them, and
// deleting a folder tree.
#include "app/App.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "fw/services.h"
#include "globals/Globals.h"

namespace {

namespace fs = std::filesystem;

// A fresh installed data folder, taken into use, and an application object
// of its own (the one running before comes back afterwards).
class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = HasRunningApp() ? &RunningApp() : nullptr;
    data_ = fs::temp_directory_path() /
            ("app-folders-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data_);
    fs::create_directories(data_);
    fw::SetApplicationFolders("", data_.string());
    services_ = fw::ScriptedServices::Install();
    app_ = std::make_unique<App>();
    Globals::gReplay = Globals::gRealCRT = Globals::gAlwaysRestore = 0;
  }
  void TearDown() override {
    fw::testing::SetDeleteHook({});
    app_.reset();
    SetRunningApp(before_);
    fw::ScriptedServices::Uninstall();
    fw::SetApplicationFolders("", "");
    fs::permissions(data_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(data_);
    Globals::gReplay = Globals::gRealCRT = Globals::gAlwaysRestore = 0;
  }
  void Put(const fs::path& file, const std::string& text = "x") {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> shown;
    for (const fw::TranscriptEntry& e : services_->Transcript())
      if (e.kind == "message") shown.push_back(e.text);
    return shown;
  }

  AppInterface* before_ = nullptr;
  fs::path data_;
  std::shared_ptr<fw::ScriptedServices> services_;
  std::unique_ptr<App> app_;
};

TEST_F(FoldersTest, TheInstalledLayout) {
  app_->FoldersInit();
  const std::string d = data_.string();
  struct Item {
    const std::optional<fw::FolderItem>& item;
    std::string path;
  } items[] = {
      {app_->fAppFolder, d},
      {app_->fSupportFolder, d + "/Support"},
      {app_->fHelpFolder, d + "/Support/Help Files"},
      {app_->fResourcesFolder, d + "/Support/Resources"},
      {app_->fWorkingSpacesFolder, d + "/Support/Resources/Defs"},
      {app_->fDataFolder, d + "/Data"},
      {app_->fProofFolder, d + "/Data/Proof"},
      {app_->fSampleProfilesFolder, d + "/Sample Profiles"},
  };
  for (const Item& i : items) {
    ASSERT_TRUE(i.item.has_value()) << i.path;
    EXPECT_EQ(i.item->Path(), i.path);
  }
  EXPECT_EQ(app_->HelpFolder(), app_->fHelpFolder);
  EXPECT_FALSE(app_->fSupportFolder->Exists());  // located, never created
}

TEST_F(FoldersTest, TheSoftProofImageOnlyWhenItIsThere) {
  app_->FoldersInit();
  EXPECT_EQ(app_->fSoftProofFolderItem, app_->fProofFolder);  // no "Test Image"
  fs::create_directories(data_ / "Test Image");
  app_->FoldersInit();
  EXPECT_EQ(app_->fSoftProofFolderItem, app_->fProofFolder);  // no image in it
  Put(data_ / "Test Image" / "MatrixLarge.jpg");
  app_->FoldersInit();
  ASSERT_TRUE(app_->fSoftProofFolderItem);
  EXPECT_EQ(app_->fSoftProofFolderItem->Path(), (data_ / "Test Image" / "MatrixLarge.jpg").string());
}

TEST_F(FoldersTest, TheResourcesFolderIsKeptWhileItExists) {
  fs::create_directories(data_ / "Support" / "Resources");
  const std::optional<fw::FolderItem> first = App::resourcesFolder();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Path(), (data_ / "Support" / "Resources").string());
  // Kept: another installed tree does not change it while it exists.
  const fs::path other = data_ / "other";
  fw::SetApplicationFolders("", other.string());
  EXPECT_EQ(App::resourcesFolder(), first);
  // Gone: formed again from the installed tree now in use.
  fs::remove_all(data_ / "Support");
  ASSERT_TRUE(App::resourcesFolder());
  EXPECT_EQ(App::resourcesFolder()->Path(), (other / "Support" / "Resources").string());
}

TEST_F(FoldersTest, SwitchFileLines) {
  struct Case {
    const char* name;
    std::string content;
    int64_t replay, realCRT, alwaysRestore;
    std::vector<std::string> notice;
  } cases[] = {
      {"one word in capitals", "RealCRT\n", 0, 1, 0, {"RealCRT "}},
      {"two words", "replay\nalwaysrestore", 1, 0, 1, {"Replay AlwaysRestore"}},
      {"blanks around the word", "realcrt \n  replay\n", 0, 0, 0, {}},
      {"all three, CR LF", "ALWAYSRESTORE\r\nReplay\r\nrealcrt\r\n", 1, 1, 1, {"Replay RealCRT AlwaysRestore"}},
      {"a word inside a longer line", "replay please\nnot realcrt", 0, 0, 0, {}},
      {"a line over 1 KB", std::string(1100, ' ') + "\nreplay", 1, 0, 0, {"Replay "}},
      {"an empty file", "", 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Globals::gReplay = Globals::gRealCRT = Globals::gAlwaysRestore = 0;
    services_->ClearTranscript();
    Put(data_ / "xyzzy.txt", c.content);
    app_->FoldersInit();
    app_->FlagsInit();
    EXPECT_EQ(Globals::gReplay, c.replay);
    EXPECT_EQ(Globals::gRealCRT, c.realCRT);
    EXPECT_EQ(Globals::gAlwaysRestore, c.alwaysRestore);
    EXPECT_EQ(Messages(), c.notice);
  }
}

TEST_F(FoldersTest, NoSwitchFileNoSwitches) {
  app_->FoldersInit();
  app_->FlagsInit();
  App fresh;  // FoldersInit never ran: no folder to look in
  fresh.FlagsInit();
  EXPECT_EQ(Globals::gReplay + Globals::gRealCRT + Globals::gAlwaysRestore, 0);
  EXPECT_TRUE(Messages().empty());
}

// tree/a, tree/b, tree/sub/c, tree/sub/deeper/d, and a link tree/sub/out
// to a folder outside the tree.
class DeleteEntireFolderTest : public FoldersTest {
 protected:
  void SetUp() override {
    FoldersTest::SetUp();
    tree_ = data_ / "tree";
    outside_ = data_ / "outside";
    Put(outside_ / "keep", "precious");
    MakeTree();
  }
  void MakeTree() {
    for (const char* f : {"a", "b", "sub/c", "sub/deeper/d"}) Put(tree_ / f);
    fs::create_directory_symlink(outside_, tree_ / "sub" / "out");
  }
  // Deleting an item of one of these names fails with its error number.
  void FailFor(std::map<std::string, int> codes) {
    fw::testing::SetDeleteHook([codes](const std::string& path) {
      auto it = codes.find(fs::path(path).filename().string());
      return it == codes.end() ? 0 : it->second;
    });
  }
  fs::path tree_, outside_;
};

TEST_F(DeleteEntireFolderTest, AWholeTreeGoesButNothingBehindALink) {
  EXPECT_EQ(App::DeleteEntireFolder(fw::FolderItem(tree_.string()), false), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree_)));
  std::ifstream kept(outside_ / "keep");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "precious");
}

TEST_F(DeleteEntireFolderTest, MissingOrNilFolders) {
  EXPECT_EQ(App::DeleteEntireFolder(fw::FolderItem((data_ / "none").string()), false), 0);
  EXPECT_EQ(App::DeleteEntireFolder(std::nullopt, true), 0);
}

TEST_F(DeleteEntireFolderTest, AFileThatCannotBeDeleted) {
  struct Case {
    bool continueOnError;
    std::vector<const char*> left, gone;
  } cases[] = {
      // Stops at "a": "b" and the sub-folders stay.
      {false, {"", "a", "b", "sub", "sub/c", "sub/deeper/d", "sub/out"}, {}},
      // Goes on: everything else goes, the folder itself stays.
      {true, {"", "a"}, {"b", "sub"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.continueOnError ? "continueOnError" : "stop at the first error");
    FailFor({{"a", EACCES}});
    EXPECT_EQ(App::DeleteEntireFolder(fw::FolderItem(tree_.string()), c.continueOnError), EACCES);
    for (const char* left : c.left) EXPECT_TRUE(fs::exists(fs::symlink_status(tree_ / left))) << left;
    for (const char* gone : c.gone) EXPECT_FALSE(fs::exists(fs::symlink_status(tree_ / gone))) << gone;
    fw::testing::SetDeleteHook({});
    fs::remove_all(tree_);
    MakeTree();
  }
}

TEST_F(DeleteEntireFolderTest, TheFirstErrorOfASubFolderIsReported) {
  FailFor({{"c", EPERM}, {"b", EACCES}});
  // "b" fails first (files before sub-folders), "c" later.
  EXPECT_EQ(App::DeleteEntireFolder(fw::FolderItem(tree_.string()), true), EACCES);
  EXPECT_TRUE(fs::exists(tree_ / "b"));
  EXPECT_TRUE(fs::exists(tree_ / "sub" / "c"));
  EXPECT_FALSE(fs::exists(tree_ / "a"));
  EXPECT_FALSE(fs::exists(tree_ / "sub" / "deeper"));
  EXPECT_TRUE(fs::exists(outside_ / "keep"));
}

}  // namespace
