// Element helpers and the cleaning of texts before they enter a record.
#include "report/ShareInfoElements.h"

#include "fw/exceptions.h"
#include "utf8/utf8.h"

namespace ShareInfo {

namespace {

// Below 0x20 only tab, line feed and carriage return pass. The gaps between the ranges leave out
// the surrogates 0xD800 to 0xDFFF and the code points 0xFFFE and 0xFFFF.
bool AllowedInXml(char32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

}  // namespace

std::string XmlSafeText(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  // Decode reports in length how many bytes it used, and the loop advances by that; it has to be
  // at least 1, for invalid bytes too, or the loop would not end.
  for (size_t i = 0, length = 0; i < value.size(); i += length) {
    char32_t cp = utf8::Decode(value, i, length);
    // Replaced before the filter, so a bad byte leaves a visible mark: U+FFFD is the last code
    // point of the second range and passes.
    if (cp == utf8::kInvalid) cp = utf8::kReplacement;
    if (AllowedInXml(cp)) utf8::Append(out, cp);
  }
  return out;
}

fw::XmlNode AddElement(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name) {
  if (parent.IsNull()) throw fw::NilObjectException("AddElement: no parent for " + name);
  // Answers the appended node, so callers can go on adding children to it.
  return parent.AppendChild(doc.CreateElement(name));
}

void AddTextElement(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name, const std::string& value) {
  fw::XmlNode element = AddElement(doc, parent, name);
  // Only the value is cleaned; name goes to CreateElement as given and must already be a valid XML
  // name.
  element.AppendChild(doc.CreateTextNode(XmlSafeText(value)));
}

void AppendXML(fw::XmlDocument& doc, const fw::XmlNode& node) {
  fw::XmlNode root = doc.DocumentElement();
  if (root.IsNull() || node.IsNull()) throw fw::NilObjectException("AppendXML: no root element or no node");
  // A node belongs to the document that made it, so it is imported before it is appended; true
  // takes the descendants along.
  root.AppendChild(doc.ImportNode(node, true));
}

}  // namespace ShareInfo
