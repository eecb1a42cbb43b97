/*
 * Builds the JSON bodies of event and error reports and posts them from background work. logEvent
 * and logError copy the endpoints and the report into a closure; the body is built when that
 * closure runs, so the timestamp and the device token are those of that moment. Both body builders
 * take their shared members from AddCommon, and send then checks the address, turns the body into
 * text, posts it and hands the answer to printResponse. Members are set in the order in which they
 * appear in the posted text.
 */
#include "notifier/EventsLoggingManager.h"

#include <ctime>

#include "fw/clock.h"
#include "fw/exceptions.h"
#include "notifier/Background.h"
#include "notifier/Console.h"
#include "notifier/UserInfo.h"
#include "utf8/utf8.h"

namespace notifier {
namespace {

constexpr int64_t kRequestTimeoutMs = 60000;

// These texts go out in the reports and are also what eventTypeNamed accepts. They do not follow
// from the enumerators by rule: dontShowAgainClicked is "do_not_show_clicked". A new enumerator
// needs a row here, or its name comes out empty.
constexpr std::pair<EventType, const char*> kEventNames[] = {
    {EventType::appStarted, "app_started"},
    {EventType::pushyRegistered, "pushy_registered"},
    {EventType::notificationReceived, "notification_received"},
    {EventType::toastDisplayed, "toast_displayed"},
    {EventType::closeClicked, "close_clicked"},
    {EventType::dontShowAgainClicked, "do_not_show_clicked"},
    {EventType::okClicked, "ok_clicked"},
};
constexpr std::pair<ErrorType, const char*> kErrorNames[] = {
    {ErrorType::pushyRegistration, "pushy_registration"},
    {ErrorType::pushyNotification, "pushy_notification"},
    {ErrorType::toastDisplay, "toast_display"},
};

template <typename T, size_t N>
std::string NameIn(const std::pair<T, const char*> (&names)[N], T type) {
  for (const auto& [t, name] : names)
    if (t == type) return name;
  // Reached when a type has no row in its table; the caller then gets an empty name and no error.
  return "";
}

// The reverse search compares the whole text, case included, and gives nullopt for an unknown name
// so that callers can tell it from a real type.
template <typename T, size_t N>
std::optional<T> TypeIn(const std::pair<T, const char*> (&names)[N], std::string_view name) {
  for (const auto& [t, n] : names)
    if (name == n) return t;
  return std::nullopt;
}

// The moment as ISO 8601 in UTC with whole seconds: 2025-03-04T09:15:27Z.
std::string Timestamp() {
  // The cast drops the fraction of a second, so the stamp is never later than the clock.
  const std::time_t seconds = static_cast<std::time_t>(fw::WallSeconds());
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // The text takes 20 characters and its terminator, well within the buffer.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// An absent value becomes an explicit JSON null, so the member is still present in the body; an
// empty string stays an empty string.
fw::Variant OrNull(const std::optional<std::string>& s) { return s ? fw::Variant(*s) : fw::Variant(); }

// The members both bodies share, after their first one.
void AddCommon(fw::JSONItem& properties) {
  properties.SetValue("device_id", OrNull(deviceToken()));
  properties.SetValue("timestamp", Timestamp());
  properties.SetValue("timezone", UserInfo::timeZone());
  // The service knows its clients by this text; it stays as it is.
  properties.SetValue("client", "macOS_" + UserInfo::appVersion());
}

}  // namespace

std::string nameOf(EventType type) { return NameIn(kEventNames, type); }
std::string nameOf(ErrorType type) { return NameIn(kErrorNames, type); }
std::optional<EventType> eventTypeNamed(std::string_view name) { return TypeIn(kEventNames, name); }
std::optional<ErrorType> errorTypeNamed(std::string_view name) { return TypeIn(kErrorNames, name); }

// The token lives in a function-local static, made at the first call and empty until someone
// assigns through the reference. Until then reports carry a null device_id.
std::optional<std::string>& deviceToken() {
  static std::optional<std::string> token;
  return token;
}

fw::JSONItem EventsLoggingManager::makeEventBody(EventType type, const std::optional<std::string>& campaignSegmentId) {
  fw::JSONItem properties;
  properties.SetValue("campaign_segment_id", OrNull(campaignSegmentId));
  AddCommon(properties);
  fw::JSONItem body;
  body.SetValue("event_name", nameOf(type));
  body.SetValue("properties", properties);
  return body;
}

fw::JSONItem EventsLoggingManager::makeErrorBody(ErrorType type, const std::optional<fw::JSONItem>& properties) {
  fw::JSONItem members;
  // The error's name sits inside "properties", whereas an event's name stands beside them.
  members.SetValue("error_name", nameOf(type));
  AddCommon(members);
  // With no data given, a default JSONItem is used, which is written as {} and not as null.
  members.SetValue("other_data", properties ? *properties : fw::JSONItem());
  fw::JSONItem body;
  body.SetValue("properties", members);
  return body;
}

void EventsLoggingManager::logEvent(const Event& event) {
  if (!endpointsInfo) {
    PrintLine("Endpoints not set.");
    return;
  }
  // Captures copies and not the manager: endpointsInfo may be changed, or the manager destroyed,
  // before the closure runs. This works without `this` because send and the body builders are
  // static.
  RunInBackground([info = *endpointsInfo, event] {
    send(makeEventBody(event.type, event.campaignSegmentId), info.trackEventEndpointUrlString, info.apiKey);
  });
}

void EventsLoggingManager::logError(const Error& error) {
  if (!endpointsInfo) {
    PrintLine("Endpoints not set.");
    return;
  }
  RunInBackground([info = *endpointsInfo, error] {
    send(makeErrorBody(error.type, error.properties), info.trackErrorEndpointUrlString, info.apiKey);
  });
}

void EventsLoggingManager::send(const fw::JSONItem& body, const std::string& address, const std::string& apiKey) {
  // The address came from the server's answer and the body carries the
  // device token: only a checked connection (or a test's allowed origin).
  if (address.empty() || !fw::AddressRefusal(address).empty()) {
    PrintLine("Error logging: Invalid URL");
    return;
  }
  std::string json;
  // Writing the body as text can throw; the failure is printed here so that it does not leave the
  // background closure.
  try {
    json = body.ToString();
  } catch (const fw::JSONException& e) {
    PrintLine(std::string("Error logging: ") + e.what());
    return;
  }
  fw::HTTPClient client;
  printResponse(client.Post(address, json, "application/json", {{"x-api-key", apiKey}}, kRequestTimeoutMs));
}

void EventsLoggingManager::printResponse(const fw::HTTPResponse& response) {
  // Only a failed exchange counts as an error here. An HTTP status such as 400 goes on to the
  // branches below, and its body is printed as a response.
  if (response.status == 0 || !response.error.empty()) {
    PrintLine("Error logging: " + (response.error.empty() ? std::string("no answer") : response.error));
  } else if (utf8::IsValid(response.body)) {
    // An empty body is valid UTF-8 and so prints "Response: " with nothing after it.
    PrintLine("Response: " + response.body);
  } else {
    PrintLine("Error logging: No response data");
  }
}

}  // namespace notifier
