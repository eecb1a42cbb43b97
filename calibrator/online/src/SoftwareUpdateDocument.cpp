// Reading the software-update document, treated as outside input.
#include "online/SoftwareUpdateDocument.h"

#include <cctype>
#include <vector>

#include "fw/exceptions.h"
#include "online/WhatsNewDocument.h"

namespace softwareupdate {

namespace {

// The leading digits of a field as a number; 0 when it starts otherwise.
double FieldValue(const std::string& field) {
  // A double, so that a very long run of digits grows large instead of overflowing an integer.
  // "12" gives 1, then 1 * 10 + 2 = 12, and "5b2" stops at the letter and gives 5.
  double value = 0;
  for (char c : field) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Splits at each dot and keeps empty parts: "6.5.1" gives three fields, "6." gives "6" and an
// empty one, and an empty text gives one empty field.
std::vector<std::string> Fields(const std::string& version) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t dot = version.find('.', start);
    fields.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return fields;
    start = dot + 1;
  }
}

}  // namespace

// Empty and oversized bodies are refused before the parser sees them; a body of exactly
// kMaxDocumentBytes still passes. Both cases throw the exception type the caller already handles
// for a bad document.
fw::XmlDocument LoadDocument(std::string_view body) {
  if (body.empty()) throw fw::XMLException("the update document is empty", 1);
  if (body.size() > kMaxDocumentBytes)
    throw fw::XMLException("the update document is larger than " + std::to_string(kMaxDocumentBytes) + " bytes", 1);
  fw::XmlDocument doc;
  doc.LoadXml(std::string(body));
  return doc;
}

// Keeps two cases apart: a missing parent throws, while the callers test for a missing child with
// IsNull.
fw::XmlNode FindChild(const fw::XmlNode& element, const std::string& name) {
  if (element.IsNull()) throw fw::NilObjectException("SoftwareUpdateCheck.FindChild: no element to look in for \"" + name + "\"");
  return whatsnew::FindChild(element, name);
}

// Takes the first text node directly below the element and ignores later ones; an element without
// text gives an empty string.
std::string GetTextValueFromXmlNode(const fw::XmlNode& element) {
  for (fw::XmlNode child = element.FirstChild(); !child.IsNull(); child = child.NextSibling())
    if (child.GetType() == fw::XmlNode::Type::Text) return whatsnew::ValidUTF8(child.Value());
  return {};
}

// The choice falls on a whole record: ENU is used only if the language has no record at all. A
// language record lacking its URL is not completed from ENU but leaves url null.
void GetLocalizedInfo(const std::string& code, const fw::XmlNode& offer, fw::XmlNode& url, fw::XmlNode& reason) {
  url = fw::XmlNode();
  reason = fw::XmlNode();
  fw::XmlNode record = FindChild(offer, code);
  if (record.IsNull()) record = FindChild(offer, "ENU");
  if (record.IsNull()) return;
  url = FindChild(record, "URL");
  reason = FindChild(record, "Reason");
}

// All four elements must exist before the offer is touched, so after false it is unchanged. An
// element that exists but is empty passes, with an empty text.
bool ReadOffer(const fw::XmlNode& platform, const std::string& offerName, const std::string& code, Offer& offer) {
  const fw::XmlNode element = FindChild(platform, offerName);
  if (element.IsNull()) return false;
  const fw::XmlNode version = FindChild(element, "Version");
  const fw::XmlNode build = FindChild(element, "Build");
  fw::XmlNode url, reason;
  GetLocalizedInfo(code, element, url, reason);
  if (version.IsNull() || build.IsNull() || url.IsNull() || reason.IsNull()) return false;
  offer.version = GetTextValueFromXmlNode(version);
  offer.build = GetTextValueFromXmlNode(build);
  offer.url = GetTextValueFromXmlNode(url);
  offer.reason = GetTextValueFromXmlNode(reason);
  return true;
}

// Compares part by part as numbers, not as text. With 6.5.1 installed, "6.10" is newer because 10
// > 5, "6.5.2" because 2 > 1, while "5.9" is already settled by its first part.
bool CheckVersion(int64_t major, int64_t minor, int64_t third, const std::string& version) {
  const std::vector<std::string> fields = Fields(version);
  // Missing parts read as empty, and so as 0 in FieldValue; "7" can be compared without a second
  // field.
  auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  const double first = FieldValue(field(0));
  if (first > static_cast<double>(major)) return true;
  if (first < static_cast<double>(major)) return false;
  const double second = FieldValue(field(1));
  if (second > static_cast<double>(minor)) return true;
  if (second < static_cast<double>(minor)) return false;
  // A version without a third part is not newer once the first two are equal: "6.5" does not
  // replace 6.5.1.
  if (field(2).empty()) return false;
  return FieldValue(field(2)) > static_cast<double>(third);
}

}  // namespace softwareupdate
