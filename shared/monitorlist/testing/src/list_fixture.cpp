#include "monitorlist_testing/list_fixture.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace monitorlist_testing {

std::string EncipherList(const std::string& text, const std::string& key, const std::string& iv) {
  if (key.size() != 16 || iv.size() != 16) throw std::invalid_argument("the key and the vector have 16 bytes");
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::string out(text.size() + 16, '\0');
  int n = 0, tail = 0;
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cfb128(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &tail) != 1) {
    throw std::runtime_error("AES-128-CFB128 failed");
  }
  out.resize(static_cast<size_t>(n + tail));
  return iv + out;
}

std::string KeySetting(const std::string& key) {
  std::string setting;
  for (unsigned char c : key) {
    if (!setting.empty()) setting += ",";
    setting += std::to_string(static_cast<int>(c) - 1);
  }
  return setting;
}

std::string ListText(const std::vector<Entry>& entries, const std::string& before) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MonitorList>" + before;
  for (const Entry& e : entries) {
    text += "<Display><VID>" + e.vid + "</VID><PID>" + e.pid + "</PID><Make>" + e.make + "</Make><Model>" + e.model +
            "</Model><Type>" + e.type + "</Type><SensorMode>" + e.sensorMode + "</SensorMode></Display>";
  }
  return text + "</MonitorList>";
}

std::string MD5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  std::string hex;
  char two[3];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

}  // namespace monitorlist_testing
