// Bytes of a preference file in, values out: whatever the file holds, the
// reader either merges it or reports the step that failed, every typed
// reading of every value is defined, and what the writer makes of the store
// reads back as the same store, less what XML 1.0 cannot hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fw/variant.h"
#include "fw/xml.h"
#include "preference_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fw::Dictionary store;
  store.SetValue("firstRun", "True");  // a default the file may replace
  const prefs_file::ReadOutcome outcome = prefs_file::ReadText(text, store);
  if (!outcome.ok && outcome.where != 4 && outcome.where != 5) std::abort();

  const std::vector<fw::Variant> values = store.Values();
  for (const fw::Variant& v : values) {
    const std::string s = v.StringValue();
    (void)prefs_file::BooleanFromText(s);
    const int64_t i = prefs_file::IntegerFromText(s);
    if (i < INT32_MIN || i > INT32_MAX) std::abort();
    (void)prefs_file::DoubleFromText(s);
  }

  // A key is written with U+FFFD for what XML cannot hold in it: such a
  // store comes back under other keys.
  for (const fw::Variant& key : store.Keys())
    if (fw::XmlCharacters(key.StringValue()) != key.StringValue()) return 0;

  std::string failure;
  const std::optional<std::string> written = prefs_file::WriteText(store, failure);
  if (!written) return 0;  // a key the writer refuses: the old file would stay
  fw::Dictionary back;
  if (!prefs_file::ReadText(*written, back).ok) std::abort();
  // Every value comes back in the characters XML 1.0 allows, except those
  // of blanks, tabs and line feeds only (a character reference can give
  // one), which the reader ignores like empty ones; a carriage return is
  // written as a reference, so it counts.
  const std::vector<fw::Variant> keys = store.Keys();
  size_t expected = 0;
  for (size_t k = 0; k < keys.size(); ++k) {
    const std::string value = fw::XmlCharacters(values[k].StringValue());
    const bool blank = value.find_first_not_of(" \t\n") == std::string::npos;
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
