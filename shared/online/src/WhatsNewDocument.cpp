// Reading the what's-new document: finding the language record and
// collecting its texts, with the document treated as outside input.
#include "online/WhatsNewDocument.h"

#include <cctype>
#include <vector>

#include "fw/exceptions.h"
#include "utf8/utf8.h"

namespace whatsnew {

fw::XmlNode FindChild(const fw::XmlNode& node, const std::string& name) {
  for (fw::XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
    if (child.GetType() == fw::XmlNode::Type::Element && child.Name() == name) return child;
  return {};
}

void ReadFields(const fw::XmlNode& node, Fields& fields) {
  // Every node below `node` in document order, each text filed under its
  // element's name. The open elements are kept in a list rather than on
  // the call stack, so that a document nesting as deep as its size allows
  // needs no deeper stack than a flat one.
  std::vector<fw::XmlNode> open{node};
  fw::XmlNode child = node.FirstChild();
  while (!open.empty()) {
    if (child.IsNull()) {
      child = open.back().NextSibling();
      open.pop_back();
      continue;
    }
    if (child.GetType() == fw::XmlNode::Type::Text) fields[ValidUTF8(open.back().Name())] = ValidUTF8(child.Value());
    if (fw::XmlNode first = child.FirstChild(); !first.IsNull()) {
      open.push_back(child);
      child = first;
    } else {
      child = child.NextSibling();
    }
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

std::string ValidUTF8(std::string_view text) { return utf8::Repaired(text); }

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
