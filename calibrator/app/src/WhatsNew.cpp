// The what's-new notice: the what's-new service answers with the current
// notice (version, expiration "M.D.Y", web page, text); the last one
// received is kept in the utility's preference file, which the utility's own
// periodic check reads too, and shown once per version while it is valid,
// or on request.
#include <cstdio>
#include <string>
#include <vector>

#include "CloseAtEnd.h"
#include "app/App.h"
#include "fw/date.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "online/TextPromptWindow.h"
#include "online/WhatsNewCheck.h"
#include "online/WhatsNewDocument.h"
#include "prefs/T3U_Prefs.h"
#include "texts/DunmorStrings.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

Preferences& UtilityPrefs() {
  if (!Globals::gT3U_Prefs) throw fw::NilObjectException("the utility's preference file is not open");
  return *Globals::gT3U_Prefs;
}

std::vector<std::string> SplitAtPoints(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('.', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

struct Notice {
  std::string version;
  double expiration = 0;  // seconds since 1904
  std::string url;
  std::string reason;
};

}  // namespace

std::optional<double> App::WhatsNewExpiration(const std::string& text, const fw::Date& now) {
  const std::vector<std::string> parts = SplitAtPoints(text);
  if (parts.size() < 3) return std::nullopt;
  const double month = fw::Val(parts[0]), day = fw::Val(parts[1]);
  double year = fw::Val(parts[2]);
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || year > 9999) return std::nullopt;
  if (static_cast<int>(year) < 100) year += 2000;
  // The date as given, at the time of day of the check: setting the parts
  // one after another on today's date would roll 31 January over when
  // today's month is shorter.
  char midnightText[16];
  std::snprintf(midnightText, sizeof midnightText, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month),
                static_cast<int>(day));
  fw::Date midnight;
  if (!fw::ParseSQLDateTime(midnightText, midnight)) return std::nullopt;
  const int64_t nowCount = fw::SecondsSince1904(now);
  const int64_t timeOfDay = ((nowCount % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  return static_cast<double>(fw::SecondsSince1904(midnight) + timeOfDay);
}

void App::DoWhatsNewCheck(bool askedByUser) {
  Preferences& prefs = UtilityPrefs();
  bool received = false;
  std::string version, expirationText, url, reason;
  {
    auto check = fw::NewWindow<WhatsNewCheck>();
    CloseAtEnd close{*check};
    if (check->FinishCreateSelf())
      received = check->CheckForWhatsNewInfo(version, expirationText, url, reason, askedByUser);
  }
  const double lastSeen = prefs.GetValueDouble("WhatsNewVersionLastSeen");
  const fw::Date nowDate = fw::Now();
  const double now = static_cast<double>(fw::SecondsSince1904(nowDate));

  Notice notice;
  std::optional<double> expiration;
  if (received) expiration = WhatsNewExpiration(expirationText, nowDate);
  if (received && expiration) {
    notice = Notice{version, *expiration, url, reason};
    prefs.SetValue("WhatsNewVersionCurrent", notice.version, true);
    prefs.SetValue("WhatsNewExpiration", notice.expiration);
    prefs.SetValue("WhatsNewURL", notice.url, true);
    prefs.SetValue("WhatsNewReason", notice.reason, true);
  } else {
    // Nothing usable arrived (a notice without a valid date counts as none):
    // the notice kept from before serves.
    const std::string keptURL = prefs.GetValue("WhatsNewURL");
    if (keptURL.empty() && askedByUser) {
      DoAlert(DunmorStrings::kExtraWhatsNewNothingToShow(), false, false, true);
      return;
    }
    notice = Notice{prefs.GetValue("WhatsNewVersionCurrent"), prefs.GetValueDouble("WhatsNewExpiration"), keptURL,
                    prefs.GetValue("WhatsNewReason")};
  }

  const bool expired = now >= notice.expiration;
  const bool newNotice = fw::Val(notice.version) > lastSeen && !expired;
  if (!newNotice && !askedByUser) return;

  bool cancelled = false;
  {
    auto window = fw::NewWindow<TextPromptWindow>(expired ? DunmorStrings::kWhatsNewExpired() : notice.reason,
                                                  !expired);
    CloseAtEnd close{*window};
    window->ShowModal();
    cancelled = window->DidCancel();
  }
  if (expired) return;
  // Only a web address is handed to the browser: the kept value comes from
  // a file the user or another program may have changed.
  if (!cancelled && whatsnew::IsWebAddress(notice.url)) fw::Workspace().OpenURL(notice.url);
  prefs.SetValue("WhatsNewVersionLastSeen", notice.version, true);
}
