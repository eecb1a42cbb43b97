/*
 * Wraps a pugixml tree behind handles that pair a shared document state with a bare node pointer,
 * and reads and writes more strictly than pugixml does alone. A load checks the text's entity
 * references, parses into a separate tree, judges its top level and only then replaces the
 * document's content. Created, imported and removed nodes hang under one hidden element until
 * Insert moves them into place, and the navigation methods step around it. Printing mends text
 * that XML 1.0 forbids. A load destroys the earlier nodes, so handles taken before it must not be
 * used afterwards.
 */
#include "fw/xml.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstring>
#include <sstream>

#include "fw/exceptions.h"
#include "utf8/utf8.h"

namespace fw {
namespace detail {

// Nodes that are created but not yet placed wait under a hidden element at
// the end of the document, so that their handles stay valid when they move.
struct XmlDocData {
  pugi::xml_document doc;
  // Last child of the document whenever a method returns: appending at the top level goes in front
  // of it, and a load makes a new one.
  pugi::xml_node limbo;
  // Read only by LoadXml; a change leaves the tree already loaded as it is.
  bool preserveWhitespace = false;
  XmlDocData() { MakeLimbo(); }
  void MakeLimbo() { limbo = doc.append_child("fw-unplaced"); }
};

}  // namespace detail

namespace {

// N and P turn a handle's pointer into a pugixml node and back. The pointer names the same node
// after a move within the document, but is dead once the node is destroyed.
pugi::xml_node N(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }
void* P(pugi::xml_node n) { return n.internal_object(); }

// Compares the node, not its name, so a user's element that is also called fw-unplaced is an
// ordinary one.
bool IsLimbo(const detail::XmlDocData& d, pugi::xml_node n) { return n == d.limbo; }

// Built on first use; while it is empty, ToString skips the call.
std::function<void()>& SerialisationHook() {
  static std::function<void()> hook;
  return hook;
}

// Refuses entity references other than the predefined ones and character
// references, outside comments, CDATA sections and instructions.
void CheckEntities(const std::string& text) {
  size_t i = 0;
  // On a match, moves i past the closing mark and reports true. A section that is never closed
  // takes i to the end of the text, which leaves the error to the parser.
  auto skip = [&](const char* open, const char* close) {
    if (text.compare(i, std::strlen(open), open) != 0) return false;
    size_t end = text.find(close, i + std::strlen(open));
    i = end == std::string::npos ? text.size() : end + std::strlen(close);
    return true;
  };
  while (i < text.size()) {
    if (text[i] == '<' && (skip("<!--", "-->") || skip("<![CDATA[", "]]>") || skip("<?", "?>"))) continue;
    if (text[i] == '&') {
      size_t semi = text.find(';', i);
      // Without a semicolon the name stays empty, which no test below accepts, so the throw comes
      // before semi is used as a position.
      std::string name = semi == std::string::npos ? "" : text.substr(i + 1, semi - i - 1);
      bool ok = name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
      if (!ok && name.size() > 1 && name[0] == '#') {
        bool hex = name[1] == 'x';
        // At least one digit must follow the prefix: "#x41" has 4 characters, more than 2, and its
        // digits are read from index 2; "#x" has just 2 and is refused. An upper-case X is taken
        // for a decimal digit and fails.
        ok = name.size() > (hex ? 2u : 1u);
        for (size_t k = hex ? 2 : 1; ok && k < name.size(); ++k)
          ok = hex ? std::isxdigit(static_cast<unsigned char>(name[k])) : std::isdigit(static_cast<unsigned char>(name[k]));
      }
      if (!ok)
        throw XMLException("entity references are not accepted: &" + name.substr(0, 40) + ";",
                           pugi::status_bad_pcdata);
      i = semi + 1;
      continue;
    }
    ++i;
  }
}

// The gaps are the control characters other than tab, line feed and carriage return, the
// surrogates D800 to DFFF, and FFFE and FFFF.
constexpr bool IsXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

bool HasOnlyXmlCharacters(std::string_view text) {
  // Decode reports through length how many bytes it took, and the loop advances by that, so a
  // character of several bytes is judged once.
  for (size_t pos = 0, length = 0; pos < text.size(); pos += length) {
    const char32_t c = utf8::Decode(text, pos, length);
    if (c == utf8::kInvalid || !IsXmlCharacter(c)) return false;
  }
  return true;
}

// The node after `n` in document order below `top`, null at the end; no
// recursion, so a deeply nested tree cannot exhaust the stack.
pugi::xml_node NextInOrder(pugi::xml_node n, pugi::xml_node top) {
  // Goes down first, then to the next sibling, then up until an ancestor has one. For a top
  // holding b (with child c) and d, the order is top, b, c, d.
  if (pugi::xml_node child = n.first_child()) return child;
  // The stop at top comes before its siblings are looked at, so a walk over one element does not
  // run on into what follows it.
  for (; n && n != top; n = n.parent())
    if (pugi::xml_node sibling = n.next_sibling()) return sibling;
  return {};
}

// A name with U+FFFD for each byte that is no UTF-8 and each character XML
// 1.0 forbids: a name is never emptied.
std::string NameCharacters(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t pos = 0, length = 0; pos < name.size(); pos += length) {
    const char32_t c = utf8::Decode(name, pos, length);
    // Both cases give a replacement character, unlike in XmlCharacters, which drops a forbidden
    // one: a name made of U+0001 alone would otherwise come out empty.
    if (c == utf8::kInvalid || !IsXmlCharacter(c)) utf8::Append(out, utf8::kReplacement);
    else out.append(name, pos, length);
  }
  return out;
}

// Calls visit(text, isName, set) for every name and value of `top` and the
// nodes below it.
template <class Visit>
void ForEachText(pugi::xml_node top, Visit visit) {
  for (pugi::xml_node n = top; n; n = NextInOrder(n, top)) {
    // The setters let the visitor change a text in place. The walk follows the links between
    // nodes, so a new name or value does not disturb it.
    visit(n.name(), true, [&](const std::string& t) { n.set_name(t.c_str()); });
    visit(n.value(), false, [&](const std::string& t) { n.set_value(t.c_str()); });
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      visit(a.name(), true, [&](const std::string& t) { a.set_name(t.c_str()); });
      visit(a.value(), false, [&](const std::string& t) { a.set_value(t.c_str()); });
    }
  }
}

