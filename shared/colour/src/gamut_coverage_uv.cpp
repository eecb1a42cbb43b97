#include "colour/conversions.h"
#include "colour/gamut_coverage.h"
#include "colour/reference_spaces.h"
#include "gamut_walk.h"

namespace ColorSpaces {
namespace {

using Table = void (*)(std::vector<Types::uvColor>&);

Table Reference(std::int64_t index) {
  static constexpr Table kTables[] = {
      GetColorspaceAdobeRGB_uv, GetColorspaceSRGB_uv,    GetColorspaceNTSC_uv,
      GetColorspaceP3_uv,       GetColorspaceRec2020_uv, GetColorspaceACESAP1_uv,
      GetColorspaceACESAP0_uv,  GetColorspaceDavinci_uv};
  return index >= 1 && index <= 8 ? kTables[index - 1] : nullptr;
}

// The reference tables come through xy2uv; the measured primaries through
// XYZ2uv, whose plane the technology check's limits are set in.
struct ToUV {
  detail::Point operator()(const Types::uvColor& c) const { return {c.u, c.v}; }
  detail::Point operator()(const XYZColor& c) const { return (*this)(XYZ2uv(c)); }
};

}  // namespace

std::int64_t PercentOfColorspace(std::int64_t index, XYZColor red, XYZColor green, XYZColor blue) {
  return detail::Percent(Reference(index), {red, green, blue}, ToUV{});
}

}  // namespace ColorSpaces
