// "Explain Status...": one alert that puts together why the status icon
// looks as it does: the certification and recalibration findings (both
// checks run afresh, without re-arming), the room-light state and the
// status log.
#include <string>

#include "utility/TextFills.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace utility {

std::string UtilityApp::StatusExplanation() {
  std::string text;
  if (!Globals::gMainApp) text = std::string("Unable to find main application") + kLineEnd + kLineEnd;
  if (VaskIsRunning() || PXRIsRunning()) return text + UtilityStrings::IDS_UtilitySuspended() + kLineEnd + kLineEnd;
  const auto section = [&text](const std::string& heading, const std::string& body) {
    if (!body.empty()) text += heading + ":  " + kLineEnd + body;
  };
  if (fTimerCertification) fTimerCertification->CertificationTimerEvent(false);
  section(UtilityStrings::kCertification(), fStatusCertified);
  if (fTimerRecalReminder) fTimerRecalReminder->RecalReminderTimerEvent(false);
  section(UtilityStrings::kCalibration(), fStatusCalibration);
  section(UtilityStringsCHANGED::kAmbientLight(), fStatusAmbient);
  section(UtilityStringsCHANGED::kLogInfo(), fStatusLog);
  if (text.empty()) text = UtilityStrings::IDS_AllIsWell();
  return text;
}

void UtilityApp::DoStatus() { DoAlert(StatusExplanation(), false, false, false); }

}  // namespace utility
