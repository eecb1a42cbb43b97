// The development tool: its exit statuses and messages, and two processes
// writing one file at the same time without losing a change or ever seeing
// half a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "prefs_env.h"
#include "sim_testing/program.h"

namespace {

using prefs_test::PrefsTest;

using ToolRun = sim_testing::ProgramResult;

// The tool's output is caught outside the configuration folder; the folder
// argument of older callers names where it once went and is not used.
ToolRun Tool(const std::vector<std::string>& args, const std::string& /*outputFolder*/ = "") {
  return sim_testing::RunProgram(PREFS_TOOL, args);
}

class ToolTest : public PrefsTest {
 protected:
  std::string file_ = config_.Path() + "/Preferences.xml";
};

TEST_F(ToolTest, SetThenGet) {
  ToolRun set = Tool({file_, "set", "StartupDialogs", "Never"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.err, "");
  ToolRun get = Tool({file_, "get", "StartupDialogs"});
  EXPECT_EQ(get.status, 0) << get.err;
  EXPECT_EQ(get.out, "Never\n");
  EXPECT_EQ(Element(file_, "StartupDialogs"), "Never");
}

TEST_F(ToolTest, FailuresGiveStatusOneAndOneLine) {
  Put(config_.Path() + "/broken.xml", "<Preferences><a>1</a");
  struct Case {
    std::vector<std::string> args;
    const char* start;
  } cases[] = {
      {{}, "prefs-tool: usage:"},
      {{file_, "get"}, "prefs-tool: usage:"},
      {{file_, "delete", "k"}, "prefs-tool: usage:"},
      {{file_, "get", "k"}, "prefs-tool: no such file"},
      {{config_.Path() + "/none/p.xml", "set", "k", "v"}, "prefs-tool: no such folder"},
      {{file_, "set", "not a key", "v"}, "prefs-tool: Preferences.SetValue: \"not a key\" is not an XML element name"},
      {{config_.Path() + "/broken.xml", "get", "a"}, "prefs-tool: Preferences.ReadPrefs; err="},
  };
  for (const Case& c : cases) {
    ToolRun r = Tool(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind(c.start, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // A get only reads, also a damaged file: nothing is set aside or replaced.
  EXPECT_EQ(Get(config_.Path() + "/broken.xml"), "<Preferences><a>1</a");
  EXPECT_EQ(Get(config_.Path() + "/broken.xml.bad"), "<missing>");
  // The parser's error code, then the rest of the report.
  Put(config_.Path() + "/broken.xml", "<Preferences><a>1</a");
  const std::string broken = Tool({config_.Path() + "/broken.xml", "get", "a"}).err;
  EXPECT_EQ(broken.find("err=0;"), std::string::npos) << broken;
  EXPECT_NE(broken.find("; what=; where=4; name=broken.xml"), std::string::npos) << broken;
}

TEST_F(ToolTest, AGetNeverWritesTheFile) {
  // Another writer's name, an empty element, no line ends: what the store
  // would change when it rewrote the file.
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  struct Case {
    std::string content, out;
    int status;
  } cases[] = {
      {declaration + "<Preferences App=\"Other\"><empty/><k>v</k></Preferences>", "v\n", 0},
      {declaration + "<a/><Preferences App=\"Other\"><k>v</k></Preferences>", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    Put(file_, c.content);
    const std::vector<fw::FolderItem> before = config_.Item().Children();
    ToolRun get = Tool({file_, "get", "k"}, config_.Path());
    EXPECT_EQ(get.status, c.status) << get.err;
    EXPECT_EQ(get.out, c.out);
    EXPECT_EQ(Get(file_), c.content);
    std::vector<std::string> added;
    for (const fw::FolderItem& f : config_.Item().Children()) {
      const bool known = std::any_of(before.begin(), before.end(), [&](const fw::FolderItem& b) { return b.Name() == f.Name(); });
      if (!known && !f.Name().starts_with("out.")) added.push_back(f.Name());
    }
    EXPECT_TRUE(added.empty()) << added.front();
  }
}

TEST_F(ToolTest, TwoProcessesLoseNothing) {
  constexpr int kRounds = 40;
  Put(file_, "<Preferences App=\"test\"></Preferences>");
  auto writer = [&](const std::string& prefix, std::vector<std::string>& failures) {
    for (int i = 0; i < kRounds; ++i) {
      const std::string key = prefix + std::to_string(i);
      ToolRun set = Tool({file_, "set", key, std::to_string(i)});
      if (set.status != 0 || !set.err.empty()) failures.push_back("set " + key + ": " + set.err);
      // Whatever the other process is doing, a read sees a whole file that
      // still holds this process's last change.
      ToolRun get = Tool({file_, "get", key});
      if (get.status != 0 || get.out != std::to_string(i) + "\n") failures.push_back("get " + key + ": " + get.err);
    }
  };
  std::vector<std::string> failuresA, failuresB;
  std::thread a(writer, "alpha", std::ref(failuresA));
  std::thread b(writer, "beta", std::ref(failuresB));
  a.join();
  b.join();
  EXPECT_TRUE(failuresA.empty()) << failuresA.front();
  EXPECT_TRUE(failuresB.empty()) << failuresB.front();
  const auto elements = Elements(file_);
  EXPECT_EQ(elements.size(), 2u * kRounds);
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_EQ(Element(file_, "alpha" + std::to_string(i)), std::to_string(i));
    EXPECT_EQ(Element(file_, "beta" + std::to_string(i)), std::to_string(i));
  }
}

}  // namespace
