// The utility's preference defaults.
#include "prefs/T3U_Prefs.h"

#include "preference_defaults.h"

namespace {

// Flags come in two spellings, "1" and "True". BooleanFromText takes only "true" in any case, so
// an entry such as CheckCertification has to be read as a number.
constexpr PreferenceDefault kDefaults[] = {
    {"RecalDays", "30"},
    {"AmbientLevel", "0"},
    {"ActivityIndicator", "1"},
    {"StartupDialogs", "Always"},
    {"DismissDialogs", "30"},
    {"MeasureAmbient", "10"},
    {"CheckCertification", "1"},
    {"CheckRecalibration", "1"},
    {"LoadLookUpTables", "1"},
    {"CertifyVorpin", "7"},
    {"CertifyMandix", "180"},
    {"CalibrationOn", "True"},
    {"NotificationsOnStartup", "True"},
    {"AllowWhatsNewChecking", "True"},
    {"WhatsNewVersionLastSeen", "0.0"},
    {"WhatsNewVersionCurrent", "0.0"},
    {"WhatsNewExpiration", "0.0"},
    {"WhatsNewURL", ""},
    {"WhatsNewReason", ""},
    {"hasHighBrightness", "False"},
};

}  // namespace

T3U_Prefs::T3U_Prefs(const std::string& company, const std::string& application, const std::string& fileName)
    : Preferences(company, application, fileName, DeferOpen{}) {
  // Called here and not from the base constructor, where virtual calls would not yet reach this
  // class's overrides.
  Open();
}

void T3U_Prefs::SetDefaultValues() {
  PutDefaults(*this, kDefaults);
}
