// Binding display objects to their records and restoring the display's
// remembered settings from the bound record.
#include <cmath>

#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "fw/format.h"
#include "fw/text.h"
#include "store.h"

namespace DisplayInfo {
namespace {

using plugins::LumtraProperty;

// The record keys restored into the display object, in this order.
struct Copied {
  const char* key;
  LumtraProperty property;
};
constexpr Copied kCopied[] = {
    {Keys::DisplayType, LumtraProperty::mDisplayType},
    {Keys::DisplayTechnology, LumtraProperty::mDisplayTechnology},
    {Keys::BacklightTechnology, LumtraProperty::mBacklightTechnology},
    {Keys::UseThisDisplay, LumtraProperty::mCalibrateThisDisplay},
    {Keys::CertifyThisDisplay, LumtraProperty::mCertifyThisDisplay},
    {Keys::HasBrightness, LumtraProperty::mHasBrightness},
    {Keys::HasContrast, LumtraProperty::mHasContrast},
    {Keys::HasBacklight, LumtraProperty::mHasBacklight},
    {Keys::HasKelvinPresets, LumtraProperty::mHasKelvinPresets},
    {Keys::HasKelvinSlider, LumtraProperty::mHasKelvinSlider},
    {Keys::HasRGBSliders, LumtraProperty::mHasRGBSliders},
};

constexpr int64_t kGA_MonitorLCD = 0, kGA_MonitorLaptop = 3;

// The leading decimal number of a value, as the framework reads it.
double Number(const Record& record, const char* key) { return fw::Val(record.Value(key).StringValue()); }

// The integer a property takes from a value: the leading number truncated
// toward zero (0 when the value does not begin with one).
int64_t IntegerOf(const Record& record, const char* key) {
  const double v = std::trunc(Number(record, key));
  if (!(v > -9.2e18 && v < 9.2e18)) return 0;
  return static_cast<int64_t>(v);
}

bool MatchesByName(const Record& record, const std::string& name, int64_t width, int64_t height, int64_t depth) {
  for (const char* key : {Keys::DisplayName, Keys::ResolutionHorizontal, Keys::ResolutionVertical, Keys::ColorDepth}) {
    if (!record.HasKey(key)) return false;
  }
  return fw::EqualsIgnoringCase(record.Value(Keys::DisplayName).StringValue(), name) &&
         Number(record, Keys::ResolutionHorizontal) == static_cast<double>(width) &&
         Number(record, Keys::ResolutionVertical) == static_cast<double>(height) &&
         Number(record, Keys::ColorDepth) == static_cast<double>(depth);
}

}  // namespace

void UpdateGammaObjects(const plugins::LumtraTracker& tracker, const std::string& application) {
  ReadDatabase(internal::kCompany, application);
  for (plugins::Lumtra gamma = tracker.GetFirstGammaObject(); !gamma.IsNil();
       gamma = tracker.GetNextGammaObject(gamma)) {
    UpdateGamma(gamma);
  }
}

void UpdateGamma(const plugins::Lumtra& gamma) {
  const std::string uuid = gamma.GetDeviceUUIDString();
  gamma.Set(LumtraProperty::mDI_Index, -1);
  int64_t top = 0, left = 0, width = 0, height = 0, depth = 0;
  gamma.GetMonitorBounds(top, left, width, height, depth);
  for (int64_t i = 0; i < NumRecords(); ++i) {
    const Record record = RecordAt(i);
    // Asked afresh for each record, so that a name the system changes
    // during the search is the one the later records are tested against.
    const std::string name = DeviceSupport::GetMonitorNameNEW(gamma.GetMonitorHandle());
    if (record.HasKey(Keys::UUID)) {
      // A record that knows its display's UUID is never matched by name.
      if (!fw::EqualsIgnoringCase(record.Value(Keys::UUID).StringValue(), uuid)) continue;
    } else {
      if (!MatchesByName(record, name, width, height, depth)) continue;
    }
    // The settings are restored in order up to the first the record lacks;
    // those restored keep their values, but such a record binds nothing and
    // the search goes on.
    bool complete = true;
    for (const Copied& c : kCopied) {
      if (!record.HasKey(c.key)) {
        complete = false;
        break;
      }
      gamma.Set(c.property, IntegerOf(record, c.key));
    }
    if (!complete) continue;
    if (record.HasKey(Keys::GrayBalanced) && !record.Value(Keys::GrayBalanced).StringValue().empty())
      gamma.Set(LumtraProperty::mGrayBalanced, IntegerOf(record, Keys::GrayBalanced));
    SetOldMonitorType(gamma);
    gamma.Set(LumtraProperty::mDI_Index, i);
    // The brightness control of an LCD or a laptop is its backlight.
    const int64_t kind = gamma.GetMonitorType();
    if ((kind == kGA_MonitorLCD || kind == kGA_MonitorLaptop) && gamma.Get(LumtraProperty::mHasBrightness) == 1) {
      gamma.Set(LumtraProperty::mHasBacklight, 1);
      gamma.Set(LumtraProperty::mHasBrightness, 0);
    }
    return;
  }
}

}  // namespace DisplayInfo
