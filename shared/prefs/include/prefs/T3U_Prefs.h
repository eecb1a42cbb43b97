// The menu-bar utility's preference file, which all three applications open:
// its defaults, in their order.
#pragma once

#include <string>

#include "prefs/Preferences.h"

class T3U_Prefs final : public Preferences {
 public:
  T3U_Prefs(const std::string& company, const std::string& application, const std::string& fileName);

  void SetDefaultValues() override;
};
