#include "record_file.h"

#include <cerrno>
#include <cstring>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "prefs/Preferences.h"
#include "prefs/Utils.h"
#include "utf8/utf8.h"

namespace DisplayInfo::record_file {
namespace {

// The characters of `text` for which keep(code point) holds; bytes that are
// not UTF-8 are dropped.
template <class Keep>
std::string Filter(const std::string& text, Keep keep) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length;
    const char32_t cp = utf8::Decode(text, i, length);
    if (cp == utf8::kInvalid) {
      ++i;
      continue;
    }
    if (keep(cp)) out.append(text, i, length);
    i += length;
  }
  return out;
}

}  // namespace

std::string ReadRecordFile(const std::string& path) {
  errno = 0;
  std::optional<std::string> text = fw::ReadFile(path, kMaxRecordFileBytes);
  if (text) return std::move(*text);
  const int error = errno;
  if (error == EISDIR || error == EINVAL) throw fw::IOException(path + " is not a file", error);
  if (error == EFBIG) throw fw::IOException(path + " is larger than a record file can be", error);
  throw fw::IOException("cannot read " + path + ": " + std::strerror(error), error);
}

void ParseRecordText(const std::string& text, Record& record, int64_t& where) {
  where = 1;
  fw::XmlDocument document;
  where = 2;
  document.LoadXml(text);
  where = 3;
  ReadFields(record, document.DocumentElement());
}

void BuildDocument(const Record& record, fw::XmlDocument& document, const std::string& displayName,
                   const std::string& dateTime, int64_t& where) {
  where = 1;
  fw::XmlNode root = document.AppendChild(document.CreateElement("DisplayInformation"));
  root.SetAttribute("DisplayName", fw::XmlCharacters(displayName));
  where = 2;
  fw::XmlNode fields = root.AppendChild(document.CreateElement("Record"));
  fields.SetAttribute("DateTime", fw::XmlCharacters(dateTime));
  const std::vector<fw::Variant> keys = record.Keys();
  const std::vector<fw::Variant> values = record.Values();
  for (size_t i = 0; i < keys.size(); ++i) {
    where = static_cast<int64_t>(i) + 3;
    const std::string key = keys[i].StringValue();
    // A written element that is no element name would make the whole file unreadable.
    if (!Preferences::IsKeyName(key)) throw fw::XMLException("\"" + key + "\" is not an element name");
    fw::XmlNode element = fields.AppendChild(document.CreateElement(key));
    // The reader drops whitespace-only text; written as a carriage-return
    // reference it would come back, so such a value is written as nothing.
    const std::string value = fw::XmlCharacters(values[i].StringValue());
    if (value.find_first_not_of(" \t\n\r") != std::string::npos)
      element.AppendChild(document.CreateTextNode(value));
  }
}

std::string DocumentText(const fw::XmlDocument& document) {
  // The document holds no comments, CDATA or instructions, and attributes
  // are escaped already: a raw carriage return can only stem from a value.
  const std::string text = document.ToString();
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\r') out += "&#13;";
    else out += c;
  }
  return out;
}

std::string FileNamePart(const std::string& text) {
  std::string part = text;
  Utils::ValidateFileName(part);
  return Filter(part, [](char32_t cp) { return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0); });
}

std::string CutUtf8(const std::string& text, size_t maxBytes) { return std::string(utf8::CutAt(text, maxBytes)); }

}  // namespace DisplayInfo::record_file
