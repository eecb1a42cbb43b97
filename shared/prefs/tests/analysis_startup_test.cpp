// The start-up file the main application leaves for the analysis
// application: the line both ways, lines that are no request, and the file
// taken (read and deleted) once.
#include "prefs/AnalysisStartup.h"

#include <gtest/gtest.h>

#include <string>

#include "prefs_env.h"

namespace {

using prefs_test::PrefsTest;

TEST(AnalysisStartupLine, BothWays) {
  struct Case {
    int left, top;
    std::string name, mode, line, readName, readMode;
  };
  const Case cases[] = {
      {5, -7, "Studio", "3", "5,-7,Studio,3", "Studio", "3"},
      {0, 0, "A,\nB", "1", "0,0,A,B,1", "A,B", "1"},  // line ends dropped; the comma stays in the name
      {1920, 40, "", "0", "1920,40,,0", "", "0"},
      {12, 34, "Left\r\n", "2\r\n", "12,34,Left,2", "Left", "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnalysisStartup::Line(c.left, c.top, c.name, c.mode), c.line);
    const auto read = AnalysisStartup::Parse(c.line + "\n");
    ASSERT_TRUE(read) << c.line;
    EXPECT_EQ(*read, (AnalysisStartup::Request{c.left, c.top, c.readName, c.readMode})) << c.line;
  }
}

TEST(AnalysisStartupLine, LinesThatAreNoRequest) {
  for (const char* line : {"", "1,2,3", "x,2,Name,1", "1,2.5,Name,1", "1,,Name,1", "12345678901,0,Name,1", "1,2"})
    EXPECT_FALSE(AnalysisStartup::Parse(line)) << line;
  EXPECT_EQ(AnalysisStartup::Parse("1,2,Name,1\r\nmore,lines")->displayName, "Name") << "the first line only";
}

TEST_F(PrefsTest, TheStartupFileIsTakenOnce) {
  const fw::FolderItem file = AnalysisStartup::File("Tavrel X2");
  EXPECT_EQ(file.Path(), config_.Path() + "/Morvaleen/Tavrel X2/pxr_startup");
  EXPECT_FALSE(AnalysisStartup::Take("Tavrel X2")) << "no file";

  fw::WriteFileAtomically(file.Path(), "10,20,Sim 2,3");
  EXPECT_EQ(AnalysisStartup::Take("Tavrel X2"), (AnalysisStartup::Request{10, 20, "Sim 2", "3"}));
  EXPECT_FALSE(file.Exists());
  EXPECT_FALSE(AnalysisStartup::Take("Tavrel X2"));

  // Not a request, or far too long: deleted all the same, nothing taken.
  for (const std::string& text : {std::string("garbage"), std::string(AnalysisStartup::kMaxBytes + 10, '1')}) {
    fw::WriteFileAtomically(file.Path(), text);
    EXPECT_FALSE(AnalysisStartup::Take("Tavrel X2"));
    EXPECT_FALSE(file.Exists());
  }
}

}  // namespace
