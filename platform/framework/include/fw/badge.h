// The application's badge: a short label on the application's icon in the
// desktop's dock or launcher (a count of things waiting). The real backend
// sends the launcher-entry signal over the session bus, which several Linux
// docks and launchers show as a count on the application's entry; where no
// bus or nothing listens it does nothing. The scripted backend of
// services.h records each call in its transcript ("badge" with the label,
// "badge-shown" with "true" or "false").
#pragma once

#include <memory>
#include <string>

namespace fw {

class BadgeService {
 public:
  virtual ~BadgeService() = default;
  virtual void SetBadgeLabel(const std::string& label) = 0;
  // Whether the badge shows at all.
  virtual void SetShowsApplicationBadge(bool shows) = 0;
};

// Chosen on first use like the services of services.h.
BadgeService& Badge();
void SetBadgeService(std::shared_ptr<BadgeService> s);  // nullptr: the automatic choice

namespace detail {
// The launcher-entry backend on the bus at `busAddress` (empty: the session
// bus), for the desktop entry `desktopId` (empty: the application's desktop
// file name, else its name) and the object path `path`.
std::shared_ptr<BadgeService> MakeLauncherEntryBadge(const std::string& busAddress = "",
                                                     const std::string& desktopId = "");
}  // namespace detail

}  // namespace fw
