// Host texts and formats for the scanning globals: whatever the host hands
// over, an accepted format writes only into the storage provided for it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ScanFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\n');
  std::string text = input.substr(0, split);
  std::string format = split == std::string::npos ? "%f" : input.substr(split + 1);
  if (text.find('\0') != std::string::npos || format.find('\0') != std::string::npos) return 0;
  float f1 = 0, f2 = 0;
  int i = 0;
  if (FormatHasOnly(format, 'f', 1)) std::sscanf(text.c_str(), format.c_str(), &f1);
  if (FormatHasOnly(format, 'f', 2)) std::sscanf(text.c_str(), format.c_str(), &f1, &f2);
  if (FormatHasOnly(format, 'd', 1)) std::sscanf(text.c_str(), format.c_str(), &i);
  return 0;
}
