#include "notifier/AppManager.h"

#include <cstdio>
#include <cstdlib>

#include "notifier/CommandLineHelper.h"
#include "notifier/Config.h"
#include "notifier/Console.h"
#include "notifier/UserDefaults.h"
#include "notifier/URLChannel.h"
#include "notifier/UserInfo.h"

namespace notifier {
namespace {

constexpr const char* kDefaultDeviceName = "Tavrel X";

}  // namespace

std::shared_ptr<AppManager> AppManager::create(PushClient::Factory createClient, Exit exit) {
  auto manager = std::make_shared<AppManager>(std::move(createClient), std::move(exit));
  manager->environmentsManager.delegate = manager;
  manager->pushyManager->delegate = manager;
  manager->toastManager->delegate = manager;
  return manager;
}

AppManager::AppManager(PushClient::Factory createClient, Exit exit)
    : pushyManager(PushyManager::create(std::move(createClient))),
      toastManager(ToastManager::create(kDefaultDeviceName)),
      exit_(std::move(exit)) {
  if (!exit_) {
    exit_ = [](int status) {
      std::fflush(stdout);
      std::exit(status);
    };
  }
}

bool AppManager::processParameters(const std::vector<std::string>& arguments) {
  const KeyValueParams params = CommandLineHelper::parse(arguments);
  auto line = params.data.find("productLine");
  if (line == params.data.end() || line->second.empty()) {
    exit_(0);
    return false;
  }
  auto env = params.data.find("env");
  Config::install(env != params.data.end() && env->second == "staging" ? Config::staging() : Config::production());

  // A product line that cannot be saved is used as given: the file still
  // holds an older one, or none.
  const std::optional<std::string> stored = UserDefaults::SetString(UserDefaults::kProductLine, line->second)
                                                ? UserDefaults::String(UserDefaults::kProductLine)
                                                : line->second;
  queryParams = QueryParams{stored.value_or("unknown")};
  toastManager->deviceName = stored.value_or(kDefaultDeviceName);
  return true;
}

void AppManager::start(const std::vector<std::string>& arguments) {
  if (!processParameters(arguments)) return;
  if (environmentInfo)
    startPush();
  else
    environmentsManager.loadInfo(LoadInfoParams::fromCurrentConfig());
  backgroundActivity = true;
}

void AppManager::startPush() {
  if (!environmentInfo || !queryParams) return;
  PushyManager::StartParams params;
  params.appId = environmentInfo->pushyAppId;
  params.protocolVersion = Config::current().pushyProtocolVersion;
  params.region = UserInfo::region();
  params.language = UserInfo::language();
  params.productLine = queryParams->productLine;
  pushyManager->start(params);
}

std::optional<std::vector<std::string>> AppManager::urlArguments(const std::string& url) {
  if (!URLChannel::IsOurURL(url)) return std::nullopt;
  const size_t mark = url.find('?');
  if (mark == std::string::npos) return std::nullopt;
  const size_t fragment = url.find('#', mark);
  const std::string query = url.substr(mark + 1, fragment == std::string::npos ? std::string::npos : fragment - mark - 1);
  std::vector<std::string> arguments{""};
  if (query.empty()) return arguments;
  size_t at = 0;
  while (at <= query.size()) {
    size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string item = query.substr(at, end - at);
    const size_t equals = item.find('=');
    std::optional<std::string> name = CommandLineHelper::decodePercentEscapes(item.substr(0, equals));
    std::optional<std::string> value =
        equals == std::string::npos ? std::optional<std::string>("") : CommandLineHelper::decodePercentEscapes(item.substr(equals + 1));
    if (!name || !value) return std::nullopt;
    arguments.push_back(*name + "=" + *value);
    at = end + 1;
  }
  return arguments;
}

void AppManager::handleURL(const std::string& url) {
  std::optional<std::vector<std::string>> arguments = urlArguments(url);
  if (!arguments) return;
  if (!processParameters(*arguments)) return;
  startPush();
}

void AppManager::didReceiveEnvironmentInfo(const EnvironmentInfo& info) {
  environmentInfo = info;
  eventsLoggingManager.endpointsInfo =
      EndpointsInfo{info.eventsTrackingUrl, info.errorsTrackingUrl, Config::current().pushyUiApiKey};
  eventsLoggingManager.logEvent({EventType::appStarted, std::nullopt});
  startPush();
}

// The environments manager has printed "Failed EnvironmentInfoReceived"
// already; nothing else happens and the helper keeps running.
void AppManager::didFailEnvironmentInfo(const EnvironmentError&) {}

void AppManager::didRegister(const std::string& token) {
  deviceToken() = token;
  eventsLoggingManager.logEvent({EventType::pushyRegistered, std::nullopt});
}

void AppManager::didFailToRegister(const PushError& error) {
  fw::JSONItem properties;
  properties.SetValue("error", error.description);
  eventsLoggingManager.logError({ErrorType::pushyRegistration, properties});
}

void AppManager::didReceiveNotification(const std::optional<std::string>& title, const std::string& message,
                                        const std::optional<std::string>& url,
                                        const std::optional<std::string>& campaignSegmentId) {
  eventsLoggingManager.logEvent({EventType::notificationReceived, campaignSegmentId});
  ToastInfo info;
  info.title = title.value_or("");
  info.messageMarkdown = message;
  info.urlString = url;
  info.campaignSegmentId = campaignSegmentId;
  info.physicalWidthCm = 12.0;
  info.toastCooldownMinutes = Config::current().toastCooldownMinutes;
  info.corner = ToastInfo::WindowPosition::topRight;
  toastManager->showToast(info);
}

void AppManager::handleToastEvent(EventUIDs event, const std::any& info) {
  // Only a toast's own description is reported; anything else is not a toast event.
  const auto* toast = std::any_cast<ToastInfo>(&info);
  if (!toast) return;
  eventsLoggingManager.logEvent({eventTypeFor(event), toast->campaignSegmentId});
}

}  // namespace notifier
