#include <algorithm>
#include <cstdint>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "lab_distance.h"
#include "plugin/plugin.h"

namespace ColorSpaces {

namespace {

using Kelvin2XYZProxy = plugin::Proxy<void(long, double*, double*, double*)>;

constexpr const char* kKelvin2XYZ =
    "Kelvin2XYZ( kelvin As Integer, ByRef X As Double, ByRef Y As Double, ByRef Z As Double )";

// Bound once; a failed bind throws and is tried again on the next call.
const Kelvin2XYZProxy& Kelvin2XYZGlobal() {
  static const Kelvin2XYZProxy proxy = Kelvin2XYZProxy::Global(kKelvin2XYZ);
  return proxy;
}

}  // namespace

void BindKelvin2XYZ() { Kelvin2XYZGlobal(); }

XYZColor Kelvin2XYZ(long kelvin) {
  XYZColor point;
  Kelvin2XYZGlobal()(kelvin, &point.X, &point.Y, &point.Z);
  return point;
}

double CalculateDeltaAB(const XYZColor& colour, const XYZColor& white) {
  XYZColor c = colour;
  XYZNormalize(c);
  std::int64_t T = XYZ2Kelvin(c);
  // Kelvin2XYZ reads the temperature as a signed 16-bit value: keep it a
  // positive temperature that survives that.
  T = std::clamp<std::int64_t>(T, 1, 32767);
  XYZColor locus = Kelvin2XYZ(static_cast<long>(T));
  XYZNormalize(locus);
  return detail::LabDistance(XYZ2Lab(c, white), XYZ2Lab(locus, white));
}

}  // namespace ColorSpaces
