// Variant, the framework's value of any kind, and Dictionary, its keyed
// container. Dictionaries, collections, byte blocks, files and JSON items are
// held by reference: copies of such a Variant share one object.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "fw/color.h"
#include "fw/date.h"

namespace fw {

class Variant;
class FolderItem;
class JSONItem;
namespace detail {
struct DictionaryData;
struct JSONData;
}  // namespace detail

using Collection = std::vector<Variant>;
using Bytes = std::vector<uint8_t>;

// A value of a structure that a plugin library registers (such as its
// XYZColor): the structure's registered name and a copy of its bytes. A
// Variant holds it by value, so copies of the Variant copy the bytes and a
// change of the original after the copy is not seen through it.
struct StructureValue {
  std::string name;
  Bytes bytes;

  template <class T>
  static StructureValue Of(std::string name, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "a structure value is copied byte by byte");
    StructureValue s{std::move(name), Bytes(sizeof(T))};
    std::memcpy(s.bytes.data(), &value, sizeof(T));
    return s;
  }
  // Whether this holds a `name` of the size of T.
  template <class T>
  bool Is(const std::string& expectedName) const {
    return name == expectedName && bytes.size() == sizeof(T);
  }
  // The value as T; TypeMismatchException unless Is<T>(expectedName).
  template <class T>
  T As(const std::string& expectedName) const {
    static_assert(std::is_trivially_copyable_v<T>, "a structure value is copied byte by byte");
    if (!Is<T>(expectedName)) ThrowMismatch(expectedName);
    T value;
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
  }

 private:
  [[noreturn]] void ThrowMismatch(const std::string& expectedName) const;
};

// Keys that are texts are compared without regard to case; the first spelling
// of a key is the one kept. Other keys compare by type and value (references
// by identity). Keys keep the order in which they were first set.
class Dictionary {
 public:
  Dictionary();
  Variant Value(const Variant& key) const;  // KeyNotFoundException when absent
  void SetValue(const Variant& key, const Variant& value);
  bool HasKey(const Variant& key) const;
  Variant Lookup(const Variant& key, const Variant& defaultValue) const;
  void Remove(const Variant& key);  // KeyNotFoundException when absent
  size_t Count() const;
  Variant Key(size_t index) const;  // OutOfBoundsException
  std::vector<Variant> Keys() const;
  std::vector<Variant> Values() const;
  void Clear();
  Dictionary Clone() const;  // a new dictionary with the same pairs
  bool SameObject(const Dictionary& other) const { return d_ == other.d_; }

 private:
  friend class Variant;
  explicit Dictionary(std::shared_ptr<detail::DictionaryData> d) : d_(std::move(d)) {}
  std::shared_ptr<detail::DictionaryData> d_;
};

class Variant {
 public:
  enum class Type {
    Nothing, Boolean, Integer, Double, Text, Date, Color, Dictionary, Collection, Bytes, File, JSON, Structure
  };

  Variant() = default;
  Variant(bool b) : v_(b) {}
  Variant(int i) : v_(int64_t{i}) {}
  Variant(int64_t i) : v_(i) {}
  Variant(double d) : v_(d) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(fw::Date d) : v_(d) {}
  Variant(fw::Color c) : v_(c) {}
  Variant(const fw::Dictionary& d) : v_(d.d_) {}
  Variant(std::shared_ptr<Collection> c) : v_(std::move(c)) {}
  Variant(std::shared_ptr<Bytes> b) : v_(std::move(b)) {}
  Variant(const FolderItem& f);
  Variant(const JSONItem& j);
  Variant(fw::StructureValue s) : v_(std::move(s)) {}

  Type GetType() const { return static_cast<Type>(v_.index()); }
  bool IsNull() const { return GetType() == Type::Nothing; }

  // Conversions between the plain kinds: numbers from text read its leading
  // number; integers from doubles are truncated toward zero; Booleans from
  // text are True for "true" in any case.
  bool BooleanValue() const;
  int64_t IntegerValue() const;
  double DoubleValue() const;
  std::string StringValue() const;
  fw::Date DateValue() const;    // TypeMismatchException unless a date
  fw::Color ColorValue() const;  // TypeMismatchException unless a colour
  // References: TypeMismatchException when the value is another kind.
  fw::Dictionary DictionaryValue() const;
  std::shared_ptr<Collection> CollectionValue() const;
  std::shared_ptr<Bytes> BytesValue() const;
  FolderItem FolderItemValue() const;
  JSONItem JSONValue() const;
  // TypeMismatchException unless a structure value.
  const fw::StructureValue& Structure() const;

  // Equality as dictionary keys use it.
  bool operator==(const Variant& other) const;

 private:
  friend struct VariantAccess;
  std::variant<std::monostate, bool, int64_t, double, std::string, fw::Date, fw::Color,
               std::shared_ptr<detail::DictionaryData>, std::shared_ptr<Collection>, std::shared_ptr<Bytes>,
               std::shared_ptr<const FolderItem>, std::shared_ptr<detail::JSONData>, fw::StructureValue>
      v_;
};

}  // namespace fw
