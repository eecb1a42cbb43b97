// Reading the record folder into the store and writing one display's record.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "globals/Globals.h"
#include "records_env.h"

namespace {

using plugins::LumtraProperty;
using records_test::RecordsTest;

// Exercises the path of display records between the XML files of the record folder and the store
// in memory. ReadDatabase fills the store from the folder, renaming files it cannot parse to .BAD;
// WriteRecord saves the one record a display is bound to. The fixture's helpers wrap these calls,
// and most tests put files in place, read or write, then compare the store, the folder and the
// messages shown. A display has to be bound with AppendRecord before values can be set or written.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kTitle = "Tavrel X2 6.5";

using records_test::RecordFile;

// Every Read and Write here passes the same two names. TakeMessages hands over what was shown
// since it was last called, so a test that takes messages midway checks later steps separately.
class RecordFilesTest : public RecordsTest {
 protected:
  void Read() { DisplayInfo::ReadDatabase("Morvaleen", "Tavrel X2"); }
  // The values of record `index` as "key=value;" pairs in the record's order.
  static std::string Pairs(int64_t index) {
    // Works on a local record, and goes by its key order, so a changed order shows up in a
    // comparison as well as a changed value.
    const DisplayInfo::Record r = DisplayInfo::RecordAt(index);
    std::string out;
    for (const fw::Variant& k : r.Keys()) out += k.StringValue() + "=" + r.Value(k).StringValue() + ";";
    return out;
  }
  // A display bound to a new record holding these values.
  plugins::Lumtra Bound(std::initializer_list<std::pair<std::string, std::string>> values) {
    // A new tracker comes first so that the display is unbound; AppendRecord then binds it, which
    // SetValue needs. The values keep the given order, which is also the order of the elements in
    // the file.
    NewTracker();
    plugins::Lumtra gamma = Display(0);
    DisplayInfo::AppendRecord(gamma);
    for (const auto& [k, v] : values) DisplayInfo::SetValue(gamma, k, v);
    return gamma;
  }
  void Write(const plugins::Lumtra& gamma) { DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", gamma); }
};

TEST_F(RecordFilesTest, AMissingOrEmptyFolderGivesAnEmptyStoreSilently) {
  // The folder does not exist for this first read; the second read finds it empty.
  Read();
  EXPECT_EQ(DisplayInfo::NumRecords(), 0);
  std::filesystem::create_directories(RecordFolderPath());
  Read();
  EXPECT_EQ(DisplayInfo::NumRecords(), 0);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(RecordFilesTest, TakesNamesEndingInXmlInAnyCaseAndPassesOverTheRest) {
  PutFile("Notes.XML", RecordFile("<Name>notes</Name>"));
  PutFile("a_b_Information.xml", RecordFile("<Name>ab</Name>"));
  // These come close to matching: "xml" has no dot, and the .tmp name has ".xml" in its middle.
  // Were one of them read, it would be reported and renamed, since its content is no XML.
  for (const char* other : {"Notes.xml.bak", "a.BAD", "xml", ".a.xml.1234.tmp", "record.txt"})
    PutFile(other, "not xml");
  Read();
  ASSERT_EQ(DisplayInfo::NumRecords(), 2);
  EXPECT_EQ(Pairs(0), "Name=notes;");  // name order: "N" before "a"
  EXPECT_EQ(Pairs(1), "Name=ab;");
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(FileNames(), (std::vector<std::string>{".a.xml.1234.tmp", "Notes.XML", "Notes.xml.bak",
                                                   "a.BAD", "a_b_Information.xml", "record.txt", "xml"}));
}

TEST_F(RecordFilesTest, AnUnreadableFileIsReportedAndBecomesBad) {
  struct Case {
    const char* content;
  } cases[] = {{"not xml"}, {"<DisplayInformation><Record><A>1</A>"}, {""},
               {"<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>"},
               // A stray element first would read as a record without values.
               {"<?xml version=\"1.0\"?><a/><DisplayInformation><Record><A>1</A></Record></DisplayInformation>"},
               {"<?xml version=\"1.0\"?><DisplayInformation><Record><A>1</A></Record></DisplayInformation><a/>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    PutFile("x_y_Information.xml", c.content);
    // An earlier bad file of the same name is already there and must give way to the newer one.
    PutFile("x_y_Information.BAD", "an older bad file");
    // Sorts after the damaged file, so it shows that reading goes on behind a failure.
    PutFile("z_Information.xml", RecordFile("<A>kept</A>"));
    Read();
    ASSERT_EQ(DisplayInfo::NumRecords(), 1);
    EXPECT_EQ(Pairs(0), "A=kept;");
    EXPECT_EQ(FileText("x_y_Information.BAD"), c.content);
    EXPECT_EQ(FileText("x_y_Information.xml"), "<no file>");
    const auto shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, kTitle);
    EXPECT_TRUE(shown[0].text.starts_with("DisplayInfo.ReadRecord\nerr=")) << shown[0].text;
    // The parser's error must be passed on in the message, not a success code.
    EXPECT_EQ(shown[0].text.find("\nerr=0\n"), std::string::npos);
    EXPECT_TRUE(shown[0].text.ends_with("\nwhat=Kind1\nwhere=2\nname=x_y_Information.xml\n")) << shown[0].text;
    Read();  // the bad file is not read again
    // Still one record: each read replaces the content of the store, otherwise the kept file would
    // now count twice.
    EXPECT_EQ(DisplayInfo::NumRecords(), 1);
    EXPECT_TRUE(TakeMessages().empty());
  }
}

TEST_F(RecordFilesTest, AFileThatIsGoneIsReportedWithStatus9) {
  DisplayInfo::Record record;
  // Called directly, because ReadDatabase takes its names from the folder and would not come upon
  // a missing file.
  EXPECT_EQ(DisplayInfo::ReadRecord(fw::FolderItem(RecordFolderPath() + "/gone.xml"), record), 9);
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "DisplayInfo.ReadRecord - there was an issue parsing the XML file (1) gone.xml");
  EXPECT_EQ(shown[0].title, kTitle);
  // On failure the caller's record is left without entries.
  EXPECT_EQ(record.Count(), 0u);
}

TEST_F(RecordFilesTest, OnlyTheFinalXmlOfANameIsReplaced) {
  EXPECT_EQ(DisplayInfo::BadFileName("studio_Maker M27_Information.xml"), "studio_Maker M27_Information.BAD");
  // The ending is matched in any case and an earlier ".xml" within the name stays.
  EXPECT_EQ(DisplayInfo::BadFileName("a.xml.b.XML"), "a.xml.b.BAD");
  PutFile("a.xml.b.XML", "not xml");
  Read();
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"a.xml.b.BAD"}));
}

