#include "fw/json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <unordered_set>

#include "data_internal.h"
#include "fw/exceptions.h"

namespace fw {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kMaxDepth = 256;

void CheckStorable(const Variant& v) {
  switch (v.GetType()) {
    case Variant::Type::Nothing:
    case Variant::Type::Boolean:
    case Variant::Type::Integer:
    case Variant::Type::Double:
    case Variant::Type::Text:
    case Variant::Type::JSON:
    case Variant::Type::Structure: return;
    default: throw TypeMismatchException("a JSON item holds no value of this kind");
  }
}

Variant FromJson(const Json& j);

JSONItem ItemFromJson(const Json& j) {
  JSONItem item = j.is_array() ? JSONItem::NewArray() : JSONItem();
  if (j.is_array()) {
    for (const auto& e : j) item.Add(FromJson(e));
  } else {
    for (const auto& [k, e] : j.items()) item.SetValue(k, FromJson(e));
  }
  return item;
}

Variant FromJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return Variant();
    case Json::value_t::boolean: return Variant(j.get<bool>());
    case Json::value_t::number_integer: return Variant(j.get<int64_t>());
    case Json::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
      return u <= static_cast<uint64_t>(INT64_MAX) ? Variant(static_cast<int64_t>(u)) : Variant(static_cast<double>(u));
    }
    case Json::value_t::number_float: return Variant(j.get<double>());
    case Json::value_t::string: return Variant(j.get<std::string>());
    case Json::value_t::object:
    case Json::value_t::array: return Variant(ItemFromJson(j));
    default: return Variant();
  }
}

Json ToJson(const std::shared_ptr<detail::JSONData>& d, std::unordered_set<const void*>& path);

Json ValueToJson(const Variant& v, std::unordered_set<const void*>& path) {
  switch (v.GetType()) {
    case Variant::Type::Nothing: return nullptr;
    case Variant::Type::Boolean: return v.BooleanValue();
    case Variant::Type::Integer: return v.IntegerValue();
    case Variant::Type::Double: {
      double d = v.DoubleValue();
      if (!std::isfinite(d)) throw JSONException("JSON cannot hold NaN or infinity");
      return d;
    }
    case Variant::Type::Text: return v.StringValue();
    case Variant::Type::JSON: return ToJson(std::get<std::shared_ptr<detail::JSONData>>(VariantAccess::Raw(v)), path);
    case Variant::Type::Structure:
      throw JSONException("JSON has no text for the structure value " + v.Structure().name);
    default: throw TypeMismatchException("a JSON item holds no value of this kind");
  }
}

Json ToJson(const std::shared_ptr<detail::JSONData>& d, std::unordered_set<const void*>& path) {
  if (!path.insert(d.get()).second) throw JSONException("the JSON item contains itself");
  Json j = d->isArray ? Json::array() : Json::object();
  if (d->isArray) {
    for (const auto& v : d->items) j.push_back(ValueToJson(v, path));
  } else {
    for (const auto& [k, v] : d->members) j[k] = ValueToJson(v, path);
  }
  path.erase(d.get());
  return j;
}

}  // namespace

JSONItem::JSONItem() : d_(std::make_shared<detail::JSONData>()) {}

JSONItem JSONItem::NewArray() {
  JSONItem item;
  item.d_->isArray = true;
  return item;
}

JSONItem JSONItem::Parse(const std::string& text) {
  Json j;
  try {
    j = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxDepth) throw JSONException("JSON nests too deeply");
      return true;
    });
  } catch (const Json::exception& e) {
    throw JSONException(std::string("not JSON: ") + e.what());
  }
  if (!j.is_object() && !j.is_array()) throw JSONException("the JSON text is not an object or an array");
  return ItemFromJson(j);
}

bool JSONItem::IsArray() const { return d_->isArray; }
size_t JSONItem::Count() const { return d_->isArray ? d_->items.size() : d_->members.size(); }

bool JSONItem::HasKey(const std::string& name) const {
  for (const auto& m : d_->members)
    if (m.first == name) return true;
  return false;
}

Variant JSONItem::Value(const std::string& name) const {
  for (const auto& m : d_->members)
    if (m.first == name) return m.second;
  throw KeyNotFoundException("no such name: " + name);
}

void JSONItem::SetValue(const std::string& name, const Variant& value) {
  CheckStorable(value);
  if (d_->isArray) throw TypeMismatchException("the JSON item is an array");
  for (auto& m : d_->members)
    if (m.first == name) {
      m.second = value;
      return;
    }
  d_->members.emplace_back(name, value);
}

Variant JSONItem::Lookup(const std::string& name, const Variant& defaultValue) const {
  for (const auto& m : d_->members)
    if (m.first == name) return m.second;
  return defaultValue;
}

void JSONItem::Remove(const std::string& name) {
  auto& m = d_->members;
  for (auto it = m.begin(); it != m.end(); ++it)
    if (it->first == name) {
      m.erase(it);
      return;
    }
}

std::vector<std::string> JSONItem::Names() const {
  std::vector<std::string> names;
  for (const auto& m : d_->members) names.push_back(m.first);
  return names;
}

JSONItem JSONItem::Child(const std::string& name) const { return Value(name).JSONValue(); }

void JSONItem::Add(const Variant& value) {
  CheckStorable(value);
  if (!d_->isArray) {
    if (!d_->members.empty()) throw TypeMismatchException("the JSON item is an object");
    d_->isArray = true;
  }
  d_->items.push_back(value);
}

Variant JSONItem::ValueAt(size_t index) const {
  if (index >= d_->items.size()) throw OutOfBoundsException("JSON index out of range");
  return d_->items[index];
}

void JSONItem::SetValueAt(size_t index, const Variant& value) {
  CheckStorable(value);
  if (index >= d_->items.size()) throw OutOfBoundsException("JSON index out of range");
  d_->items[index] = value;
}

void JSONItem::RemoveAt(size_t index) {
  if (index >= d_->items.size()) throw OutOfBoundsException("JSON index out of range");
  d_->items.erase(d_->items.begin() + static_cast<std::ptrdiff_t>(index));
}

JSONItem JSONItem::ChildAt(size_t index) const { return ValueAt(index).JSONValue(); }

std::string JSONItem::ToString(bool pretty) const {
  std::unordered_set<const void*> path;
  return ToJson(d_, path).dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace fw
