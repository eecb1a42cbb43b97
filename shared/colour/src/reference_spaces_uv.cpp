/*
 * Supplies the reference gamuts' primaries in u′v′ by converting the xyY tables, so chromaticities
 * are kept in one place only. Each public function passes its xyY counterpart to ToUV, which fills
 * a local table and converts it element by element, keeping the order of the primaries.
 */
#include "colour/conversions.h"
#include "colour/reference_spaces.h"
#include "fw/exceptions.h"

namespace ColorSpaces {
namespace {

// The u′v′ form is computed afresh from the xyY table on every call.
void ToUV(void (*xyY)(std::vector<Types::xyYColor>&), std::vector<Types::uvColor>& primaries) {
  // Checked before anything is written, so a short vector is left unchanged when this throws.
  // Elements past the third are never touched.
  if (primaries.size() < 3) throw fw::OutOfBoundsException("a reference table needs three elements");
  std::vector<Types::xyYColor> table(3);
  xyY(table);
  // Only x and y take part; the luminance is dropped.
  for (size_t i = 0; i < 3; ++i) primaries[i] = xy2uv({table[i].x, table[i].y});
}

}  // namespace

void GetColorspaceAdobeRGB_uv(std::vector<Types::uvColor>& p) { ToUV(GetColorspaceAdobeRGB_xyY, p); }
void GetColorspaceSRGB_uv(std::vector<Types::uvColor>& p) { ToUV(GetColorspaceSRGB_xyY, p); }
void GetColorspaceNTSC_uv(std::vector<Types::uvColor>& p) { ToUV(GetColorspaceNTSC_xyY, p); }
void GetColorspaceP3_uv(std::vector<Types::uvColor>& p) { ToUV(GetColorspaceP3_xyY, p); }
void GetColorspaceRec2020_uv(std::vector<Types::uvColor>& p) { ToUV(GetColorspaceRec2020_xyY, p); }
void GetColorspaceACESAP1_uv(std::vector<Types::uvColor>& p) { ToUV(GetColorspaceACESAP1_xyY, p); }
void GetColorspaceACESAP0_uv(std::vector<Types::uvColor>& p) { ToUV(GetColorspaceACESAP0_xyY, p); }
void GetColorspaceDavinci_uv(std::vector<Types::uvColor>& p) { ToUV(GetColorspaceDavinci_xyY, p); }

}  // namespace ColorSpaces