TEST_F(RecordFilesTest, HugeFilesAndFoldersAreNoRecords) {
  // The text alone is 2 << 20 = 2097152 bytes, in an otherwise well-formed record, so its size is
  // what makes it bad.
  PutFile("huge_Information.xml", RecordFile("<A>" + std::string(2 << 20, 'x') + "</A>"));
  // A folder with a matching name takes the same way as a bad file: it is reported and renamed,
  // with no attempt to look inside.
  std::filesystem::create_directories(RecordFolderPath() + "/folder.xml");
  Read();
  EXPECT_EQ(DisplayInfo::NumRecords(), 0);
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"folder.BAD", "huge_Information.BAD"}));
  EXPECT_EQ(TakeMessages().size(), 2u);
}

TEST_F(RecordFilesTest, ReadingStopsAt1024RecordsWithOneMessage) {
  // The numbers are padded to four digits so that name order equals number order, which decides
  // the files that fall under the limit.
  for (int i = 0; i < 1030; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "r%04d.xml", i);
    PutFile(name, i == 1027 ? "not xml" : RecordFile("<N>" + std::to_string(i) + "</N>"));
  }
  Read();
  ASSERT_EQ(DisplayInfo::NumRecords(), 1024);
  // Records 0 to 1023 come from r0000 to r1023, so the limit cuts at the end of the name order.
  EXPECT_EQ(Pairs(1023), "N=1023;");
  const auto shown = TakeMessages();
  // Six files are left over, yet the limit is reported once and not per file.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "DisplayInfo.ReadDatabase - numRecords >= kMaxDisplayInfoRecords DisplayInformation");
  EXPECT_EQ(shown[0].title, kTitle);
  EXPECT_EQ(FileText("r1027.xml"), "not xml");  // after the limit: neither read nor renamed
}

