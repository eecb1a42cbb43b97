// Any reply of the update server read as a version document: a usable one
// has a dash, a 32-digit digest and a length within the list's limit;
// nothing else is taken for one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "monitorlist/MonitorList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const MonitorList::VersionDocument doc = MonitorList::ReadVersionDocument(text);
  if (doc.hasDash != (text.find('-') != std::string::npos)) std::abort();
  if (doc.digest.size() > text.size()) std::abort();
  if (doc.Usable() && (doc.digest.size() != 32 || !doc.length || *doc.length < 0 ||
                       *doc.length > MonitorList::kMaxListBytes)) {
    std::abort();
  }
  return 0;
}
