#include "analysis/globals.h"

#include "prefs/Utils.h"
#include "texts/QVN_21_Strings.h"

namespace globals {

std::string MainApplicationName(std::string_view analysisName) {
  std::string name(analysisName);
  auto trimBlanks = [&] {
    while (!name.empty() && name.back() == ' ') name.pop_back();
  };
  trimBlanks();
  constexpr std::string_view kShortName = "PXR";
  if (name.size() >= kShortName.size() && name.compare(name.size() - kShortName.size(), kShortName.size(), kShortName) == 0)
    name.erase(name.size() - kShortName.size());
  trimBlanks();
  return name;
}

std::string GetApplicationName() { return MainApplicationName(Utils::GetApplicationName(false)); }

std::string GetApplicationNameForPXRPrefsFolder() { return GetApplicationName(); }

std::string kLanguage() { return QVN_21_Strings::kLanguage(); }

}  // namespace globals
