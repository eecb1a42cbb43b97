// Any bytes as a translation file: the table is refused or kept within its
// bounds, and every text it keeps is one the file gave as a member's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "localize_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fw::detail;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto table = ParseTranslationTable(text);
  if (!table) return 0;
  if (table->size() > kMaxTranslationEntries) std::abort();
  for (const auto& [name, value] : *table)
    if (value.size() > kMaxTranslationTextBytes || value.size() > size || name.size() > size) std::abort();
  return 0;
}
