/*
 * Gives the percentage of a reference gamut covered by measured primaries in the xy plane. The
 * index selects a table function, and the shared walk in detail::Percent fills it, projects both
 * triangles through ToXY and counts; a null table is its sign of an unknown index.
 */
#include "colour/conversions.h"
#include "colour/gamut_coverage.h"
#include "colour/reference_spaces.h"
#include "gamut_walk.h"

namespace ColorSpaces {
namespace {

using Table = void (*)(std::vector<Types::xyYColor>&);

Table Reference(std::int64_t index) {
  static constexpr Table kTables[] = {
      GetColorspaceAdobeRGB_xyY, GetColorspaceSRGB_xyY,    GetColorspaceNTSC_xyY,
      GetColorspaceP3_xyY,       GetColorspaceRec2020_xyY, GetColorspaceACESAP1_xyY,
      GetColorspaceACESAP0_xyY,  GetColorspaceDavinci_xyY};
  return index >= 1 && index <= 8 ? kTables[index - 1] : nullptr;
}

// Two overloads let one functor project both the table's vertices and the measured XYZ values.
struct ToXY {
  detail::Point operator()(const Types::xyYColor& c) const { return {c.x, c.y}; }
  detail::Point operator()(const XYZColor& c) const { return (*this)(XYZ2xyY(c)); }
};

}  // namespace

std::int64_t PercentOfColorspace_xy(std::int64_t index, XYZColor red, XYZColor green,
                                    XYZColor blue) {
  return detail::Percent(Reference(index), {red, green, blue}, ToXY{});
}

}  // namespace ColorSpaces
