// The notification helper's configuration: for the production or the staging
// service, the configuration endpoint, the API key, the app-id salt, the push
// protocol version and two toast settings. The endpoints and the stored texts
// of the keys and salts are deployment settings (settings::Value); nothing of
// them is built into the program, and none of them is ever printed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace notifier {

// The two 16-byte tables whose XOR is the key of the stored texts.
struct KeyTables {
  std::array<uint8_t, 16> first{};
  std::array<uint8_t, 16> second{};
};

class Config {
 public:
  Config(std::string configEndpoint, std::string apiKey, std::string appIdSalt, int cooldownMinutes);

  const std::string pushyUiConfigEndpointUrlString;  // empty when the deployment names none
  const std::string pushyUiApiKey;
  const std::string pushyUiAppIdSalt;
  const std::string pushyProtocolVersion = "1";
  const int toastWidthCm = 12;
  const int toastCooldownMinutes;

  // The two configurations, read from the deployment settings.
  static Config production();
  static Config staging();

  // The process-wide current configuration; the first read while none is
  // installed installs the production one. Main thread only.
  static const Config& current();
  static void install(const Config& config);
  static void clearCurrent();  // back to "none installed"

  // The plain value of a stored text under the settings' key tables. A text
  // that is not strict Base64 (or key tables that are not 32 hexadecimal
  // digits each while there is a text to decode) is a fault of the
  // deployment: "Invalid Base64 input" (or "Invalid key tables") goes to
  // standard error and the helper exits with status 1. The empty text gives
  // the empty value.
  static std::string decodeStoredValue(const std::string& storedText);
  // The same under given tables; nullopt when the text is not strict Base64.
  // Output that is not UTF-8 gives the empty value.
  static std::optional<std::string> decodeStoredValue(const std::string& storedText, const KeyTables& tables);

  // The key tables of the settings; nullopt when either is missing or is not
  // 32 hexadecimal digits.
  static std::optional<KeyTables> keyTables();
};

}  // namespace notifier
