// JSONItem: a JSON object or array held by reference. Copies of a JSONItem,
// and the items that a parent hands out for its children, share one object,
// so a change through any of them is seen through all.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fw/variant.h"

namespace fw {

class JSONItem {
 public:
  JSONItem();  // an empty object
  static JSONItem NewArray();
  // JSONException on text that is not JSON (or nests deeper than 256 levels).
  static JSONItem Parse(const std::string& text);

  bool IsArray() const;
  size_t Count() const;

  // Objects. Values are Nothing (null), Boolean, Integer, Double, Text, a
  // JSONItem or a structure value (held in the item only: it has no JSON
  // text); other kinds give TypeMismatchException.
  bool HasKey(const std::string& name) const;
  Variant Value(const std::string& name) const;  // KeyNotFoundException
  void SetValue(const std::string& name, const Variant& value);
  Variant Lookup(const std::string& name, const Variant& defaultValue) const;
  void Remove(const std::string& name);
  std::vector<std::string> Names() const;
  // The names with their values, in order: one pass, where a Value for each
  // of Names would look each name up among all.
  std::vector<std::pair<std::string, Variant>> Members() const;
  JSONItem Child(const std::string& name) const;  // TypeMismatchException unless an item

  // Arrays.
  void Add(const Variant& value);
  Variant ValueAt(size_t index) const;  // OutOfBoundsException
  void SetValueAt(size_t index, const Variant& value);
  void RemoveAt(size_t index);
  JSONItem ChildAt(size_t index) const;

  // JSONException when the item contains itself, a number that JSON cannot
  // hold (NaN, infinity) or a structure value.
  std::string ToString(bool pretty = false) const;

  bool SameObject(const JSONItem& other) const { return d_ == other.d_; }

 private:
  friend class Variant;
  explicit JSONItem(std::shared_ptr<detail::JSONData> d) : d_(std::move(d)) {}
  std::shared_ptr<detail::JSONData> d_;
};

}  // namespace fw
