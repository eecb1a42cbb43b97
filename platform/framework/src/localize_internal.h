// For fw's own code and its tests only: how a translation file's text
// becomes a table, and the bounds that keep any file a moment's work.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fw::detail {

using TranslationTable = std::unordered_map<std::string, std::string>;

// The whole of every table the programs know (about 1,300 texts, 120 KB in
// English, the longest text 1 KB) fits these many times over, in any of the
// ten languages' scripts.
constexpr size_t kMaxTranslationFileBytes = size_t{4} << 20;
constexpr size_t kMaxTranslationEntries = 65536;
constexpr size_t kMaxTranslationTextBytes = size_t{16} << 10;
// A table is one flat object; nothing deeper is ever read from it.
constexpr int kMaxTranslationNesting = 16;

// The texts of a translation file: every string member of the top object
// that is no longer than kMaxTranslationTextBytes (a longer one, or a
// member of another kind, keeps its English default). nullopt when the text
// is not a JSON object, is not UTF-8, nests deeper than
// kMaxTranslationNesting or holds more than kMaxTranslationEntries members.
std::optional<TranslationTable> ParseTranslationTable(std::string_view text);

}  // namespace fw::detail
