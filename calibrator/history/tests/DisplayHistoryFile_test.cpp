// The history file on disk: created, appended to, replaced, kept aside, and
// left whole when writing fails or the writer dies.
#include "fw/locale_testing.h"
#include "history/DisplayHistory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fw/files.h"
#include "fw/xml.h"
#include "globals/Globals.h"
#include "history_env.h"
#include "tasks/CoreIterative.h"
#include "tasks/ValidationMetrics.h"

namespace {

using history_test::HistoryTest;

// A missing or unreadable file reads as an empty string, so a test that expects content fails on
// its comparison and not here. Binary mode keeps each byte as stored, which the byte-for-byte
// comparisons below need.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates the missing parent folders and truncates an existing file. The stream is a temporary, so
// it is flushed and closed at the end of its statement, and a following WriteGreyRecord finds the
// whole content on disk.
void Write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The records of a history file; fails the test when it does not parse.
std::vector<fw::XmlNode> Records(const std::string& bytes, fw::XmlDocument& doc) {
  std::vector<fw::XmlNode> records;
  EXPECT_NO_THROW(doc.LoadXml(bytes));
  // EXPECT_NO_THROW does not stop the test, so this line also runs after a failed parse; a
  // document without a root then gives an empty list. The caller owns the document and keeps it
  // alive while it uses the nodes.
  fw::XmlNode root = doc.DocumentElement();
  if (root.IsNull()) return records;
  for (fw::XmlNode c = root.FirstChild(); !c.IsNull(); c = c.NextSibling()) records.push_back(c);
  return records;
}

// Child 14, counted from 0, is "Process" in the order that RecordChildren checks in
// DisplayHistory_test.cpp. This holds only for full records of 32 children, not for the short
// hand-written ones in this file.
std::string ProcessOf(const fw::XmlNode& record) { return record.Child(14).FirstChild().Value(); }

TEST_F(HistoryTest, FirstRecordCreatesTheFolderAndTheFile) {
  ASSERT_FALSE(std::filesystem::exists(HistoryFolderPath()));
  WriteGreyRecord();
  const std::string bytes = Read(HistoryFilePath());
  EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DisplayHistory DisplayName=\""));
  EXPECT_TRUE(bytes.ends_with("</DisplayHistory>"));
  fw::XmlDocument doc;
  std::vector<fw::XmlNode> records = Records(bytes, doc);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ChildCount(), 32u);
  EXPECT_EQ(Globals::gSensorSerial, history_test::kSensorSerial);
  EXPECT_EQ(Names(HistoryFolderPath()).size(), 2u);  // the file and its lock
}

TEST_F(HistoryTest, ASecondRecordKeepsEveryEarlierByte) {
  WriteGreyRecord(1);
  const std::string first = Read(HistoryFilePath());
  WriteGreyRecord(3);
  const std::string second = Read(HistoryFilePath());
  // A new record goes where the closing tag stood, so all bytes before that tag must come back
  // unchanged at the start of the second file.
  const std::string kept = first.substr(0, first.size() - DisplayHistory::kClosingTag.size());
  ASSERT_TRUE(second.starts_with(kept));
  fw::XmlDocument doc;
  std::vector<fw::XmlNode> records = Records(second, doc);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(ProcessOf(records[0]), "1");
  EXPECT_EQ(ProcessOf(records[1]), "3");
  // The file grew by the new record's text exactly.
  EXPECT_EQ(second, kept + records[1].ToString() + std::string(DisplayHistory::kClosingTag));
}

TEST_F(HistoryTest, TheRootOfAnOlderFileStaysAsItWas) {
  const std::string old =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DisplayHistory DisplayName=\"Old Name\"><Record "
      "DateTime=\"1/2/20 3:04 PM\"><Version>2</Version><White>0,5,1,0,0,1</White></Record></DisplayHistory>";
  Write(HistoryFilePath(), old);
  WriteGreyRecord();
  const std::string now = Read(HistoryFilePath());
  // 17 is the length of "</DisplayHistory>", so the comparison covers the declaration, the root
  // with its old name and the whole old record.
  EXPECT_TRUE(now.starts_with(old.substr(0, old.size() - 17)));
  fw::XmlDocument doc;
  std::vector<fw::XmlNode> records = Records(now, doc);
  // The name in an existing root wins over that of the current display: appending never rewrites
  // the root. The old record likewise keeps its two children, while the new one beside it has 32.
  EXPECT_EQ(doc.DocumentElement().GetAttribute("DisplayName"), "Old Name");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].ChildCount(), 32u);
}

