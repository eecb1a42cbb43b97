// The helper's central object: it owns the environments manager, the push
// manager, the toast manager and the event reports for the life of the
// process, reads the parameters ("productLine", "env") from the command line
// or a tavrelengage: URL, fetches the environment information, starts the
// push registration and turns every pushed message into a toast. Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notifier/EnvironmentsManager.h"
#include "notifier/EventsLoggingManager.h"
#include "notifier/PushyManager.h"
#include "notifier/ToastManager.h"

namespace notifier {

class AppManager : public EnvironmentsManagerDelegate,
                   public PushyManagerDelegate,
                   public ToastManagerDelegate,
                   public std::enable_shared_from_this<AppManager> {
 public:
  // How the process ends when the parameters say so; the default flushes
  // standard output and exits.
  using Exit = std::function<void(int status)>;

  // Made shared and set as the delegate of its three managers.
  static std::shared_ptr<AppManager> create(PushClient::Factory createClient, Exit exit = {});
  AppManager(PushClient::Factory createClient, Exit exit);

  struct QueryParams {
    std::string productLine;
  };

  // There is no process activity to hold on Linux: a helper that runs keeps
  // running. Kept as a flag so the start sequence reads as it does.
  bool backgroundActivity = false;
  EnvironmentsManager environmentsManager;
  std::shared_ptr<PushyManager> pushyManager;
  std::shared_ptr<ToastManager> toastManager;
  EventsLoggingManager eventsLoggingManager;
  std::optional<QueryParams> queryParams;
  std::optional<EnvironmentInfo> environmentInfo;

  // False when the process was told to end (no product line).
  bool processParameters(const std::vector<std::string>& arguments);
  // The parameters, then the environment request (or the registration when
  // the environment is known already).
  void start(const std::vector<std::string>& arguments);
  void startPush();

  // A URL opened with the helper: only "tavrelengage:" URLs with a query are
  // read; their query items (decoded once) become the parameters, and the
  // registration starts again. Anything else is ignored.
  void handleURL(const std::string& url);
  // The parameter list of a URL (an empty program path first, then
  // "name=value" per query item); nullopt when the URL is not ours, has no
  // query or its query does not decode.
  static std::optional<std::vector<std::string>> urlArguments(const std::string& url);

  void didReceiveEnvironmentInfo(const EnvironmentInfo& info) override;
  void didFailEnvironmentInfo(const EnvironmentError& error) override;
  void didRegister(const std::string& deviceToken) override;
  void didFailToRegister(const PushError& error) override;
  void didReceiveNotification(const std::optional<std::string>& title, const std::string& message,
                              const std::optional<std::string>& url,
                              const std::optional<std::string>& campaignSegmentId) override;
  void handleToastEvent(EventUIDs event, const std::any& info) override;

 private:
  Exit exit_;
};

}  // namespace notifier
