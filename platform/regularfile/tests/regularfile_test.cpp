// What lies at a path, and what reading it whole gives: the content of a
// regular file within its bound, at once and an error number for anything
// else.
#include "regularfile/regularfile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
 protected:
  RegularFileTest() {
    std::string pattern = (fs::temp_directory_path() / "regularfile-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~RegularFileTest() override { fs::remove_all(dir_); }
  std::string Put(const std::string& name, const std::string& content) const {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string dir_;
};

TEST_F(RegularFileTest, ARegularFileWithinItsBoundIsReadWholeAndAnythingElseIsRefusedAtOnce) {
  const std::string text = Put("ten.xml", "0123456789");
  Put("empty.xml", "");
  fs::create_directory(dir_ + "/folder.xml");
  ASSERT_EQ(mkfifo((dir_ + "/fifo.xml").c_str(), 0600), 0);
  fs::create_symlink(text, dir_ + "/link.xml");
  fs::create_symlink(dir_ + "/fifo.xml", dir_ + "/link-to-fifo.xml");
  struct Case {
    std::string path;
    size_t bound;
    int error;  // 0: read
    std::string content;
  } cases[] = {
      {text, 10, 0, "0123456789"},
      {text, 1 << 20, 0, "0123456789"},
      {dir_ + "/empty.xml", 10, 0, ""},
      {dir_ + "/link.xml", 10, 0, "0123456789"},
      {text, 9, EFBIG, ""},
      {dir_ + "/folder.xml", 10, EISDIR, ""},
      {dir_ + "/fifo.xml", 10, EINVAL, ""},
      {dir_ + "/link-to-fifo.xml", 10, EINVAL, ""},
      {"/dev/zero", 10, EINVAL, ""},
      {dir_ + "/missing.xml", 10, ENOENT, ""},
  };
  for (const Case& c : cases) {
    errno = 0;
    const std::optional<std::string> read = regularfile::ReadWhole(c.path, c.bound);
    if (c.error == 0) {
      ASSERT_TRUE(read.has_value()) << c.path << ": " << errno;
      EXPECT_EQ(*read, c.content) << c.path;
    } else {
      EXPECT_FALSE(read.has_value()) << c.path;
      EXPECT_EQ(errno, c.error) << c.path;
    }
    const int fd = regularfile::OpenForReading(c.path);
    EXPECT_EQ(fd >= 0, c.error == 0 || c.error == EFBIG) << c.path;
    if (fd >= 0) close(fd);
  }
}

TEST_F(RegularFileTest, AFileThatGrowsPastItsBoundWhileItIsReadIsRefused) {
  // /proc files report no size and have content: the bound holds for what
  // is read, not only for the size the file reports.
  errno = 0;
  EXPECT_FALSE(regularfile::ReadWhole("/proc/self/status", 8).has_value());
  EXPECT_EQ(errno, EFBIG);
  const std::optional<std::string> status = regularfile::ReadWhole("/proc/self/status", 1 << 20);
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(status->find("Name:"), std::string::npos);
}

}  // namespace
