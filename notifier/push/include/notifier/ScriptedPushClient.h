// A push client without a broker, for the outcomes a broker cannot give on
// demand: a refused registration, a failed unsubscribe or subscribe. It
// records every call and answers at once, on the calling (main) thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "notifier/PushClient.h"

namespace notifier {

class ScriptedPushClient : public PushClient {
 public:
  // What the next calls answer; an empty error is success.
  std::optional<PushError> registerError;
  std::optional<PushError> unsubscribeError;
  std::optional<PushError> subscribeError;
  std::string deviceToken = "scripted-device-token";

  // What was called, in order: "setNotificationHandler", "setAppId <id>",
  // "register", "unsubscribe <topic>", "subscribe <topic>".
  std::vector<std::string> calls;
  // The logical topics subscribed and not removed since.
  std::vector<std::string> topics;

  void setNotificationHandler(NotificationHandler handler) override;
  void setAppId(const std::string& appId) override;
  void registerDevice(RegisterCallback done) override;
  void unsubscribe(const std::string& topic, DoneCallback done) override;
  void subscribe(const std::string& topic, DoneCallback done) override;

  // A message as it would come off the wire: handed to the handler when it
  // passes ParsePushPayload. False when it was dropped (or there is no
  // handler).
  bool deliver(std::string_view payload);

 private:
  NotificationHandler handler_;
};

}  // namespace notifier
