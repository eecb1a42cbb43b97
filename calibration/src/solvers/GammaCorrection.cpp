// Correction tables: the arbitrary-curve correction (each channel follows
// its target curve through the display's measured response, scaled by the
// white-point scale), the white-point-only correction, the identity table,
// and loading them into the display's video card.
#include <cmath>

#include "Gamma.h"
#include "Numerics.h"
#include "SolverSupport.h"
#include "VideoCardUtils.h"
#include "bridge/RBAccess.h"

namespace {

constexpr const char* kSourceUnit = "Gamma";
constexpr int32_t kCalcFailedText = 24;
constexpr int32_t kLoadFailedText = 7;
constexpr int32_t kLinearFailedText = 26;
constexpr int32_t kCannotCalibrate = 1;
constexpr int32_t kTableNearlyBlack = -2;

// Both limits are a quarter of full scale: 16384 of 65536, or 64 of 256. An unscaled linear ramp
// averages about half of full scale, so it passes easily.
uint32_t NearBlackLimit(bool sixteenBit) { return sixteenBit ? 0x4000u : 64u; }

int TableSize() {
  int entries = kGammaTableEntries, bits = 8;
  GetGammaTableSize(&entries, &bits);
  // Callers divide by the entry count minus one and fill a fixed array, so a reported size below 2
  // or above the array's length falls back to kGammaTableEntries. The bit depth is ignored here;
  // callers ask Uses16BitTables.
  return entries > 1 && entries <= kGammaTableEntries ? entries : kGammaTableEntries;
}

uint16_t& Channel(GammaEntry& e, int channel) { return channel == 1 ? e.red : (channel == 2 ? e.green : e.blue); }

}  // namespace

uint32_t GreenMean(const GammaTable& table) {
  if (table.count <= 0) return 0;
  uint64_t sum = 0;
  for (int i = 0; i < table.count; ++i) sum += table.entries[i].green;
  return static_cast<uint32_t>(sum / static_cast<uint64_t>(table.count));
}

int16_t Gamma::ApplyCorrection(int reportErrors, int includeLuminance) {
  // With correction switched off this returns 0 without loading a table, so 0 alone does not mean
  // that the card was changed.
  if (IsGammaOn() == 0) return 0;
  if (!CanCreateCalibration()) return kCannotCalibrate;
  GammaTable table{};
  if (int32_t s = GetCorrection(&table, reportErrors, includeLuminance)) {
    if (reportErrors) DisplayStrError(kCalcFailedText, static_cast<uint32_t>(s), kSourceUnit, __LINE__, 0, 0);
    return static_cast<int16_t>(s);
  }
  if (int16_t s = SetDevGammaTable(mDisplayDescriptor.GetDeviceUUIDString(), &table, mIsGBRGammaOrderDisplay,
                                   Uses16BitTables())) {
    if (reportErrors) DisplayStrError(kLoadFailedText, static_cast<uint32_t>(s), kSourceUnit, __LINE__, 0, 0);
    return s;
  }
  return 0;
}

// Unlike ApplyCorrection, this asks neither IsGammaOn nor CanCreateCalibration before it builds
// and loads the table.
int16_t Gamma::ApplyCorrectionWP(int reportErrors, int includeLuminance) {
  GammaTable table{};
  if (int32_t s = GetCorrectionWP(&table, reportErrors, includeLuminance)) {
    if (reportErrors) DisplayStrError(kCalcFailedText, static_cast<uint32_t>(s), kSourceUnit, __LINE__, 0, 0);
    return static_cast<int16_t>(s);
  }
  if (int16_t s = SetDevGammaTable(mDisplayDescriptor.GetDeviceUUIDString(), &table, mIsGBRGammaOrderDisplay,
                                   Uses16BitTables())) {
    if (reportErrors) DisplayStrError(kLoadFailedText, static_cast<uint32_t>(s), kSourceUnit, __LINE__, 0, 0);
    return s;
  }
  return 0;
}

