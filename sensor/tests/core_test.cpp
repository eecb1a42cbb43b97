// Native pieces without the plugin runtime: the checksum rules, text
// copying into the fixed buffers, the base class's plain members and its
// error reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TavrelUSB.h"
#include "Vomerix.h"
#include "bridge/RBAccess.h"
#include "plugin/plugin.h"

namespace {

using tavrel::ChecksumRule;

// Appends the low byte of the sum, which makes a record valid under the plain rule: 200 + 100 =
// 300 is stored as 44.
std::vector<uint8_t> Sealed(std::vector<uint8_t> bytes) {
  uint8_t sum = 0;
  for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
  bytes.push_back(sum);
  return bytes;
}

// The x column is the plain sum rule and the h column the stricter one, which also refuses a
// record whose bytes before the checksum are all equal. 36 bytes of 0x5A add up to 3240 and end in
// a correct 0xA8, so only the first rule takes them; 37 zeros pass it too, as their sum is 0.
TEST(Checksum, RulesOfTheTwoModels) {
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    bool x, h;
  };
  std::vector<uint8_t> wrong = Sealed({1, 2, 3});
  // Flipping the lowest bit turns the correct checksum 6 into 7.
  wrong.back() ^= 1;
  const Case cases[] = {
      {"good", Sealed({1, 2, 3, 250, 9}), true, true},
      {"wrong sum", wrong, false, false},
      {"36 equal bytes", Sealed(std::vector<uint8_t>(36, 0x5A)), true, false},
      {"all zero", std::vector<uint8_t>(37, 0), true, false},
      {"equal but one", Sealed({7, 7, 7, 8}), true, true},
      {"sum wraps", Sealed({200, 100}), true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tavrel::ValidateChecksum(c.record.data(), c.record.size(), ChecksumRule::kSum), c.x) << c.name;
    EXPECT_EQ(tavrel::ValidateChecksum(c.record.data(), c.record.size(), ChecksumRule::kSumNotFlat), c.h) << c.name;
  }
}

// The limit is the width of the source field and the capacity is the size of the target, whose
// last byte is kept for the terminating zero. Whichever ends first cuts the text, and a character
// cut in the middle is dropped whole. A zero inside the field ends the text early.
TEST(SensorText, CutAtCharacterBoundaries) {
  struct Case {
    std::string text;
    size_t limit, capacity;
    std::string expected;
  };
  const std::string long300(300, 'a');
  // A 256-byte buffer holds 255 bytes of text, so just one byte of the two-byte character would
  // fit; both are left out and 254 remain.
  const std::string accents = std::string(254, 'a') + "\xC3\xA9";  // 256 bytes: the last character does not fit
  const Case cases[] = {
      {"USB", 3, 256, "USB"},
      {long300, long300.size(), 256, std::string(255, 'a')},
      {accents, accents.size(), 256, std::string(254, 'a')},
      {std::string(253, 'a') + "\xC3\xA9", 255, 256, std::string(253, 'a') + "\xC3\xA9"},
      {"AB\xE2\x82\xAC", 5, 256, "AB\xE2\x82\xAC"},  // a three-byte character that fits
      {"AB\xE2\x82\xAC", 4, 256, "AB"},              // cut by the field inside it
      {"AB\xF0\x9F\x98\x80X", 6, 5, "AB"},           // four-byte character cut by the buffer
      {std::string("12\0 34", 6), 6, 256, "12"},
  };
  for (const Case& c : cases) {
    // The filler makes a missing terminating zero visible, since the # characters would then show
    // up in the compared text.
    std::vector<char> buffer(c.capacity, '#');
    CopySensorText(buffer.data(), buffer.size(), c.text.data(), c.limit);
    EXPECT_EQ(std::string(buffer.data()), c.expected) << c.text.substr(0, 12);
  }
}

TEST(VomerixNative, PlainMembers) {
  Vomerix v;
  RGBColour colour{255, 128, 0};
  v.SetColor(&colour);
  EXPECT_EQ(v.PatchColor().red, 255);
  EXPECT_EQ(v.PatchColor().green, 128);
  EXPECT_EQ(v.PatchColor().blue, 0);
  EXPECT_EQ(v.AddLuminance(2.5), 2.5);
  CS_Param p{};
  EXPECT_EQ(v.GetParam(&p), -43);
  EXPECT_EQ(v.SetParam(&p), -43);
  xyzColor c{};
  // As with the other readings of the base class, the error code comes together with 123 in the
  // colour.
  EXPECT_EQ(v.ReadXYZAdaptive(&c), -8989);
  EXPECT_EQ(c.Y, 123.0);
}

struct Report {
  std::string what;
  long err, line, fatal;
  std::string file;
};
// The callbacks are plain functions without a context argument for the test, so they leave their
// reports in this shared list.
std::vector<Report> gReports;

void OnError(plugin::Object*, plugin::String* m, long err, plugin::String* f, long line, long fatal, long) {
  gReports.push_back({plugin::ToStdString(m), err, line, fatal, plugin::ToStdString(f)});
}
void OnStrError(plugin::Object*, long id, long err, plugin::String* f, long line, long fatal, long) {
  // The number is stored as text with a # in front, which lets one list hold both kinds of report
  // and still tell them apart.
  gReports.push_back({"#" + std::to_string(id), err, line, fatal, plugin::ToStdString(f)});
}

TEST(VomerixNative, ErrorReportsGoThroughTheCallbackObject) {
  // This has to run before RBA_SetObject, while the library has no callback object; the report is
  // then dropped without an error.
  Vomerix::DisplayStrError(21, 5, "CTavrel5", 10, 0, 0);
  EXPECT_TRUE(gReports.empty()) << "no callback object: dropped";

  plugin::ClassDecl decl;
  decl.name = "ErrorSink";
  decl.methods = {
      {"DisplayError_( message As String, err As Integer, file As String, line As Integer, fatal As Integer, "
       "infoID As Integer )",
       plugin::Fn(OnError)},
      {"DisplayStrError_( ID As Integer, err As Integer, file As String, line As Integer, fatal As Integer, "
       "infoID As Integer )",
       plugin::Fn(OnStrError)},
  };
  ASSERT_TRUE(plugin::RegisterClass(decl)) << plugin::LastRegistrationError();
  plugin::Object* cb = plugin::NewObject("ErrorSink");
  RBA_SetObject(cb);
  Vomerix::DisplayError("no reply", 0x10005, "CTavrel5", 42, 1, 0);
  Vomerix::DisplayStrError(34, 1, "CTavrel5", 43, 0, 0);
  Vomerix::DisplayError(nullptr, 1, "CTavrel5", 44, 0, 0);  // no message: nothing to show
  // Three calls were made with the object set, but the one with a null message never reaches it,
  // so two reports remain.
  ASSERT_EQ(gReports.size(), 2u);
  EXPECT_EQ(gReports[0].what, "no reply");
  EXPECT_EQ(gReports[0].err, 0x10005);
  EXPECT_EQ(gReports[0].file, "CTavrel5");
  EXPECT_EQ(gReports[0].line, 42);
  EXPECT_EQ(gReports[0].fatal, 1);
  EXPECT_EQ(gReports[1].what, "#34");
  EXPECT_EQ(gReports[1].fatal, 0);
  // Clearing the pointer comes before the release because the library holds no reference of its
  // own; in the other order a later report would go to a dead object.
  RBA_SetObject(nullptr);
  plugin::Release(cb);
}

}  // namespace
