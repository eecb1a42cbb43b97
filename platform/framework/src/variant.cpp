/*
 * Reads a tagged value back as a requested type and reduces it to one string for comparison. The
 * Boolean, integer and double readers are lenient: a type they cannot convert gives false or zero.
 * The text reader and the typed accessors instead throw TypeMismatchException when the held type
 * does not fit. Equality runs through KeyText, which puts a type tag before the content, so
 * Integer 1 ("i1") and Double 1 never compare equal.
 */
#include <QString>

#include <cmath>
#include <cstdio>

#include "data_internal.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/format.h"
#include "fw/json.h"

namespace fw {

Variant::Variant(const FolderItem& f) : v_(std::make_shared<const FolderItem>(f)) {}
Variant::Variant(const JSONItem& j) : v_(j.d_) {}

bool Variant::BooleanValue() const {
  switch (GetType()) {
    case Type::Boolean: return std::get<bool>(v_);
    case Type::Integer: return std::get<int64_t>(v_) != 0;
    case Type::Double: return std::get<double>(v_) != 0.0;
    // The whole text must match, whatever its case: "TRUE" gives true, while "1" and " true" give
    // false.
    case Type::Text: return QString::fromStdString(std::get<std::string>(v_)).compare(u"true", Qt::CaseInsensitive) == 0;
    default: return false;
  }
}

int64_t Variant::IntegerValue() const {
  double d = 0;
  switch (GetType()) {
    case Type::Boolean: return std::get<bool>(v_) ? 1 : 0;
    // Returned without the detour through double, which cannot hold every integer beyond 2^53.
    case Type::Integer: return std::get<int64_t>(v_);
    case Type::Double: d = std::get<double>(v_); break;
    case Type::Text: d = Val(std::get<std::string>(v_)); break;
    default: return 0;
  }
  // NaN must go first: it fails both range checks below, and casting it to an integer is
  // undefined.
  if (std::isnan(d)) return 0;
  // The limits lie just inside the int64_t range (about 9.223e18), so the cast below cannot
  // overflow; anything at or beyond them saturates. The rest is cut towards zero: -2.7 gives -2.
  if (d >= 9.2e18) return INT64_MAX;
  if (d <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(std::trunc(d));
}

double Variant::DoubleValue() const {
  switch (GetType()) {
    case Type::Boolean: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<int64_t>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::Text: return Val(std::get<std::string>(v_));
    default: return 0.0;
  }
}

std::string Variant::StringValue() const {
  switch (GetType()) {
    case Type::Nothing: return "";
    case Type::Boolean: return std::get<bool>(v_) ? "True" : "False";
    case Type::Integer: return std::to_string(std::get<int64_t>(v_));
    case Type::Double: return DoubleToText(std::get<double>(v_));
    case Type::Text: return std::get<std::string>(v_);
    case Type::Date: return SQLDateTime(std::get<fw::Date>(v_));
    case Type::Color: {
      const auto& c = std::get<fw::Color>(v_);
      char buf[16];
      // Alpha comes first: alpha 0, red 255, green 128, blue 0 gives "&h00FF8000". KeyText uses
      // this text for colours, so changing the format changes their keys too.
      std::snprintf(buf, sizeof buf, "&h%02X%02X%02X%02X", c.alpha, c.red, c.green, c.blue);
      return buf;
    }
    case Type::File: return std::get<std::shared_ptr<const FolderItem>>(v_)->Path();
    case Type::JSON: return JSONValue().ToString();
    // Dictionaries, collections, byte blocks and structures end here.
    default: throw TypeMismatchException("the value has no text form");
  }
}

fw::Date Variant::DateValue() const {
  if (GetType() != Type::Date) throw TypeMismatchException("the value is not a date");
  return std::get<fw::Date>(v_);
}

fw::Color Variant::ColorValue() const {
  if (GetType() != Type::Color) throw TypeMismatchException("the value is not a colour");
  return std::get<fw::Color>(v_);
}

fw::Dictionary Variant::DictionaryValue() const {
  if (GetType() != Type::Dictionary) throw TypeMismatchException("the value is not a dictionary");
  return fw::Dictionary(std::get<std::shared_ptr<detail::DictionaryData>>(v_));
}

std::shared_ptr<Collection> Variant::CollectionValue() const {
  if (GetType() != Type::Collection) throw TypeMismatchException("the value is not a collection");
  // The caller shares the held collection, so changes made through the pointer show in this value
  // too.
  return std::get<std::shared_ptr<Collection>>(v_);
}

std::shared_ptr<Bytes> Variant::BytesValue() const {
  if (GetType() != Type::Bytes) throw TypeMismatchException("the value is not a byte block");
  return std::get<std::shared_ptr<Bytes>>(v_);
}

FolderItem Variant::FolderItemValue() const {
  if (GetType() != Type::File) throw TypeMismatchException("the value is not a file");
  // Hands out a copy, as the held item is const and may be shared between variants.
  return *std::get<std::shared_ptr<const FolderItem>>(v_);
}

JSONItem Variant::JSONValue() const {
  if (GetType() != Type::JSON) throw TypeMismatchException("the value is not a JSON item");
  return JSONItem(std::get<std::shared_ptr<detail::JSONData>>(v_));
}

// The reference points into this variant and is good only until the variant is reassigned or
// destroyed.
const fw::StructureValue& Variant::Structure() const {
  if (GetType() != Type::Structure) throw TypeMismatchException("the value is not a structure");
  return std::get<fw::StructureValue>(v_);
}

void StructureValue::ThrowMismatch(const std::string& expectedName) const {
  throw TypeMismatchException("the structure value is a " + name + " of " + std::to_string(bytes.size()) +
                              " bytes, not a " + expectedName);
}

// Follows the rules of KeyText: texts match regardless of case, while containers match only when
// they are the same object.
bool Variant::operator==(const Variant& other) const { return detail::KeyText(*this) == detail::KeyText(other); }

namespace detail {

namespace {
// The tag goes in front without operator+ on a literal, which GCC 12 at -O3
// mistakes for an overlapping copy.
std::string Tagged(char tag, std::string s) {
  s.insert(s.begin(), tag);
  return s;
}
}  // namespace

// Values are equal exactly when these strings are, so each tag must keep its type apart from the
// others: Nothing is "n", but the text "n" becomes "tn".
std::string KeyText(const Variant& key) {
  const auto& raw = VariantAccess::Raw(key);
  auto ref = [](const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return std::string(buf);
  };
  switch (key.GetType()) {
    case Variant::Type::Nothing: return "n";
    case Variant::Type::Boolean: return std::get<bool>(raw) ? "b1" : "b0";
    case Variant::Type::Integer: return Tagged('i', std::to_string(std::get<int64_t>(raw)));
    // Two doubles match when DoubleToText writes them alike, not by a numeric comparison.
    case Variant::Type::Double: return Tagged('d', DoubleToText(std::get<double>(raw)));
    case Variant::Type::Text:
      // Case folding makes "Key" and "KEY" both "tkey".
      return Tagged('t', QString::fromStdString(std::get<std::string>(raw)).toCaseFolded().toStdString());
    case Variant::Type::Date: return Tagged('D', DoubleToText(std::get<fw::Date>(raw).secondsSince1970));
    case Variant::Type::Color: return Tagged('c', key.StringValue());
    case Variant::Type::File: return Tagged('f', key.StringValue());
    // Reference types are keyed by address, not contents: two dictionaries with equal entries
    // differ. The key identifies the object only while it lives, since its address can be reused
    // afterwards.
    case Variant::Type::Dictionary: return Tagged('r', ref(std::get<std::shared_ptr<DictionaryData>>(raw).get()));
    case Variant::Type::Collection: return Tagged('r', ref(std::get<std::shared_ptr<Collection>>(raw).get()));
    case Variant::Type::Bytes: return Tagged('r', ref(std::get<std::shared_ptr<Bytes>>(raw).get()));
    case Variant::Type::JSON: return Tagged('r', ref(std::get<std::shared_ptr<JSONData>>(raw).get()));
    case Variant::Type::Structure: {
      // Compared by name and contents, as values are.
      const auto& s = std::get<fw::StructureValue>(raw);
      std::string text = s.name + ":";
      char hex[3];
      for (uint8_t b : s.bytes) {
        // Two digits per byte keep the boundaries clear: name "P" with bytes 10 and 255 gives
        // "sP:0AFF".
        std::snprintf(hex, sizeof hex, "%02X", b);
        text += hex;
      }
      return Tagged('s', text);
    }
  }
  // A type added without its own case would land here, and all its values would compare equal.
  return "?";
}

}  // namespace detail
}  // namespace fw
