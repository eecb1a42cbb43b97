// Push registration: the client is made once, given the application id of
// the environment, registered; after a registration every subscription of
// the device is removed and exactly one topic is subscribed, built from the
// protocol version, the user's region and language and the product line.
// Every pushed message with a text "message" goes to the delegate. All of it
// runs on the main thread (the client calls back there).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "notifier/PushClient.h"

namespace notifier {

class PushyManagerDelegate {
 public:
  virtual ~PushyManagerDelegate() = default;
  virtual void didRegister(const std::string& deviceToken) = 0;
  virtual void didFailToRegister(const PushError& error) = 0;
  virtual void didReceiveNotification(const std::optional<std::string>& title, const std::string& message,
                                      const std::optional<std::string>& url,
                                      const std::optional<std::string>& campaignSegmentId) = 0;
};

class PushyManager : public std::enable_shared_from_this<PushyManager> {
 public:
  struct StartParams {
    std::string appId;
    std::string protocolVersion;
    std::string region;
    std::string language;
    std::string productLine;
  };

  // Made shared: the client's callbacks hold it.
  static std::shared_ptr<PushyManager> create(PushClient::Factory createClient);
  explicit PushyManager(PushClient::Factory createClient);

  std::weak_ptr<PushyManagerDelegate> delegate;

  void start(const StartParams& params);

  // "<protocolVersion>_<region>_<language>_<escaped product line>".
  static std::string makeTopic(const StartParams& params);
  // One Unicode scalar of the product line: the 63 letters, digits and '-'
  // unchanged, anything else "." and its code point as ".%02X".
  static std::string escapeTopicScalar(char32_t scalar);
  // "[yyyy-MM-dd HH:mm:ss.SSS] " in local time, then the message, as a line.
  static void log(const std::string& message);

  void handleRegistration(const std::optional<PushError>& error, const std::string& deviceToken,
                          const StartParams& params);
  void handleUnsubscribe(const std::optional<PushError>& error, const std::string& topic);
  void handleSubscribe(const std::optional<PushError>& error, const std::string& topic);
  void handleNotification(const PushPayload& data);

  const std::shared_ptr<PushClient>& pushy() const { return pushy_; }

 private:
  PushClient::Factory createClient_;
  std::shared_ptr<PushClient> pushy_;
};

}  // namespace notifier
