#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fw/variant.h"

namespace fw {

// Reaches the stored alternative of a Variant.
struct VariantAccess {
  static const auto& Raw(const Variant& v) { return v.v_; }
};

namespace detail {

// The text under which a key is filed: kind and value, texts case-folded.
std::string KeyText(const Variant& key);

struct DictionaryData {
  std::vector<std::pair<Variant, Variant>> pairs;
  std::unordered_map<std::string, size_t> index;  // KeyText -> position in pairs
};

struct JSONData {
  bool isArray = false;
  std::vector<std::pair<std::string, Variant>> members;  // objects, in order
  std::vector<Variant> items;                            // arrays
};

}  // namespace detail
}  // namespace fw
