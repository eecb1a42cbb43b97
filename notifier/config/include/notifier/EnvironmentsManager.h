// The environment information: at start the helper asks its configuration
// endpoint (a GET with the header "x-api-key") for the push application id,
// enciphered, and the two addresses to which events and errors are reported.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace notifier {

struct LoadInfoParams {
  std::string configEndpointUrl;
  std::string apiKey;
  std::string appIdSalt;
  // The fields of Config::current, in this order.
  static LoadInfoParams fromCurrentConfig();
};

struct EnvironmentInfo {
  std::string pushyAppId;  // deciphered; empty when it could not be
  std::string eventsTrackingUrl;
  std::string errorsTrackingUrl;
};

struct EnvironmentError {
  std::string domain;  // "Endpoints not set.", "Invalid URL", "EnvironmentsManager", ...
  int code = 0;
  std::string description;
};

class EnvironmentsManagerDelegate {
 public:
  virtual ~EnvironmentsManagerDelegate() = default;
  virtual void didReceiveEnvironmentInfo(const EnvironmentInfo& info) = 0;
  virtual void didFailEnvironmentInfo(const EnvironmentError& error) = 0;
};

class EnvironmentsManager {
 public:
  EnvironmentsManager();
  ~EnvironmentsManager();
  EnvironmentsManager(const EnvironmentsManager&) = delete;
  EnvironmentsManager& operator=(const EnvironmentsManager&) = delete;

  std::weak_ptr<EnvironmentsManagerDelegate> delegate;

  // Starts the request and returns at once. Its outcome is one delegate call,
  // always on the main thread: at once when there is no endpoint ("Endpoints
  // not set.", nothing is sent) or it is not an address the client may use
  // ("Invalid URL"), otherwise when the answer is in. Only a 2xx answer whose
  // body is a JSON object with the three text members succeeds. Every
  // failure prints "Failed EnvironmentInfoReceived". No call at all when the
  // delegate or this manager no longer exists by then.
  void loadInfo(const LoadInfoParams& params);

  // The push application id: Base64 of a 16-byte IV and the AES-256-CBC
  // ciphertext (PKCS #7 padding) under SHA-256 of the salt; nullopt when it
  // does not decode, decipher or read as UTF-8.
  static std::optional<std::string> decipherAppId(const std::string& value, const std::string& salt);

 private:
  void fail(const EnvironmentError& error);
  std::shared_ptr<EnvironmentsManager*> self_;  // requests hold it weakly
};

}  // namespace notifier
