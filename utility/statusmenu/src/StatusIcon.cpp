// The status item's icon and tool tip: the icon shows the highest of the
// four levels that the jobs set; the tool tip hints at unseen news.
#include <algorithm>
#include <string>

#include "texts/DunmorStrings.h"
#include "utility/UtilityApp.h"

namespace utility {

std::string UtilityApp::TrayIconName(int64_t code) {
  if (code <= 0) return "TavrelXTrayIconOK";
  if (code == 1) return "TavrelXTrayIconDisconnected";
  return "TavrelXTrayIconWarning";
}

void UtilityApp::DoSetMenuIcon(int64_t ambient, int64_t lut, int64_t recal, int64_t certified) {
  if (ambient != -1) fMenuIconAmbient = ambient;
  if (lut != -1) fMenuIconLUT = lut;
  if (recal != -1) fMenuIconRecal = recal;
  if (certified != -1) fMenuIconCertified = certified;
  const int64_t code = std::max({fMenuIconAmbient, fMenuIconLUT, fMenuIconRecal, fMenuIconCertified});
  if (code == fMenuIconCode) return;
  fMenuIconCode = code;
  if (!fNSStatusItem) return;
  // The framework's icon holds the 1x and 2x pictures; the desktop picks
  // the one for its scale. Status items are highlighted while their menu
  // shows by the desktop itself.
  fNSStatusItem->SetIcon(TrayIconName(code));
  DoSetToolTip();
}

std::string UtilityApp::ToolTipText() const {
  const std::string tip = "TavrelUtility";
  return fWhatsNewShow ? tip + " - " + DunmorStrings::kWhatsNewTooltipExtra() : tip;
}

void UtilityApp::DoSetToolTip() {
  if (fNSStatusItem) fNSStatusItem->SetToolTip(ToolTipText());
}

}  // namespace utility
