// Bytes of a what's-new document in: the reader never throws, reports one of
// its three results, fills the fields only for a found record, and every
// text it hands on is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/WhatsNewDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  whatsnew::Fields fields{{"untouched", "yes"}};
  const whatsnew::ReadResult result = whatsnew::ReadDocument(body, "ENU", fields);
  if (result != whatsnew::ReadResult::Found) {
    if (fields.size() != 1 || fields.begin()->second != "yes") std::abort();
    return 0;
  }
  for (const auto& [name, text] : fields)
    if (whatsnew::ValidUTF8(name) != name || whatsnew::ValidUTF8(text) != text) std::abort();
  (void)whatsnew::IsWebAddress(whatsnew::Find(fields, "URL"));
  return 0;
}
