// Writing dictionary XML documents: the exact layout of both dialects, the
// texts of doubles and colours, Base64 lines, containers met twice, saving.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/format.h"
#include "xmldict/XMLDictionary.h"
#include "xmldict_test_support.h"

namespace {

using xmldict_test::DataPath;
using xmldict_test::EveryKind;
using xmldict_test::ReadBytes;

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string kXmldictType =
    "<!DOCTYPE xmldict PUBLIC \"-//Tavrel//DTD XMLDICT 1.1//EN\" \"http://www.tavrel.com/DTDs/xmldict-1.1.dtd\">\n";
const std::string kPlistType =
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The root's content of the xmldict dialect, between its tags.
std::string Body(const fw::Dictionary& d) {
  // The tags are located in the exported text itself, so the declaration and document type in
  // front of them don't matter. The line end after the opening tag stays in the result, which is
  // why each expected body begins with "\n". Searching backwards for the end tag picks the last
  // one in the document, the root's own.
  const std::string s = XMLDictionary::ExportXMLString(d, false);
  const std::string open = "<xmldict version=\"1.1\">";
  const size_t a = s.find(open) + open.size();
  return s.substr(a, s.rfind("</xmldict>") - a);
}

// The parameter is the second argument of ExportXMLString: true writes the plist dialect, false
// the xmldict one.
class GoldenDocument : public ::testing::TestWithParam<bool> {};

TEST_P(GoldenDocument, EveryValueKindByteForByte) {
  const bool plist = GetParam();
  const std::string golden = ReadBytes(DataPath(plist ? "every_kind.plist.xml" : "every_kind.xmldict.xml"));
  // ReadBytes gives an empty string for a file it cannot open, so a wrong TAVREL_SOURCE_DIR or
  // working directory stops the test here instead of showing up as a difference in layout.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(XMLDictionary::ExportXMLString(EveryKind(), plist), golden);
}

INSTANTIATE_TEST_SUITE_P(Dialects, GoldenDocument, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "plist" : "xmldict"; });

TEST(XMLDictionaryExport, EmptyDictionaryInEachDialect) {
  const fw::Dictionary empty;
  EXPECT_EQ(XMLDictionary::ExportXMLString(empty, false), kDecl + kXmldictType + "<xmldict version=\"1.1\">\n</xmldict>\n");
  EXPECT_EQ(XMLDictionary::ExportXMLString(empty, true),
            kDecl + kPlistType + "<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>\n");
}

TEST(XMLDictionaryExport, NestedEmptyDictionaryAtDepthTwo) {
  fw::Dictionary inner, outer, top;
  outer.SetValue("b", inner);
  top.SetValue("a", outer);
  // The root's children stand at one tab and each dictionary adds one more. An empty dictionary is
  // still written as a start and an end tag on separate lines, not as a self-closing element.
  EXPECT_EQ(Body(top), "\n\t<key>a</key>\n\t<dict>\n\t\t<key>b</key>\n\t\t<dict>\n\t\t</dict>\n\t</dict>\n");
}

TEST(XMLDictionaryExport, DocumentObjectCarriesNoDocumentType) {
  const std::string s = XMLDictionary::ExportXML(EveryKind(), false).ToString();
  EXPECT_EQ(s.find("DOCTYPE"), std::string::npos);
  // The 11 is the length of "</xmldict>" (10 characters) plus its line end, so the root's end tag
  // must be the very last line.
  EXPECT_EQ(s.rfind("</xmldict>\n"), s.size() - 11);
}

TEST(XMLDictionaryExport, RealTexts) {
  // A zero before the point is dropped, at least one digit follows it, and no exponent is used,
  // even for 1e20. Rounding is to 15 places: 0.1 + 0.2 is slightly more than 0.3 in binary and
  // still gives ".3", while 2.0 / 3.0 ends in 7 because its last place is rounded up.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {2.0, "2.0"},
      {0.5, ".5"},
      {0.0, ".0"},
      {-0.25, "-.25"},
      {0.1 + 0.2, ".3"},
      {1.0 / 3.0, ".333333333333333"},
      {255.0, "255.0"},
      {-1234567.125, "-1234567.125"},
      {1e20, "100000000000000000000.0"},
      {2.0 / 3.0, ".666666666666667"},
  };
  for (const auto& c : cases) EXPECT_EQ(XMLDictionary::RealText(c.value), c.text) << c.value;
}

TEST(XMLDictionaryExport, RealTextKeepsTheFullStopInEveryLocale) {
  // German number formatting uses a comma as the decimal sign, which would make the XML unreadable
  // elsewhere. The check is an EXPECT, so the second SetUserLocale call still runs when it fails.
  fw::SetUserLocale("de_DE");
  EXPECT_EQ(XMLDictionary::RealText(-1.5), "-1.5");
  fw::SetUserLocale("");
}

