#include "notifier/Config.h"

#include <cstdlib>

#include "notifier/Base64.h"
#include "notifier/Console.h"
#include "settings/Settings.h"
#include "utf8/utf8.h"

namespace notifier {
namespace {

constexpr int kProductionCooldownMinutes = 43200;  // 30 days
constexpr int kStagingCooldownMinutes = 5;

std::optional<Config>& Slot() {
  static std::optional<Config> current;
  return current;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::array<uint8_t, 16>> ParseTable(const std::optional<std::string>& text) {
  if (!text || text->size() != 32) return std::nullopt;
  std::array<uint8_t, 16> table{};
  for (size_t i = 0; i < 16; ++i) {
    const int high = HexDigit((*text)[2 * i]), low = HexDigit((*text)[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    table[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return table;
}

[[noreturn]] void StopWith(const std::string& message) {
  PrintErrorLine(message);
  std::exit(1);
}

Config FromSettings(const char* endpoint, const char* apiKey, const char* salt, int cooldownMinutes) {
  return Config(settings::Value(endpoint).value_or(""),
                Config::decodeStoredValue(settings::Value(apiKey).value_or("")),
                Config::decodeStoredValue(settings::Value(salt).value_or("")), cooldownMinutes);
}

}  // namespace

Config::Config(std::string configEndpoint, std::string apiKey, std::string appIdSalt, int cooldownMinutes)
    : pushyUiConfigEndpointUrlString(std::move(configEndpoint)),
      pushyUiApiKey(std::move(apiKey)),
      pushyUiAppIdSalt(std::move(appIdSalt)),
      toastCooldownMinutes(cooldownMinutes) {}

Config Config::production() {
  return FromSettings(settings::kNotifierConfigEndpoint, settings::kNotifierApiKey, settings::kNotifierAppIdSalt,
                      kProductionCooldownMinutes);
}

Config Config::staging() {
  return FromSettings(settings::kNotifierStagingConfigEndpoint, settings::kNotifierStagingApiKey,
                      settings::kNotifierStagingAppIdSalt, kStagingCooldownMinutes);
}

const Config& Config::current() {
  if (!Slot()) Slot().emplace(production());
  return *Slot();
}

void Config::install(const Config& config) {
  Slot().reset();
  Slot().emplace(config);
}

void Config::clearCurrent() { Slot().reset(); }

std::optional<KeyTables> Config::keyTables() {
  auto first = ParseTable(settings::Value(settings::kNotifierKeyTableA));
  auto second = ParseTable(settings::Value(settings::kNotifierKeyTableB));
  if (!first || !second) return std::nullopt;
  return KeyTables{*first, *second};
}

std::optional<std::string> Config::decodeStoredValue(const std::string& storedText, const KeyTables& tables) {
  std::optional<std::string> data = DecodeBase64(storedText);
  if (!data) return std::nullopt;
  // The key exists only here, for the moment of decoding.
  std::array<uint8_t, 16> key{};
  for (size_t i = 0; i < key.size(); ++i) key[i] = tables.first[i] ^ tables.second[i];
  for (size_t i = 0; i < data->size(); ++i)
    (*data)[i] = static_cast<char>(static_cast<uint8_t>((*data)[i]) ^ key[i % key.size()]);
  if (!utf8::IsValid(*data)) return std::string();
  return data;
}

std::string Config::decodeStoredValue(const std::string& storedText) {
  if (storedText.empty()) return "";
  std::optional<KeyTables> tables = keyTables();
  if (!tables) StopWith("Invalid key tables");
  std::optional<std::string> value = decodeStoredValue(storedText, *tables);
  if (!value) StopWith("Invalid Base64 input");
  return *value;
}

}  // namespace notifier