int32_t Gamma::GetCorrection(GammaTable* table, int reportErrors, int includeLuminance) {
  // A target gamma of 0 stands for no tone target, which leaves only the white point to correct.
  const int32_t status = mTargetGamma != 0.0 ? CalcArbitrary(table, reportErrors, includeLuminance)
                                             : GetCorrectionWP(table, reportErrors, includeLuminance);
  if (status != 0) return status;
  // The table is already filled when this status comes back, so callers must test the status
  // before using the entries.
  if (GreenMean(*table) < NearBlackLimit(Uses16BitTables())) return kTableNearlyBlack;
  return 0;
}

int16_t Gamma::CalcArbitrary(GammaTable* table, int reportErrors, int includeLuminance) {
  return CalcArbitraryRGB(table, reportErrors, includeLuminance);
}

int16_t Gamma::CalcArbitraryRGB(GammaTable* table, int reportErrors, int includeLuminance) {
  if (int16_t s = InitRGB2XYZ(&mUncorrectedRed, &mUncorrectedGreen, &mUncorrectedBlue, &mUncorrectedWhite)) return s;
  // CalcSamples has to come before the scale, because CalcWhitepointScale can look its drives up
  // in the inverse response curves.
  if (int16_t s = CalcSamples(nullptr)) return s;
  rgbColor scale{1.0, 1.0, 1.0};
  if (int32_t s = CalcWhitepointScale(&scale, reportErrors, includeLuminance)) return static_cast<int16_t>(s);
  if (!mRedTarget || !mGreenTarget || !mBlueTarget || !uncRed || !uncGrn || !uncBlu || !invUncRed ||
      !invUncGrn || !invUncBlu)
    return kNonFiniteResult;
  // Build into a local table so that a failure leaves the caller's alone.
  GammaTable built = *table;
  built.count = static_cast<int16_t>(TableSize());
  const int top = Uses16BitTables() ? 65535 : 0;
  if (!SetGammaData(1, mRedTarget, uncRed, invUncRed, static_cast<float>(scale.R), &built, top) ||
      !SetGammaData(2, mGreenTarget, uncGrn, invUncGrn, static_cast<float>(scale.G), &built, top) ||
      !SetGammaData(3, mBlueTarget, uncBlu, invUncBlu, static_cast<float>(scale.B), &built, top))
    return kNonFiniteResult;
  *table = built;
  // Passing the table matters: with null, CalcCorrection would call GetCorrection, which can lead
  // back to this method.
  CalcCorrection(table, reportErrors);
  return 0;
}

// For each ramp position it takes the wanted light from target and asks inverse which drive yields
// it, then resamples those drives to the table's length. The response curve only supplies the
// number of positions. Returns false, with the table unchanged, as soon as one value cannot be
// stored.
bool Gamma::SetGammaData(int channel, CSpline* target, CSpline* response, CSpline* inverse, float scale,
                         GammaTable* table, int top) {
  const int n = response->GetNumberOfPoints();
  // Work arrays for the largest ramp; response curves have one point per
  // ramp entry.
  if (n < 2 || n > kMaxRampEntries) return false;
  // linint reads its arrays from index 1, so entry 0 stays unused and one extra element is needed.
  double x[kMaxRampEntries + 1], w[kMaxRampEntries + 1];
  for (int i = 0; i < n; ++i) {
    x[i + 1] = static_cast<float>(i) / static_cast<float>(n - 1);
    const double t = Clamp01(static_cast<float>(target->GetYValX(x[i + 1])));
    w[i + 1] = static_cast<float>(inverse->GetYValX(t));
  }
  const int count = table->count;
  const double m = top > 0 ? top : count - 1;
  uint16_t values[kGammaTableEntries];
  for (int k = 0; k < count; ++k) {
    const double at = static_cast<float>(k) / static_cast<float>(count - 1);
    // Adding 0.5 makes the later cast round to nearest: a drive of 1 at scale 0.5 gives 128 with m
    // = 255 and 32768 with m = 65535.
    const double v = linint(x, w, n, at) * scale * m + 0.5;
    if (!std::isfinite(v) || v < 0.0 || v >= 65536.0) return false;
    values[k] = static_cast<uint16_t>(static_cast<int>(v));
  }
  for (int k = 0; k < count; ++k) Channel(table->entries[k], channel) = values[k];
  return true;
}

