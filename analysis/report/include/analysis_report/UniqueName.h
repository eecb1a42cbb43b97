// Keys for the elements of one level of a result document, whose element
// names repeat ("meas", "meas", ...): the first occurrence of a name keeps
// it, each later one gets the count of earlier repeats appended ("meas1",
// "meas2", ...). Names compare without regard to letter case, as the
// dictionaries the keys go into do. One instance serves one level.
#pragma once

#include <string>

#include "fw/variant.h"

class UniqueName {
 public:
  UniqueName();
  // The key for this occurrence of `name`.
  std::string Name(const std::string& name);

 private:
  fw::Dictionary mDict;  // name → how many later occurrences were numbered
};
