// XMLDictionary: writing a dictionary as a typed XML document and reading
// one back. See the header for the two dialects.
#include "xmldict/XMLDictionary.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "fw/date.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/format.h"

namespace XMLDictionary {

namespace {

// Turns a dictionary of variants into an XML tree and text, and fills a dictionary from such a
// document. On the way out, ExportXML builds the tree through the recursive ParseStorage,
// ExportXMLString adds the document type line to its text, and SaveXML stores that text. On the
// way in, the file and text forms of LoadXML end in the one taking a parsed document, which checks
// the root and the nesting before ParseXML recurses. Both directions rely on a Variant referring
// to its container rather than copying it: the set of written containers and the caller's target
// are shared through all levels of the walk.
constexpr const char* kEol = "\n";

constexpr const char* kPlistDoctype =
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
constexpr const char* kXmldictDoctype =
    "<!DOCTYPE xmldict PUBLIC \"-//Tavrel//DTD XMLDICT 1.1//EN\" "
    "\"http://www.tavrel.com/DTDs/xmldict-1.1.dtd\">";

// --- Base64 (RFC 4648, with "=" padding) ---------------------------------------------

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Not a multiple of 4, so a line may end inside a group of four characters. The decoder copes
// because it carries its bits across the skipped line ends and tabs: 34 bytes give 48 characters,
// written as lines of 45 and 3.
constexpr size_t kBase64Line = 45;

std::string Base64Encode(const fw::Bytes& bytes) {
  std::string out;
  // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size rather than i < size - 2, which would wrap round for inputs shorter
  // than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One or two bytes are left over. The single byte 77 becomes 77 << 16, whose top two groups of
  // six bits are 19 and 16, giving "TQ==". With two bytes the third group carries data too and
  // only one "=" is needed.
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (two ? uint32_t{bytes[i + 1]} << 8 : 0);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += two ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The bytes of Base64 text; characters outside the alphabet (the writer's
// line ends and tabs among them) are skipped, and the text ends at "=".
fw::Bytes Base64Decode(std::string_view text) {
  fw::Bytes out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;
    // Old bits shifted out of the top of acc do no harm: fewer than 8 bits are ever waiting, and
    // the mask below takes just the byte that is complete.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    // For "TQ==", T leaves 6 bits waiting and Q makes 12, with acc at 19 * 64 + 16 = 1232. The
    // byte is 1232 >> 4 = 77, and the 4 padding bits left over are dropped at the end.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

// --- writing ---------------------------------------------------------------------------

size_t StorageCount(const fw::Variant& v) {
  switch (v.GetType()) {
    case fw::Variant::Type::Dictionary: return v.DictionaryValue().Count();
    case fw::Variant::Type::Collection: return v.CollectionValue()->size();
    default: return 0;
  }
}

fw::Variant StorageKey(const fw::Variant& v, size_t index) {
  if (v.GetType() == fw::Variant::Type::Dictionary) return v.DictionaryValue().Key(index);
  // A collection has no keys; the nil tells ParseStorage to write the item without a "key"
  // element.
  return {};
}

fw::Variant StorageValue(const fw::Variant& v, size_t index) {
  if (v.GetType() == fw::Variant::Type::Dictionary) {
    const fw::Dictionary d = v.DictionaryValue();
    return d.Value(d.Key(index));
  }
  if (v.GetType() == fw::Variant::Type::Collection) return v.CollectionValue()->at(index);
  return {};
}

// A key's text form; a key with none (a container used as a key) is written empty.
std::string KeyText(const fw::Variant& key) {
  try {
    return key.StringValue();
  } catch (const fw::TypeMismatchException&) {
    return "";
  }
}

// The element comes back unattached; the caller has to append it before calling IndentNode on it.
fw::XmlNode TextElement(fw::XmlDocument& doc, const char* name, const std::string& text) {
  fw::XmlNode e = doc.CreateElement(name);
  e.AppendChild(doc.CreateTextNode(text));
  return e;
}

// Base64 of the bytes in lines of 45 characters, each at the element's indent.
void AppendBase64Lines(fw::XmlDocument& doc, fw::XmlNode element, const fw::Bytes& bytes, int depth) {
  const std::string text = Base64Encode(bytes);
  for (size_t at = 0; at < text.size(); at += kBase64Line) {
    // The line is appended first because IndentNode inserts the indent through the node's parent.
    // Empty input makes no lines at all.
    fw::XmlNode line = element.AppendChild(doc.CreateTextNode(text.substr(at, kBase64Line)));
    IndentNode(line, depth, false);
  }
}

// Elements whose end tag goes on a line of its own. Only those whose reader ignores blanks may be
// here: in a "string" the added line end and tabs would become part of the value, since
// NodeContents trims nothing.
bool IsClosing(const std::string& name) {
  return name == "dict" || name == "array" || name == "data" || name == "file";
}

// --- reading ---------------------------------------------------------------------------

using Container = fw::Variant;

// These must be the names for which ParseXML calls itself, as TooDeep bounds that recursion by
// counting them.
bool IsContainerName(const std::string& name) { return name == "dict" || name == "array"; }

// Whether the containers under `top` nest deeper than kMaxDepth; walked
// without recursion, so any depth of input is measured safely.
bool TooDeep(const fw::XmlNode& top) {
  // Each node is paired with the number of containers from below top down to and including itself.
  // Top counts as 0, so 256 nested containers under it pass and the 257th is refused.
  std::vector<std::pair<fw::XmlNode, size_t>> stack{{top, 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    for (fw::XmlNode c = node.FirstChild(); !c.IsNull(); c = c.NextSibling()) {
      if (c.GetType() != fw::XmlNode::Type::Element) continue;
      // Elements of other names add nothing but are still searched, so the count may exceed the
      // depth ParseXML reaches, never fall short of it.
      const size_t d = depth + (IsContainerName(c.Name()) ? 1 : 0);
      if (d > kMaxDepth) return true;
      stack.emplace_back(c, d);
    }
  }
  return false;
}

// Plain integer texts ("-12", "+7", blanks around) are read exactly as 64-bit
// integers, saturating outside the range; any other text goes through a
// double and is truncated toward zero, saturating as well.
int64_t IntegerFromText(const std::string& text) {
  constexpr const char* kBlanks = " \t\r\n";
  const size_t b = text.find_first_not_of(kBlanks);
  if (b != std::string::npos) {
    std::string_view s(text);
    s = s.substr(b, text.find_last_not_of(kBlanks) - b + 1);
    const bool negative = s.front() == '-';
    if (s.front() == '+' || s.front() == '-') s.remove_prefix(1);
    // A lone sign leaves s empty and goes on to the double route, as does text with a point or an
    // exponent.
    if (!s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos) {
      // std::from_chars takes a minus but no plus, so both are stripped and the minus is put back.
      // Parsing it together with the digits lets -9223372036854775808 be read exactly, though its
      // magnitude alone does not fit.
      std::string digits = negative ? "-" + std::string(s) : std::string(s);
      int64_t value = 0;
      const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // On overflow from_chars leaves value at 0, so the sign has to choose the limit.
      if (r.ec == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
      return value;
    }
  }
  const double d = fw::Val(text);
  if (std::isnan(d)) return 0;
  // Casting a double outside the range of int64_t is undefined, so the limits are tested first.
  // The bound is 2^63, which a double holds exactly while the largest int64_t is one less, hence
  // >=. The lower bound -2^63 does fit, hence the strict < below.
  if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (d < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

fw::Variant ColorFromText(const std::string& text) {
  if (text.size() < 2) return {};
  // Skips the leading "#". Short forms are complete colours, since ColorText drops leading zeros:
  // "#FF" is 0x0000FF, pure blue.
  const char* first = text.data() + 1;
  const char* last = text.data() + text.size();
  uint32_t value = 0;
  const auto r = std::from_chars(first, last, value, 16);
  // The whole rest must be hexadecimal digits and fit 24 bits. "#12G" stops before the end and
  // "#1000000" is too large; both give nil.
  if (r.ec != std::errc() || r.ptr != last || value > 0xFFFFFF || *first == '-' || *first == '+') return {};
  return fw::ColorFromHex(value);
}

// A "file" element's reference is the item's absolute path in UTF-8; it is
// only ever made a path value (nothing is opened or followed), and bytes
// that are no such path give nil.
fw::Variant FileFromText(const std::string& text) {
  const fw::Bytes bytes = Base64Decode(text);
  const std::string path(bytes.begin(), bytes.end());
  // Beyond being absolute and free of NUL, the path must pass through XmlCharacters unchanged.
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos || fw::XmlCharacters(path) != path)
    return {};
  return fw::Variant(fw::FolderItem(path));
}

fw::Variant StorageByKey(const Container& container, const std::optional<std::string>& key) {
  // Array items and values without a key have nothing to merge with, so they get nil.
  if (!key || container.GetType() != fw::Variant::Type::Dictionary) return {};
  const fw::Dictionary d = container.DictionaryValue();
  return d.HasKey(*key) ? d.Value(*key) : fw::Variant();
}

void StoreValue(const std::optional<std::string>& key, const fw::Variant& value, const Container& container) {
  // The handle returned here refers to the container's own dictionary, so SetValue changes what
  // the caller holds. A value without a key is dropped; in a collection a key is ignored and the
  // value appended.
  if (container.GetType() == fw::Variant::Type::Dictionary) {
    if (key) container.DictionaryValue().SetValue(*key, value);
  } else if (container.GetType() == fw::Variant::Type::Collection) {
    container.CollectionValue()->push_back(value);
  }
}

void ParseXML(const fw::XmlNode& element, const Container& container) {
  // The key waiting for its value. The next element uses it up whatever that element is, so a key
  // cannot slip on to a later value.
  std::optional<std::string> pending;
  for (fw::XmlNode c = element.FirstChild(); !c.IsNull(); c = c.NextSibling()) {
    if (c.GetType() != fw::XmlNode::Type::Element) continue;
    const std::string name = c.Name();
    // A second "key" in a row is not taken as a key: it falls through as an unknown element and
    // clears the first. In key a, key b, integer 1, the integer is left without a key and a
    // dictionary drops it.
    if (name == "key" && !pending) {
      pending = NodeContents(c);
      continue;
    }
    // Empty means an unknown element, which stores nothing; a held nil is a real value and is
    // stored.
    std::optional<fw::Variant> value;
    if (name == "null") {
      value = fw::Variant();
    } else if (name == "integer") {
      value = fw::Variant(IntegerFromText(NodeContents(c)));
    } else if (name == "real") {
      value = fw::Variant(fw::Val(NodeContents(c)));
    } else if (name == "date") {
      fw::Date date;
      // A date that cannot be read keeps its entry, with nil as the value.
      value = fw::ParseSQLDateTime(NodeContents(c), date) ? fw::Variant(date) : fw::Variant();
    } else if (name == "string") {
      value = fw::Variant(NodeContents(c));
    } else if (name == "dict") {
      // An existing dictionary is filled in place, so its other entries survive, and two "dict"
      // elements under one key in the same document merge too. An array, in contrast, is built
      // anew and replaces the old value.
      const fw::Variant existing = StorageByKey(container, pending);
      const fw::Variant dict =
          existing.GetType() == fw::Variant::Type::Dictionary ? existing : fw::Variant(fw::Dictionary());
      ParseXML(c, dict);
      value = dict;
    } else if (name == "array") {
      const fw::Variant items(std::make_shared<fw::Collection>());
      ParseXML(c, items);
      value = items;
    } else if (name == "data") {
      value = fw::Variant(std::make_shared<fw::Bytes>(Base64Decode(NodeContents(c))));
    } else if (name == "file") {
      value = FileFromText(NodeContents(c));
    } else if (name == "true") {
      value = fw::Variant(true);
    } else if (name == "false") {
      value = fw::Variant(false);
    } else if (name == "color") {
      value = ColorFromText(NodeContents(c));
    }
    if (value) StoreValue(pending, *value, container);
    pending.reset();
  }
}

// The text without a document type declaration that names only an external
// DTD (which is never fetched): the writer puts one after the XML declaration.
// A declaration with an internal subset stays in, for the parser to refuse.
std::string WithoutExternalDoctype(const std::string& text) {
  const size_t at = text.find("<!DOCTYPE");
  if (at == std::string::npos) return text;
  // Only in the prolog: nothing but the declaration, instructions, comments
  // and blanks before it.
  const size_t root = text.find('<', 0);
  // Steps from one "<" to the next up to the declaration. Any other markup on the way means the
  // match lies inside the root, perhaps in a CDATA section, and the text must stay as it is.
  for (size_t i = root; i != std::string::npos && i < at;) {
    if (text.compare(i, 2, "<?") == 0) i = text.find("?>", i);
    else if (text.compare(i, 4, "<!--") == 0) i = text.find("-->", i);
    else return text;
    if (i == std::string::npos) return text;
    i = text.find('<', i);
  }
  // Inside a quoted identifier "[" and ">" are plain characters, so the scan remembers which quote
  // is open.
  char quote = 0;
  for (size_t i = at + 9; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      return text;
    } else if (c == '>') {
      // Cuts from "<!DOCTYPE" through the closing ">". A declaration that never closes is left in
      // for the parser.
      return text.substr(0, at) + text.substr(i + 1);
    }
  }
  return text;
}

}  // namespace

// --- writing ---------------------------------------------------------------------------

std::string RealText(double value) { return fw::Format(value, "-#.0##############"); }

std::string ColorText(fw::Color colour) {
  const uint32_t n = (uint32_t{colour.red} << 16) | (uint32_t{colour.green} << 8) | colour.blue;
  // At most six digits are needed, for FFFFFF. std::to_chars writes no terminating zero, so the
  // string is built up to r.ptr. Red 0, green 128, blue 255 gives "#80FF"; black gives "#0".
  char buf[8];
  const auto r = std::to_chars(buf, buf + sizeof buf, n, 16);
  std::string hex(buf, r.ptr);
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "#" + hex;
}

// The node must already have a parent. Depth 0 gives a bare line end, as used around the root.
void IndentNode(fw::XmlNode node, int depth, bool closing) {
  const std::string text = std::string(kEol) + std::string(static_cast<size_t>(depth), '\t');
  fw::XmlDocument doc = node.OwnerDocument();
  node.Parent().Insert(doc.CreateTextNode(text), node);
  if (closing) node.AppendChild(doc.CreateTextNode(text));
}

void ParseStorage(const fw::Variant& container, fw::XmlNode parent, bool plist) {
  fw::Dictionary written;
  ParseStorage(container, std::move(parent), written, 1, plist);
}

void ParseStorage(const fw::Variant& container, fw::XmlNode parent, fw::Dictionary& written, int depth,
                  bool plist) {
  // A container as a key stands for the object it refers to: the look-up
  // takes the same time for any number of containers written before.
  if (written.HasKey(container)) return;
  // Marked before its entries are walked, so that a container holding itself, directly or through
  // others, ends the recursion at the second meeting.
  written.SetValue(container, true);
  fw::XmlDocument doc = parent.OwnerDocument();
  const size_t n = StorageCount(container);
  for (size_t i = 0; i < n; ++i) {
    const fw::Variant key = StorageKey(container, i);
    if (!key.IsNull()) {
      fw::XmlNode k = parent.AppendChild(TextElement(doc, "key", KeyText(key)));
      IndentNode(k, depth, false);
    }
    const fw::Variant value = StorageValue(container, i);
    // The property-list dialect writes nil as "false", so it reads back as the boolean false, not
    // as nil.
    const char* falseOrNull = plist ? "false" : "null";
    fw::XmlNode e;
    using T = fw::Variant::Type;
    switch (value.GetType()) {
      case T::Nothing: e = doc.CreateElement(falseOrNull); break;
      case T::Integer: e = TextElement(doc, "integer", std::to_string(value.IntegerValue())); break;
      case T::Double: e = TextElement(doc, "real", RealText(value.DoubleValue())); break;
      case T::Date: e = TextElement(doc, "date", fw::SQLDateTime(value.DateValue())); break;
      case T::Text: e = TextElement(doc, "string", value.StringValue()); break;
      case T::Dictionary:
        e = doc.CreateElement("dict");
        // The element is filled while still unattached. Its entries are indented one level deeper,
        // and the call after the switch puts its own tags at depth.
        ParseStorage(value, e, written, depth + 1, plist);
        break;
      case T::Bytes:
        e = doc.CreateElement("data");
        AppendBase64Lines(doc, e, *value.BytesValue(), depth);
        break;
      case T::Collection:
        e = doc.CreateElement("array");
        ParseStorage(value, e, written, depth + 1, plist);
        break;
      case T::File:
        // Files and colours are not carried by the property-list dialect; each becomes "false" and
        // its value is lost, but the key and its place remain.
        if (plist) {
          e = doc.CreateElement("false");
        } else {
          e = doc.CreateElement("file");
          const std::string path = value.FolderItemValue().Path();
          AppendBase64Lines(doc, e, fw::Bytes(path.begin(), path.end()), depth);
        }
        break;
      case T::Boolean: e = doc.CreateElement(value.BooleanValue() ? "true" : "false"); break;
      case T::Color:
        e = plist ? doc.CreateElement("false") : TextElement(doc, "color", ColorText(value.ColorValue()));
        break;
      default: e = doc.CreateElement(falseOrNull); break;  // not representable
    }
    parent.AppendChild(e);
    // Has to follow AppendChild, because the indent goes in through the parent. An entry of the
    // top dictionary, at depth 1, gets a line end and one tab.
    IndentNode(e, depth, IsClosing(e.Name()));
  }
}

fw::XmlDocument ExportXML(const fw::Dictionary& dictionary, bool plist) {
  fw::XmlDocument doc;
  if (plist) {
    fw::XmlNode root = doc.AppendChild(doc.CreateElement("plist"));
    root.SetAttribute("version", "1.0");
    fw::XmlNode dict = root.AppendChild(doc.CreateElement("dict"));
    // Here the entries go into the inner "dict", while in the other dialect the root itself is the
    // container. Both start at depth 1, so top entries have one tab either way.
    ParseStorage(dictionary, dict, true);
    IndentNode(root, 0, true);
    IndentNode(dict, 0, true);
  } else {
    fw::XmlNode root = doc.AppendChild(doc.CreateElement("xmldict"));
    root.SetAttribute("version", "1.1");
    ParseStorage(dictionary, root, false);
    IndentNode(root, 0, true);
  }
  doc.AppendChild(doc.CreateTextNode(kEol));
  return doc;
}

std::string ExportXMLString(const fw::Dictionary& dictionary, bool plist) {
  const std::string s = ExportXML(dictionary, plist).ToString();
  const std::string eol = kEol;
  // The line end ExportXML puts before the root closes the declaration line, ahead of any line end
  // in the values, so the document type line goes right behind the first one found.
  const size_t at = s.find(eol);
  const std::string doctype = plist ? kPlistDoctype : kXmldictDoctype;
  if (at == std::string::npos) return s + eol + doctype + eol;
  return s.substr(0, at + eol.size()) + doctype + eol + s.substr(at + eol.size());
}

bool SaveXML(const fw::Dictionary& dictionary, const fw::FolderItem& file, bool plist) {
  if (!file.IsValid()) throw fw::NilObjectException("XMLDictionary.SaveXML: no file");
  // The text is complete before the file is touched, so an exception while building it leaves the
  // file alone. Only an IOException from the writing becomes false; others reach the caller.
  const std::string text = ExportXMLString(dictionary, plist);
  try {
    fw::WriteFileAtomically(file.Path(), text);
  } catch (const fw::IOException&) {
    return false;
  }
  return true;
}

// --- reading ---------------------------------------------------------------------------

std::string NodeContents(const fw::XmlNode& element) {
  std::string out;
  // Text children give their plain value and the rest their markup, so a "string" holding
  // a<b>c</b> is read as that text rather than losing the inner element.
  for (fw::XmlNode c = element.FirstChild(); !c.IsNull(); c = c.NextSibling())
    out += c.GetType() == fw::XmlNode::Type::Text ? c.Value() : c.ToString();
  return out;
}

bool LoadXML(fw::Dictionary& target, const fw::FolderItem& file) {
  // Unlike SaveXML, which throws for an invalid item, loading just returns false.
  if (!file.IsValid()) return false;
  const std::optional<std::string> text = fw::ReadFile(file.Path());
  if (!text) return false;
  return LoadXML(target, *text);
}

bool LoadXML(fw::Dictionary& target, const std::string& text) {
  try {
    fw::XmlDocument doc;
    // Must be set before parsing; otherwise strings and keys made only of blanks could lose their
    // text.
    doc.SetPreserveWhitespace(true);
    doc.LoadXml(WithoutExternalDoctype(text));
    return LoadXML(target, doc);
  } catch (const fw::XMLException&) {
    return false;
  }
}

bool LoadXML(fw::Dictionary& target, fw::XmlDocument document) {
  try {
    document.SetPreserveWhitespace(true);
    const fw::XmlNode root = document.DocumentElement();
    if (root.IsNull()) return false;
    const double version = fw::Val(root.GetAttribute("version"));
    fw::XmlNode top;
    if (root.Name() == "plist") {
      fw::XmlNode first = root.FirstChild();
      while (!first.IsNull() && first.GetType() != fw::XmlNode::Type::Element) first = first.NextSibling();
      // Elements after the first are not looked at. A "plist" of version "1.1" is refused, while
      // the other dialect accepts that version.
      if (first.IsNull() || first.Name() != "dict" || version > fw::Val("1.0")) return false;
      top = first;
    } else {
      if (version > fw::Val("1.1")) return false;
      top = root;
    }
    // Must come before ParseXML, whose recursion has no limit of its own. As the root checks are
    // also done by now, a document refused by any of them leaves target untouched.
    if (TooDeep(top)) return false;
    // The Variant refers to the caller's dictionary, so the entries stored through it appear in
    // target.
    ParseXML(top, fw::Variant(target));
    return true;
  } catch (const fw::XMLException&) {
    return false;
  }
}

}  // namespace XMLDictionary
