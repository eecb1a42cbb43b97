// Reading the what's-new document: finding the language record and
// collecting its texts, with the document treated as outside input.
#include "online/WhatsNewDocument.h"

#include <cctype>

#include "fw/exceptions.h"

namespace whatsnew {

fw::XmlNode FindChild(const fw::XmlNode& node, const std::string& name) {
  for (fw::XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
    if (child.GetType() == fw::XmlNode::Type::Element && child.Name() == name) return child;
  return {};
}

void ReadFields(const fw::XmlNode& node, Fields& fields) {
  for (fw::XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    if (!child.FirstChild().IsNull()) ReadFields(child, fields);
    if (child.GetType() == fw::XmlNode::Type::Text) fields[ValidUTF8(node.Name())] = ValidUTF8(child.Value());
  }
}

std::string Find(const Fields& fields, const std::string& key) {
  auto it = fields.find(key);
  return it == fields.end() ? std::string() : it->second;
}

ReadResult ReadDocument(std::string_view body, const std::string& code, Fields& fields) {
  if (body.empty() || body.size() > kMaxDocumentBytes) return ReadResult::NotXML;
  try {
    fw::XmlDocument doc;
    doc.LoadXml(std::string(body));
    fw::XmlNode root = doc.DocumentElement();
    if (root.IsNull()) return ReadResult::NotXML;
    fw::XmlNode record = FindChild(root, code);
    if (record.IsNull()) return ReadResult::NoRecord;
    Fields read;
    ReadFields(record, read);
    fields = std::move(read);
    return ReadResult::Found;
  } catch (const std::exception&) {
    return ReadResult::NotXML;
  }
}

std::string ValidUTF8(std::string_view text) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t min = 0, cp = 0;
    if (b < 0x80) length = 1, cp = b;
    else if ((b & 0xE0) == 0xC0) length = 2, cp = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0) length = 3, cp = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0) length = 4, cp = b & 0x07, min = 0x10000;
    bool ok = length > 0 && i + length <= text.size();
    for (size_t k = 1; ok && k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (ok) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

bool IsWebAddress(const std::string& url) {
  size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  const size_t hostStart = colon + 3;
  const size_t hostEnd = url.find_first_of("/?#", hostStart);
  const std::string host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  if (host.empty() || host.front() == '@' || host.front() == ':') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace whatsnew
