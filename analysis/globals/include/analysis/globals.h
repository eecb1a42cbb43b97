// The analysis application's globals: the display under test and the
// display list, and the main application's name, which the analysis
// application derives from its own and under which both keep their shared
// preference and report folder.
#pragma once

#include <string>
#include <string_view>

#include "globals/PluginClasses.h"

namespace globals {

inline plugins::Lumtra gGamma;               // the display under test
inline plugins::LumtraTracker gGammaTracker;  // every display

// The main application's name from an analysis application's name: the
// name without its trailing blanks and the analysis short name "PXR"
// ("Tavrel X2 PXR" gives "Tavrel X2"; Utils::MainApplicationName).
std::string MainApplicationName(std::string_view analysisName);
// MainApplicationName of this program's name (Utils::GetApplicationName).
std::string GetApplicationName();
// The application folder of the shared preference and report folder: the
// same text.
std::string GetApplicationNameForPXRPrefsFolder();
// The user-interface language code ("ENU" in English).
std::string kLanguage();

}  // namespace globals
