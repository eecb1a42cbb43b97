/*
 * Checks XML parsing, tree editing and serialising by comparing small documents with literal
 * results. Text goes in through Parse or LoadXml, or a tree is built from nodes the document
 * creates, and then node values, child counts and ToString output are compared. A created or
 * imported node has no place in the tree until it is appended or inserted, and a node of another
 * document must pass through ImportNode first. The tests use no fixture and share only one input
 * string, which none of them changes, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "fw/exceptions.h"
#include "fw/xml.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Holds three kinds of whitespace: padding around real text, a gap between elements, and an
// element with nothing but spaces. The key comes first and the string last, which the FirstChild
// and LastChild checks rely on.
const char* kSpaced = "<plist><key> k </key>\n\t<string>   </string></plist>";

TEST(XmlTest, WhitespacePreservationDecidesWhatStaysInTheTree) {
  struct Case {
    bool preserve;
    size_t rootChildren;
    size_t stringChildren;
  };
  // With preservation the root has key, gap text and string, so 3 children, and the string keeps
  // its one text node. Without it both whitespace-only nodes go, leaving 2 and 0. The padding in "
  // k " survives either way, because that node is not whitespace only.
  for (const Case& c : {Case{true, 3, 1}, Case{false, 2, 0}}) {
    SCOPED_TRACE(c.preserve);
    fw::XmlDocument doc = fw::XmlDocument::Parse(kSpaced, c.preserve);
    fw::XmlNode root = doc.DocumentElement();
    EXPECT_EQ(root.ChildCount(), c.rootChildren);
    EXPECT_EQ(root.LastChild().ChildCount(), c.stringChildren);
    EXPECT_EQ(root.FirstChild().FirstChild().Value(), " k ");
  }
  fw::XmlDocument kept = fw::XmlDocument::Parse(kSpaced, true);
  // The input has no XML declaration, so the writer's own is put in front; the rest must come back
  // byte for byte.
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
      // Reached only if Parse returned. The failure is not fatal, so the remaining texts are still
      // tried.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const fw::XMLException& e) {
      EXPECT_NE(e.ErrorNumber(), 0) << "a refusal carries the parser's error code: " << text;
    }
  }
  // The predefined entities, character references and look-alikes inside
  // comments and CDATA are fine.
  fw::XmlDocument ok = fw::XmlDocument::Parse("<a t=\"&quot;&#65;\">&lt;&#x42;&amp;<!-- &c; --><![CDATA[&d;]]></a>");
  EXPECT_EQ(ok.DocumentElement().GetAttribute("t"), "\"A");
  // The two entities and the character reference between them merge into one text node, which
  // makes the comment child 1 and the CDATA section child 2.
  EXPECT_EQ(ok.DocumentElement().FirstChild().Value(), "<B&");
  EXPECT_EQ(ok.DocumentElement().Child(2).GetType(), fw::XmlNode::Type::CDATA);
}

TEST(XmlTest, BuildsNavigatesAndSerialisesWithoutAddedWhitespace) {
  fw::XmlDocument doc;
  fw::XmlNode root = doc.AppendChild(doc.CreateElement("dict"));
  fw::XmlNode b = doc.CreateElement("b");
  fw::XmlNode a = doc.CreateElement("a");
  root.AppendChild(b);
  // The second argument is the node to insert before: a is created after b but is written ahead of
  // it.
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
  // Three children give the valid indexes 0 to 2, so 3 is the first one past the end.
  EXPECT_THROW(root.Child(3), fw::OutOfBoundsException);
  // The root is the parent of a, so this append would make a cycle.
  EXPECT_THROW(a.AppendChild(root), fw::InvalidParentException);
}

TEST(XmlTest, AttributesComeInDocumentOrder) {
  const fw::XmlDocument doc = fw::XmlDocument::Parse("<r z=\"1\" a=\"&lt;2\" m=\"\"><c/>text</r>");
  const fw::XmlNode root = doc.DocumentElement();
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The order z, a, m is not alphabetical, so sorted output would fail here. Values come back
  // decoded, and an empty value still yields a pair.
  EXPECT_EQ(root.Attributes(), (Pairs{{"z", "1"}, {"a", "<2"}, {"m", ""}}));
  EXPECT_TRUE(root.FirstChild().Attributes().empty());
  EXPECT_TRUE(root.LastChild().Attributes().empty());  // a text node has none
  // A null node gives an empty list instead of throwing.
  EXPECT_TRUE(fw::XmlNode().Attributes().empty());
}

TEST(XmlTest, ImportsNodesDeepOrShallowFromAnotherDocument) {
  fw::XmlDocument src = fw::XmlDocument::Parse("<r><item k=\"v\"><sub>t</sub></item></r>");
  fw::XmlDocument dst = fw::XmlDocument::Parse("<out/>");
  fw::XmlNode item = src.DocumentElement().FirstChild();
  EXPECT_THROW(dst.DocumentElement().AppendChild(item), fw::InvalidParentException);
  dst.DocumentElement().AppendChild(dst.ImportNode(item, true));
  // A shallow import keeps the element's attributes and drops its children, hence the second item
  // without sub.
  dst.DocumentElement().AppendChild(dst.ImportNode(item, false));
  EXPECT_EQ(dst.DocumentElement().ToString(), "<out><item k=\"v\"><sub>t</sub></item><item k=\"v\"/></out>");
  EXPECT_EQ(src.DocumentElement().ChildCount(), 1u);  // the source is untouched
}

}  // namespace

namespace {

TEST(XmlTest, ADocumentHoldsOneElementAndNoTextOutsideIt) {
  // What readers of a file would otherwise take for a document without
  // values: the first element only, the rest dropped without a word.
  const char* refused[] = {
      "<?xml version=\"1.0\"?><a/><Preferences><k>v</k></Preferences>",
      "<?xml version=\"1.0\"?><Preferences><k>v</k></Preferences><a/>",
      "<a/>text",
      "text<a/>",
      "<a/>&amp;",
      "<a/><![CDATA[x]]>",
  };
  for (const char* text : refused) {
    for (bool preserve : {false, true}) {
      try {
        fw::XmlDocument::Parse(text, preserve);
        ADD_FAILURE() << "accepted: " << text;
      } catch (const fw::XMLException& e) {
        EXPECT_NE(e.ErrorNumber(), 0) << text;
        EXPECT_NE(std::string(e.what()).find("not well-formed"), std::string::npos) << e.what();
      }
    }
  }
  // Whitespace, comments and instructions may stand around the element; the
  // whitespace is no part of the document.
  const std::string around = "<?xml version=\"1.0\"?>\n<!--c-->\n<a>t</a>\n<?pi x?>\n";
  for (bool preserve : {false, true}) {
    fw::XmlDocument doc = fw::XmlDocument::Parse(around, preserve);
    EXPECT_EQ(doc.DocumentElement().Name(), "a");
    // The comment, the element and the instruction make 3. The line breaks between them add no
    // nodes even with preservation on, and the XML declaration is not counted.
    EXPECT_EQ(doc.AsNode().ChildCount(), 3u);
    EXPECT_EQ(doc.ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!--c--><a>t</a><?pi x?>");
  }
  // A refused text leaves the document as it was.
  fw::XmlDocument doc = fw::XmlDocument::Parse("<kept/>");
  EXPECT_THROW(doc.LoadXml("<a/><b/>"), fw::XMLException);
  EXPECT_EQ(doc.DocumentElement().Name(), "kept");
}

TEST(XmlTest, WritesOnlyTheCharactersXml10Allows) {
  const std::string kReplacement = "\xEF\xBF\xBD";
  // The expected text has one replacement for each bad byte, not one for each broken sequence: the
  // three-byte surrogate gives three and the cut-off pair gives two. The literals are split after
  // some hex escapes because a following letter such as b would be read as another hex digit.
  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"plain and non-ASCII text stays", "a \xC3\xA9 \xF0\x9F\x96\xA5 \t\n", "a \xC3\xA9 \xF0\x9F\x96\xA5 \t\n"},
      {"controls go", "a\x01" "b\x19" "c\x7F" "d", "abc\x7F" "d"},
      {"bytes that are no UTF-8 become U+FFFD", "H\xE9 \xC0\xAF", "H" + kReplacement + " " + kReplacement + kReplacement},
      {"surrogates and cut-off sequences too", "\xED\xA0\x80|\xE2\x84",
       kReplacement + kReplacement + kReplacement + "|" + kReplacement + kReplacement},
      {"the two non-characters go", "a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fw::XmlCharacters(c.in), c.out);
    fw::XmlDocument doc;
    fw::XmlNode root = doc.AppendChild(doc.CreateElement("r"));
    root.SetAttribute("a", c.in);
    root.AppendChild(doc.CreateTextNode(c.in));
    root.AppendChild(doc.CreateComment(c.in));
    const std::string text = doc.ToString();
    // No character reference to a character XML 1.0 forbids, and nothing that is no UTF-8.
    for (int forbidden = 1; forbidden < 0x20; ++forbidden) {
      // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0 allows.
      if (forbidden == 9 || forbidden == 10 || forbidden == 13) continue;
      EXPECT_EQ(text.find("&#" + std::to_string(forbidden) + ";"), std::string::npos) << text;
      EXPECT_EQ(text.find("&#0" + std::to_string(forbidden) + ";"), std::string::npos) << text;
    }
    // Filtering text that was already written must change nothing.
    EXPECT_EQ(fw::XmlCharacters(text), text);
    fw::XmlDocument back = fw::XmlDocument::Parse(text, true);
    // The first child is the text node and the last is the comment, so both kinds of content are
    // checked after a round trip.
    EXPECT_EQ(back.DocumentElement().FirstChild().Value(), c.out);
    EXPECT_EQ(back.DocumentElement().LastChild().Value(), c.out);
    // The rule holds for what is written; the tree keeps what it was given.
    EXPECT_EQ(root.FirstChild().Value(), c.in.substr(0, c.in.find('\0')));
    // A single node is written under the same rule as the whole document; cutting at the root tag
    // removes the declaration.
    EXPECT_EQ(root.ToString(), text.substr(text.find("<r")));
  }
  // An element name with a byte that is no UTF-8 stays a name.
  fw::XmlDocument doc;
  doc.AppendChild(doc.CreateElement("k\xE9"));
  EXPECT_EQ(doc.ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><k" + kReplacement + "/>");
}

}  // namespace
