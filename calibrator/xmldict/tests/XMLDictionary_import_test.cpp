// Reading dictionary XML documents: root rules, key pairing, the "dict"
// merge, element contents, hostile documents, and round trips of every
// value kind through both dialects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "fw/date.h"
#include "fw/files.h"
#include "fw/format.h"
#include "fw/xml.h"
#include "xmldict/XMLDictionary.h"
#include "xmldict_test_support.h"

namespace {

using xmldict_test::EveryKind;

// A compact text of a value: kind letter, then the value.
std::string Dump(const fw::Variant& v) {
  using T = fw::Variant::Type;
  switch (v.GetType()) {
    case T::Nothing: return "nil";
    case T::Boolean: return v.BooleanValue() ? "true" : "false";
    case T::Integer: return "i" + std::to_string(v.IntegerValue());
    // A whole number loses its decimals here: 2.0 is dumped as "r2", unlike the "2.0" written to
    // XML.
    case T::Double: return "r" + fw::DoubleToText(v.DoubleValue());
    case T::Text: return "'" + v.StringValue() + "'";
    case T::Date: return "d" + fw::SQLDateTime(v.DateValue());
    case T::Color: return "c" + XMLDictionary::ColorText(v.ColorValue());
    // Only the length is shown, so equal dumps do not prove equal bytes. RoundTrip compares the
    // contents separately.
    case T::Bytes: return "b" + std::to_string(v.BytesValue()->size());
    case T::File: return "f" + v.FolderItemValue().Path();
    case T::Collection: {
      std::string s = "[";
      // A size above 1 means that something already follows the opening bracket, so the comma goes
      // before every item but the first.
      for (const auto& item : *v.CollectionValue()) s += (s.size() > 1 ? "," : "") + Dump(item);
      return s + "]";
    }
    case T::Dictionary: {
      const fw::Dictionary d = v.DictionaryValue();
      std::string s = "{";
      // Entries appear in the dictionary's own key order, so an expected dump fixes the order as
      // well as the values.
      for (size_t i = 0; i < d.Count(); ++i)
        s += (i ? "," : "") + d.Key(i).StringValue() + "=" + Dump(d.Value(d.Key(i)));
      return s + "}";
    }
    // Kinds without a case, such as a structure value, end up here.
    default: return "?";
  }
}

const std::string kKV = "<key>k</key><string>v</string>";

// The dump covers the whole target, so it also shows what was dropped without the document being
// refused. In keyKeyString the second key displaces the first and the string is not stored under
// either, yet the document is accepted and the dump is "{}".
struct ReadCase {
  const char* name;
  std::string document;
  // This is the answer of LoadXML. True does not mean that every value was understood: a bad
  // colour, date or file path is stored as nil under its key, and reading goes on.
  bool accepted;
  std::string dump;  // the target after reading into an empty dictionary
};

class ReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTable, ReadsAsExpected) {
  const ReadCase& c = GetParam();
  fw::Dictionary target;
  // Both checks are EXPECTs, so the target is examined after a refusal too. A refused document
  // must leave nothing behind, hence the "{}" in those cases.
  EXPECT_EQ(XMLDictionary::LoadXML(target, c.document), c.accepted);
  EXPECT_EQ(Dump(target), c.dump);
}

