// The utility's user notifications: the welcome posted at every start and
// the news of the what's-new check, handed to the desktop's notifications.
#include <memory>
#include <string>

#include "fw/services.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "online/WhatsNewCheck.h"
#include "prefs/T3U_Prefs.h"
#include "texts/DunmorStrings.h"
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
  const std::string menu = languageCode == "ITA" ? "menu" : DunmorStrings::kMenuBar();
  std::string subtitle = DunmorStrings::kWelcomeToTavrelUtility2();
  fw::ReplaceAll(subtitle, "#", menu);
  return subtitle;
}

std::string UtilityApp::WhatsNewSubtitle(const std::string& languageCode) {
  std::string subtitle = DunmorStrings::kNotificationWhatsNew2();
  if (languageCode == "RUS") fw::ReplaceAll(subtitle, "TavrelUtility", "TavrelUtil.");
  fw::ReplaceAll(subtitle, "#", DunmorStrings::kMenuBar());
  return subtitle;
}

void UtilityApp::DoNotificationWelcome(bool schedule) {
  Trace(std::string("DoNotificationWelcome ") + (schedule ? "true" : "false"));
  // Without a preference file the key has its default, True.
  if (::Globals::gT3U_Prefs && !::Globals::gT3U_Prefs->GetValueBoolean("NotificationsOnStartup")) return;
  const std::string subtitle = WelcomeSubtitle(WhatsNewCheck::kLanguage());
  std::string text = DunmorStrings::kYourTavrelSensorStatus();
  fw::ReplaceAll(text, "#", IsSensorAvailable() ? DunmorStrings::kConnected() : DunmorStrings::kNotConnected());
  Load5orXHelpStringScanAndUpdate(text);
  DoNotifications(DunmorStrings::kWelcomeToTavrelUtility1(), subtitle, text, schedule);
  DoClearNotifications();
}

void UtilityApp::DoNotificationWhatsNew(bool schedule) {
  const std::string subtitle = WhatsNewSubtitle(WhatsNewCheck::kLanguage());
  std::string title = DunmorStrings::kNotificationWhatsNew1();
  fw::ReplaceAll(title, "Tavrel5", "Tavrel X2");
  DoNotifications(title, subtitle, DunmorStrings::kNotificationWhatsNew3(), schedule);
  DoClearNotifications();
}

}  // namespace utility
