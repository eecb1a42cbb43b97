// The main application's preference file, for the application object's
// operations that need it open.
#pragma once

#include "fw/exceptions.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"

namespace app_internal {

// Globals::gNewPrefs; fw::NilObjectException while it is not open.
inline Preferences& MainPrefs() {
  if (!Globals::gNewPrefs) throw fw::NilObjectException("the main preference file is not open");
  return *Globals::gNewPrefs;
}

}  // namespace app_internal
