/*
 * Reads a JSON description strictly: a reader wraps one object, hands out typed values by key and
 * throws DescriptionError, naming file, place and fault, at the first thing that is wrong. Lookups
 * pass through Get, which records each key it finds, and Finish then refuses keys nobody asked
 * for. Callers therefore read the keys they know first and call Finish last, separately for each
 * nested reader.
 */
#include "sim/json_reader.h"

#include <cmath>

namespace sim {

// Does not return: file "a.json", place "x.y" and fault "missing" throw "a.json: x.y: missing".
void FailDescription(const std::string& file, const std::string& place,
                     const std::string& fault) {
  std::string where = file.empty() ? std::string("description") : file;
  if (!place.empty()) where += ": " + place;
  throw DescriptionError(where + ": " + fault);
}

double NumberAt(const nlohmann::json& v, const std::string& file, const std::string& place) {
  if (!v.is_number()) FailDescription(file, place, "expected a number");
  double d = v.get<double>();
  // NaN would pass the range check in Number, as it is neither below min nor above max.
  if (!std::isfinite(d)) FailDescription(file, place, "expected a finite number");
  return d;
}

ObjectReader::ObjectReader(const nlohmann::json& value, std::string file, std::string place)
    : value_(value), file_(std::move(file)), place_(std::move(place)) {
  if (!value_.is_object()) Fail("expected an object");
}

std::string ObjectReader::PlaceOf(const std::string& key) const {
  return place_.empty() ? key : place_ + "." + key;
}

void ObjectReader::Fail(const std::string& fault) const {
  FailDescription(file_, place_.empty() ? "top level" : place_, fault);
}

void ObjectReader::FailAt(const std::string& key, const std::string& fault) const {
  FailDescription(file_, PlaceOf(key), fault);
}

// Does not mark the key as used, so a key that is only probed still fails Finish.
bool ObjectReader::Has(const std::string& key) const { return value_.contains(key); }

// A key with the value null counts as present, so it fails the type check of the caller instead of
// giving the fallback.
const nlohmann::json* ObjectReader::Get(const std::string& key) {
  auto it = value_.find(key);
  if (it == value_.end()) return nullptr;
  used_.insert(key);
  return &*it;
}

const nlohmann::json& ObjectReader::Require(const std::string& key) {
  const nlohmann::json* v = Get(key);
  if (!v) FailAt(key, "missing");
  return *v;
}

double ObjectReader::Number(const std::string& key, double fallback) {
  const nlohmann::json* v = Get(key);
  return v ? NumberAt(*v, file_, PlaceOf(key)) : fallback;
}

double ObjectReader::RequireNumber(const std::string& key) {
  return NumberAt(Require(key), file_, PlaceOf(key));
}

namespace {
// Prints 100.0 as "100" and 0.5 as "0.5"; the 1e15 limit keeps the cast within int64_t.
std::string NumberText(double d) {
  if (d == std::floor(d) && std::abs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
  return nlohmann::json(d).dump();
}
}  // namespace

double ObjectReader::Number(const std::string& key, double fallback, double min, double max) {
  double d = Number(key, fallback);
  // The fallback is checked too, so it must itself lie within min and max.
  if (d < min || d > max) {
    FailAt(key, "out of range (" + NumberText(min) + " to " + NumberText(max) + ")");
  }
  return d;
}

static int64_t IntegerAt(const nlohmann::json& v, const ObjectReader& r, const std::string& key,
                         int64_t min, int64_t max) {
  if (!v.is_number_integer() && !v.is_number_unsigned()) r.FailAt(key, "expected an integer");
  // Read as int64_t, 18446744073709551615 would become -1 and could pass a range that allows -1.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
    r.FailAt(key, "out of range");
  }
  int64_t i = v.get<int64_t>();
  if (i < min || i > max) {
    r.FailAt(key, "out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
  }
  return i;
}

int64_t ObjectReader::Integer(const std::string& key, int64_t fallback, int64_t min,
                              int64_t max) {
  const nlohmann::json* v = Get(key);
  return v ? IntegerAt(*v, *this, key, min, max) : fallback;
}

int64_t ObjectReader::RequireInteger(const std::string& key, int64_t min, int64_t max) {
  return IntegerAt(Require(key), *this, key, min, max);
}

bool ObjectReader::Bool(const std::string& key, bool fallback) {
  const nlohmann::json* v = Get(key);
  if (!v) return fallback;
  if (!v->is_boolean()) FailAt(key, "expected true or false");
  return v->get<bool>();
}

std::string ObjectReader::String(const std::string& key, const std::string& fallback) {
  const nlohmann::json* v = Get(key);
  if (!v) return fallback;
  if (!v->is_string()) FailAt(key, "expected a string");
  return v->get<std::string>();
}

std::string ObjectReader::RequireString(const std::string& key) {
  const nlohmann::json& v = Require(key);
  if (!v.is_string()) FailAt(key, "expected a string");
  return v.get<std::string>();
}

// Require marks the key in this reader, but the nested reader tracks its own keys and needs its
// own Finish.
ObjectReader ObjectReader::Object(const std::string& key) {
  return ObjectReader(Require(key), file_, PlaceOf(key));
}

void ObjectReader::Finish() const {
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    if (!used_.count(it.key())) FailAt(it.key(), "unknown key");
  }
}

}  // namespace sim
