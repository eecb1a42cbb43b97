// Folder watches: a folder made later, files replaced in it, its removal,
// and nothing once the watch is stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
