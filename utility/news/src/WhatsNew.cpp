// The utility's what's-new check: the maker's notice fetched and kept in the
// preference file it shares with the main application, the news hint, and
// the status menu's What's New.
#include <exception>
#include <string>

#include "fw/date.h"
#include "fw/format.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "online/TextPromptWindow.h"
#include "online/WhatsNewCheck.h"
#include "online/WhatsNewDocument.h"
#include "prefs/T3U_Prefs.h"
#include "texts/DunmorStrings.h"
#include "utility/Jobs.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"

namespace utility {

namespace {

double NowSeconds(const fw::Date& now) { return static_cast<double>(fw::SecondsSince1904(now)); }

}  // namespace

bool UtilityApp::DoWhatsNewCheck() {
  Trace("DoWhatsNewCheck");
  std::string version, expirationText, url, reason;
  bool received = false;
  {
    auto check = fw::NewWindow<WhatsNewCheck>();
    try {
      if (check->FinishCreateSelf()) received = check->CheckForWhatsNewInfo(version, expirationText, url, reason);
    } catch (const std::exception&) {
      received = false;  // a request that cannot start is a check without an answer
    }
    check->Close();
  }
  if (!received) return false;
  const fw::Date now = fw::Now();
  // A text that names no date counts as passed, as in the main application.
  const double expiration = whatsnew::Expiration(expirationText, now).value_or(0.0);
  if (::Globals::gT3U_Prefs) {
    T3U_Prefs& prefs = *::Globals::gT3U_Prefs;
    prefs.SetValue("WhatsNewVersionCurrent", version, true);
    prefs.SetValue("WhatsNewExpiration", expiration);
    prefs.SetValue("WhatsNewURL", url, true);
    prefs.SetValue("WhatsNewReason", reason, true);
  }
  fWhatsNewVersionCurrent = fw::Val(version);
  fWhatsNewExpiration = expiration;
  fWhatsNewURL = url;
  fWhatsNewReason = reason;
  fWhatsNewShow = fWhatsNewVersionLastSeen < fWhatsNewVersionCurrent && fWhatsNewExpiration > NowSeconds(now);
  fWhatsNewExpired = fWhatsNewExpiration <= NowSeconds(now);
  DoSetToolTip();
  return true;
}

void UtilityApp::DoWhatsNewPrefsCheck() {
  const double now = NowSeconds(fw::Now());
  if (::Globals::gT3U_Prefs) {
    T3U_Prefs& prefs = *::Globals::gT3U_Prefs;
    fWhatsNewVersionLastSeen = prefs.GetValueDouble("WhatsNewVersionLastSeen");
    fWhatsNewVersionCurrent = prefs.GetValueDouble("WhatsNewVersionCurrent");
    fWhatsNewExpiration = prefs.GetValueDouble("WhatsNewExpiration");
    fWhatsNewURL = prefs.GetValue("WhatsNewURL");
    fWhatsNewReason = prefs.GetValue("WhatsNewReason");
  }
  fWhatsNewShow = fWhatsNewVersionLastSeen < fWhatsNewVersionCurrent && now < fWhatsNewExpiration;
  fWhatsNewExpired = now >= fWhatsNewExpiration;
  DoSetToolTip();
}

void UtilityApp::DoWhatsNewDialog() {
  const bool answered = DoWhatsNewCheck();
  if (fWhatsNewURL.empty()) {
    // The server answered with no web address to show (none, or one that is
    // not http or https): nothing to show, and the connection is not to
    // blame. Without an answer the user may well be offline.
    DoAlert(answered ? UtilityStrings::IDS_WhatsNewNothingToShow() : DunmorStrings::kExtraWhatsNewNothingToShow(), false,
            false, true);
    return;
  }
  const bool expired = fWhatsNewExpired;
  bool cancelled = false;
  {
    auto window =
        fw::NewWindow<TextPromptWindow>(expired ? DunmorStrings::kWhatsNewExpired() : fWhatsNewReason, !expired);
    window->ShowModal();
    cancelled = window->DidCancel();
    if (!window->IsClosed()) window->Close();
  }
  if (expired) return;
  // Only a web address goes to the browser: the kept value comes from a
  // file that another program may have written.
  if (!cancelled && whatsnew::IsWebAddress(fWhatsNewURL)) fw::Workspace().OpenURL(fWhatsNewURL);
  fWhatsNewVersionLastSeen = fWhatsNewVersionCurrent;
  if (::Globals::gT3U_Prefs) ::Globals::gT3U_Prefs->SetValue("WhatsNewVersionLastSeen", fWhatsNewVersionLastSeen);
  fWhatsNewShow = false;
}

}  // namespace utility
