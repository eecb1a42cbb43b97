/*
 * Builds the shown strings by literal substitution on what the getters return, with nothing kept
 * between calls. The report, both notifications and the generation rewrite go through ReplaceAll;
 * the load entry only joins its parts with blanks. The language code selects a fill here and is
 * not passed on to the getters.
 */
#include "utility/TextFills.h"

#include "texts/DunmorStrings.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace utility {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty `from` matches at every position, so the loop below would insert `to` without end.
  if (from.empty()) return text;
  // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
  // again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool Load5orXHelpStringScanAndUpdate(std::string& text) {
  std::string updated = ReplaceAll(text, "Tavrel5 ", "Tavrel X2 ");
  // The second pass catches a name with a blank only before it, as in "Use Tavrel5.".
  updated = ReplaceAll(updated, " Tavrel5", " Tavrel X2");
  if (updated == text) return false;
  text = updated;
  return true;
}

RoomLightReport MakeRoomLightReport(bool taken, bool calibrationLevelRecorded, const std::string& current,
                                    const std::string& reference, bool inRoomLightSet) {
  const std::string twoLineEnds = std::string(kLineEnd) + kLineEnd;
  RoomLightReport report;
  if (!taken) {
    report.text = UtilityStringsCHANGED::IDS_AmbientMonitoringSuspended1() + twoLineEnds;
    return report;
  }
  const bool same = current == reference;
  // Room-light switching only softens the text: with "Low" against "High" it selects the no-action
  // wording, while `warning` below still becomes true.
  const bool fine = same || inRoomLightSet;
  std::string text;
  if (calibrationLevelRecorded)
    text = fine ? UtilityStringsCHANGED::IDS_AmbientStatus1() : UtilityStringsCHANGED::IDS_AmbientStatus2();
  else
    text = fine ? UtilityStringsCHANGED::IDS_AmbientStatus3() : UtilityStringsCHANGED::IDS_AmbientStatus4();
  text = ReplaceAll(ReplaceAll(text, "#1", current), "#2", reference);
  report.text = text + twoLineEnds;
  report.warning = !same;
  return report;
}

Notification WelcomeNotification(const std::string& languageCode, bool sensorAvailable) {
  Notification n;
  n.title = DunmorStrings::kWelcomeToTavrelUtility1();
  n.subtitle = ReplaceAll(DunmorStrings::kWelcomeToTavrelUtility2(), "#",
                          languageCode == "ITA" ? "menu" : DunmorStrings::kMenuBar());
  n.text = ReplaceAll(DunmorStrings::kYourTavrelSensorStatus(), "#",
                      sensorAvailable ? DunmorStrings::kConnected() : DunmorStrings::kNotConnected());
  Load5orXHelpStringScanAndUpdate(n.text);
  return n;
}

Notification WhatsNewNotification(const std::string& languageCode) {
  Notification n;
  std::string subtitle = DunmorStrings::kNotificationWhatsNew2();
  if (languageCode == "RUS") subtitle = ReplaceAll(subtitle, "TavrelUtility", "TavrelUtil.");
  n.subtitle = ReplaceAll(subtitle, "#", DunmorStrings::kMenuBar());
  // Replaced without looking for blanks, unlike Load5orXHelpStringScanAndUpdate, so punctuation
  // beside the name does not matter.
  n.title = ReplaceAll(DunmorStrings::kNotificationWhatsNew1(), "Tavrel5", "Tavrel X2");
  n.text = DunmorStrings::kNotificationWhatsNew3();
  return n;
}

std::string LoadReason(bool wakingFromSleep, bool changedScreenParameters) {
  // Waking wins when both flags are set.
  if (wakingFromSleep) return UtilityStringsCHANGED::IDS_WakeFromSleep();
  if (changedScreenParameters) return UtilityStringsCHANGED::IDS_ScreenConfigurationChange();
  return UtilityStringsCHANGED::IDS_TavrelUtilityStartup();
}

std::string LoadEntry(const std::string& reason, const std::string& displayNameUser) {
  return reason + " " + displayNameUser + " " + UtilityStringsCHANGED::IDS_FromProfile();
}

}  // namespace utility
