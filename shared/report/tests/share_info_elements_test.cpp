// The element helpers and the cleaning of texts that enter a record.
#include <gtest/gtest.h>

#include "fw/exceptions.h"
#include "report/ShareInfoElements.h"

namespace {

// The root element comes back through the parameter and the document as the result, so a test can
// add to the one and print the other.
fw::XmlDocument NewRecord(fw::XmlNode& root) {
  fw::XmlDocument doc;
  root = doc.AppendChild(doc.CreateElement("Record"));
  return doc;
}

TEST(ShareInfoElements, TextElementsAreSiblingsInCallOrderAndEscaped) {
  fw::XmlNode root;
  fw::XmlDocument doc = NewRecord(root);
  ShareInfo::AddTextElement(doc, root, "Name", "a<b>&c");
  ShareInfo::AddTextElement(doc, root, "Name", "");
  // An element without a text child prints in the short form, while a text element given "" keeps
  // its opening and closing tags.
  fw::XmlNode empty = ShareInfo::AddElement(doc, root, "Empty");
  EXPECT_EQ(empty.Parent(), root);
  EXPECT_EQ(doc.DocumentElement().ToString(), "<Record><Name>a&lt;b&gt;&amp;c</Name><Name></Name><Empty/></Record>");
}

TEST(ShareInfoElements, AppendXmlCopiesTheTreeAfterExistingChildren) {
  fw::XmlNode root;
  fw::XmlDocument doc = NewRecord(root);
  ShareInfo::AddTextElement(doc, root, "First", "1");
  fw::XmlDocument other = fw::XmlDocument::Parse("<PXR version=\"2\"><Test id=\"a\"><V>3</V></Test></PXR>");
  ShareInfo::AppendXML(doc, other.DocumentElement());
  EXPECT_EQ(doc.DocumentElement().ToString(),
            "<Record><First>1</First><PXR version=\"2\"><Test id=\"a\"><V>3</V></Test></PXR></Record>");
  // The source must be unchanged: its tree is copied, not moved into the record.
  EXPECT_EQ(other.DocumentElement().ToString(), "<PXR version=\"2\"><Test id=\"a\"><V>3</V></Test></PXR>");
  // A document without a root has no place for the copy, so the call throws.
  fw::XmlDocument noRoot;
  EXPECT_THROW(ShareInfo::AppendXML(noRoot, other.DocumentElement()), fw::NilObjectException);
}

// Each byte that can't be decoded becomes one replacement character: the cut sequence E2 82 gives
// two, the encoded surrogate three. Characters that decode but are not allowed in XML, such as
// NUL, bell and U+FFFE, are dropped instead. The explicit length 19 takes the embedded NUL and the
// closing one into the string.
TEST(ShareInfoElements, OutsideTextsBecomeValidXmlText) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Display \xC3\xA9", "Display \xC3\xA9"},
      {"bad\xFF" "byte", "bad\xEF\xBF\xBD" "byte"},
      {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"over\xC0\xAF", "over\xEF\xBF\xBD\xEF\xBF\xBD"},
      {std::string("nul\0bell\x07tab\tline\n", 19), "nulbelltab\tline\n"},
      {"surrogate\xED\xA0\x80", "surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"noncharacter\xEF\xBF\xBE", "noncharacter"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShareInfo::XmlSafeText(c.in), c.out) << c.in;
}

}  // namespace
