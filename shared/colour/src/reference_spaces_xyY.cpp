/*
 * Holds the primaries of eight reference gamuts as xyY constants. Each function writes red, green
 * and blue to elements 0 to 2 through Fill. That order runs counter-clockwise in the xy plane,
 * which the coverage test's inside check depends on.
 */
#include "colour/reference_spaces.h"

#include "fw/exceptions.h"

namespace ColorSpaces {
namespace {

// The luminances of the wide gamuts.
constexpr double kWideRedY = 0.2412;
// Shared by P3, Rec2020, both ACES gamuts and Davinci, so a change here alters all five tables.
constexpr double kWideGreenY = 0.627355;
constexpr double kWideBlueY = 0.075285;

void Fill(std::vector<Types::xyYColor>& primaries, Types::xyYColor red, Types::xyYColor green,
          Types::xyYColor blue) {
  // The caller sizes the vector; Fill never grows it, and throws before the first write.
  if (primaries.size() < 3) throw fw::OutOfBoundsException("a reference table needs three elements");
  primaries[0] = red;
  primaries[1] = green;
  primaries[2] = blue;
}

}  // namespace

void GetColorspaceAdobeRGB_xyY(std::vector<Types::xyYColor>& p) {
  Fill(p, {0.64, 0.33, 0.297361}, {0.21, 0.71, 0.627355}, {0.15, 0.06, 0.075285});
}
void GetColorspaceSRGB_xyY(std::vector<Types::xyYColor>& p) {
  Fill(p, {0.64, 0.33, 0.212656}, {0.3, 0.6, 0.715158}, {0.15, 0.06, 0.072186});
}
void GetColorspaceNTSC_xyY(std::vector<Types::xyYColor>& p) {
  Fill(p, {0.67, 0.33, 0.298839}, {0.21, 0.71, 0.586811}, {0.14, 0.08, 0.11435});
}
void GetColorspaceP3_xyY(std::vector<Types::xyYColor>& p) {
  Fill(p, {0.68, 0.32, kWideRedY}, {0.265, 0.69, kWideGreenY}, {0.15, 0.06, kWideBlueY});
}
void GetColorspaceRec2020_xyY(std::vector<Types::xyYColor>& p) {
  Fill(p, {0.708, 0.292, kWideRedY}, {0.17, 0.797, kWideGreenY}, {0.131, 0.046, kWideBlueY});
}
void GetColorspaceACESAP1_xyY(std::vector<Types::xyYColor>& p) {
  Fill(p, {0.713, 0.293, kWideRedY}, {0.165, 0.83, kWideGreenY}, {0.128, 0.044, kWideBlueY});
}
void GetColorspaceACESAP0_xyY(std::vector<Types::xyYColor>& p) {
  // Blue has a negative y: this primary is no real colour, so code using the tables must accept
  // coordinates below 0.
  Fill(p, {0.7347, 0.2653, kWideRedY}, {0.0, 1.0, kWideGreenY}, {0.0001, -0.077, kWideBlueY});
}
void GetColorspaceDavinci_xyY(std::vector<Types::xyYColor>& p) {
  Fill(p, {0.8, 0.313, kWideRedY}, {0.1682, 0.9877, kWideGreenY}, {0.079, -0.1155, kWideBlueY});
}

}  // namespace ColorSpaces