TEST_F(RecordFilesTest, EveryTextNodeBelowTheRootGivesAnEntryAndLaterOnesWin) {
  PutFile("two.xml", std::string(kDeclaration) +
                         "<DisplayInformation DisplayName=\"n\">top<Record DateTime=\"t\"><A>1</A><B>b</B><Empty/>"
                         "<C><![CDATA[cdata]]></C><D>  </D></Record><Record><A>2</A><G><H>deep</H></G></Record>"
                         "</DisplayInformation>");
  Read();
  ASSERT_EQ(DisplayInfo::NumRecords(), 1);
  // "top" is stored under the root's own name. The second A replaces the value of the first but
  // keeps its place, and H is stored without its parent G. Attributes, the empty element, the
  // CDATA section and the blank D give no entry.
  EXPECT_EQ(Pairs(0), "DisplayInformation=top;A=2;B=b;H=deep;");
}

TEST_F(RecordFilesTest, WrittenAsOneLineAndReadBackTheSame) {
  // The values cover what XML treats specially: markup characters, an empty text, blanks alone, a
  // line break of two characters, and names and texts outside ASCII.
  plugins::Lumtra gamma = Bound({{"DisplayNameUser", "Left & right <2> \"q\" 'a'"},
                                 {"CertificationTarget", ""},
                                 {"Blank", " \r\n\t"},
                                 {"Note", "line one\r\nline two\ttab"},
                                 {"Ärger", "ünïcode"}});
  Write(gamma);
  const std::string name = "studio_Tavrel Panel-1_Information.xml";
  ASSERT_EQ(FileNames(), (std::vector<std::string>{name}));
  const std::string text = FileText(name);
  // "line one" and "&#13;" are 8 + 5 = 13 characters, so the first line feed of the file comes
  // right behind them. The carriage return is written as a reference because an XML parser turns a
  // plain CR LF into a single LF.
  EXPECT_EQ(text.find('\n'), text.find("line one&#13;") + 13) << "only the value's own line feed";
  // Quotes need no escaping in element text, so they are written as they are.
  EXPECT_NE(text.find("<DisplayNameUser>Left &amp; right &lt;2&gt; \"q\" 'a'</DisplayNameUser>"), std::string::npos);
  EXPECT_NE(text.find("<CertificationTarget/>"), std::string::npos);
  // Whitespace-only text is dropped on reading; written as "&#13;" it would come back.
  EXPECT_NE(text.find("<Blank/>"), std::string::npos);
  EXPECT_TRUE(text.starts_with(std::string(kDeclaration) +
                               "<DisplayInformation DisplayName=\"Tavrel Panel-1\"><Record DateTime=\""));
  EXPECT_TRUE(text.ends_with("</Record></DisplayInformation>"));
  Read();
  ASSERT_EQ(DisplayInfo::NumRecords(), 1);
  // The empty and blank values are gone after reading: their elements have no text.
  EXPECT_EQ(Pairs(0),
            "DisplayNameUser=Left & right <2> \"q\" 'a';Note=line one\r\nline two\ttab;Ärger=ünïcode;");
  EXPECT_TRUE(TakeMessages().empty());
}

