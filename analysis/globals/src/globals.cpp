#include "analysis/globals.h"

#include "prefs/Utils.h"
#include "texts/QVN_21_Strings.h"

namespace globals {

std::string MainApplicationName(std::string_view analysisName) { return Utils::MainApplicationName(analysisName); }

std::string GetApplicationName() { return MainApplicationName(Utils::GetApplicationName(false)); }

std::string GetApplicationNameForPXRPrefsFolder() { return GetApplicationName(); }

std::string kLanguage() { return QVN_21_Strings::kLanguage(); }

}  // namespace globals
