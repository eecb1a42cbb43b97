// The reader of the software-update document: one XML document per product
// and major version whose root holds a "Macintosh" record with two offers,
// "Update" (the free update) and "Upgrade" (the paid upgrade). Each offer
// holds "Version", "Build" and a language record (named by a language code
// such as "ENU") with "URL" and "Reason":
//
//   <Updates><Macintosh>
//     <Update><Version>6.5.2</Version><Build>310</Build>
//       <ENU><URL>https://...#product#...</URL><Reason>What is new</Reason></ENU></Update>
//     <Upgrade>...</Upgrade>
//   </Macintosh></Updates>
//
// In every lookup the first direct child with the name wins, and the text of
// an element is its first direct text node (a CDATA section or a nested
// element reads as empty). The document is outside input: it is refused
// above kMaxDocumentBytes, parsed without DTDs or entities, and its texts are
// decoded as UTF-8 with every invalid sequence replaced by U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fw/xml.h"

namespace softwareupdate {

inline constexpr size_t kMaxDocumentBytes = 64 * 1024;

struct Offer {
  std::string version, build, url, reason;
};

// Parses the reply's body; fw::XMLException when it is empty, larger than
// kMaxDocumentBytes or not well-formed XML.
fw::XmlDocument LoadDocument(std::string_view body);

// The first direct child element named `name`, or a null node.
// fw::NilObjectException when `element` is null.
fw::XmlNode FindChild(const fw::XmlNode& element, const std::string& name);
// The value of the first direct child that is a text node; "" when none.
std::string GetTextValueFromXmlNode(const fw::XmlNode& element);
// The language record of an offer (the one named `code`, else "ENU") and
// its "URL" and "Reason" elements; both null when there is no record.
void GetLocalizedInfo(const std::string& code, const fw::XmlNode& offer, fw::XmlNode& url, fw::XmlNode& reason);
// Reads the offer named `offerName` of the platform record into `offer`;
// false, with `offer` untouched, when the offer or any of its "Version",
// "Build", language record, "URL" or "Reason" is missing.
bool ReadOffer(const fw::XmlNode& platform, const std::string& offerName, const std::string& code, Offer& offer);

// Whether the version text is newer than major.minor.third. Fields are split
// at "." and read by their leading digits (an empty or non-numeric field is
// 0); a version without a third field is never newer than one with the same
// first two. Fields past the third do not count.
bool CheckVersion(int64_t major, int64_t minor, int64_t third, const std::string& version);

}  // namespace softwareupdate
