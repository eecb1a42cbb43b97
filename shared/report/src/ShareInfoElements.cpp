// Element helpers and the cleaning of texts before they enter a record.
#include "report/ShareInfoElements.h"

#include "fw/exceptions.h"

namespace ShareInfo {

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool AllowedInXml(char32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

}  // namespace

std::string XmlSafeText(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  const auto* s = reinterpret_cast<const unsigned char*>(value.data());
  size_t n = value.size();
  for (size_t i = 0; i < n;) {
    unsigned char b = s[i];
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = 0xFFFD;
    if (len == 1) {
      cp = b;
    } else if (len > 1 && i + len <= n) {
      cp = b & (0xFF >> (len + 1));
      for (size_t k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) {
          len = 0;
          break;
        }
        cp = (cp << 6) | (s[i + k] & 0x3F);
      }
      // Overlong forms and surrogates are not valid UTF-8.
      static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      if (len == 0 || cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        cp = 0xFFFD;
        len = 0;
      }
    } else {
      len = 0;
    }
    if (len == 0) {
      cp = 0xFFFD;
      len = 1;
    }
    if (AllowedInXml(cp)) AppendUtf8(out, cp);
    i += len;
  }
  return out;
}

fw::XmlNode AddElement(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name) {
  if (parent.IsNull()) throw fw::NilObjectException("AddElement: no parent for " + name);
  return parent.AppendChild(doc.CreateElement(name));
}

void AddTextElement(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name, const std::string& value) {
  fw::XmlNode element = AddElement(doc, parent, name);
  element.AppendChild(doc.CreateTextNode(XmlSafeText(value)));
}

void AppendXML(fw::XmlDocument& doc, const fw::XmlNode& node) {
  fw::XmlNode root = doc.DocumentElement();
  if (root.IsNull() || node.IsNull()) throw fw::NilObjectException("AppendXML: no root element or no node");
  root.AppendChild(doc.ImportNode(node, true));
}

}  // namespace ShareInfo
