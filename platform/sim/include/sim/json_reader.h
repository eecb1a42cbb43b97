// Strict reading of one JSON object of a simulation description: every key
// that is read is marked, Finish() rejects the keys nobody read, and every
// fault names the file, the place ("displays[1].model.white") and the fault.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace sim {

// A malformed or inconsistent description. what() is
// "<file>: <place>: <fault>".
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ObjectReader {
 public:
  // Fails unless `value` is a JSON object.
  ObjectReader(const nlohmann::json& value, std::string file, std::string place);

  const std::string& file() const { return file_; }
  const std::string& place() const { return place_; }
  // "<place>.<key>" (or just key at the top level).
  std::string PlaceOf(const std::string& key) const;

  bool Has(const std::string& key) const;
  // The raw value, marked as read; nullptr when absent.
  const nlohmann::json* Get(const std::string& key);
  const nlohmann::json& Require(const std::string& key);

  double Number(const std::string& key, double fallback);
  double RequireNumber(const std::string& key);
  // A number in [min, max].
  double Number(const std::string& key, double fallback, double min, double max);
  int64_t Integer(const std::string& key, int64_t fallback, int64_t min, int64_t max);
  int64_t RequireInteger(const std::string& key, int64_t min, int64_t max);
  bool Bool(const std::string& key, bool fallback);
  std::string String(const std::string& key, const std::string& fallback);
  std::string RequireString(const std::string& key);
  ObjectReader Object(const std::string& key);  // required object

  // Rejects every key that was not read.
  void Finish() const;

  [[noreturn]] void Fail(const std::string& fault) const;
  [[noreturn]] void FailAt(const std::string& key, const std::string& fault) const;

 private:
  const nlohmann::json& value_;
  std::string file_, place_;
  std::set<std::string> used_;
};

// Fault at an arbitrary place: throws DescriptionError("<file>: <place>: <fault>").
[[noreturn]] void FailDescription(const std::string& file, const std::string& place,
                                  const std::string& fault);

// Checked conversions of single values, for arrays and nested values.
double NumberAt(const nlohmann::json& v, const std::string& file, const std::string& place);

}  // namespace sim
