// The utility's user notifications: the welcome posted at every start and
// the news of the what's-new check, handed to the desktop's notifications.
#include <memory>
#include <string>

#include "fw/services.h"
#include "globals/Globals.h"
#include "online/WhatsNewCheck.h"
#include "prefs/T3U_Prefs.h"
#include "utility/Jobs.h"
#include "utility/TextFills.h"
#include "utility/UtilityApp.h"

namespace utility {

UtilityApp::UserNotification UtilityApp::CreateOSXNotification(const std::string& title, const std::string& subtitle,
                                                               const std::string& informativeText) {
  return UserNotification{title, subtitle, informativeText, false};
}

void UtilityApp::DoNotifications(const std::string& title, const std::string& subtitle,
                                 const std::string& informativeText, bool schedule) {
  auto center = std::make_shared<NotificationCenter>();
  center->notification = CreateOSXNotification(title, subtitle, informativeText);
  center->scheduled = schedule;
  const UserNotification& n = center->notification;
  const std::string body = n.subtitle.empty() ? n.informativeText : n.subtitle + "\n" + n.informativeText;
  // A desktop without notifications takes nothing and says nothing.
  center->delivered = fw::Workspace().Notify(n.title, body);
  fUserNotificationCenter = center;
}

std::string UtilityApp::WelcomeSubtitle(const std::string& languageCode) {
  return WelcomeNotification(languageCode, false).subtitle;
}

std::string UtilityApp::WhatsNewSubtitle(const std::string& languageCode) {
  return WhatsNewNotification(languageCode).subtitle;
}

void UtilityApp::DoNotificationWelcome(bool schedule) {
  Trace(std::string("DoNotificationWelcome ") + (schedule ? "true" : "false"));
  // Without a preference file the key has its default, True.
  if (::Globals::gT3U_Prefs && !::Globals::gT3U_Prefs->GetValueBoolean("NotificationsOnStartup")) return;
  const Notification n = WelcomeNotification(WhatsNewCheck::kLanguage(), IsSensorAvailable());
  DoNotifications(n.title, n.subtitle, n.text, schedule);
  DoClearNotifications();
}

void UtilityApp::DoNotificationWhatsNew(bool schedule) {
  const Notification n = WhatsNewNotification(WhatsNewCheck::kLanguage());
  DoNotifications(n.title, n.subtitle, n.text, schedule);
  DoClearNotifications();
}

}  // namespace utility
