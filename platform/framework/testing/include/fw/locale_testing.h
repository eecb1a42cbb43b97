// Test support for code that must write numbers the same way whatever the
// user's locale: switches the process to a decimal-comma locale.
#pragma once

#include <string>

namespace fw::testing {

// Compiles the German locale (decimal comma) into `folder` and switches the
// process to it (LC_ALL, LOCPATH and setlocale); false when the system cannot
// build it. RestoreLocale puts the "C" locale back.
bool UseGermanLocale(const std::string& folder);
void RestoreLocale();

}  // namespace fw::testing