// An empty file holds nothing worth keeping, so it gets no ".bad-" copy. The two names left are
// the history and its lock; a third would be a copy set aside.
TEST_F(HistoryTest, AnEmptyFileIsReplaced) {
  Write(HistoryFilePath(), "");
  WriteGreyRecord();
  fw::XmlDocument doc;
  EXPECT_EQ(Records(Read(HistoryFilePath()), doc).size(), 1u);
  EXPECT_EQ(Names(HistoryFolderPath()).size(), 2u) << "nothing set aside";
}

TEST_F(HistoryTest, AFileThatIsNoWholeHistoryIsKeptAsideAndANewOneStarted) {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string record = "<Record DateTime=\"1/2/20 3:04 PM\"><Version>2</Version></Record>";
  // Seven of the ten contents end with the right closing tag, so a look at the ending alone would
  // accept them. They show that the inside is checked too: that it parses, that the root is
  // DisplayHistory and stands alone, and that the characters are allowed.
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"whitespace alone", " \n\t "},
      {"short text", "x"},
      {"the closing tag alone", "</DisplayHistory>"},
      {"an empty root without its closing tag", "<DisplayHistory/>"},
      {"a broken inside", declaration + "<DisplayHistory><Record><White>1</Record></DisplayHistory>"},
      {"an element before the root", declaration + "<a/><DisplayHistory>" + record + "</DisplayHistory>"},
      {"an element after the root", declaration + "<DisplayHistory>" + record + "</DisplayHistory><a></a></DisplayHistory>"},
      {"another root", declaration + "<Other>" + record + "</Other></DisplayHistory>"},
      {"a byte that is no UTF-8 in an old record",
       declaration + "<DisplayHistory><Record><ModelName>Caf\xe9</ModelName></Record></DisplayHistory>"},
      {"a control character in an old record",
       declaration + "<DisplayHistory><Record><ModelName>a\x01b</ModelName></Record></DisplayHistory>"},
  };
  const std::string fileName = std::filesystem::path(HistoryFilePath()).filename().string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from no folder keeps the copy set aside by the previous case out of the count
    // below, which must be exactly one.
    std::filesystem::remove_all(HistoryFolderPath());
    Write(HistoryFilePath(), c.content);
    WriteGreyRecord();
    fw::XmlDocument doc;
    EXPECT_EQ(Records(Read(HistoryFilePath()), doc).size(), 1u);
    std::vector<std::string> aside;
    for (const std::string& name : Names(HistoryFolderPath()))
      if (name.starts_with(fileName + ".bad-")) aside.push_back(name);
    ASSERT_EQ(aside.size(), 1u);
    // The copy must hold the rejected bytes unchanged, including those that are no valid UTF-8 or
    // XML.
    EXPECT_EQ(Read(HistoryFolderPath() + "/" + aside[0]), c.content);
  }
}

TEST_F(HistoryTest, AFileWithAForeignEndingIsKeptAsideAndANewOneStarted) {
  WriteGreyRecord(4);
  // A newline after the root is still well-formed XML, but the file no longer ends with the
  // closing tag, which is where a new record is put. It is therefore treated like a broken file.
  const std::string old = Read(HistoryFilePath()) + "\n";
  Write(HistoryFilePath(), old);
  WriteGreyRecord(1);

  fw::XmlDocument doc;
  std::vector<fw::XmlNode> records = Records(Read(HistoryFilePath()), doc);
  // The earlier record with process 4 is not carried over: it lives on only in the file set aside,
  // and the new history starts with process 1.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(ProcessOf(records[0]), "1");
  const std::string fileName = std::filesystem::path(HistoryFilePath()).filename().string();
  std::string aside;
  for (const std::string& name : Names(HistoryFolderPath()))
    if (name.starts_with(fileName + ".bad-")) aside = name;
  ASSERT_FALSE(aside.empty());
  // "<name>.bad-YYYYMMDD-HHMMSS"
  EXPECT_EQ(aside.size(), fileName.size() + 5 + 15);
  EXPECT_EQ(Read(HistoryFolderPath() + "/" + aside), old);
}

TEST_F(HistoryTest, AWriterKilledBeforeTheRenameLeavesTheOldFile) {
  WriteGreyRecord();
  const std::string old = Read(HistoryFilePath());
  // The writer runs in a child process so that it can die for real. The hook is set after the fork
  // and so exists only in the child; the parent's own write further down runs through undisturbed.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Dies once the new content is written and flushed, before it replaces the file.
    fw::testing::SetAtomicWriteStepHook([](int step) {
      // _exit ends the child at once, without destructors or exit handlers, much as a kill would.
      // Code 7 proves that the hook was reached; a child whose write ran to its end would leave
      // with 0.
      if (step == 3) _exit(7);
    });
    WriteGreyRecord(3);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(Read(HistoryFilePath()), old);
  // Whatever the dead child left in the folder, its lock included, must not block the next writer.
  // The two records are the first one and this one; the child's record is lost.
  WriteGreyRecord(4);
  fw::XmlDocument doc;
  EXPECT_EQ(Records(Read(HistoryFilePath()), doc).size(), 2u);
}