// Prints `node` as raw markup. pugixml writes names and values as they are
// and characters below U+0020 as character references, which XML 1.0
// refuses as it refuses the characters themselves: a node holding such a
// text is printed from a copy in which every value is XmlCharacters and
// every name NameCharacters.
void PrintWritable(pugi::xml_node node, std::ostream& out) {
  bool clean = true;
  // A first pass that only reads: the setter goes unused, and a tree with nothing to mend is
  // printed without the cost of a copy.
  ForEachText(node, [&](const char* text, bool, auto) { clean = clean && HasOnlyXmlCharacters(text); });
  constexpr unsigned kFormat = pugi::format_raw | pugi::format_no_declaration;
  if (clean) {
    node.print(out, "", kFormat, pugi::encoding_utf8);
    return;
  }
  pugi::xml_document copy;
  // The mending is done on a copy because printing must not change the caller's tree.
  pugi::xml_node copied = copy.append_copy(node);
  ForEachText(copied, [](const char* text, bool isName, auto set) {
    if (!HasOnlyXmlCharacters(text)) set(isName ? NameCharacters(text) : XmlCharacters(text));
  });
  copied.print(out, "", kFormat, pugi::encoding_utf8);
}

// Refuses what pugixml takes from a text parsed as a fragment but XML does
// not allow in a document: no element or more than one at the top, text or
// CDATA beside it. Whitespace beside it is no part of the document and goes.
void CheckTopLevel(pugi::xml_document& parsed) {
  int elements = 0;
  for (pugi::xml_node c = parsed.first_child(); c;) {
    // Taken before the switch, since whitespace text is removed from the tree there and could no
    // longer lead to its sibling.
    const pugi::xml_node next = c.next_sibling();
    switch (c.type()) {
      case pugi::node_doctype:
        throw XMLException("document type declarations are not accepted", pugi::status_bad_doctype);
      case pugi::node_element:
        // Counts as it goes, so the error names the second element and its offset: for <a/><b/>
        // that is b.
        if (++elements > 1)
          throw XMLException("not well-formed XML: a second top-level element <" + std::string(c.name()).substr(0, 40) +
                                 "> at offset " + std::to_string(c.offset_debug()),
                             pugi::status_bad_start_element);
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        if (std::string_view(c.value()).find_first_not_of(" \t\r\n") != std::string_view::npos)
          throw XMLException("not well-formed XML: text outside the document element at offset " +
                                 std::to_string(c.offset_debug()),
                             pugi::status_bad_pcdata);
        parsed.remove_child(c);
        break;
      // Comments and processing instructions may stand beside the element and are kept.
      default:
        break;
    }
    c = next;
  }
  // An empty text parses without error as a fragment, so this is where it is refused, as is one
  // that holds only comments.
  if (elements == 0) throw XMLException("not well-formed XML: no root element", pugi::status_no_document_element);
}

}  // namespace

