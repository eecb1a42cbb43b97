#include "notifier/EnvironmentsManager.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <vector>

#include "fw/exceptions.h"
#include "fw/http.h"
#include "fw/json.h"
#include "notifier/Background.h"
#include "notifier/Base64.h"
#include "notifier/Config.h"
#include "notifier/Console.h"
#include "utf8/utf8.h"

namespace notifier {
namespace {

constexpr int64_t kRequestTimeoutMs = 60000;
constexpr const char* kMembers[] = {"pushy_app_id", "event_tracking_url", "error_tracking_url"};

// The three members of the answer, or the reason it does not decode.
struct Decoded {
  std::string values[3];
  std::string fault;
};

// Three short texts fit in far less: a larger answer is refused before it
// is read into items many times its size.
constexpr size_t kMaxAnswerBytes = 1 << 20;

Decoded DecodeAnswer(const std::string& body) {
  Decoded d;
  if (body.size() > kMaxAnswerBytes) {
    d.fault = "the answer is larger than 1 MiB";
    return d;
  }
  if (!utf8::IsValid(body)) {
    d.fault = "the answer is not UTF-8 text";
    return d;
  }
  fw::JSONItem root;
  try {
    root = fw::JSONItem::Parse(body);
  } catch (const fw::JSONException& e) {
    d.fault = std::string("the answer is not JSON: ") + e.what();
    return d;
  }
  if (root.IsArray()) {
    d.fault = "the answer is not a JSON object";
    return d;
  }
  for (size_t i = 0; i < 3; ++i) {
    if (!root.HasKey(kMembers[i])) {
      d.fault = std::string("the answer has no \"") + kMembers[i] + "\"";
      return d;
    }
    fw::Variant v = root.Value(kMembers[i]);
    if (v.GetType() != fw::Variant::Type::Text) {
      d.fault = std::string("\"") + kMembers[i] + "\" is not a text";
      return d;
    }
    d.values[i] = v.StringValue();
  }
  return d;
}

}  // namespace

LoadInfoParams LoadInfoParams::fromCurrentConfig() {
  const Config& c = Config::current();
  return {c.pushyUiConfigEndpointUrlString, c.pushyUiApiKey, c.pushyUiAppIdSalt};
}

EnvironmentsManager::EnvironmentsManager() : self_(std::make_shared<EnvironmentsManager*>(this)) {}

EnvironmentsManager::~EnvironmentsManager() = default;

void EnvironmentsManager::fail(const EnvironmentError& error) {
  PrintLine("Failed EnvironmentInfoReceived");
  if (auto d = delegate.lock()) d->didFailEnvironmentInfo(error);
}

void EnvironmentsManager::loadInfo(const LoadInfoParams& params) {
  if (params.configEndpointUrl.empty()) {
    PrintLine("Endpoints not set.");
    fail({"Endpoints not set.", 0, "no configuration endpoint is set"});
    return;
  }
  if (!fw::AddressRefusal(params.configEndpointUrl).empty()) {
    fail({"Invalid URL", 0, "Invalid URL"});
    return;
  }
  std::weak_ptr<EnvironmentsManager*> manager = self_;
  RunInBackground([manager, params] {
    fw::HTTPClient client;
    const fw::HTTPResponse r = client.Get(params.configEndpointUrl, kRequestTimeoutMs, {{"x-api-key", params.apiKey}});
    auto self = manager.lock();
    if (!self) return;  // the manager went away meanwhile
    EnvironmentsManager& m = **self;
    if (r.AnswerStatus() == 0) {
      m.fail({"EnvironmentsManager", 0, r.error.empty() ? "no answer" : r.error});
      return;
    }
    if (r.status < 200 || r.status > 299) {
      m.fail({"EnvironmentsManager", r.status, "the endpoint answered HTTP " + std::to_string(r.status)});
      return;
    }
    Decoded d = DecodeAnswer(r.body);
    if (!d.fault.empty()) {
      m.fail({"EnvironmentsManager", 0, d.fault});
      return;
    }
    EnvironmentInfo info{decipherAppId(d.values[0], params.appIdSalt).value_or(""), d.values[1], d.values[2]};
    if (auto delegate = m.delegate.lock()) delegate->didReceiveEnvironmentInfo(info);
  });
}

std::optional<std::string> EnvironmentsManager::decipherAppId(const std::string& value, const std::string& salt) {
  std::optional<std::string> data = DecodeBase64(value);
  if (!data || data->size() < 16) return std::nullopt;
  unsigned char key[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(salt.data()), salt.size(), key);
  const auto* bytes = reinterpret_cast<const unsigned char*>(data->data());
  const int cipherLength = static_cast<int>(data->size() - 16);
  std::vector<unsigned char> plain(static_cast<size_t>(cipherLength) + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return std::nullopt;
  int written = 0, last = 0;
  const bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, bytes) == 1 &&
                  EVP_DecryptUpdate(ctx, plain.data(), &written, bytes + 16, cipherLength) == 1 &&
                  EVP_DecryptFinal_ex(ctx, plain.data() + written, &last) == 1;
  EVP_CIPHER_CTX_free(ctx);
  OPENSSL_cleanse(key, sizeof key);
  if (!ok) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(plain.data()), static_cast<size_t>(written + last));
  if (!utf8::IsValid(text)) return std::nullopt;
  return text;
}

}  // namespace notifier
