// Any text read as a dictionary XML document: the reader must neither crash
// nor recurse without bound, and whatever it accepts must write out as a
// document that reads back with as many entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "xmldict/XMLDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fw::Dictionary target;
  if (!XMLDictionary::LoadXML(target, text)) return 0;
  for (bool plist : {false, true}) {
    fw::Dictionary again;
    if (!XMLDictionary::LoadXML(again, XMLDictionary::ExportXMLString(target, plist))) std::abort();
    if (again.Count() != target.Count()) std::abort();
  }
  return 0;
}
