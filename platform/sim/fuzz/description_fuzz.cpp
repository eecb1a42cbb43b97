// Any text given as a description either loads or is refused with a
// DescriptionError; nothing else may escape and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/description.h"
#include "sim/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    sim::ParseDescription(text, "fuzz.json", "/tmp");
  } catch (const sim::DescriptionError&) {
  }
  return 0;
}
