// Look-ups in an enciphered fixture list made under the test key: by vendor
// and product number, by device id, for attached displays and their
// records, and what a list that cannot be had answers.
#include "monitorlist/MonitorList.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "displays/displays.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "monitorlist_test/list_env.h"
#include "sim/sim.h"

namespace {

using list_test::ListTest;
using monitorlist_testing::EncipherList;
using monitorlist_testing::Entry;
using monitorlist_testing::ListText;

// Four digits are a minimum, not a limit: 0xA is padded to "000A", while 74565 (0x12345) keeps all
// five of its digits. A negative number prints as its 64-bit two's complement pattern, so -1
// becomes sixteen F's.
TEST(Hex4, UpperCaseAndPaddedToFourDigits) {
  struct Case {
    int64_t number;
    const char* text;
  } cases[] = {{0, "0000"},       {0xA, "000A"},   {255, "00FF"},     {0x10AC, "10AC"},
               {0x4C2D, "4C2D"},  {65535, "FFFF"}, {74565, "12345"},  {0xABCDE, "ABCDE"},
               {-1, "FFFFFFFFFFFFFFFF"}};
  for (const Case& c : cases) EXPECT_EQ(MonitorList::Hex4(c.number), c.text) << c.number;
}

// Success answers 0 and an index that names no display answers 1. The vendor number packs three
// five-bit letters: 20 * 1024 + 22 * 32 + 18 = 21202, which is 0x52D2.
TEST(GetMonitorVIDPID, NumbersOfAnActiveDisplay) {
  test_world::World world({.description = "two-displays.json", .application = false, .services = false});
  std::string vid = "old", pid = "old";
  // "TVR" is 20, 22, 18 in five bits each: 0x52D2; product 8193 is 0x2001.
  EXPECT_EQ(MonitorList::GetMonitorVIDPID(2, vid, pid), 0);
  EXPECT_EQ(vid, "52D2");
  EXPECT_EQ(pid, "2001");
  // Both texts are reset so that values left by the successful call cannot pass for untouched
  // outputs after the failing one.
  vid = pid = "old";
  EXPECT_EQ(MonitorList::GetMonitorVIDPID(99, vid, pid), 1);
  EXPECT_EQ(vid, "old");
  EXPECT_EQ(pid, "old");
}

// Fractions are cut towards zero, so "-2.5" gives -2 and not -3. Text that does not begin with a
// number gives 0, which a caller cannot tell from a real "0".
TEST(LeadingInteger, DecimalNumberAtTheStartTruncated) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {{"3", 3}, {"2.9", 2}, {"-1", -1}, {"-2.5", -2}, {"7 modes", 7}, {"x7", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(MonitorList::LeadingInteger(c.text), c.value) << c.text;
}

// The list of most tests. Entries that only raw XML can say are spelled out.
std::string FixtureText() {
  return ListText({{"52D2", "0065", "Tavrel", "Sim 1", "LCD", "3"},
                   {"52d2", "2001", "Tavrel", "Panel", "LCD", "2"},  // lower-case digits
                   {"10AC", "40A3", "Dell", "U2720Q", "LCD", "1"},
                   {"10AC", "40A3", "Dell", "Second copy", "LCD", "5"}},
                  "<Display><PID>0001</PID><Make>Order</Make><VID>AAAA</VID><Model>PID first</Model>"
                  "<Type>LCD</Type><SensorMode>4</SensorMode></Display>"
                  // Read up to its VID, which differs: its values must not reach the next entry.
                  "<Display><Make>Carried</Make><Model>Carried</Model><Type>CRT</Type><SensorMode>9</SensorMode>"
                  "<VID>DDDD</VID><PID>0003</PID></Display>"
                  "<Display><VID>CCCC</VID><PID>0003</PID></Display>"
                  "<Display><PID>0005</PID><Make>No VID</Make><SensorMode>7</SensorMode></Display>"
                  "<Display><VID/><PID></PID><Make>Blank</Make><Model>Numbers</Model><Type>LCD</Type>"
                  "<SensorMode>6</SensorMode></Display>");
}

using LookupTest = ListTest;

// A result of -1 means no entry matched, while 0 can be a match whose entry has no sensor mode, as
// CCCC/0003 shows. Code that treats the two alike would lose that difference.
TEST_F(LookupTest, ByVendorAndProductNumber) {
  PutList(EncipherList(FixtureText()));
  struct Case {
    const char* vid;
    const char* pid;
    int64_t result;
    const char* make;
    const char* model;
  } cases[] = {
      {"52D2", "0065", 3, "Tavrel", "Sim 1"},
      {"52D2", "2001", 2, "Tavrel", "Panel"},      // the entry's lower-case digits match
      {"10AC", "40A3", 1, "Dell", "U2720Q"},       // the first of two entries answers
      {"10ac", "40a3", 1, "Dell", "U2720Q"},
      {"AAAA", "0001", 4, "Order", "PID first"},   // the order of VID and PID does not matter
      {"CCCC", "0003", 0, "", ""},                 // nothing carried over from the entry before
      {"EEEE", "0005", -1, "", ""},                // an entry without VID never matches
      {"", "", 6, "Blank", "Numbers"},             // empty numbers match empty values
      {"FFFF", "FFFF", -1, "", ""},                // no entry: empty texts, whatever was read
  };
  // The "old" seeds prove that the outputs are written on a miss too: FFFF/FFFF must leave empty
  // texts, not the caller's earlier values. LookupVIDPID has to give the same number as the fuller
  // look-up for every case.
  for (const Case& c : cases) {
    std::string make = "old", model = "old";
    EXPECT_EQ(MonitorList::LookupMakeModelByVIDPID(c.vid, c.pid, make, model), c.result) << c.vid << "/" << c.pid;
    EXPECT_EQ(make, c.make) << c.vid << "/" << c.pid;
    EXPECT_EQ(model, c.model) << c.vid << "/" << c.pid;
    EXPECT_EQ(MonitorList::LookupVIDPID(c.vid, c.pid), c.result);
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// The rule covers the vendor table's element as well as the entries and their fields: the device
// id look-up needs "vidbydevid" to be found before it can reach "DISPLAY".
TEST_F(LookupTest, ElementNamesCompareWithoutLetterCase) {
  PutList(EncipherList("<list><vidbydevid><v>TVR/52D2</v></vidbydevid>"
                       "<DISPLAY><vid>52D2</vid><Pid>0065</Pid><MAKE>Tavrel</MAKE><model>Sim 1</model>"
                       "<TYPE>LCD</TYPE><sensormode>3</sensormode></DISPLAY></list>"));
  // Drops whatever the debug sink has collected so far, so that the check at the end sees only
  // what these look-ups report.
  TakeDebug();
  std::string make, model;
  EXPECT_EQ(MonitorList::Lookup("TVR0065", "", "", make, model), 3);
  EXPECT_EQ(make, "Tavrel");
  EXPECT_EQ(model, "Sim 1");
  EXPECT_EQ(MonitorList::LookupVIDPID("52D2", "0065"), 3);
  EXPECT_TRUE(TakeDebug().empty()) << "no key counts as missing";
}

// VID and PID alone decide a match; the other elements may be absent. Each absent one is reported
// by its own message, in the order Make, Model, Type, SensorMode, and the look-up still answers.
TEST_F(LookupTest, AMatchWithMissingKeysTellsTheDebugSink) {
  PutList(EncipherList(FixtureText()));
  TakeDebug();
  EXPECT_EQ(MonitorList::LookupVIDPID("CCCC", "0003"), 0) << "no sensor mode counts as 0";
  EXPECT_EQ(TakeDebug(), (std::vector<std::string>{
                             "MonitorList.Lookup - Make key missing. () (CCCC/0003)",
                             "MonitorList.Lookup - Model key missing. () (CCCC/0003)",
                             "MonitorList.Lookup - Type key missing. () (CCCC/0003)",
                             "MonitorList.Lookup - SensorMode key missing. () (CCCC/0003)",
                         }));
  // The same list still holds the incomplete entry, yet asking for a complete one reports nothing:
  // only the matched entry's gaps are told.
  EXPECT_EQ(MonitorList::LookupVIDPID("52D2", "0065"), 3);
  EXPECT_TRUE(TakeDebug().empty());
}

// The first three characters of a device id are the vendor code, which the table turns into a VID,
// and the rest is the PID: "TVR0065" becomes 52D2 and 0065. Of "del/10AC/extra" only the first two
// fields count. The items "bad", "/10AC" and "DEL/" are skipped, so the last one does not wipe out
// the good entry for the same code.
TEST_F(LookupTest, ByDeviceIdThroughTheVendorTable) {
  const std::string table = "<VIDbyDevID><v>TVR/52D2</v><v>del/10AC/extra</v><v>bad</v><v>/10AC</v><v>DEL/</v>"
                            "</VIDbyDevID>";
  PutList(EncipherList(ListText({{"52D2", "0065", "Tavrel", "Sim 1", "LCD", "3"},
                                 {"10AC", "40A3", "Dell", "U2720Q", "LCD", "1"}},
                                table)));
  std::string make, model;
  EXPECT_EQ(MonitorList::Lookup("TVR0065", "", "", make, model), 3);
  EXPECT_EQ(model, "Sim 1");
  EXPECT_EQ(MonitorList::Lookup("DEL40A3", "", "", make, model), 1) << "codes compare without letter case";
  EXPECT_EQ(make, "Dell");
  TakeDebug();
  // A code the table lacks is reported to the debug sink only, unlike a list with no table at all,
  // which raises the error window further down. The make found by the look-up before must be
  // cleared.
  EXPECT_EQ(MonitorList::Lookup("ZZZ0001", "", "", make, model), -1);
  EXPECT_EQ(TakeDebug(), std::vector<std::string>{"MonitorList.Lookup - uncaught exception"});
  EXPECT_EQ(make, "");

  // Without a table before the first entry.
  PutList(EncipherList(ListText({{"52D2", "0065", "Tavrel", "Sim 1", "LCD", "3"}}) ));
  // The answer has to be arranged before the look-up, because the error window is modal and opens
  // inside that call.
  std::string shown;
  AnswerErrorWindow(shown);
  EXPECT_EQ(MonitorList::Lookup("TVR0065", "", "", make, model), -1);
  EXPECT_EQ(shown, "NilObject Exception | 99 (0x63)");
}

TEST_F(LookupTest, ADeviceIdShorterThanAVendorCodeAnswersSilently) {
  // The table even holds the short codes: a short id still names no display.
  const std::string table = "<VIDbyDevID><v>TV/52D2</v><v>T/52D2</v><v>TVR/52D2</v></VIDbyDevID>";
  // The entry with an empty PID is there to give a bare vendor code something to match. "TVR"
  // leaves an empty product number and finds it, answering 3 and not the 4 of the second entry.
  PutList(EncipherList(ListText({{"52D2", "", "Tavrel", "No product", "LCD", "3"},
                                 {"52D2", "0065", "Tavrel", "Sim 1", "LCD", "4"}},
                                table)));
  TakeDebug();
  for (const char* id : {"TV", "T", "TVR"}) {
    std::string make = "old", model = "old";
    // Three characters are the shortest id accepted. "TV" and "T" have table rows leading to the
    // same VID, so their -1 comes from the length and not from a failed table look-up.
    EXPECT_EQ(MonitorList::Lookup(id, "", "", make, model), id == std::string("TVR") ? 3 : -1) << id;
    if (id != std::string("TVR")) {
      EXPECT_EQ(make, "") << id;
    }
  }
  // Without any table the short id is refused before the table is asked for.
  PutList(EncipherList(ListText({{"52D2", "0065", "Tavrel", "Sim 1", "LCD", "3"}})));
  std::string make, model;
  EXPECT_EQ(MonitorList::Lookup("TV", "", "", make, model), -1);
  EXPECT_TRUE(TakeDebug().empty());
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty()) << "no error window";
}

// The names of the table's child elements do not matter, only their text. The items without a code
// or a number on either side of the slash are dropped, and so is DEL/10AC, which sits one level
// too deep, leaving TVR and ABC.
TEST_F(LookupTest, VendorTableEntries) {
  fw::XmlDocument doc = fw::XmlDocument::Parse(
      "<VIDbyDevID><a>TVR/52D2</a><b>tvr/0001</b><c>ABC/1/2</c><d>x</d><e>/1</e><f>Q/</f><g><h>DEL/10AC</h></g>"
      "</VIDbyDevID>");
  const fw::Dictionary table = MonitorList::LoadVIDbyDevID(doc.DocumentElement());
  EXPECT_EQ(table.Count(), 2u);
  // "tvr" and "TVR" are one key, so the second item overwrites 52D2 with 0001 and does not add a
  // row.
  EXPECT_EQ(table.Value("TVR").StringValue(), "0001") << "a later entry for a code replaces the earlier";
  EXPECT_EQ(table.Value("abc").StringValue(), "1");
}

TEST_F(LookupTest, AListThatCannotBeHadAnswersMinusOne) {
  std::string make = "old", model = "old";
  EXPECT_EQ(MonitorList::LookupMakeModelByVIDPID("52D2", "0065", make, model), -1) << "no list file";
  EXPECT_EQ(make, "");

  PutList(EncipherList(FixtureText()));
  // The settings that yield no key are an absent one, one with too few numbers, one with the right
  // count but letters in place of numbers, and one with a number too many.
  for (const std::string& keySetting : {std::string(), std::string("1,2,3"), std::string("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p"),
                                        monitorlist_testing::KeySetting() + ",65"}) {
    UseSettings(keySetting, server_.Base());
    EXPECT_EQ(MonitorList::ListKey(), std::nullopt) << keySetting;
    EXPECT_EQ(MonitorList::LookupVIDPID("52D2", "0065"), -1) << "no key: " << keySetting;
  }
  // A key character above 127 takes two bytes: the cipher refuses the key.
  UseSettings("200,65,65,65,65,65,65,65,65,65,65,65,65,65,65,65", server_.Base());
  // This must be an ASSERT, since the next line dereferences the optional. The character 200 takes
  // two bytes in UTF-8 and the fifteen 65s one each, which makes 17. ListKey counts numbers, not
  // bytes, so it still returns this key.
  ASSERT_TRUE(MonitorList::ListKey());
  EXPECT_EQ(MonitorList::ListKey()->size(), 17u);
  EXPECT_EQ(MonitorList::LookupVIDPID("52D2", "0065"), -1);

  UseSettings(monitorlist_testing::KeySetting(), server_.Base());
  EXPECT_EQ(MonitorList::ListKey(), std::string(monitorlist_testing::kTestKey));
  PutList("0123456789");  // shorter than the vector
  EXPECT_EQ(MonitorList::LookupVIDPID("52D2", "0065"), -1);
  // Far over the limit, without writing the bytes: a sparse file.
  PutList("x");
  // Growing the file to one byte over the limit gives the smallest size that is too large. A
  // failed truncate would leave a one-byte file that also answers -1, so the test stops here
  // instead of passing for the wrong reason.
  ASSERT_EQ(truncate(ListPath().c_str(), MonitorList::kMaxListBytes + 1), 0);
  EXPECT_EQ(MonitorList::LookupVIDPID("52D2", "0065"), -1);
  EXPECT_TRUE(TakeMessages().empty()) << "all of these answer silently";
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
}

// A list enciphered under another key is not recognised as such: deciphering yields noise, and the
// trouble first shows when the parser rejects it. Both files therefore end in the same kind of
// error.
TEST_F(LookupTest, AListThatIsNotXmlShowsTheParsersError) {
  for (const std::string& file : {EncipherList("just text, no markup <"),
                                  EncipherList(FixtureText(), "Another-Key-9876")}) {
    PutList(file);
    std::string shown;
    AnswerErrorWindow(shown);
    EXPECT_EQ(MonitorList::LookupVIDPID("52D2", "0065"), -1);
    // A result of 0 from rfind with start position 0 means that the text begins with the prefix.
    // The rest of the message is the parser's own and is left open.
    EXPECT_EQ(shown.rfind("XML Exception | ", 0), 0u) << shown;
    EXPECT_EQ(shown.find("| 0 (0x0)"), std::string::npos) << "the parser's code is never 0: " << shown;
  }
}

// The document is otherwise well-formed and has a matching entry, so only the document type can
// cause the refusal. The entity is never expanded into the make. With an empty device id, Lookup
// works from the VID and PID it is given.
TEST_F(LookupTest, AListWithADocumentTypeIsRefusedAsNotXml) {
  const std::string list = "<!DOCTYPE l [<!ENTITY m \"Tavrel\">]><l><Display><VID>52D2</VID><PID>0065</PID>"
                           "<Make>&m;</Make><SensorMode>3</SensorMode></Display></l>";
  PutList(EncipherList(list));
  std::string shown;
  AnswerErrorWindow(shown);
  std::string make, model;
  EXPECT_EQ(MonitorList::Lookup("", "52D2", "0065", make, model), -1);
  EXPECT_EQ(shown.rfind("XML Exception | ", 0), 0u) << shown;
  EXPECT_EQ(make, "");
}

// A folder passes as an existing list, so this does not take the silent path of a missing file.
// The failure shows only on reading, and it is told in two message boxes.
TEST_F(LookupTest, AListFileThatCannotBeReadShowsTheReadErrors) {
  std::filesystem::create_directories(ListPath());  // "spectrum" is a folder
  EXPECT_EQ(MonitorList::LookupVIDPID("52D2", "0065"), -1);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"MonitorList.StatCheck-ReadError1 True 0",
                                                      "MonitorList.StatCheck-ReadError2 True 0"}));
}

