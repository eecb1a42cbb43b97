// The tuning engine. Base curves are linear splines on x = 0 … 1 whose y are
// table values: one point per entry for a two-byte 'MV00' table, else 17
// points taken from evenly spaced entries. AdjustLUT works on copies, so
// adjustments never accumulate: every slider move starts from the base.
//
// The gamma of a point is its local gamma log(y / top) / log(x), top being
// the curve's last y; shifting it moves the point to top × x^(g + shift).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "devicesupport/DeviceSupport.h"
#include "fw/exceptions.h"
#include "globals/PluginClasses.h"
#include "icc/ICCSupport.h"
#include "prefs/Utils.h"
#include "tune/TavrelTune.h"

namespace {

// Sixteen equal segments, so point k of such a base lies at x = k / 16.
constexpr int64_t kDisplayBasePoints = 17;

// A rounded table value kept inside 0 … 65535 (not a number: 0).
uint32_t TableValue(double y) {
  // Halves round away from zero: 32767.5 becomes 32768.
  const double r = std::round(y);
  // Written as a negated comparison so that not a number fails it too; r <= 0.0 would let that
  // through to the cast. AdjustGamma gives such values for a curve that ends at 0.
  if (!(r > 0.0)) return 0;
  // The limit comes before the cast, because converting a double outside the range of uint32_t is
  // undefined.
  return static_cast<uint32_t>(std::min(r, 65535.0));
}

}  // namespace

// Builds the three base curves, keeps the untouched tables and finds the gamma range. mEntryCount
// and mEntrySize must already describe these tables, which is why both callers set them first.
void TavrelTune::Init(const plugins::Lumtra& /*display*/, const std::vector<uint32_t>& red,
                      const std::vector<uint32_t>& green, const std::vector<uint32_t>& blue) {
  const int64_t n = mEntrySize == 2 ? mEntryCount : kDisplayBasePoints;
  const std::vector<uint32_t>* tables[3] = {&red, &green, &blue};
  for (int c = 0; c < 3; ++c) {
    mLutSpline[c] = std::make_shared<Spline>();
    mLutSpline[c]->InitSpline(Spline::SplineType::Linear, n, 0.0, 1.0);
  }
  for (int64_t k = 0; k < n; ++k) {
    // Spreads the n points over the entries, first and last included: with 256 entries and 17
    // points, k = 9 takes round(9 × 255 / 16) = 143. With one point per entry j equals k. The test
    // for n > 1 avoids dividing by 0.
    const int64_t j = n > 1 ? std::llround(static_cast<double>(k * (mEntryCount - 1)) / static_cast<double>(n - 1)) : 0;
    for (int c = 0; c < 3; ++c) {
      if (j < 0 || static_cast<size_t>(j) >= tables[c]->size())
        throw fw::OutOfBoundsException("TavrelTune.Init: entry " + std::to_string(j) + " of a table of " +
                                       std::to_string(tables[c]->size()));
      mLutSpline[c]->SetY(k, (*tables[c])[static_cast<size_t>(j)]);
    }
  }
  // Kept entry for entry, since a 17-point curve cannot give back the entries between its points.
  mBase = {red, green, blue};
  // Both bounds start at 1, so the range includes 1 whatever the curves are: a pure 2.2 curve
  // gives about 1 … 2.2, not 2.2 … 2.2.
  mGammaMin = 1.0;
  mGammaMax = 1.0;
  for (int c = 0; c < 3; ++c) {
    const double top = mLutSpline[c]->GetPoint(n - 1).y;
    // The end points have no local gamma: log(x) is infinite at x = 0 and 0 at x = 1.
    for (int64_t k = 1; k <= n - 2; ++k) {
      const Spline::SplinePoint p = mLutSpline[c]->GetPoint(k);
      // For example, y / top = 0.25 at x = 0.5 gives log 0.25 / log 0.5 = 2.
      const double g = std::log(p.y / top) / std::log(p.x);
      // A point at 0 (or a curve ending at 0) has no finite gamma; the
      // bounds stay finite for the gamma slider.
      if (!std::isfinite(g)) continue;
      mGammaMin = std::min(mGammaMin, g);
      mGammaMax = std::max(mGammaMax, g);
    }
  }
}

// Prefers the table stored under 'MV00' and falls back to what the display has loaded. The read
// goes into locals, so a failed one leaves the entry count and size alone.
void TavrelTune::InitFromProfile(const plugins::Lumtra& display) {
  std::vector<uint32_t> red, green, blue;
  int64_t size = 0, count = 0;
  if (ICCSupport::GetVCGT(display.GetMonitorHandle(), "MV00", red, green, blue, size, count) != 0) {
    InitFromVideo(display);
    return;
  }
  mEntryCount = count;
  mEntrySize = size;
  Init(display, red, green, blue);
}

