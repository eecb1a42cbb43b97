// The reader of the what's-new document: an XML document whose root's direct
// children are language records named by a language code ("ENU", "FRA"),
// each holding "Version", "Expiration", "URL" and "Reason". The document is
// outside input: it is refused above kMaxDocumentBytes, parsed without DTDs
// or entities, and its texts are decoded as UTF-8 with every invalid
// sequence replaced by U+FFFD.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "fw/date.h"
#include "fw/xml.h"

namespace whatsnew {

inline constexpr size_t kMaxDocumentBytes = 256 * 1024;

enum class ReadResult {
  Found,     // the record for the code was read
  NoRecord,  // a document, but no record for the code
  NotXML,    // empty, too large, or not well-formed XML
};

// Element name → text, collected at any depth of a record: a text is filed
// under the name of the element that directly holds it, a later text
// replacing an earlier one. Only plain text nodes count (no CDATA).
using Fields = std::map<std::string, std::string>;

// The first direct child element of `node` named `name`; null when none.
fw::XmlNode FindChild(const fw::XmlNode& node, const std::string& name);
// Fills `fields` from the subtree of `node`.
void ReadFields(const fw::XmlNode& node, Fields& fields);
// The text under `key`, empty when none.
std::string Find(const Fields& fields, const std::string& key);

// Reads the record for `code` from the document `body` into `fields` (which
// is replaced when the record is found). Never throws.
ReadResult ReadDocument(std::string_view body, const std::string& code, Fields& fields);

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string ValidUTF8(std::string_view text);

// True for an absolute "http" or "https" address with a host.
bool IsWebAddress(const std::string& url);
// An "Expiration" text "M.D.Y" (a year below 100 is in 2000 ... 2099) at the
// time of day of `now`, as seconds since 1904; unset for fewer than three
// parts or a date that does not exist. Both programs read the notice so.
std::optional<double> Expiration(const std::string& text, const fw::Date& now);

}  // namespace whatsnew
