// XMLDictionary: a dictionary of variant values kept as an XML document in
// two dialects, the property-list dialect (root "plist" version "1.0" holding
// one "dict") and the xmldict dialect (root "xmldict" version "1.1" holding
// the entries directly). Values are typed by element: "null", "true",
// "false", "integer", "real", "date", "string", "color", "dict", "array",
// "data" and "file". The line-chart control keeps its chart documents in it.
//
// Writing lays the document out with line ends and tabs (one tab per level)
// and puts a document type line after the XML declaration. Reading is
// lenient: it skips what is not an element, drops what it cannot pair, and
// refuses a document only when it is not well-formed, breaks the root rules,
// nests more than kMaxDepth containers, or declares an internal DTD subset
// (the document type line itself is never read).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fw/variant.h"
#include "fw/xml.h"

namespace fw {
class FolderItem;
}

namespace XMLDictionary {

// Containers ("dict", "array") a document may nest; deeper ones make the
// loaders return false.
constexpr size_t kMaxDepth = 256;

// --- writing ---------------------------------------------------------------------------
// `plist` selects the property-list dialect, otherwise the xmldict dialect.
// The document (without document type declaration).
fw::XmlDocument ExportXML(const fw::Dictionary& dictionary, bool plist);
// The document's text: the XML declaration line, the document type line,
// then the root; UTF-8 without byte-order mark.
std::string ExportXMLString(const fw::Dictionary& dictionary, bool plist);
// Writes the text form to the file, replacing it atomically: on any failure
// the old file stays as it was and the result is false.
// NilObjectException for an invalid folder item.
bool SaveXML(const fw::Dictionary& dictionary, const fw::FolderItem& file, bool plist);

// The walk: the entries or items of `container` into `parent`, at `depth`
// (1 for the top dictionary's entries). `written` holds the containers
// already written in this export as its keys; one met again is written empty.
void ParseStorage(const fw::Variant& container, fw::XmlNode parent, bool plist);
void ParseStorage(const fw::Variant& container, fw::XmlNode parent, fw::Dictionary& written, int depth,
                  bool plist);
// A text node of a line end and `depth` tabs before `node` in its parent;
// with `closing` another one as the node's last child.
void IndentNode(fw::XmlNode node, int depth, bool closing);

// The text of a double by the pattern "-#.0##############": ".5", "2.0", "-.25".
std::string RealText(double value);
// "#" and the colour's 0xRRGGBB in upper-case hexadecimal without leading zeros.
std::string ColorText(fw::Color colour);

// --- reading ---------------------------------------------------------------------------
// Fill `target` from a document: a file, a whole text, or a parsed document.
// True when the document was accepted and walked. The target is never
// cleared; a "dict" under a key that already holds a dictionary merges into it.
bool LoadXML(fw::Dictionary& target, const fw::FolderItem& file);
bool LoadXML(fw::Dictionary& target, const std::string& text);
bool LoadXML(fw::Dictionary& target, fw::XmlDocument document);

// The element's text children and the markup of its other children, in order,
// nothing trimmed.
std::string NodeContents(const fw::XmlNode& element);

}  // namespace XMLDictionary
