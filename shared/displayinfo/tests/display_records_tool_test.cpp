// display-records as a process, on the ready two-display description.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "records_env.h"

namespace {

using records_test::RecordsTest;

// Runs the tool with the test's environment; its standard output and status.
std::string RunTool(int* status) {
  std::string output;
  FILE* pipe = popen(DISPLAY_RECORDS " 2>/dev/null", "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  *status = pclose(pipe);
  return output;
}

using DisplayRecordsToolTest = RecordsTest;

TEST_F(DisplayRecordsToolTest, PrintsTheFolderAndEachDisplaysRecord) {
  int status = -1;
  std::string out = RunTool(&status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("folder: " + RecordFolderPath() + "\nrecords read: 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("display 2 "), std::string::npos) << out;
  EXPECT_NE(out.find(": no record\n"), std::string::npos) << out;

  StartUp();
  out = RunTool(&status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("records read: 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": record 0\n  FirstCal = 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  DisplayName = TVR Tavrel Sim 27-2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  VID = 52D2\n"), std::string::npos) << out;
  EXPECT_EQ(FileNames().size(), 2u) << "the tool writes nothing";
}

}  // namespace