TEST_F(LookupTest, AttachedDisplaysAndTheirRecords) {
  PutList(EncipherList(FixtureText()));
  std::string make = "old", model = "old";
  // Display 1 of the dialog tests' world: "TVR", product 101 (0x0065).
  EXPECT_EQ(MonitorList::GetMonitorMakeModel(dialogs_test::kMainDisplay, make, model), 3);
  EXPECT_EQ(make + " / " + model, "Tavrel / Sim 1");

  std::string shown;
  AnswerErrorWindow(shown);
  make = model = "old";
  // A display that cannot be identified leaves make and model as they were, whereas a look-up that
  // finds no entry empties them.
  EXPECT_EQ(MonitorList::GetMonitorMakeModel(99, make, model), -1);
  EXPECT_EQ(shown, "GetMonitorVIDPID failed | 1 (0x1)");
  EXPECT_EQ(make + model, "oldold");

  MakeCurrentDisplay(dialogs_test::kMainDisplay);
  // Kept in a local because the next MakeCurrentDisplay call changes Globals::gGamma, and the
  // backlight cases below still need the first display.
  const plugins::Lumtra display = Globals::gGamma;
  EXPECT_EQ(MonitorList::SensorMode(display), 3) << "by the record's VID and PID";
  MakeCurrentDisplay(dialogs_test::kSecondDisplay);
  EXPECT_EQ(MonitorList::SensorMode(Globals::gGamma), -1) << "product 102 is not in the list";

  struct Case {
    const char* backlight;  // nullptr: no such key
    int64_t expected;
  } cases[] = {{"2", 2}, {"-1", -1}, {"1 (LED)", 1}, {"LED", 0}, {nullptr, -1}};
  // The backlight text is read by its leading number, so "1 (LED)" gives 1 and "LED" gives 0. A
  // missing key gives -1, the same as the text "-1". The seed 99 is none of the expected values,
  // so an output left unwritten would be noticed.
  for (const Case& c : cases) {
    // The removal has to reach the display's own record: the case before left "LED" there, which
    // would still read as 0.
    DisplayInfo::Record record = DisplayInfo::RecordAt(display.Get(plugins::LumtraProperty::mDI_Index));
    if (c.backlight) DisplayInfo::SetValue(display, DisplayInfo::Keys::Backlight, c.backlight);
    else record.Remove(DisplayInfo::Keys::Backlight);
    int64_t gamut = 7, backlight = 99;
    MonitorList::GetGamutBacklight(display, gamut, backlight);
    EXPECT_EQ(backlight, c.expected) << (c.backlight ? c.backlight : "no key");
    EXPECT_EQ(gamut, 7) << "the gamut is the caller's";
  }
}

}  // namespace
