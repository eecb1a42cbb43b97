// A table of defaults and the one way they are put: in order, with the
// String setter and persist off.
#pragma once

#include <cstddef>

#include "prefs/Preferences.h"

struct PreferenceDefault {
  const char* key;
  const char* value;
};

template <size_t N>
void PutDefaults(Preferences& prefs, const PreferenceDefault (&defaults)[N]) {
  for (const PreferenceDefault& d : defaults) prefs.SetValue(d.key, d.value, false);
}