TEST(XMLDictionaryExport, ColourTexts) {
  // The text is one hexadecimal number without leading zeros: RGB(1, 0, 0) is 0x010000 and becomes
  // "#10000". The fourth component, 0x80 in the last case, leaves no trace in the text.
  const struct {
    fw::Color colour;
    const char* text;
  } cases[] = {
      {fw::RGB(0, 0, 255), "#FF"},
      {fw::RGB(0, 0, 0), "#0"},
      {fw::RGB(255, 255, 255), "#FFFFFF"},
      {fw::RGB(1, 0, 0), "#10000"},
      {fw::RGB(0xAB, 0xCD, 0xEF, 0x80), "#ABCDEF"},
  };
  for (const auto& c : cases) EXPECT_EQ(XMLDictionary::ColorText(c.colour), c.text);
}

TEST(XMLDictionaryExport, HundredBytesGiveFourBase64LinesAtTheElementsIndent) {
  fw::Bytes bytes(100);
  // The cast keeps the low eight bits, so the values wrap: index 36 gives 252 and index 37 gives
  // 259 - 256 = 3.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  fw::Dictionary inner, top;
  inner.SetValue("block", std::make_shared<fw::Bytes>(bytes));
  top.SetValue("inner", inner);
  const std::string body = Body(top);
  // The 6 is the length of "<data>", so the content starts right behind the start tag.
  const size_t open = body.find("<data>") + 6;
  const std::string content = body.substr(open, body.find("</data>") - open);
  // Each line is preceded by a line end and two tabs (the element's depth),
  // and the end tag stands on a line of its own at the same indent.
  std::vector<size_t> lengths;
  std::string joined;
  size_t at = 0;
  while (at < content.size()) {
    // This has to be an ASSERT, since the next step skips three characters on the strength of it.
    // The last turn meets the indent in front of the end tag, with an empty line behind it that is
    // not counted as data.
    ASSERT_EQ(content.compare(at, 3, "\n\t\t"), 0) << content;
    at += 3;
    const size_t next = content.find('\n', at);
    const std::string line = content.substr(at, (next == std::string::npos ? content.size() : next) - at);
    if (!line.empty()) lengths.push_back(line.size());
    joined += line;
    at += line.size();
  }
  // 100 bytes make 33 groups of three and one byte over, so 33 * 4 + 4 = 136 characters. Cut at
  // 45, that is three full lines (135) and one character.
  EXPECT_EQ(lengths, (std::vector<size_t>{45, 45, 45, 1}));
  EXPECT_EQ(joined.size(), 136u);
  EXPECT_EQ(joined.substr(132), "tQ==");  // the last byte alone, 99 * 7 mod 256 = 0xB5, padded
  fw::Dictionary back;
  // Since 45 is not a multiple of 4, the lines cut through Base64 groups. Reading back shows that
  // the decoder joins the lines before it decodes.
  ASSERT_TRUE(XMLDictionary::LoadXML(back, XMLDictionary::ExportXMLString(top, false)));
  EXPECT_EQ(*back.Value("inner").DictionaryValue().Value("block").BytesValue(), bytes);
}

TEST(XMLDictionaryExport, ContainerMetAgainIsWrittenEmpty) {
  fw::Dictionary shared;
  shared.SetValue("v", 1);
  fw::Dictionary top;
  // Both keys refer to one dictionary object, not to two equal ones. Only the first place gets the
  // content, and the second keeps its key with an empty element.
  top.SetValue("first", shared);
  top.SetValue("second", shared);
  EXPECT_EQ(Body(top),
            "\n\t<key>first</key>\n\t<dict>\n\t\t<key>v</key>\n\t\t<integer>1</integer>\n\t</dict>"
            "\n\t<key>second</key>\n\t<dict>\n\t</dict>\n");

  fw::Dictionary self;
  self.SetValue("n", 2);
  // The dictionary now contains itself. Writing ends only because the inner occurrence is
  // recognised as already met and written empty.
  self.SetValue("me", self);
  fw::Dictionary holder;
  holder.SetValue("self", self);
  EXPECT_EQ(Body(holder),
            "\n\t<key>self</key>\n\t<dict>\n\t\t<key>n</key>\n\t\t<integer>2</integer>"
            "\n\t\t<key>me</key>\n\t\t<dict>\n\t\t</dict>\n\t</dict>\n");
  self.Remove("me");  // breaks the cycle, so the dictionary can be freed
}

// Every container met is looked up among all written before it: tens of
// thousands of them, distinct or one shared, are each written once.
TEST(XMLDictionaryExport, ManyContainersAreEachWrittenOnce) {
  constexpr size_t kItems = 30000;
  const auto shared = std::make_shared<fw::Collection>(fw::Collection{fw::Variant(int64_t{7})});
  const auto items = std::make_shared<fw::Collection>();
  // Even places get a fresh empty array each and odd places the same shared one, so 15000 items
  // point to one object. Index 1 is the first of them.
  for (size_t i = 0; i < kItems; ++i)
    items->push_back(i % 2 ? fw::Variant(shared) : fw::Variant(std::make_shared<fw::Collection>()));
  fw::Dictionary top;
  top.SetValue("items", fw::Variant(items));
  fw::Dictionary back;
  ASSERT_TRUE(XMLDictionary::LoadXML(back, XMLDictionary::ExportXMLString(top, false)));
  const std::shared_ptr<fw::Collection> read = back.Value("items").CollectionValue();
  ASSERT_EQ(read->size(), kItems);
  size_t holding = 0;
  for (const fw::Variant& item : *read) holding += item.CollectionValue()->size();
  EXPECT_EQ(holding, 1u);  // the shared array's one integer, at its first place only
  EXPECT_EQ((*read)[1].CollectionValue()->size(), 1u);
}

