// Folder watches: a folder made later, files replaced in it, its removal,
// and nothing once the watch is stopped; a storm of changes, a folder
// replaced by a link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "fw/files.h"
#include "fw/folder_watch.h"
#include "fw/ui_testing.h"
#include "temp_dir.h"
#include "ui_env.h"

namespace {

using FolderWatchTest = ui_env::UiTest;

TEST_F(FolderWatchTest, TheFolderIsFollowedFromItsMakingToItsRemoval) {
  TempDir dir;
  const std::string folder = dir.Path() + "/Records/Inner";
  int calls = 0;
  const fw::FolderWatchID id = fw::WatchFolder(fw::FolderItem(folder), [&] { ++calls; });
  ASSERT_NE(id, 0u);
  // A parent made on the way is no change of the folder's.
  std::filesystem::create_directory(dir.Path() + "/Records");
  std::filesystem::create_directory(dir.Path() + "/Other");
  fw::testing::ProcessEvents();
  EXPECT_EQ(calls, 0);
  std::filesystem::create_directory(folder);
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return calls > 0; }));
  for (const char* text : {"one", "two"}) {
    const int before = calls;
    fw::WriteFileAtomically(folder + "/record.xml", text);
    EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return calls > before; })) << text;
  }
  int before = calls;
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return calls > before; }));
  // Made again: seen again, from its parent.
  before = calls;
  std::filesystem::create_directory(folder);
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return calls > before; }));
  fw::StopWatchingFolder(id);
  before = calls;
  fw::WriteFileAtomically(folder + "/record.xml", "three");
  fw::testing::ProcessEvents();
  EXPECT_EQ(calls, before);
}

void Touch(const std::string& path) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path;
  ::close(fd);
}

// A program writing the folder as fast as it can, beside the event loop,
// makes a change of nearly every step: the owner is called a few times, and
// once more after the last change, which it then sees.
TEST_F(FolderWatchTest, AStormOfChangesMakesAFewCallsAndItsEndIsSeen) {
  TempDir dir;
  const std::string folder = dir.Path() + "/Records";
  std::filesystem::create_directory(folder);
  int calls = 0;
  bool sawTheEnd = false;
  const fw::FolderWatchID id = fw::WatchFolder(fw::FolderItem(folder), [&] {
    ++calls;
    sawTheEnd = std::filesystem::exists(folder + "/last");
  });
  constexpr int kFiles = 3000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < kFiles; ++i) {
      const std::string made = folder + "/f" + std::to_string(i % 16), moved = made + ".moved";
      Touch(made);
      ::rename(made.c_str(), moved.c_str());
      ::unlink(moved.c_str());
    }
    Touch(folder + "/last");
    done = true;
  });
  while (!done) fw::testing::ProcessEvents();
  writer.join();
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return sawTheEnd; }));
  // Three changes a file: a call for each batch the loop reads would be
  // thousands.
  EXPECT_GT(calls, 0);
  EXPECT_LT(calls, kFiles / 10);
  // A change after the storm is called for again.
  const int before = calls;
  std::filesystem::remove(folder + "/last");
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return calls > before && !sawTheEnd; }));
  fw::StopWatchingFolder(id);
}

// The folder removed and a link to another folder put in its place: the
// link is followed, and changes there are the folder's.
TEST_F(FolderWatchTest, AFolderReplacedByALinkIsFollowedThroughIt) {
  TempDir dir;
  const std::string folder = dir.Path() + "/Records", elsewhere = dir.Path() + "/Elsewhere";
  std::filesystem::create_directory(folder);
  std::filesystem::create_directory(elsewhere);
  int calls = 0;
  const fw::FolderWatchID id = fw::WatchFolder(fw::FolderItem(folder), [&] { ++calls; });
  std::filesystem::remove(folder);
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return calls > 0; }));
  int before = calls;
  std::filesystem::create_directory_symlink(elsewhere, folder);
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return calls > before; }));
  before = calls;
  Touch(elsewhere + "/record.xml");
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return calls > before; }));
  fw::StopWatchingFolder(id);
}

}  // namespace
