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

Preferences& UtilityPrefs() {
  if (!Globals::gT3U_Prefs) throw fw::NilObjectException("the utility's preference file is not open");
  return *Globals::gT3U_Prefs;
}

struct Notice {
  std::string version;
  double expiration = 0;  // seconds since 1904
  std::string url;
  std::string reason;
};

}  // namespace

std::optional<double> App::WhatsNewExpiration(const std::string& text, const fw::Date& now) {
  return whatsnew::Expiration(text, now);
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
  // A quit while the service was asked (the end of the session) ended the
  // wait: the notice is neither kept nor shown.
  if (fQuitting) return;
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
  // Not seen: the quit closed the notice, or never let it open.
  if (expired || fQuitting) return;
  // Only a web address is handed to the browser: the kept value comes from
  // a file the user or another program may have changed.
  if (!cancelled && whatsnew::IsWebAddress(notice.url)) fw::Workspace().OpenURL(notice.url);
  prefs.SetValue("WhatsNewVersionLastSeen", notice.version, true);
}
