// Test values of the helper's deployment settings and the ciphers the tests
// apply to make them. Nothing here is a real key, salt or address.
#pragma once

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <fstream>
#include <string>

#include <unistd.h>

#include "notifier/Config.h"
#include "test_world/temp_path.h"

namespace notifier_test {

inline constexpr const char* kTableA = "00112233445566778899aabbccddeeff";
inline constexpr const char* kTableB = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

inline notifier::KeyTables TestTables() {
  notifier::KeyTables t;
  for (size_t i = 0; i < 16; ++i) {
    t.first[i] = static_cast<uint8_t>(std::stoi(std::string(kTableA + 2 * i, 2), nullptr, 16));
    t.second[i] = static_cast<uint8_t>(std::stoi(std::string(kTableB + 2 * i, 2), nullptr, 16));
  }
  return t;
}

inline std::string Base64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// The stored text of `plain`: XOR with the repeating key, then Base64.
inline std::string StoredText(const std::string& plain) {
  const notifier::KeyTables t = TestTables();
  std::string data = plain;
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(static_cast<uint8_t>(data[i]) ^ (t.first[i % 16] ^ t.second[i % 16]));
  return Base64(data);
}

// Base64 of a random IV and the AES-256-CBC ciphertext of `id` under
// SHA-256 of `salt`, as the configuration endpoint sends it.
inline std::string EncipherAppId(const std::string& id, const std::string& salt) {
  unsigned char key[SHA256_DIGEST_LENGTH], iv[16];
  SHA256(reinterpret_cast<const unsigned char*>(salt.data()), salt.size(), key);
  RAND_bytes(iv, sizeof iv);
  std::string out(reinterpret_cast<const char*>(iv), 16);
  std::string cipher(id.size() + 16, '\0');
  int n = 0, last = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
  EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &n,
                    reinterpret_cast<const unsigned char*>(id.data()), static_cast<int>(id.size()));
  EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + n, &last);
  EVP_CIPHER_CTX_free(ctx);
  cipher.resize(static_cast<size_t>(n + last));
  return Base64(out + cipher);
}

// A settings file of this process holding `json`.
inline std::string SettingsFile(const std::string& name, const std::string& json) {
  const std::string path = test_world::ProgramTempFolder() + "/notifier-" + std::to_string(getpid()) + "-" + name + ".json";
  std::ofstream(path) << json;
  return path;
}

}  // namespace notifier_test