// Makes a value fit for XML 1.0: a byte that is no UTF-8 becomes U+FFFD, while a well-formed but
// forbidden character is dropped. The bytes 'a', 0x01, 'b' give "ab".
std::string XmlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0, length = 0; pos < text.size(); pos += length) {
    const char32_t c = utf8::Decode(text, pos, length);
    if (c == utf8::kInvalid) utf8::Append(out, utf8::kReplacement);
    else if (IsXmlCharacter(c)) out.append(text, pos, length);
  }
  return out;
}

// --- XmlNode ---------------------------------------------------------------

XmlNode::Type XmlNode::GetType() const {
  if (!node_) return Type::Null;
  switch (N(node_).type()) {
    case pugi::node_document: return Type::Document;
    case pugi::node_element: return Type::Element;
    case pugi::node_pcdata: return Type::Text;
    case pugi::node_cdata: return Type::CDATA;
    case pugi::node_comment: return Type::Comment;
    case pugi::node_pi: return Type::ProcessingInstruction;
    default: return Type::Other;
  }
}

std::string XmlNode::Name() const { return node_ ? N(node_).name() : ""; }

// For an element this is its first direct text or CDATA child, not all the text below it:
// <a>x<b/>y</a> gives "x".
std::string XmlNode::Value() const {
  if (!node_) return "";
  pugi::xml_node n = N(node_);
  return n.type() == pugi::node_element ? n.child_value() : n.value();
}

void XmlNode::SetValue(const std::string& value) {
  if (!node_) throw NilObjectException("null XML node");
  pugi::xml_node n = N(node_);
  // The counterpart of Value: sets the element's first text or CDATA child, or adds a text child
  // when there is none; other children stay.
  if (n.type() == pugi::node_element) n.text().set(value.c_str());
  else n.set_value(value.c_str());
}

// An unplaced node reports no parent, just as a top node does, so the hidden element never reaches
// the caller.
XmlNode XmlNode::Parent() const {
  if (!node_) return {};
  pugi::xml_node p = N(node_).parent();
  if (!p || IsLimbo(*doc_, p)) return {};
  return XmlNode(doc_, P(p));
}

XmlNode XmlNode::FirstChild() const {
  if (!node_) return {};
  pugi::xml_node c = N(node_).first_child();
  // In a document with no content the hidden element is the first child, and nothing follows it,
  // so the result is null.
  if (c && IsLimbo(*doc_, c)) c = c.next_sibling();
  return c ? XmlNode(doc_, P(c)) : XmlNode();
}

XmlNode XmlNode::LastChild() const {
  if (!node_) return {};
  pugi::xml_node c = N(node_).last_child();
  if (c && IsLimbo(*doc_, c)) c = c.previous_sibling();
  return c ? XmlNode(doc_, P(c)) : XmlNode();
}

XmlNode XmlNode::NextSibling() const {
  // Unplaced nodes are siblings only in storage; without this test, walking on from one would lead
  // to other nodes waiting there.
  if (!node_ || IsLimbo(*doc_, N(node_).parent())) return {};
  pugi::xml_node c = N(node_).next_sibling();
  if (c && IsLimbo(*doc_, c)) c = c.next_sibling();
  return c ? XmlNode(doc_, P(c)) : XmlNode();
}

XmlNode XmlNode::PreviousSibling() const {
  if (!node_ || IsLimbo(*doc_, N(node_).parent())) return {};
  pugi::xml_node c = N(node_).previous_sibling();
  if (c && IsLimbo(*doc_, c)) c = c.previous_sibling();
  return c ? XmlNode(doc_, P(c)) : XmlNode();
}

size_t XmlNode::ChildCount() const {
  size_t n = 0;
  for (XmlNode c = FirstChild(); !c.IsNull(); c = c.NextSibling()) ++n;
  return n;
}

