#include "notifier/ScriptedPushClient.h"

#include <algorithm>

namespace notifier {

void ScriptedPushClient::setNotificationHandler(NotificationHandler handler) {
  calls.push_back("setNotificationHandler");
  handler_ = std::move(handler);
}

void ScriptedPushClient::setAppId(const std::string& appId) { calls.push_back("setAppId " + appId); }

void ScriptedPushClient::registerDevice(RegisterCallback done) {
  calls.push_back("register");
  if (registerError)
    done(registerError, "");
  else
    done(std::nullopt, deviceToken);
}

void ScriptedPushClient::unsubscribe(const std::string& topic, DoneCallback done) {
  calls.push_back("unsubscribe " + topic);
  if (!unsubscribeError) {
    if (topic == "*")
      topics.clear();
    else
      topics.erase(std::remove(topics.begin(), topics.end(), topic), topics.end());
  }
  done(unsubscribeError);
}

void ScriptedPushClient::subscribe(const std::string& topic, DoneCallback done) {
  calls.push_back("subscribe " + topic);
  if (!subscribeError && std::find(topics.begin(), topics.end(), topic) == topics.end()) topics.push_back(topic);
  done(subscribeError);
}

bool ScriptedPushClient::deliver(std::string_view payload) {
  std::optional<PushPayload> data = ParsePushPayload(payload);
  if (!data || !handler_) return false;
  handler_(*data);
  return true;
}

}  // namespace notifier
