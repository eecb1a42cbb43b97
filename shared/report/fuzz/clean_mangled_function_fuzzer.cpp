// Any frame text: the cleaning returns a text and never reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "report/RuntimeExceptionExtension.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string frame(reinterpret_cast<const char*>(data), size);
  (void)RuntimeExceptionExtension::CleanMangledFunction(frame);
  try {
    (void)RuntimeExceptionExtension::ParseParams(frame);
  } catch (const fw::RuntimeException&) {
  }
  return 0;
}
