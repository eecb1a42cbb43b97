// Any text read as a dictionary XML document: the reader must neither crash
// nor recurse without bound, and whatever it accepts must write out as a
// document that reads back. What the writer writes is a fixed point: read
// and written again it gives the same text. (The first writing may merge
// keys that differ only in characters XML cannot carry, so entries may
// only become fewer, never more.)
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
    const std::string written = XMLDictionary::ExportXMLString(target, plist);
    fw::Dictionary again;
    if (!XMLDictionary::LoadXML(again, written)) std::abort();
    if (again.Count() > target.Count()) std::abort();
    const std::string rewritten = XMLDictionary::ExportXMLString(again, plist);
    fw::Dictionary third;
    if (!XMLDictionary::LoadXML(third, rewritten)) std::abort();
    if (XMLDictionary::ExportXMLString(third, plist) != rewritten) std::abort();
  }
  return 0;
}