void TavrelTune::InitFromVideo(const plugins::Lumtra& display) {
  std::vector<uint32_t> red, green, blue;
  int64_t count = 0;
  const int64_t status = DeviceSupport::GetLUT(display.GetMonitorHandle(), red, green, blue, count);
  if (status != 0) {
    Utils::DebugMsgBox("DebugBuild: TavrelTune.InitFromVideo - GetLUT (" + std::to_string(status) + ")");
    // A display that is gone gives no table to start from: the identity.
    if (count < 2) ICCSupport::SetDefaultLUTData(red, green, blue, mEntrySize, count);
  }
  mEntryCount = count;
  // Size 1 selects the 17-point base in Init and the plain writer in AdjustLUT and LoadBase,
  // whatever the number of entries.
  mEntrySize = 1;
  Init(display, red, green, blue);
}

// Shifts the local gamma of the inner points only, so both ends of a curve stay put. With top 200,
// a point of 50 at x = 0.5 has gamma 2; a shift of 0.5 moves it to 200 × 0.5^2.5 = 35.4. A
// positive shift darkens, since x is below 1.
void TavrelTune::AdjustGamma(Curves& curves, double shift) {
  const int64_t n = curves[0]->GetNumberOfPoints() - 1;
  double top[3];
  for (int c = 0; c < 3; ++c) top[c] = curves[c]->GetPoint(n).y;
  for (int c = 0; c < 3; ++c) {
    for (int64_t k = n - 1; k >= 1; --k) {
      Spline::SplinePoint p = curves[c]->GetPoint(k);
      const double y = p.y / top[c];
      // log(0) is infinite, so a point at 0 is taken as gamma 1 and lands on the straight line
      // even with a shift of 0.
      double g = y == 0.0 ? 1.0 : std::log(y) / std::log(p.x);
      g += shift;
      p.y = std::pow(p.x, g) * top[c];
      curves[c]->SetPoint(k, p);
    }
  }
}

void TavrelTune::AdjustBrightness(Curves& curves, double factor) { AdjustWhitePoint(curves, factor, factor, factor); }

void TavrelTune::AdjustWhitePoint(Curves& curves, double red, double green, double blue) {
  const int64_t n = mLutSpline[0]->GetNumberOfPoints() - 1;
  const double factor[3] = {red, green, blue};
  // Stops at k = 1: the point at x = 0 keeps its base value under any factor.
  for (int64_t k = n; k >= 1; --k) {
    for (int c = 0; c < 3; ++c) {
      Spline::SplinePoint p = curves[c]->GetPoint(k);
      p.y *= factor[c];
      curves[c]->SetPoint(k, p);
    }
  }
}

// Computes the tables that AdjustLUT loads and SaveTuning stores, so both get the same entries
// from the same adjustments. False means that one channel ends too far below the brightest; the
// tables are filled even then and must not be used.
bool TavrelTune::TunedTables(const std::vector<double>& adjustments, std::array<std::vector<uint32_t>, 3>& table) {
  if (!mLutSpline[0] || !mLutSpline[1] || !mLutSpline[2])
    throw fw::NilObjectException("TavrelTune.AdjustLUT: no base curves (InitFromProfile or InitFromVideo first)");
  if (adjustments.size() < 5)
    throw fw::OutOfBoundsException("TavrelTune.AdjustLUT: 5 adjustments are needed (" +
                                   std::to_string(adjustments.size()) + ")");
  // A negative count would turn into a huge size_t, so it counts as 0.
  const size_t count = static_cast<size_t>(std::max<int64_t>(mEntryCount, 0));
  Curves work = {mLutSpline[0]->Duplicate(), mLutSpline[1]->Duplicate(), mLutSpline[2]->Duplicate()};
  // Adjustments hold brightness, gamma shift, red, green, blue. Gamma runs first, while the tops
  // are those of the base; after a brightness of 0 it would divide by 0.
  AdjustGamma(work, adjustments[1]);
  AdjustBrightness(work, adjustments[0]);
  AdjustWhitePoint(work, adjustments[2], adjustments[3], adjustments[4]);

  for (int c = 0; c < 3; ++c) {
    table[c].resize(count);
    for (size_t i = 0; i < count; ++i) {
      // The last entry falls exactly on x = 1; a single entry uses x = 0 instead of dividing by 0.
      const double x = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
      table[c][i] = TableValue(work[c]->GetYValX(x));
    }
  }
  // A channel far below the others would tint the whole display.
  double largestTop = 0.0;
  for (int c = 0; c < 3; ++c) largestTop = std::max(largestTop, work[c]->GetPoint(work[c]->GetNumberOfPoints() - 1).y);
  // An eighth of the largest top, cut to a whole number: 255 gives 31, so a channel ending at 31
  // passes and one at 30 is refused. Below 8 the limit is 0 and refuses nothing, not even three
  // black channels.
  const double limit = std::trunc(std::trunc(largestTop) / 8.0);
  for (int c = 0; c < 3; ++c)
    if (count > 0 && table[c].back() < limit) return false;
  return true;
}

