// XML documents. Nodes are handles into their document; a node created by a
// document belongs to it before and after it is placed in the tree.
// Document type declarations and entities other than the five predefined
// ones and character references are refused, and so is a text with more
// than one top-level element or with text outside it.
//
// What is written is XML 1.0 that any conforming reader accepts: names and
// values are written with only the characters XML 1.0 allows (XmlCharacters),
// whatever the tree holds; reading takes older files as they come (character
// references to control characters included).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// The text with every byte that is not part of well-formed UTF-8 replaced
// by U+FFFD and without the characters XML 1.0 forbids (the controls other
// than tab, line feed and carriage return, U+FFFE and U+FFFF).
std::string XmlCharacters(std::string_view text);

class XmlDocument;
namespace detail {
struct XmlDocData;
}

class XmlNode {
 public:
  enum class Type { Null, Document, Element, Text, CDATA, Comment, ProcessingInstruction, Other };

  XmlNode() = default;
  bool IsNull() const { return node_ == nullptr; }
  Type GetType() const;
  std::string Name() const;   // element name, target of a processing instruction
  std::string Value() const;  // text of a text, CDATA, comment or instruction node
  void SetValue(const std::string& value);

  XmlNode Parent() const;
  XmlNode FirstChild() const;
  XmlNode LastChild() const;
  XmlNode NextSibling() const;
  XmlNode PreviousSibling() const;
  size_t ChildCount() const;
  XmlNode Child(size_t index) const;  // OutOfBoundsException

  // Moves `child` (a node of the same document) to the end of this node's
  // children, or before `before`. Returns the child.
  XmlNode AppendChild(const XmlNode& child);
  XmlNode Insert(const XmlNode& child, const XmlNode& before);
  void RemoveChild(const XmlNode& child);

  bool HasAttribute(const std::string& name) const;
  std::string GetAttribute(const std::string& name) const;  // "" when absent
  void SetAttribute(const std::string& name, const std::string& value);
  void RemoveAttribute(const std::string& name);
  size_t AttributeCount() const;
  // Every attribute as (name, value), in document order.
  std::vector<std::pair<std::string, std::string>> Attributes() const;

  std::string ToString() const;  // the node's markup, no whitespace added, XmlCharacters only
  XmlDocument OwnerDocument() const;

  friend bool operator==(const XmlNode& a, const XmlNode& b) { return a.node_ == b.node_; }

 private:
  friend class XmlDocument;
  XmlNode(std::shared_ptr<detail::XmlDocData> doc, void* node) : doc_(std::move(doc)), node_(node) {}
  std::shared_ptr<detail::XmlDocData> doc_;
  void* node_ = nullptr;  // the library's node
};

class XmlDocument {
 public:
  XmlDocument();
  // Parses `text`, replacing the document's tree; XMLException when the text
  // is not well-formed (also: no element, a second top-level element, text
  // or CDATA outside the element) or uses a DTD or an undeclared entity. Its
  // ErrorNumber is the parser's error code, never 0; the tree is then left
  // as it was.
  void LoadXml(const std::string& text);
  static XmlDocument Parse(const std::string& text, bool preserveWhitespace = false);

  // When on, whitespace-only text stays in the tree at the next LoadXml.
  bool PreserveWhitespace() const;
  void SetPreserveWhitespace(bool on);

  XmlNode AsNode() const;           // the document node
  XmlNode DocumentElement() const;  // the root element, null when none
  XmlNode CreateElement(const std::string& name);
  XmlNode CreateTextNode(const std::string& text);
  XmlNode CreateComment(const std::string& text);
  XmlNode CreateCDATASection(const std::string& text);
  // A copy of a node of any document, owned by this one and not yet placed.
  XmlNode ImportNode(const XmlNode& node, bool deep);
  XmlNode AppendChild(const XmlNode& child) { return AsNode().AppendChild(child); }

  // UTF-8 text with an XML declaration first and no whitespace of its own;
  // names and values in XmlCharacters.
  std::string ToString() const;

 private:
  friend class XmlNode;
  explicit XmlDocument(std::shared_ptr<detail::XmlDocData> d) : d_(std::move(d)) {}
  std::shared_ptr<detail::XmlDocData> d_;
};

namespace testing {
// Called first in every XmlDocument::ToString: what it throws, the
// serialisation throws. For tests of a serialisation that fails (memory
// running out), which nothing else can stage. An empty function removes it.
void SetSerialisationHook(std::function<void()> hook);
}  // namespace testing

}  // namespace fw