// Integer texts are cut towards zero (2.9 gives 2, -2.9 gives -2) and held at the int64 limits
// when too large. 9007199254740993 is 2^53 + 1, which a detour through a double would change.
// "#1000000" is one above the largest colour, so it gives nil. "dG1w" decodes to the relative path
// "tmp" and "/w==" to the byte 0xFF, which is not UTF-8, so both files are nil. A repeated key
// merges dictionaries but replaces arrays: l ends as [2].
INSTANTIATE_TEST_SUITE_P(
    Documents, ReadTable,
    ::testing::Values(
        ReadCase{"plist10", "<plist version=\"1.0\"><dict>" + kKV + "</dict></plist>", true, "{k='v'}"},
        ReadCase{"plistNoVersion", "<plist><dict>" + kKV + "</dict></plist>", true, "{k='v'}"},
        ReadCase{"plist11Refused", "<plist version=\"1.1\"><dict>" + kKV + "</dict></plist>", false, "{}"},
        ReadCase{"plistArrayFirst", "<plist><array/><dict>" + kKV + "</dict></plist>", false, "{}"},
        ReadCase{"plistOnlyWhitespaceAndComments", "<plist> <!-- none -->\n</plist>", false, "{}"},
        ReadCase{"otherRoot11", "<anything version=\"1.1\">" + kKV + "</anything>", true, "{k='v'}"},
        ReadCase{"otherRoot110", "<anything version=\"1.10\">" + kKV + "</anything>", true, "{k='v'}"},
        ReadCase{"otherRoot12Refused", "<anything version=\"1.2\">" + kKV + "</anything>", false, "{}"},
        ReadCase{"notWellFormed", "<xmldict><key>k</xmldict>", false, "{}"},
        ReadCase{"empty", "", false, "{}"},
        ReadCase{"pairAcrossWhitespaceAndComments",
                 "<xmldict>\n\t<key>k</key>\n <!-- c --> <?pi x?>\n\t<integer>3</integer></xmldict>", true, "{k=i3}"},
        ReadCase{"keyKeyString", "<xmldict><key>a</key><key>b</key><string>x</string></xmldict>", true, "{}"},
        ReadCase{"trailingKeyDropped", "<xmldict>" + kKV + "<key>t</key></xmldict>", true, "{k='v'}"},
        ReadCase{"valueWithoutKeyDropped", "<xmldict><string>lost</string>" + kKV + "</xmldict>", true, "{k='v'}"},
        ReadCase{"unknownElementLosesKey",
                 "<xmldict><key>a</key><bogus>1</bogus><string>x</string>" + kKV + "</xmldict>", true, "{k='v'}"},
        ReadCase{"keyInsideArray",
                 "<xmldict><key>l</key><array><string>x</string><key>ignored</key><integer>2</integer>"
                 "<null/></array></xmldict>",
                 true, "{l=['x',i2,nil]}"},
        ReadCase{"nullUnderKey", "<xmldict><key>n</key><null/></xmldict>", true, "{n=nil}"},
        ReadCase{"integerTexts",
                 "<xmldict><key>a</key><integer>2.9</integer><key>b</key><integer>-2.9</integer>"
                 "<key>c</key><integer> 12 </integer><key>d</key><integer></integer>"
                 "<key>e</key><integer>99999999999999999999</integer><key>f</key><integer>-1e30</integer>"
                 "<key>g</key><integer>9007199254740993</integer></xmldict>",
                 true,
                 "{a=i2,b=i-2,c=i12,d=i0,e=i9223372036854775807,f=i-9223372036854775808,g=i9007199254740993}"},
        ReadCase{"booleansIgnoreContent",
                 "<xmldict><key>t</key><true>no</true><key>f</key><false>yes</false></xmldict>", true,
                 "{t=true,f=false}"},
        ReadCase{"stringWithMarkupCommentAndCdata",
                 "<xmldict><key>s</key><string>a <b>bold</b> c<!-- note --><![CDATA[<x>]]>&amp;<?p q?></string>"
                 "</xmldict>",
                 true, "{s='a <b>bold</b> c<!-- note --><![CDATA[<x>]]>&<?p q?>'}"},
        ReadCase{"whitespaceKept", "<xmldict><key> k </key><string>   </string></xmldict>", true, "{ k ='   '}"},
        ReadCase{"colours",
                 "<xmldict><key>b</key><color>#FF</color><key>w</key><color>#FFFFFF</color>"
                 "<key>bad</key><color>#GG</color><key>big</key><color>#1000000</color></xmldict>",
                 true, "{b=c#FF,w=c#FFFFFF,bad=nil,big=nil}"},
        ReadCase{"dataInLinesAndEmpty",
                 "<xmldict><key>d</key><data>\n\t\tAAEC\n\t\t+g==\n\t</data><key>e</key><data/></xmldict>", true,
                 "{d=b4,e=b0}"},
        ReadCase{"fileIsAPathOnly",
                 "<xmldict><key>f</key><file>L3RtcC94</file><key>rel</key><file>dG1w</file>"
                 "<key>bad</key><file>/w==</file></xmldict>",
                 true, "{f=f/tmp/x,rel=nil,bad=nil}"},
        ReadCase{"dates",
                 "<xmldict><key>d</key><date>2024-03-05 14:07:09</date><key>bad</key><date>soon</date></xmldict>",
                 true, "{d=d2024-03-05 14:07:09,bad=nil}"},
        ReadCase{"dictMerge",
                 "<xmldict><key>m</key><dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer></dict>"
                 "<key>m</key><dict><key>b</key><integer>3</integer><key>c</key><integer>4</integer></dict>"
                 "<key>l</key><array><integer>1</integer></array><key>l</key><array><integer>2</integer></array>"
                 "</xmldict>",
                 true, "{m={a=i1,b=i3,c=i4},l=[i2]}"},
        ReadCase{"doctypeWithEntityRefused",
                 "<?xml version=\"1.0\"?>\n<!DOCTYPE xmldict [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
                 "<xmldict version=\"1.1\"><key>k</key><string>&e;</string></xmldict>",
                 false, "{}"},
        ReadCase{"externalDoctypeLineNotRead",
                 "<?xml version=\"1.0\"?>\n<!DOCTYPE xmldict PUBLIC \"-//X//DTD XMLDICT 1.1//EN\" "
                 "\"http://127.0.0.1:1/none.dtd\">\n<xmldict version=\"1.1\">" +
                     kKV + "</xmldict>",
                 true, "{k='v'}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds `depth` containers inside each other below the root, the innermost one empty. The same
// text serves for "array", because keys inside an array are ignored.
std::string Nested(const std::string& element, int depth) {
  std::string s = "<xmldict version=\"1.1\">";
  for (int i = 0; i < depth; ++i) s += "<key>k</key><" + element + ">";
  for (int i = 0; i < depth; ++i) s += "</" + element + ">";
  return s + "</xmldict>";
}

TEST(XMLDictionaryImport, DepthIsLimitedTo256Containers) {
  fw::Dictionary target;
  // The root is not counted: 256 dictionaries below it are still accepted.
  EXPECT_TRUE(XMLDictionary::LoadXML(target, Nested("dict", 256)));
  for (const char* element : {"dict", "array"}) {
    // Each element gets a fresh target, so the count below can only come from the document just
    // refused.
    fw::Dictionary deep;
    EXPECT_FALSE(XMLDictionary::LoadXML(deep, Nested(element, 300))) << element;
    EXPECT_EQ(deep.Count(), 0u);
  }
  fw::Dictionary huge;
  // A reader that went one call deeper per element without a limit could use up the stack at this
  // depth. The document has to be refused with a plain false.
  EXPECT_FALSE(XMLDictionary::LoadXML(huge, Nested("dict", 100000)));
}

TEST(XMLDictionaryImport, NodeContentsKeepsTextAndMarkupInOrder) {
  const fw::XmlDocument doc =
      fw::XmlDocument::Parse("<string>\n  one <i a=\"1\">two</i>  <!--three-->\n</string>", true);
  // Everything between the tags counts, including the leading line end, the two spaces between the
  // element and the comment, and the attribute with its quotes.
  EXPECT_EQ(XMLDictionary::NodeContents(doc.DocumentElement()), "\n  one <i a=\"1\">two</i>  <!--three-->\n");
  // An element without content gives an empty text rather than an error.
  const fw::XmlDocument empty = fw::XmlDocument::Parse("<string/>", true);
  EXPECT_EQ(XMLDictionary::NodeContents(empty.DocumentElement()), "");
}

TEST(XMLDictionaryImport, LoadingMergesIntoWhatTheTargetHolds) {
  fw::Dictionary target, inner;
  inner.SetValue("keep", 1);
  inner.SetValue("change", 2);
  target.SetValue("inner", inner);
  target.SetValue("other", "stays");
  // LoadXML also takes parsed documents and files; the explicit std::string selects the form that
  // reads text.
  ASSERT_TRUE(XMLDictionary::LoadXML(
      target, std::string("<xmldict><key>inner</key><dict><key>change</key><integer>3</integer></dict></xmldict>")));
  // Only "change" is named in the document. Its sibling "keep" and the top-level "other" must
  // survive, and the keys stay in their old order.
  EXPECT_EQ(Dump(target), "{inner={keep=i1,change=i3},other='stays'}");
  // The merge fills the dictionary that is already there instead of putting a new one in its
  // place, so code that holds `inner` sees the new values.
  EXPECT_TRUE(target.Value("inner").DictionaryValue().SameObject(inner));
}

TEST(XMLDictionaryImport, ParsedDocumentAndFileEntryPoints) {
  fw::Dictionary fromDoc;
  // The exported document object goes straight to the reader without being turned into text first.
  ASSERT_TRUE(XMLDictionary::LoadXML(fromDoc, XMLDictionary::ExportXML(EveryKind(), false)));
  EXPECT_EQ(Dump(fromDoc), Dump(EveryKind()));

  const auto folder = std::filesystem::temp_directory_path() / ("xmldict-load-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const fw::FolderItem file((folder / "doc.xml").string());
  ASSERT_TRUE(XMLDictionary::SaveXML(EveryKind(), file, false));
  fw::Dictionary fromFile;
  EXPECT_TRUE(XMLDictionary::LoadXML(fromFile, file));
  EXPECT_EQ(Dump(fromFile), Dump(EveryKind()));
  fw::Dictionary none;
  // A missing file and a default-made item both answer false when loading. Saving to such an item
  // raises instead.
  EXPECT_FALSE(XMLDictionary::LoadXML(none, fw::FolderItem((folder / "missing.xml").string())));
  EXPECT_FALSE(XMLDictionary::LoadXML(none, fw::FolderItem()));
  std::filesystem::remove_all(folder);
}

class RoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(RoundTrip, EveryValueKind) {
  const bool plist = GetParam();
  fw::Dictionary d = EveryKind();
  // A double has 53 bits of precision, so 2^63 - 1 would be rounded to 2^63 on the way through
  // one. The two limits and the value next to the upper one show that integers stay whole.
  d.SetValue("max", std::numeric_limits<int64_t>::max());
  d.SetValue("min", std::numeric_limits<int64_t>::min());
  // A reader that rounds and then holds the result at the limit would still return the right
  // answer for "max". It would return that same limit here, one too many.
  d.SetValue("nearMax", std::numeric_limits<int64_t>::max() - 1);
  d.SetValue("third", 1.0 / 3.0);
  d.SetValue("negative", -0.25);
  d.SetValue("white", fw::RGB(255, 255, 255));
  // Holds letters of two and three UTF-8 bytes, both kinds of quotes, a tab, and the characters
  // that must be escaped in XML text. Without escaping, "<tag>" would be read as an element.
  d.SetValue("unicode", "Grüße \xE2\x82\xAC \"q\" 'a' <tag> & \t tab");
  fw::Dictionary back;
  ASSERT_TRUE(XMLDictionary::LoadXML(back, XMLDictionary::ExportXMLString(d, plist)));
  EXPECT_EQ(back.Value("max").IntegerValue(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(back.Value("min").IntegerValue(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(back.Value("nearMax").IntegerValue(), std::numeric_limits<int64_t>::max() - 1);
  // Five thousand million does not fit in 32 bits, so a narrower integer anywhere on the way would
  // show here.
  EXPECT_EQ(back.Value("big").IntegerValue(), 5000000000);
  // Doubles are written rounded to 15 places.
  EXPECT_EQ(back.Value("third").DoubleValue(), 0.333333333333333);
  // -0.25 is exact in binary and short in decimal, so it returns unchanged, although its text
  // "-.25" has no zero before the point.
  EXPECT_EQ(back.Value("negative").DoubleValue(), -0.25);
  EXPECT_EQ(back.Value("unicode").StringValue(), d.Value("unicode").StringValue());
  EXPECT_EQ(Dump(back.Value("inner")), "{two=r2}");
  EXPECT_EQ(Dump(back.Value("items")), "['x',i7]");
  // The contents are compared through the pointers, since Dump would show only the length of 4.
  EXPECT_EQ(*back.Value("bytes").BytesValue(), *d.Value("bytes").BytesValue());
  EXPECT_EQ(back.Value("when").DateValue(), d.Value("when").DateValue());
  EXPECT_EQ(Dump(back.Value("yes")) + Dump(back.Value("no")), "truefalse");
  // No entry may be lost in either dialect. Values that the plist dialect cannot hold still keep
  // their keys.
  EXPECT_EQ(back.Count(), d.Count());
  if (plist) {
    // The property-list dialect has no nil, colour or file: they come back false.
    for (const char* key : {"nothing", "colour", "white", "where"}) EXPECT_EQ(Dump(back.Value(key)), "false") << key;
  } else {
    EXPECT_TRUE(back.Value("nothing").IsNull());
    EXPECT_EQ(back.Value("colour").ColorValue(), fw::RGB(0, 0, 255));
    EXPECT_EQ(back.Value("white").ColorValue(), fw::RGB(255, 255, 255));
    // The file element carries the path in Base64, and only the path is compared here.
    EXPECT_EQ(back.Value("where").FolderItemValue().Path(), "/tmp/chart.xml");
  }
}

// The names from the lambda replace the numeric suffixes, so a failure report tells which dialect
// broke.
INSTANTIATE_TEST_SUITE_P(Dialects, RoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "plist" : "xmldict"; });

}  // namespace
