#include "record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fw/exceptions.h"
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
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw fw::IOException("cannot open " + path + ": " + std::strerror(errno), errno);
  struct stat st {};
  std::string text;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = EISDIR;
  } else if (static_cast<uint64_t>(st.st_size) > kMaxRecordFileBytes) {
    error = EFBIG;
  } else {
    // The file may grow while it is read: read one byte past the limit to tell.
    text.resize(kMaxRecordFileBytes + 1);
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = errno;
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
    if (error == 0 && got > kMaxRecordFileBytes) error = EFBIG;
  }
  close(fd);
  if (error == EISDIR) throw fw::IOException(path + " is not a file", error);
  if (error == EFBIG) throw fw::IOException(path + " is larger than a record file can be", error);
  if (error != 0) throw fw::IOException("cannot read " + path + ": " + std::strerror(error), error);
  return text;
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