// Walks from the first child each time, so a loop over all indexes costs quadratic time;
// FirstChild with NextSibling does not. With two children, index 2 throws.
XmlNode XmlNode::Child(size_t index) const {
  size_t i = 0;
  for (XmlNode c = FirstChild(); !c.IsNull(); c = c.NextSibling(), ++i)
    if (i == index) return c;
  throw OutOfBoundsException("XML child index out of range");
}

XmlNode XmlNode::AppendChild(const XmlNode& child) { return Insert(child, XmlNode()); }

// Moves the child in front of the reference node, or to the end when that is null. The child may
// be unplaced or already in the tree, in which case it leaves its old place. Each check comes
// before the move, so a refusal leaves the tree as it was.
XmlNode XmlNode::Insert(const XmlNode& child, const XmlNode& before) {
  if (!node_ || child.IsNull()) throw NilObjectException("null XML node");
  if (child.doc_ != doc_) throw InvalidParentException("the node belongs to another document; import it first");
  pugi::xml_node self = N(node_), c = N(child.node_);
  // Starts at this node itself, so inserting a node into itself is refused too.
  for (pugi::xml_node a = self; a; a = a.parent())
    if (a == c) throw InvalidParentException("a node cannot become its own descendant");
  pugi::xml_node moved;
  if (!before.IsNull()) {
    if (N(before.node_).parent() != self) throw InvalidParentException("the reference node is not a child");
    moved = self.insert_move_before(c, N(before.node_));
  } else if (self.type() == pugi::node_document) {
    // A plain append would put the child behind the hidden element, which must stay last.
    moved = self.insert_move_before(c, doc_->limbo);
  } else {
    moved = self.append_move(c);
  }
  // pugixml gives a null node for a move it refuses, such as a child put into a text node or a
  // node placed before itself.
  if (!moved) throw XMLException("this node cannot hold that child");
  return XmlNode(doc_, P(moved));
}

void XmlNode::RemoveChild(const XmlNode& child) {
  if (!node_ || child.IsNull() || N(child.node_).parent() != N(node_))
    throw InvalidParentException("not a child of this node");
  // A move and not a deletion, so the node can be inserted again; its memory stays in use until
  // the document is reloaded or released.
  doc_->limbo.append_move(N(child.node_));  // the handle stays usable
}

bool XmlNode::HasAttribute(const std::string& name) const {
  return node_ && N(node_).attribute(name.c_str());
}

// A missing attribute and an empty one both give an empty string; HasAttribute tells them apart.
std::string XmlNode::GetAttribute(const std::string& name) const {
  return node_ ? N(node_).attribute(name.c_str()).value() : "";
}

void XmlNode::SetAttribute(const std::string& name, const std::string& value) {
  if (!node_ || N(node_).type() != pugi::node_element) throw XMLException("attributes belong to elements");
  pugi::xml_attribute a = N(node_).attribute(name.c_str());
  // An existing attribute keeps its place and gets the new value, so a name is not added twice.
  if (!a) a = N(node_).append_attribute(name.c_str());
  a.set_value(value.c_str());
}

void XmlNode::RemoveAttribute(const std::string& name) {
  if (node_) N(node_).remove_attribute(name.c_str());
}

size_t XmlNode::AttributeCount() const {
  size_t n = 0;
  if (node_)
    for (auto a = N(node_).first_attribute(); a; a = a.next_attribute()) ++n;
  return n;
}

std::vector<std::pair<std::string, std::string>> XmlNode::Attributes() const {
  std::vector<std::pair<std::string, std::string>> out;
  if (node_)
    for (auto a = N(node_).first_attribute(); a; a = a.next_attribute()) out.emplace_back(a.name(), a.value());
  return out;
}

std::string XmlNode::ToString() const {
  if (!node_) return "";
  // Sent to the document's own method, which writes the declaration, leaves out the hidden element
  // and runs the serialisation hook; other nodes are printed without these.
  if (N(node_).type() == pugi::node_document) return XmlDocument(doc_).ToString();
  std::ostringstream out;
  PrintWritable(N(node_), out);
  return out.str();
}

XmlDocument XmlNode::OwnerDocument() const {
  if (!doc_) throw NilObjectException("null XML node");
  return XmlDocument(doc_);
}

// --- XmlDocument -------------------------------------------------------------

XmlDocument::XmlDocument() : d_(std::make_shared<detail::XmlDocData>()) {}

