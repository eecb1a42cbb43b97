/*
 * Hands out a name unchanged the first time, then with a running number: "a", "a1", "a2".
 */
#include "analysis_report/UniqueName.h"

#include <cstdint>

UniqueName::UniqueName() = default;

std::string UniqueName::Name(const std::string& name) {
  if (!mDict.HasKey(name)) {
    mDict.SetValue(name, int64_t{0});
    return name;
  }
  const int64_t count = mDict.Value(name).IntegerValue() + 1;
  mDict.SetValue(name, count);
  return name + std::to_string(count);
}
