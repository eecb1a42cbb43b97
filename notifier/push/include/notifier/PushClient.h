// The push-service client as the helper sees it: six operations (create,
// set the notification handler, set the application id, register,
// unsubscribe, subscribe). Every callback of a client arrives on the main
// thread, whatever threads the client uses inside.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fw/variant.h"

namespace notifier {

// A failure the client reports; the description is the text shown to people.
struct PushError {
  std::string description;
};

// One pushed message: the members of its JSON object.
using PushPayload = std::map<std::string, fw::Variant>;

class PushClient {
 public:
  using NotificationHandler = std::function<void(const PushPayload& data)>;
  using RegisterCallback = std::function<void(const std::optional<PushError>& error, const std::string& deviceToken)>;
  using DoneCallback = std::function<void(const std::optional<PushError>& error)>;
  // Makes the client (the first of the six operations).
  using Factory = std::function<std::shared_ptr<PushClient>()>;

  virtual ~PushClient() = default;

  // Runs once for every pushed message that passed ParsePushPayload.
  virtual void setNotificationHandler(NotificationHandler handler) = 0;
  // The application the following registration is made for.
  virtual void setAppId(const std::string& appId) = 0;
  // `done` runs once, with an error or the device token.
  virtual void registerDevice(RegisterCallback done) = 0;
  // "*" removes every subscription of the device.
  virtual void unsubscribe(const std::string& topic, DoneCallback done) = 0;
  virtual void subscribe(const std::string& topic, DoneCallback done) = 0;
};

// The largest payload a client hands on.
constexpr size_t kMaxPushPayloadBytes = 64 * 1024;

// A payload as it came off the wire: nullopt when it is longer than
// kMaxPushPayloadBytes, not UTF-8, not JSON or not a JSON object.
std::optional<PushPayload> ParsePushPayload(std::string_view bytes);

// The broker topic of a logical topic of the application: "<appId>/<topic>",
// where the topic's '+', '#', '/' and NUL become ".%02X" (".2B", ".23",
// ".2F", ".00"), so a topic made from outside text (the locale) can never
// name a wildcard or another level. The application id is used as it is.
std::string BrokerTopic(const std::string& appId, const std::string& topic);

}  // namespace notifier
