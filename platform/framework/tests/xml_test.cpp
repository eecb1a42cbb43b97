#include <gtest/gtest.h>

#include "fw/exceptions.h"
#include "fw/xml.h"

namespace {

const char* kSpaced = "<plist><key> k </key>\n\t<string>   </string></plist>";

TEST(XmlTest, WhitespacePreservationDecidesWhatStaysInTheTree) {
  struct Case {
    bool preserve;
    size_t rootChildren;
    size_t stringChildren;
  };
  for (const Case& c : {Case{true, 3, 1}, Case{false, 2, 0}}) {
    SCOPED_TRACE(c.preserve);
    fw::XmlDocument doc = fw::XmlDocument::Parse(kSpaced, c.preserve);
    fw::XmlNode root = doc.DocumentElement();
    EXPECT_EQ(root.ChildCount(), c.rootChildren);
    EXPECT_EQ(root.LastChild().ChildCount(), c.stringChildren);
    EXPECT_EQ(root.FirstChild().FirstChild().Value(), " k ");
  }
  fw::XmlDocument kept = fw::XmlDocument::Parse(kSpaced, true);
  EXPECT_EQ(kept.ToString(), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kSpaced);
  EXPECT_EQ(kept.DocumentElement().Child(1).GetType(), fw::XmlNode::Type::Text);
}

TEST(XmlTest, RefusesDTDsEntitiesAndBadMarkup) {
  const char* bad[] = {
      "<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>",
      "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>",
      "<a>&undeclared;</a>",
      "<a b=\"&x;\"/>",
      "<a><b></a>",
      "",
      "just text",
  };
  for (const char* text : bad) {
    try {
      fw::XmlDocument::Parse(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const fw::XMLException& e) {
      EXPECT_NE(e.ErrorNumber(), 0) << "a refusal carries the parser's error code: " << text;
    }
  }
  // The predefined entities, character references and look-alikes inside
  // comments and CDATA are fine.
  fw::XmlDocument ok = fw::XmlDocument::Parse("<a t=\"&quot;&#65;\">&lt;&#x42;&amp;<!-- &c; --><![CDATA[&d;]]></a>");
  EXPECT_EQ(ok.DocumentElement().GetAttribute("t"), "\"A");
  EXPECT_EQ(ok.DocumentElement().FirstChild().Value(), "<B&");
  EXPECT_EQ(ok.DocumentElement().Child(2).GetType(), fw::XmlNode::Type::CDATA);
}

TEST(XmlTest, BuildsNavigatesAndSerialisesWithoutAddedWhitespace) {
  fw::XmlDocument doc;
  fw::XmlNode root = doc.AppendChild(doc.CreateElement("dict"));
  fw::XmlNode b = doc.CreateElement("b");
  fw::XmlNode a = doc.CreateElement("a");
  root.AppendChild(b);
  root.Insert(a, b);
  a.SetAttribute("x", "1 & 2");
  b.AppendChild(doc.CreateTextNode("<text>"));
  root.AppendChild(doc.CreateComment("c"));
  EXPECT_EQ(doc.ToString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dict><a x=\"1 &amp; 2\"/><b>&lt;text&gt;</b><!--c--></dict>");
  EXPECT_EQ(root.ChildCount(), 3u);
  EXPECT_EQ(root.Child(1).Name(), "b");
  EXPECT_EQ(b.PreviousSibling(), a);
  EXPECT_EQ(b.Parent(), root);
  EXPECT_TRUE(doc.AsNode().FirstChild() == root);
  EXPECT_TRUE(root.NextSibling().IsNull());  // the store of unplaced nodes stays hidden
  EXPECT_EQ(doc.AsNode().ChildCount(), 1u);
  EXPECT_THROW(root.Child(3), fw::OutOfBoundsException);
  EXPECT_THROW(a.AppendChild(root), fw::InvalidParentException);
}

TEST(XmlTest, ImportsNodesDeepOrShallowFromAnotherDocument) {
  fw::XmlDocument src = fw::XmlDocument::Parse("<r><item k=\"v\"><sub>t</sub></item></r>");
  fw::XmlDocument dst = fw::XmlDocument::Parse("<out/>");
  fw::XmlNode item = src.DocumentElement().FirstChild();
  EXPECT_THROW(dst.DocumentElement().AppendChild(item), fw::InvalidParentException);
  dst.DocumentElement().AppendChild(dst.ImportNode(item, true));
  dst.DocumentElement().AppendChild(dst.ImportNode(item, false));
  EXPECT_EQ(dst.DocumentElement().ToString(), "<out><item k=\"v\"><sub>t</sub></item><item k=\"v\"/></out>");
  EXPECT_EQ(src.DocumentElement().ChildCount(), 1u);  // the source is untouched
}

}  // namespace
