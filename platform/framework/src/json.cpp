/*
 * Reads JSON text into a tree of nodes, gives access to it by name or by index, and writes it out
 * again. Parse hands the text to nlohmann's SAX parser, whose events fill a stack of open
 * containers; ToString goes the other way, turning the nodes into an ordered_json that is then
 * dumped. A node is an object or an array by its isArray flag, and just one of members and items
 * is in use. Members stay in a plain vector, so names keep their order and are looked up one after
 * another.
 */
#include "fw/json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "data_internal.h"
#include "fw/exceptions.h"

namespace fw {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kMaxDepth = 256;

// The setters call this before they touch the item, so a refused value leaves it as it was. A
// structure or a NaN passes here and is refused when ToString reaches it.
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

// Declared ahead because ValueToJson and ToJson call each other for nested items.
Json ToJson(const std::shared_ptr<detail::JSONData>& d, std::unordered_set<const void*>& path);

Json ValueToJson(const Variant& v, std::unordered_set<const void*>& path) {
  switch (v.GetType()) {
    case Variant::Type::Nothing: return nullptr;
    case Variant::Type::Boolean: return v.BooleanValue();
    case Variant::Type::Integer: return v.IntegerValue();
    case Variant::Type::Double: {
      double d = v.DoubleValue();
      // nlohmann would write null for such a number; throwing keeps the loss from going unnoticed.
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

// path holds the nodes from the root down to this one. A node met again below itself fails the
// insert and throws, which ends what would be endless recursion.
Json ToJson(const std::shared_ptr<detail::JSONData>& d, std::unordered_set<const void*>& path) {
  if (!path.insert(d.get()).second) throw JSONException("the JSON item contains itself");
  Json j = d->isArray ? Json::array() : Json::object();
  if (d->isArray) {
    for (const auto& v : d->items) j.push_back(ValueToJson(v, path));
  } else {
    for (const auto& [k, v] : d->members) j[k] = ValueToJson(v, path);
  }
  // Taken off again on the way up, so one node may stand twice side by side: [b, b] is written in
  // full, and just a b inside b is refused.
  path.erase(d.get());
  return j;
}

}  // namespace

// A new item is an empty object; the first Add can still make it an array.
JSONItem::JSONItem() : d_(std::make_shared<detail::JSONData>()) {}

JSONItem JSONItem::NewArray() {
  JSONItem item;
  item.d_->isArray = true;
  return item;
}

JSONItem JSONItem::Parse(const std::string& text) {
  // The items are built as the parser reads, each object's names found
  // through an index of its own while the object is open: a text of many
  // names costs no more than its bytes (an ordered document would look each
  // name up among all before it). A name given twice keeps the place of
  // its first and the value of its last. Nesting counts as the parser
  // counts it: a value, a name or a container inside more than kMaxDepth
  // open ones is refused.
  struct Builder {
    struct Open {
      std::shared_ptr<detail::JSONData> data;
      std::unordered_map<std::string, size_t> names;  // objects: name -> place in members
      size_t slot = 0;                                // objects: where the next value goes
    };
    // The containers begun but not yet ended, the innermost last.
    std::vector<Open> open;
    std::optional<Variant> top;

    // Checked before anything is pushed: the 257th nested container sees 256 open and is let in,
    // while a value inside it sees 257 and throws.
    void CheckDepth() const {
      if (open.size() > static_cast<size_t>(kMaxDepth)) throw JSONException("JSON nests too deeply");
    }
    // With nothing open the value is the document itself. In an object it goes to the slot that
    // key() has just set.
    bool Put(Variant v) {
      CheckDepth();
      if (open.empty()) {
        top = std::move(v);
        return true;
      }
      Open& o = open.back();
      if (o.data->isArray) o.data->items.push_back(std::move(v));
      else o.data->members[o.slot].second = std::move(v);
      return true;
    }
    bool Start(bool array) {
      CheckDepth();
      open.push_back(Open{std::make_shared<detail::JSONData>(), {}, 0});
      open.back().data->isArray = array;
      return true;
    }
    bool End() {
      // The container leaves the stack before Put runs, so that it lands in its parent and not in
      // itself.
      JSONItem item(std::move(open.back().data));
      open.pop_back();
      return Put(Variant(item));
    }

    bool null() { return Put(Variant()); }
    bool boolean(bool b) { return Put(Variant(b)); }
    bool number_integer(Json::number_integer_t i) { return Put(Variant(static_cast<int64_t>(i))); }
    bool number_unsigned(Json::number_unsigned_t u) {
      // 9223372036854775807 still fits and stays an integer; 9223372036854775808 becomes a double
      // and may lose its last digits.
      return Put(u <= static_cast<uint64_t>(INT64_MAX) ? Variant(static_cast<int64_t>(u)) : Variant(static_cast<double>(u)));
    }
    bool number_float(Json::number_float_t d, const Json::string_t&) { return Put(Variant(static_cast<double>(d))); }
    bool string(Json::string_t& s) { return Put(Variant(std::move(s))); }
    bool binary(Json::binary_t&) { return Put(Variant()); }  // no JSON text holds one
    bool start_object(std::size_t) { return Start(false); }
    bool start_array(std::size_t) { return Start(true); }
    bool end_object() { return End(); }
    bool end_array() { return End(); }
    bool key(Json::string_t& name) {
      CheckDepth();
      Open& o = open.back();
      // For {"a":1,"b":2,"a":3} the second "a" finds place 0 again, so slot goes back to 0 and the
      // result is a=3, b=2. The index copies the name, which leaves it free to be moved into
      // members.
      const auto [at, added] = o.names.try_emplace(name, o.data->members.size());
      if (added) o.data->members.emplace_back(std::move(name), Variant());
      o.slot = at->second;
      return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
      throw JSONException(std::string("not JSON: ") + e.what());
    }
  } builder;
  // The handlers return true or throw, so the result of sax_parse tells nothing more.
  Json::sax_parse(text, &builder);
  // A bare value such as 12 is read without error but is no item, and is refused here.
  if (!builder.top || builder.top->GetType() != Variant::Type::JSON)
    throw JSONException("the JSON text is not an object or an array");
  return builder.top->JSONValue();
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

// A known name keeps its place and gets the new value; a new one goes to the end.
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
      // Names are unique, so the first match is the last; the erase has also made the iterator
      // invalid.
      return;
    }
}

std::vector<std::string> JSONItem::Names() const {
  std::vector<std::string> names;
  for (const auto& m : d_->members) names.push_back(m.first);
  return names;
}

std::vector<std::pair<std::string, Variant>> JSONItem::Members() const { return d_->members; }

JSONItem JSONItem::Child(const std::string& name) const { return Value(name).JSONValue(); }

void JSONItem::Add(const Variant& value) {
  CheckStorable(value);
  if (!d_->isArray) {
    if (!d_->members.empty()) throw TypeMismatchException("the JSON item is an object");
    // An empty object turns into an array for good: removing its items later does not make it an
    // object again.
    d_->isArray = true;
  }
  d_->items.push_back(value);
}

Variant JSONItem::ValueAt(size_t index) const {
  // An object has no items, so every index is out of range for it.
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
  // An indent of -1 gives one line without spaces. Bytes that are not UTF-8 come out as the
  // replacement character, where dump would otherwise throw.
  return ToJson(d_, path).dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace fw