void XmlDocument::LoadXml(const std::string& text) {
  // Done on the raw text, because the parser leaves an unknown reference standing as plain text,
  // where it could no longer be told from an escaped ampersand.
  CheckEntities(text);
  // Parsed as a fragment, so that what stands beside the element stays in
  // the tree to be judged (a document parse drops text there and takes a
  // second element without a word).
  unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol |
                   pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype | pugi::parse_fragment;
  if (d_->preserveWhitespace) flags |= pugi::parse_ws_pcdata;
  // A separate tree, so that a text refused by the parser or by CheckTopLevel leaves the current
  // content and its handles intact.
  pugi::xml_document parsed;
  pugi::xml_parse_result r = parsed.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
  if (!r)
    throw XMLException(std::string("not well-formed XML: ") + r.description() + " at offset " + std::to_string(r.offset),
                       r.status);
  CheckTopLevel(parsed);
  // Clears the old tree, the hidden element and unplaced nodes with it, and copies the parsed one
  // in; the hidden element has to be made again after that.
  d_->doc.reset(parsed);
  d_->MakeLimbo();
}

XmlDocument XmlDocument::Parse(const std::string& text, bool preserveWhitespace) {
  XmlDocument d;
  // Must come before the load, which is when the setting is read.
  d.SetPreserveWhitespace(preserveWhitespace);
  d.LoadXml(text);
  return d;
}

bool XmlDocument::PreserveWhitespace() const { return d_->preserveWhitespace; }
void XmlDocument::SetPreserveWhitespace(bool on) { d_->preserveWhitespace = on; }

XmlNode XmlDocument::AsNode() const { return XmlNode(d_, P(d_->doc)); }

XmlNode XmlDocument::DocumentElement() const {
  // The hidden element is an element too, so the type alone would find it in an empty document.
  for (auto c = d_->doc.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && c != d_->limbo) return XmlNode(d_, P(c));
  return {};
}

// The new node belongs to this document at once but is not part of its content until Insert or
// AppendChild places it.
XmlNode XmlDocument::CreateElement(const std::string& name) {
  if (name.empty()) throw XMLException("an element needs a name");
  return XmlNode(d_, P(d_->limbo.append_child(name.c_str())));
}

XmlNode XmlDocument::CreateTextNode(const std::string& text) {
  auto n = d_->limbo.append_child(pugi::node_pcdata);
  n.set_value(text.c_str());
  return XmlNode(d_, P(n));
}

XmlNode XmlDocument::CreateComment(const std::string& text) {
  auto n = d_->limbo.append_child(pugi::node_comment);
  n.set_value(text.c_str());
  return XmlNode(d_, P(n));
}

XmlNode XmlDocument::CreateCDATASection(const std::string& text) {
  auto n = d_->limbo.append_child(pugi::node_cdata);
  n.set_value(text.c_str());
  return XmlNode(d_, P(n));
}

// Copies a node, from this or another document, into the unplaced nodes; the source stays where it
// is. A shallow import of an element takes its name and attributes only, while other kinds are
// copied whole whatever deep says.
XmlNode XmlDocument::ImportNode(const XmlNode& node, bool deep) {
  if (node.IsNull()) throw NilObjectException("null XML node");
  pugi::xml_node src = N(node.node_);
  if (src.type() == pugi::node_document) throw XMLException("a document cannot be imported");
  pugi::xml_node copy;
  if (deep || src.type() != pugi::node_element) {
    copy = d_->limbo.append_copy(src);
  } else {
    copy = d_->limbo.append_child(src.name());
    for (auto a = src.first_attribute(); a; a = a.next_attribute()) copy.append_copy(a);
  }
  return XmlNode(d_, P(copy));
}

std::string XmlDocument::ToString() const {
  // Runs before anything is written, so an exception from the hook leaves ToString with no partial
  // text.
  if (SerialisationHook()) SerialisationHook()();
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // The nodes are printed with nothing between them, since whitespace beside the element was
  // dropped at the load. The declaration is written above because the parser does not keep the one
  // in the text.
  for (auto c = d_->doc.first_child(); c; c = c.next_sibling())
    if (c != d_->limbo) PrintWritable(c, out);
  return out.str();
}

namespace testing {
void SetSerialisationHook(std::function<void()> hook) { SerialisationHook() = std::move(hook); }
}  // namespace testing

}  // namespace fw
