// Bytes of a record file in, a record out: whatever the file holds, reading
// either fills the record or fails at one of its three steps with an
// exception of the framework; what the writer makes of a record read back
// gives the same record, less what XML cannot hold and whitespace-only
// values; and the file name made from any two texts is a single name of at
// most 255 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/exceptions.h"
#include "fw/xml.h"
#include "record_file.h"
#include "utf8/utf8.h"

namespace {

void CheckFileName(const std::string& text) {
  const size_t cut = text.size() / 3;
  const std::string name = DisplayInfo::RecordFileName(text.substr(0, cut), text.substr(cut));
  if (name.size() > 255 || name.find('/') != std::string::npos || name.find('\0') != std::string::npos) std::abort();
  if (name.size() < 17 || name.compare(name.size() - 16, 16, "_Information.xml") != 0) std::abort();
  for (unsigned char c : name)
    if (c < 0x20) std::abort();
  if (!utf8::IsValid(name)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(data ? reinterpret_cast<const char*>(data) : "", size);
  CheckFileName(text);

  DisplayInfo::Record record;
  int64_t where = 0;
  try {
    DisplayInfo::record_file::ParseRecordText(text, record, where);
  } catch (const fw::RuntimeException&) {
    if (where != 2) std::abort();  // only parsing refuses a text
    return 0;
  }

  // A key is written with U+FFFD for what XML cannot hold in it: such a
  // record comes back under other keys, which is no loss the reader could see.
  for (const fw::Variant& key : record.Keys())
    if (fw::XmlCharacters(key.StringValue()) != key.StringValue()) return 0;

  fw::XmlDocument document;
  try {
    DisplayInfo::record_file::BuildDocument(record, document, text.substr(0, 64), "1/2/26 3:04 PM", where);
  } catch (const fw::XMLException&) {
    if (where < 3) std::abort();
    return 0;  // a key the writer refuses: the old file would stay
  }
  DisplayInfo::Record back;
  DisplayInfo::record_file::ParseRecordText(DisplayInfo::record_file::DocumentText(document), back, where);

  const std::vector<fw::Variant> keys = record.Keys();
  const std::vector<fw::Variant> values = record.Values();
  size_t expected = 0;
  for (size_t k = 0; k < keys.size(); ++k) {
    const std::string value = fw::XmlCharacters(values[k].StringValue());
    const bool blank = value.find_first_not_of(" \t\n\r") == std::string::npos;
    const fw::Variant found = back.Lookup(keys[k], fw::Variant());
    if (blank) {
      if (found.GetType() != fw::Variant::Type::Nothing) std::abort();
      continue;
    }
    ++expected;
    if (found.StringValue() != value) std::abort();
  }
  if (back.Count() != expected) std::abort();
  return 0;
}
