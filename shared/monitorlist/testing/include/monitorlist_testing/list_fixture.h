// Test support for the make-and-model list: enciphered list files made with
// OpenSSL under a test key, the key's setting text and list texts. For tests
// and benchmarks only (link monitorlist_testing).
#pragma once

#include <string>
#include <vector>

namespace monitorlist_testing {

// A key of sixteen printable characters for the tests.
inline constexpr const char* kTestKey = "Fixture-Key-0123";

// The file a list service would publish: `iv` (16 bytes) followed by `text`
// enciphered with AES-128-CFB128 under `key` (16 bytes).
std::string EncipherList(const std::string& text, const std::string& key = kTestKey,
                         const std::string& iv = "0123456789abcdef");

// The "monitorListKey" setting that yields `key`: each character's code less
// one, in decimal, separated by commas.
std::string KeySetting(const std::string& key = kTestKey);

// A list text of "Display" entries, each with VID, PID, Make, Model, Type and
// SensorMode children in that order.
struct Entry {
  std::string vid, pid, make, model, type, sensorMode;
};
std::string ListText(const std::vector<Entry>& entries, const std::string& before = "");

// The MD5 digest of `bytes` in 32 lower-case hexadecimal digits.
std::string MD5Hex(const std::string& bytes);

}  // namespace monitorlist_testing