// A text that XML does not allow must not make the written file unreadable, so the write filters
// the value and the read then succeeds.
TEST_F(RecordFilesTest, ValuesLoseWhatXmlCannotHold) {
  // Controls and non-characters go; a byte that is no UTF-8 becomes U+FFFD.
  plugins::Lumtra gamma = Bound({{"A", std::string("a\x01" "b\x1f" "c\xff" "d\xef\xbf\xbe" "e", 12)}});
  Write(gamma);
  Read();
  ASSERT_EQ(DisplayInfo::NumRecords(), 1);
  // The split literals keep a hex escape from taking in the letter after it. The bytes 01 and 1F,
  // the character U+FFFE (EF BF BE) and the closing zero byte, counted in the length of 12,
  // disappear; the lone FF turns into U+FFFD.
  EXPECT_EQ(Pairs(0), "A=abc\xEF\xBF\xBD" "de;");
}

TEST_F(RecordFilesTest, AFileDamagedSinceItWasReadIsKeptAsBadBeforeTheWrite) {
  plugins::Lumtra gamma = Bound({{"A", "1"}, {"B", "2"}});
  // Leaves a good file behind, which is then damaged without the store knowing.
  Write(gamma);
  const std::string damaged =
      "<?xml version=\"1.0\"?><a/><DisplayInformation><Record><A>other</A></Record></DisplayInformation>";
  PutFile("studio_Tavrel Panel-1_Information.xml", damaged);
  DisplayInfo::SetValue(gamma, "A", "3");
  Write(gamma);
  // WriteRecord reads the existing file before replacing it, and a file that does not parse is
  // moved aside so that its content is not lost.
  EXPECT_EQ(FileText("studio_Tavrel Panel-1_Information.BAD"), damaged);
  // Both values come from the store; the "other" of the damaged file must not find its way in.
  EXPECT_NE(FileText("studio_Tavrel Panel-1_Information.xml").find("<A>3</A><B>2</B>"), std::string::npos)
      << "the whole record is written in its place";
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, kTitle);
  EXPECT_TRUE(shown[0].text.starts_with("DisplayInfo.ReadRecord\nerr=")) << shown[0].text;
  EXPECT_TRUE(shown[0].text.ends_with("\nwhere=2\nname=studio_Tavrel Panel-1_Information.xml\n")) << shown[0].text;
}

TEST_F(RecordFilesTest, ARewriteLeavesNoRemainsOfTheLongerText) {
  plugins::Lumtra gamma = Bound({{"A", std::string(500, 'x')}, {"B", "b"}});
  Write(gamma);
  DisplayInfo::SetValue(gamma, "A", "short");
  Write(gamma);
  const std::string text = FileText("studio_Tavrel Panel-1_Information.xml");
  // Text left over from the longer first write would stand behind the closing tag and make the
  // file unreadable.
  EXPECT_TRUE(text.ends_with("<A>short</A><B>b</B></Record></DisplayInformation>")) << text;
  EXPECT_EQ(FileNames().size(), 1u) << "no temporary file stays";
}

TEST_F(RecordFilesTest, FileNamesLoseSeparatorsAndControlsAndStayWithin255Bytes) {
  struct Case {
    std::string computer, display, file;
  } cases[] = {
      {"studio", "Maker 27/4K: Pro", "studio_Maker 274K Pro_Information.xml"},
      {"stu\\dio*", "A?\"<>|B-2", "studio_AB-2_Information.xml"},
      {"st\tudio", std::string("Pa\x00ne\x7fl\x1b-1", 11), "studio_Panel-1_Information.xml"},
      {"-computerName-", "Maker M27", "-computerName-_Maker M27_Information.xml"},
  };
  // Forbidden characters are removed, not replaced, so "27/4K:" shrinks to "274K". The name with a
  // zero byte in it is built with an explicit length, as it would otherwise end there.
  for (const Case& c : cases) EXPECT_EQ(DisplayInfo::RecordFileName(c.computer, c.display), c.file) << c.display;

  std::string longName;
  for (int i = 0; i < 100; ++i) longName += "é";  // two bytes each
  const std::string a = DisplayInfo::RecordFileName("studio", longName + "-1");
  const std::string b = DisplayInfo::RecordFileName("studio", longName + "-2");
  EXPECT_LE(a.size(), 255u);
  EXPECT_NE(a, b) << "the position ending stays";
  EXPECT_TRUE(a.ends_with("é-1_Information.xml")) << a;
  // 300 + 300 bytes plus the fixed parts are far beyond 255, the usual limit for one file name, so
  // the names have to be shortened.
  EXPECT_LE(DisplayInfo::RecordFileName(std::string(300, 'h'), std::string(300, 'd')).size(), 255u);
}

