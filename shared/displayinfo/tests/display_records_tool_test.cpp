// display-records as a process, on the ready two-display description.
#include <gtest/gtest.h>

#include <string>

#include "records_env.h"
#include "sim_testing/program.h"

namespace {

using records_test::RecordsTest;

// Runs the tool with the test's environment; its standard output and exit
// status.
std::string RunTool(int* status) {
  // The tool gets no arguments, so the folder and displays it reports come from the environment
  // the fixture has set up.
  const sim_testing::ProgramResult run = sim_testing::RunProgram(DISPLAY_RECORDS, {});
  *status = run.status;
  return run.out;
}

using DisplayRecordsToolTest = RecordsTest;

TEST_F(DisplayRecordsToolTest, PrintsTheFolderAndEachDisplaysRecord) {
  // Starting at -1 keeps a status that was never filled in from passing as success.
  int status = -1;
  std::string out = RunTool(&status);
  EXPECT_EQ(status, 0);
  // Nothing has been stored yet, so the tool still names the folder and lists the displays,
  // without records.
  EXPECT_NE(out.find("folder: " + RecordFolderPath() + "\nrecords read: 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("display 2 "), std::string::npos) << out;
  EXPECT_NE(out.find(": no record\n"), std::string::npos) << out;

  // This process writes the two records; the second run then finds them from a process of its own,
  // through the files alone.
  StartUp();
  out = RunTool(&status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("records read: 2\n"), std::string::npos) << out;
  // The line ends in the searched text pin FirstCal to the line right after the record's heading.
  EXPECT_NE(out.find(": record 0\n  FirstCal = 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  DisplayName = TVR Tavrel Sim 27-2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  VID = 52D2\n"), std::string::npos) << out;
  EXPECT_EQ(FileNames().size(), 2u) << "the tool writes nothing";
}

}  // namespace