TEST(XMLDictionaryExport, NilKeyWritesNoKeyElement) {
  fw::Dictionary d;
  // The value stands without a key in front of it, and the reader drops such values, so this entry
  // does not survive a round trip.
  d.SetValue(fw::Variant(), "alone");
  EXPECT_EQ(Body(d), "\n\t<string>alone</string>\n");
}

TEST(XMLDictionaryExport, ArrayItemsAndValuesPlistCannotHold) {
  auto items = std::make_shared<fw::Collection>(fw::Collection{"a", "b", "c"});
  fw::Dictionary d;
  d.SetValue("list", items);
  EXPECT_EQ(Body(d), "\n\t<key>list</key>\n\t<array>\n\t\t<string>a</string>\n\t\t<string>b</string>"
                     "\n\t\t<string>c</string>\n\t</array>\n");

  fw::Dictionary odd;
  // A structure value has no element of its own and is written like nil: as null in the xmldict
  // dialect, as false in the plist one, where the colour and the file become false too.
  odd.SetValue("structure", fw::StructureValue{"XYZColor", fw::Bytes(24)});
  odd.SetValue("nil", fw::Variant());
  odd.SetValue("colour", fw::RGB(1, 2, 3));
  odd.SetValue("file", fw::FolderItem("/tmp/x"));
  EXPECT_EQ(Body(odd), "\n\t<key>structure</key>\n\t<null/>\n\t<key>nil</key>\n\t<null/>\n\t<key>colour</key>"
                       "\n\t<color>#10203</color>\n\t<key>file</key>\n\t<file>\n\tL3RtcC94\n\t</file>\n");
  const std::string plist = XMLDictionary::ExportXMLString(odd, true);
  EXPECT_NE(plist.find("<key>structure</key>\n\t<false/>\n\t<key>nil</key>\n\t<false/>\n\t<key>colour</key>"
                       "\n\t<false/>\n\t<key>file</key>\n\t<false/>\n</dict>"),
            std::string::npos)
      << plist;
}

class SaveXMLFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("xmldict-save-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The hook outlives the test that sets it, so it is cleared here. TearDown runs after a failed
    // ASSERT as well, and later saves are not disturbed.
    fw::testing::SetAtomicWriteStepHook(nullptr);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(SaveXMLFile, WritesTheTextFormAndReplacesAnOldFile) {
  const std::string path = (folder_ / "doc.xml").string();
  const fw::FolderItem file(path);
  fw::Dictionary first;
  first.SetValue("a", 1);
  ASSERT_TRUE(XMLDictionary::SaveXML(first, file, false));
  const fw::Dictionary every = EveryKind();
  // The second save goes to the same path in the other dialect, so the comparison below fails if
  // anything of the first document is left.
  ASSERT_TRUE(XMLDictionary::SaveXML(every, file, true));
  EXPECT_EQ(ReadBytes(path), XMLDictionary::ExportXMLString(every, true));
  // These three bytes are the UTF-8 byte order mark, which must not be written.
  EXPECT_NE(ReadBytes(path).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(SaveXMLFile, FailureBeforeTheRenameKeepsTheOldFileAndAnswersFalse) {
  const std::string path = (folder_ / "doc.xml").string();
  const fw::FolderItem file(path);
  fw::Dictionary first;
  first.SetValue("a", 1);
  ASSERT_TRUE(XMLDictionary::SaveXML(first, file, false));
  const std::string old = ReadBytes(path);
  // The exception is thrown inside the save, at step 3. SaveXML has to turn it into false, and the
  // bytes read before must still be there.
  fw::testing::SetAtomicWriteStepHook([](int step) {
    if (step == 3) throw fw::IOException("cannot replace the file (test)");
  });
  EXPECT_FALSE(XMLDictionary::SaveXML(EveryKind(), file, false));
  EXPECT_EQ(ReadBytes(path), old);
}

TEST_F(SaveXMLFile, FolderThatDoesNotExistAnswersFalseAndInvalidItemRaises) {
  EXPECT_FALSE(XMLDictionary::SaveXML(EveryKind(), fw::FolderItem((folder_ / "none" / "doc.xml").string()), false));
  // A default-made FolderItem raises when saving, whereas LoadXML answers false for the same item.
  EXPECT_THROW(XMLDictionary::SaveXML(EveryKind(), fw::FolderItem(), false), fw::NilObjectException);
}

}  // namespace