int32_t Gamma::GetCorrectionWP(GammaTable* table, int, int includeLuminance) {
  rgbColor scale{1.0, 1.0, 1.0};
  if (int32_t s = CalcWhitepointScaleWP(&scale, includeLuminance)) return s;
  const int count = TableSize();
  const double top = Uses16BitTables() ? 65535.0 : count - 1;
  table->count = static_cast<int16_t>(count);
  for (int i = 0; i < count; ++i) {
    // Spreads the ramp over full scale: 256 entries in 16 bits step by 65535 / 255 = 257.
    const double v = i * top / (count - 1);
    GammaEntry& e = table->entries[i];
    e.value = 0;
    e.red = static_cast<uint16_t>(static_cast<int>(v * scale.R + 0.5));
    e.green = static_cast<uint16_t>(static_cast<int>(v * scale.G + 0.5));
    e.blue = static_cast<uint16_t>(static_cast<int>(v * scale.B + 0.5));
  }
  if (GreenMean(*table) < NearBlackLimit(Uses16BitTables())) return kTableNearlyBlack;
  return 0;
}

int32_t Gamma::CalcCorrection(GammaTable* table, int reportErrors) {
  if (!CanCreateCalibration()) return kCannotCalibrate;
  GammaTable local{};
  // A null table means the correction is computed afresh into local storage; a given table is only
  // read.
  if (!table) {
    if (int32_t s = GetCorrection(&local, reportErrors, 0)) {
      if (reportErrors) DisplayStrError(kCalcFailedText, static_cast<uint32_t>(s), kSourceUnit, __LINE__, 0, 0);
      return s;
    }
    table = &local;
  }
  const int count = table->count;
  if (count < 2 || count > kGammaTableEntries) return kBadSampleCount;
  if (int16_t s = ResizeCalibration(kGammaCorrectedPoints)) return s;
  const GammaEntry& last = table->entries[count - 1];
  int top = last.red;
  if (last.green > top) top = last.green;
  if (last.blue > top) top = last.blue;
  // A largest last value below 256 is taken as an 8-bit table, anything else as 16-bit. The
  // largest channel decides because the white-point scale can pull the others down. Dividing all
  // three by one number keeps that scale in the curves.
  const float divisor = top < 256 ? static_cast<float>(count - 1) : 65535.0f;
  const int n = kGammaCorrectedPoints;
  for (int i = 0; i < n; ++i) {
    // Integer division picks existing entries without interpolating, and both ends are exact: i =
    // 0 gives entry 0, i = n - 1 gives entry count - 1.
    const GammaEntry& e = table->entries[i * (count - 1) / (n - 1)];
    mRedCorrection->SetY(i, e.red / divisor);
    mGreenCorrection->SetY(i, e.green / divisor);
    mBlueCorrection->SetY(i, e.blue / divisor);
  }
  return 0;
}

int16_t Gamma::SetLinear() {
  GammaTable table{};
  table.count = static_cast<int16_t>(TableSize());
  const int step = Uses16BitTables() ? 257 : 1;
  for (int i = 0; i < table.count; ++i)
    table.entries[i] = GammaEntry{0, static_cast<uint16_t>(i * step), static_cast<uint16_t>(i * step),
                                  static_cast<uint16_t>(i * step)};
  if (int16_t s = SetDevGammaTable(mDisplayDescriptor.GetDeviceUUIDString(), &table, mIsGBRGammaOrderDisplay,
                                   Uses16BitTables())) {
    DisplayStrError(kLinearFailedText, static_cast<uint32_t>(s), kSourceUnit, __LINE__, 0, 0);
    return s;
  }
  return 0;
}

bool Gamma::GetCorrection(int64_t chan, int64_t numPoints, double* points) {
  if (!mRedCorrection || mRedCorrection->GetNumberOfPoints() <= 1) return false;
  if (CalcCorrection(nullptr, 0) != 0) return false;
  // The pointers are collected after CalcCorrection, since it resizes the curves and a pointer
  // taken earlier could be out of date.
  CSpline* const curves[3] = {mRedCorrection, mGreenCorrection, mBlueCorrection};
  return SampleCurves(mRedCorrection, curves, chan, numPoints, points);
}
