// Event and error reports: a compact JSON body posted to the event or the
// error address that the environment information named, with the API key.
// Each report runs in a background fw::Thread; its answer is printed, never
// interpreted, and nothing is stored, queued for later or retried.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fw/http.h"
#include "fw/json.h"

namespace notifier {

struct EndpointsInfo {
  std::string trackEventEndpointUrlString;
  std::string trackErrorEndpointUrlString;
  std::string apiKey;
};

enum class EventType {
  appStarted,
  pushyRegistered,
  notificationReceived,
  toastDisplayed,
  closeClicked,
  dontShowAgainClicked,
  okClicked
};
enum class ErrorType { pushyRegistration, pushyNotification, toastDisplay };

std::string nameOf(EventType type);
std::string nameOf(ErrorType type);
std::optional<EventType> eventTypeNamed(std::string_view name);
std::optional<ErrorType> errorTypeNamed(std::string_view name);

// The device token of the last push registration, sent with every report.
// Written and read on the main thread only (reports run in fibers of it).
std::optional<std::string>& deviceToken();

class EventsLoggingManager {
 public:
  struct Event {
    EventType type;
    std::optional<std::string> campaignSegmentId;
  };
  struct Error {
    ErrorType type;
    std::optional<fw::JSONItem> properties;  // an object
  };

  // Set once the environment information has arrived; until then every
  // report is dropped with "Endpoints not set.".
  std::optional<EndpointsInfo> endpointsInfo;

  void logEvent(const Event& event);
  void logError(const Error& error);

  // The bodies, stamped now.
  static fw::JSONItem makeEventBody(EventType type, const std::optional<std::string>& campaignSegmentId);
  static fw::JSONItem makeErrorBody(ErrorType type, const std::optional<fw::JSONItem>& properties);

  // Posts one report and prints its answer. Only an HTTPS address (or plain
  // HTTP to an origin fw::AllowPlainHTTP names) is used; any other prints
  // "Error logging: Invalid URL" and sends nothing. Waits, so call it in a
  // thread.
  static void send(const fw::JSONItem& body, const std::string& address, const std::string& apiKey);
  // "Response: <body>", or "Error logging: <why>".
  static void printResponse(const fw::HTTPResponse& response);
};

}  // namespace notifier