TEST_F(HistoryTest, AFolderThatCannotBeWrittenGivesOneErrorAndTheRunGoesOn) {
  WriteGreyRecord();
  const std::string old = Read(HistoryFilePath());
  // A folder the next write cannot use, for the superuser too (who writes
  // into read-only folders): each file the first write left beside the
  // history (its lock file) becomes a folder of the same name.
  int blocked = 0;
  // Names has already returned its list when the loop starts, so replacing entries of the folder
  // does not disturb the iteration.
  for (const std::string& name : Names(HistoryFolderPath())) {
    const std::string path = HistoryFolderPath() + "/" + name;
    if (path == HistoryFilePath()) continue;
    ASSERT_TRUE(std::filesystem::remove(path));
    ASSERT_TRUE(std::filesystem::create_directory(path));
    ++blocked;
  }
  // Guards the setup: if the first write left no file beside the history, nothing would be blocked
  // and the checks below would test an ordinary write.
  ASSERT_GT(blocked, 0);
  // Announces the error window before the write that raises it; TakeErrors then collects what was
  // shown. The failure must arrive as that one message, not as an exception, so that a calibration
  // can go on.
  ExpectErrorWindow();
  EXPECT_NO_THROW(WriteGreyRecord());
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(Read(HistoryFilePath()), old);
}

TEST_F(HistoryTest, AHistoryFolderThatIsNoFolderGivesOneErrorAndTheRunGoesOn) {
  // A plain file now stands at the folder's path, so no folder can be created there. The last
  // check shows that it is neither deleted nor overwritten.
  Write(HistoryFolderPath(), "not a folder");
  ExpectErrorWindow();
  EXPECT_NO_THROW(WriteGreyRecord());
  std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("The calibration history could not be written: ")) << errors[0];
  EXPECT_EQ(Read(HistoryFolderPath()), "not a folder");
}

TEST_F(HistoryTest, WithoutTheDisplayOrTheColorimeterNothingIsTouched) {
  // Keeps the real display object so that it can be put back before the second half. Otherwise the
  // second write would fail for the missing display again and say nothing about the colorimeter.
  plugins::Lumtra gamma = Globals::gGamma;
  Globals::gGamma = plugins::Lumtra();
  ExpectErrorWindow();
  EXPECT_NO_THROW(WriteGreyRecord());
  Globals::gGamma = gamma;
  Globals::gSensor = plugins::Vomerix();
  ExpectErrorWindow();
  EXPECT_NO_THROW(WriteGreyRecord());
  // One error for each of the two refused writes, collected together. The folder's absence shows
  // that the objects are checked before anything is created on disk.
  EXPECT_EQ(TakeErrors().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(HistoryFolderPath()));
}

TEST_F(HistoryTest, NumbersUseThePointUnderADecimalCommaLocale) {
  if (!fw::testing::UseGermanLocale(folder_)) {
    // GTEST_SKIP returns from the test, so the locale is restored first, in case a part of it was
    // already set.
    fw::testing::RestoreLocale();
    GTEST_SKIP() << "no de_DE locale can be built here";
  }
  WriteGreyRecord();
  // Restored before the checks, so that neither they nor later tests run under the German locale.
  fw::testing::RestoreLocale();
  const std::string bytes = Read(HistoryFilePath());
  // The three numbers are separated by semicolons and keep the decimal point. A number formatted
  // with the user's locale would give "100,500000" here.
  EXPECT_NE(bytes.find("<Black>100.500000;201.000000;300.100000</Black>"), std::string::npos);
  EXPECT_NE(bytes.find("<W15>0.500000;1.000000;0.100000</W15>"), std::string::npos);
}

TEST_F(HistoryTest, TheRefinementAndCheckWritersLeaveTheFolderAlone) {
  WriteGreyRecord();
  const std::vector<std::string> names = Names(HistoryFolderPath());
  const std::string bytes = Read(HistoryFilePath());
  // A default task and three default patches are enough, because these two writers must add no
  // record and no file. Comparing names and bytes would reveal a new file as well as a changed
  // history.
  CoreIterative task;
  DisplayHistory::WriteKVDData(task);
  DisplayHistory::WriteValidation(std::vector<ValidationPatch>(3), ValidationMetrics{});
  EXPECT_EQ(Names(HistoryFolderPath()), names);
  EXPECT_EQ(Read(HistoryFilePath()), bytes);
}

}  // namespace