TEST_F(RecordFilesTest, TheRootKeepsTheSystemNameAndTheFileLosesSeparators) {
  UseDisplays(R"({ "displays": [ { "id": 7, "bounds": { "width": 800, "height": 600 },
                   "edid": { "name": "Maker 27/4K<&" } } ] })");
  plugins::Lumtra gamma = Display(0);
  DisplayInfo::AppendRecord(gamma);
  DisplayInfo::SetValue(gamma, "A", "1");
  Write(gamma);
  // "/" and "<" are dropped from the file name while "&" is allowed there; the ending "-1" is the
  // display's position.
  ASSERT_EQ(FileNames(), (std::vector<std::string>{"studio_Maker 274K&-1_Information.xml"}));
  // The attribute keeps the full name, with "<" and "&" escaped, so the system's name can still be
  // told from the file.
  EXPECT_NE(FileText(FileNames()[0]).find("DisplayName=\"Maker 27/4K&lt;&amp;-1\""), std::string::npos);
}

TEST_F(RecordFilesTest, NoHostNameGivesTheStandInComputerName) {
  // Takes the host name away from the test's own system tree, not from the real machine.
  std::filesystem::remove(dir_ + "/machine/proc/sys/kernel/hostname");
  Write(Bound({{"A", "1"}}));
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"-computerName-_Tavrel Panel-1_Information.xml"}));
}

TEST_F(RecordFilesTest, AppleProcessorsKeepTheirRecordsApart) {
  PutSystemFile("proc/sys/kernel/arch", "aarch64\n");
  // The device tree property is a list of texts that each end in a zero byte, so the length is
  // given to keep the bytes behind the first zero.
  PutSystemFile("proc/device-tree/compatible", std::string("apple,j314s\0apple,t6000\0", 25));
  EXPECT_EQ(DisplayInfo::RecordFolderName(), "DisplayInformation_ARM");
  // PutFile puts this into the plain folder, the one used when the processor is not Apple's.
  PutFile("other.xml", RecordFile("<A>intel</A>"));
  Read();
  EXPECT_EQ(DisplayInfo::NumRecords(), 0) << "the other folder is not read";
  Write(Bound({{"A", "arm"}}));
  EXPECT_TRUE(std::filesystem::exists(RecordFolderPath() + "_ARM/studio_Tavrel Panel-1_Information.xml"));
  Read();
  ASSERT_EQ(DisplayInfo::NumRecords(), 1);
  EXPECT_EQ(Pairs(0), "A=arm;");

  // The architecture is still aarch64 here, so being ARM is not enough: the "apple" entry decides
  // the folder.
  PutSystemFile("proc/device-tree/compatible", std::string("raspberrypi,4-model-b\0", 22));
  EXPECT_EQ(DisplayInfo::RecordFolderName(), "DisplayInformation");
}

TEST_F(RecordFilesTest, AnUnboundDisplayWritesNothing) {
  NewTracker();
  Write(Display(0));
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "DisplayInfo.WriteRecord--gamma.mDI_Index equals -1");
  // The binding is checked before the folder is created, so a refused write leaves no trace on
  // disk.
  EXPECT_FALSE(std::filesystem::exists(RecordFolderPath()));
}