void TavrelTune::AdjustLUT(const plugins::Lumtra& display, const std::vector<double>& adjustments) {
  std::array<std::vector<uint32_t>, 3> table;
  if (!TunedTables(adjustments, table)) return;  // nothing is loaded then
  // The entries keep the scale of the base table, so the writer has to match its entry size.
  const auto write = mEntrySize == 2 ? DeviceSupport::SetLUT_16bit : DeviceSupport::SetLUT;
  const int64_t status = write(display.GetMonitorHandle(), table[0], table[1], table[2], mEntryCount, true);
  if (status != 0) Utils::DebugMsgBox("DebugBuild: TavrelTune.AdjustLUT - SetLUT (" + std::to_string(status) + ")");
}

// Gives the stored entries without going through the curves. On false the caller's tables are
// untouched.
bool TavrelTune::BaseTables(std::array<std::vector<uint32_t>, 3>& table) const {
  const size_t count = static_cast<size_t>(std::max<int64_t>(mEntryCount, 0));
  for (int c = 0; c < 3; ++c)
    if (!mLutSpline[c] || mBase[c].size() < count) return false;
  for (int c = 0; c < 3; ++c) table[c].assign(mBase[c].begin(), mBase[c].begin() + static_cast<ptrdiff_t>(count));
  return true;
}

// Compares exactly: a factor that is off by the smallest step counts as a tuning and goes through
// TunedTables.
bool TavrelTune::IsNeutral(const std::vector<double>& adjustments) {
  return adjustments.size() >= 5 && adjustments[0] == 1.0 && adjustments[1] == 0.0 && adjustments[2] == 1.0 &&
         adjustments[3] == 1.0 && adjustments[4] == 1.0;
}

// Loads the stored entries themselves. AdjustLUT with neutral values would put straight lines
// between the 17 points of a one-byte base and lift points at 0.
void TavrelTune::LoadBase(const plugins::Lumtra& display) {
  std::array<std::vector<uint32_t>, 3> table;
  if (!BaseTables(table))
    throw fw::NilObjectException("TavrelTune.LoadBase: no base table (InitFromProfile or InitFromVideo first)");
  const auto write = mEntrySize == 2 ? DeviceSupport::SetLUT_16bit : DeviceSupport::SetLUT;
  const int64_t status = write(display.GetMonitorHandle(), table[0], table[1], table[2], mEntryCount, true);
  if (status != 0) Utils::DebugMsgBox("DebugBuild: TavrelTune.LoadBase - SetLUT (" + std::to_string(status) + ")");
}

// Everything that can throw or be refused is done before the profile is opened. Without a base,
// neutral adjustments return kTuningRefused, while others throw from TunedTables.
int64_t TavrelTune::SaveTuning(const plugins::Lumtra& display, const std::vector<int64_t>& sliders,
                               const std::vector<double>& adjustments) {
  const std::vector<uint8_t> values = TuneValuesTag(sliders, adjustments);
  std::array<std::vector<uint32_t>, 3> table;
  // The neutral adjustments save the base table itself. A vector AdjustLUT
  // refuses to load is not saved either: the profile keeps only tables the
  // display can show.
  if (IsNeutral(adjustments) ? !BaseTables(table) : !TunedTables(adjustments, table)) return kTuningRefused;
  const std::vector<uint8_t> vcgt = ICCSupport::VCGTFromTable(table[0], table[1], table[2], mEntrySize, mEntryCount);

  ICCSupport::OpenedProfile profile;
  if (int64_t s = profile.OpenMonitor(display.GetMonitorHandle())) return s;
  if (int64_t s = ICCSupport::ICC_SetTagData(profile.get(), colorsync::kVideoCardGammaTag,
                                             static_cast<uint32_t>(vcgt.size()), vcgt.data()))
    return s;
  if (int64_t s = ICCSupport::ICC_SetTagData(profile.get(), colorsync::MakeSignature("MV01"),
                                             static_cast<uint32_t>(values.size()), values.data()))
    return s;
  // Reached only once both tags are set, so the profile is not updated with a new table beside old
  // slider values.
  return ICCSupport::ICC_UpdateProfile(profile.get());
}

// Copies the table the display has loaded now, not one computed here, into its profile. A failed
// read skips the update, and either failure is reported and returned.
int64_t TavrelTune::UpdateMonitorProfileVCGT(const plugins::Lumtra& display) {
  const uint32_t id = display.GetMonitorHandle();
  std::vector<uint32_t> red, green, blue;
  int64_t count = 0;
  int64_t status = DeviceSupport::GetLUT(id, red, green, blue, count);
  if (status == 0) status = ICCSupport::UpdateVCGT(id, red, green, blue, count, false);
  if (status != 0) {
    Utils::DebugMsgBox("DebugBuild: TavrelTune.UpdateMonitorProfileVCGT UpdateVCGT err = " + std::to_string(status));
  }
  return status;
}

double TavrelTune::GetGammaMax() const { return mGammaMax; }
double TavrelTune::GetGammaMin() const { return mGammaMin; }
