#include "notifier/PushyManager.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "fw/clock.h"
#include "notifier/Console.h"
#include "utf8/utf8.h"

namespace notifier {
namespace {

std::optional<std::string> TextMember(const PushPayload& data, const std::string& key) {
  auto it = data.find(key);
  if (it == data.end() || it->second.GetType() != fw::Variant::Type::Text) return std::nullopt;
  return it->second.StringValue();
}

}  // namespace

std::shared_ptr<PushyManager> PushyManager::create(PushClient::Factory createClient) {
  return std::make_shared<PushyManager>(std::move(createClient));
}

PushyManager::PushyManager(PushClient::Factory createClient) : createClient_(std::move(createClient)) {}

void PushyManager::start(const StartParams& params) {
  if (!pushy_) {
    pushy_ = createClient_();
    std::weak_ptr<PushyManager> self = weak_from_this();
    pushy_->setNotificationHandler([self](const PushPayload& data) {
      if (auto manager = self.lock()) manager->handleNotification(data);
    });
  }
  pushy_->setAppId(params.appId);
  std::weak_ptr<PushyManager> self = weak_from_this();
  pushy_->registerDevice([self, params](const std::optional<PushError>& error, const std::string& token) {
    if (auto manager = self.lock()) manager->handleRegistration(error, token, params);
  });
}

void PushyManager::handleRegistration(const std::optional<PushError>& error, const std::string& deviceToken,
                                      const StartParams& params) {
  if (error) {
    if (auto d = delegate.lock()) d->didFailToRegister(*error);
    log("Registration failed: " + error->description);
    return;
  }
  if (auto d = delegate.lock()) d->didRegister(deviceToken);
  const std::string topic = makeTopic(params);
  if (!pushy_) return;
  std::weak_ptr<PushyManager> self = weak_from_this();
  pushy_->unsubscribe("*", [self, topic](const std::optional<PushError>& e) {
    if (auto manager = self.lock()) manager->handleUnsubscribe(e, topic);
  });
}

void PushyManager::handleUnsubscribe(const std::optional<PushError>& error, const std::string& topic) {
  if (error) {
    PrintLine("Unsubscribe failed: " + error->description);
    return;
  }
  log("Unsubscribed from all topics successfully");
  if (!pushy_) return;
  std::weak_ptr<PushyManager> self = weak_from_this();
  pushy_->subscribe(topic, [self, topic](const std::optional<PushError>& e) {
    if (auto manager = self.lock()) manager->handleSubscribe(e, topic);
  });
}

void PushyManager::handleSubscribe(const std::optional<PushError>& error, const std::string& topic) {
  if (error) {
    PrintLine("Subscribe failed: " + error->description);
    return;
  }
  log("Subscribed to " + topic + " topic successfully");
}

void PushyManager::handleNotification(const PushPayload& data) {
  if (delegate.expired()) return;
  std::optional<std::string> message = TextMember(data, "message");
  if (!message) return;
  std::optional<std::string> title = TextMember(data, "title");
  std::optional<std::string> url = TextMember(data, "url");
  std::optional<std::string> campaign = TextMember(data, "campaignSegmentId");
  log("Received notification: " + title.value_or("no title") + " - " + *message + " | " + url.value_or("nil"));
  if (auto d = delegate.lock()) d->didReceiveNotification(title, *message, url, campaign);
}

std::string PushyManager::escapeTopicScalar(char32_t scalar) {
  if ((scalar >= 'a' && scalar <= 'z') || (scalar >= 'A' && scalar <= 'Z') || (scalar >= '0' && scalar <= '9') ||
      scalar == '-')
    return std::string(1, static_cast<char>(scalar));
  char text[16];
  std::snprintf(text, sizeof text, ".%02X", static_cast<unsigned>(scalar));
  return text;
}

std::string PushyManager::makeTopic(const StartParams& params) {
  std::string escaped;
  const std::string& line = params.productLine;
  for (size_t at = 0; at < line.size();) {
    size_t length = 1;
    char32_t scalar = utf8::Decode(line, at, length);
    // A byte that is not UTF-8 stands for itself, as the replacement scalar
    // would hide which byte it was.
    if (scalar == utf8::kInvalid) scalar = static_cast<unsigned char>(line[at]);
    escaped += escapeTopicScalar(scalar);
    at += length;
  }
  return params.protocolVersion + "_" + params.region + "_" + params.language + "_" + escaped;
}

void PushyManager::log(const std::string& message) {
  const double now = fw::WallSeconds();
  const double whole = std::floor(now);
  const std::time_t seconds = static_cast<std::time_t>(whole);
  int millis = static_cast<int>((now - whole) * 1000.0);
  if (millis > 999) millis = 999;
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d %02d:%02d:%02d.%03d] ", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  PrintLine(stamp + message);
}

}  // namespace notifier