TEST_F(RecordFilesTest, AKeyThatNamesNoElementIsReportedAndTheOldFileStays) {
  plugins::Lumtra gamma = Bound({{"A", "1"}});
  Write(gamma);
  const std::string before = FileText("studio_Tavrel Panel-1_Information.xml");
  // An element name cannot contain a blank, so the record can be held in the store but not written
  // as XML.
  DisplayInfo::SetValue(gamma, "bad key", "x");
  Write(gamma);
  // The fields are put together before the old file is touched, so a failure there costs nothing
  // already saved.
  EXPECT_EQ(FileText("studio_Tavrel Panel-1_Information.xml"), before);
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "DisplayInfo.WriteFields\nerr1=0\nerr2=-1\nwhat=Kind1\nwhere=4\n");
}

TEST_F(RecordFilesTest, AFailedWriteIsReportedWithItsStepAndPaths) {
  plugins::Lumtra gamma = Bound({{"A", "1"}});
  // A file where the record folder should be: the folder exists as far as
  // step 6 can tell, and the write into it fails.
  std::filesystem::create_directories(std::filesystem::path(RecordFolderPath()).parent_path());
  std::ofstream(RecordFolderPath()) << "in the way";
  // The write must report the failure in a message and return; nothing is thrown to the caller.
  Write(gamma);
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  const std::string file = RecordFolderPath() + "/studio_Tavrel Panel-1_Information.xml";
  EXPECT_EQ(shown[0].text, "DisplayInfo.WriteRecord\noutfile err=20\noutfile IsWriteable=False\n"
                           "outfile AbsolutePath=" + file + "\ntxtOut err=20\nwhat=Kind1\nwhere=15\n"
                           "name=studio_Tavrel Panel-1_Information.xml\n");

  // Without an application object to name the failure's kind, the report
  // goes without that line.
  SetRunningApp(nullptr);
  Write(gamma);
  const auto again = TakeMessages();
  ASSERT_EQ(again.size(), 1u);
  // The rest of the report stays in order: "where=" directly follows the error line once "what="
  // is gone.
  EXPECT_EQ(again[0].text.find("what="), std::string::npos) << again[0].text;
  EXPECT_NE(again[0].text.find("\ntxtOut err=20\nwhere=15\n"), std::string::npos) << again[0].text;
}

TEST_F(RecordFilesTest, SetAllSetsAndWritesEveryAttachedDisplaysRecord) {
  NewTracker();
  DisplayInfo::SetAll("NewMonitorList", "1");  // unbound displays: both messages for each
  // Two displays with two messages each: one for setting the value and one for writing.
  EXPECT_EQ(TakeMessages().size(), 4u);
  DisplayInfo::ClearStore();
  // Record 1 belongs to a display that is not attached.
  DisplayInfo::AppendRecord(Display(0));
  // The second call binds the display to the new record 1 and leaves record 0 behind.
  DisplayInfo::AppendRecord(Display(0));
  // Goes to record 1, to which the display is bound at this moment.
  DisplayInfo::SetValue(Display(0), "NewMonitorList", "0");
  // Binds the display back to record 0, so record 1 now belongs to no display.
  Display(0).Set(LumtraProperty::mDI_Index, 0);
  DisplayInfo::AppendRecord(Display(1));
  DisplayInfo::SetAll("NewMonitorList", "1");
  // SetAll goes through the attached displays and not through the store, so record 1 keeps its old
  // value.
  EXPECT_EQ(DisplayInfo::RecordAt(1).Value("NewMonitorList").StringValue(), "0");
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "NewMonitorList"), "1");
  EXPECT_EQ(DisplayInfo::GetValue(Display(1), "NewMonitorList"), "1");
  // One file per attached display; record 1 causes no third file.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"studio_Tavrel Panel-1_Information.xml",
                                                   "studio_Tavrel Sim 27-2_Information.xml"}));
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
