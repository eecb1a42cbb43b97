// The utility's texts as they are shown: the placeholders of its text
// constants filled the way the room-light report, the welcome and what's-new
// notifications and the log's load entries fill them. The constants
// themselves come back unfilled from their getters (UtilityStrings.h,
// UtilityStringsCHANGED.h, texts/DunmorStrings.h).
#pragma once

#include <string>

namespace utility {

// The line end of the utility's reports and status-log lines.
inline constexpr const char* kLineEnd = "\n";

// Every `from` in `text` replaced by `to`, left to right.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// Brings a text that still names the previous device generation to the
// current one: every "Tavrel5" followed by a blank becomes "Tavrel X2" and a
// blank, then every blank followed by "Tavrel5" a blank and "Tavrel X2"
// (letter case significant). True when the text changed; otherwise `text`
// is left as it was.
bool Load5orXHelpStringScanAndUpdate(std::string& text);

// --- the room-light report -----------------------------------------------------------

struct RoomLightReport {
  std::string text;      // the report, ended by two line ends
  bool warning = false;  // the status icon's room-light state: warning, else normal
};
// `taken`: a reading could be taken. `current` (A): the level name of the
// average of the stored readings. `reference` (B): the level name of the
// level recorded at calibration, or, when none is recorded, of the newest
// reading. `inRoomLightSet`: room-light switching is in effect.
RoomLightReport MakeRoomLightReport(bool taken, bool calibrationLevelRecorded, const std::string& current,
                                    const std::string& reference, bool inRoomLightSet);

// --- notifications ----------------------------------------------------------------------

// `languageCode` is the texts' language code (WhatsNewCheck.kLanguage,
// "ENU" in English).
struct Notification {
  std::string title, subtitle, text;
};
// The welcome notification: the subtitle names the menu bar ("menu" in the
// Italian texts), the text the colorimeter's state, in the current
// generation's name.
Notification WelcomeNotification(const std::string& languageCode, bool sensorAvailable);
// The what's-new notification (the Russian texts shorten the utility's name).
Notification WhatsNewNotification(const std::string& languageCode);

// --- the log's load entries -------------------------------------------------------------

// The reason of a logged load of a display's lookup table: waking from
// sleep, else a change of the display configuration, else start-up (also
// the periodic reload and the reload command).
std::string LoadReason(bool wakingFromSleep, bool changedScreenParameters);
// The status-log entry of such a load: the reason, the display's user name
// and "from profile".
std::string LoadEntry(const std::string& reason, const std::string& displayNameUser);

}  // namespace utility
