// The texts of the newer interface that the custom-value sheets show, by
// their keys in the interface's texts module, with their English defaults.
#pragma once

#include <string>

#include "fw/localize.h"

namespace customsettings::Strings {

namespace Common {
inline std::string OtherText() { return fw::LocalizedText("Common.OtherText", "Other", ""); }
inline std::string OKText() { return fw::LocalizedText("Common.OKText", "OK", ""); }
inline std::string CancelText() { return fw::LocalizedText("Common.CancelText", "Cancel", ""); }
// "#1" and "#2": the lower and the upper bound.
inline std::string InstructionsValueBetween() {
  return fw::LocalizedText("Common.InstructionsValueBetween", "Please enter a value between #1 and #2.", "");
}
}  // namespace Common

namespace Basic {
inline std::string HeaderGammaModal() {
  return fw::LocalizedText("Basic.HeaderGammaModal", "Custom Gamma Value", "");
}
inline std::string HeaderBrightnessModal() {
  return fw::LocalizedText("Basic.HeaderBrightnessModal", "Custom Brightness Value", "");
}
inline std::string HeaderWhitePointModal() {
  return fw::LocalizedText("Basic.HeaderWhitePointModal", "Custom White Point Value", "");
}
inline std::string KelvinLabel() { return fw::LocalizedText("Basic.KelvinLabel", "Kelvin", ""); }
inline std::string CIELabel() { return fw::LocalizedText("Basic.CIELabel", "CIE Coordinates", ""); }
// "#1": the distance quoted.
inline std::string CIEInstructions() {
  return fw::LocalizedText("Basic.CIEInstructions",
                           "Please enter CIE Coordinates that have a Delta UV value below #1.", "");
}
}  // namespace Basic

}  // namespace customsettings::Strings
