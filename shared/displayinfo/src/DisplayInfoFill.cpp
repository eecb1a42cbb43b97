// Filling a display record from the display object and the system, and the
// start-up pass that binds, fills and writes every attached display's record.
//
// The display's name is taken as the system gives it; naming it by make and
// model is left to the display identification.
#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/services.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "monitorlist/MonitorList.h"
#include "quadrel/quadrel.h"
#include "store.h"
#include "sysinfo/sysinfo.h"

namespace DisplayInfo {
namespace {

using plugins::LumtraProperty;

std::string IntegerText(const plugins::Lumtra& gamma, LumtraProperty property) {
  return std::to_string(gamma.Get(property));
}

}  // namespace

void UpdateRecord(const plugins::Lumtra& gamma) {
  const fw::Date now = fw::Now();
  if (gamma.Get(LumtraProperty::mDI_Index) == -1) {
    AppendRecord(gamma);
    SetValue(gamma, Keys::FirstCal, "1");
    SetValue(gamma, Keys::Gamut, "-1");
    SetValue(gamma, Keys::Backlight, "-1");
    gamma.SetMonitorType(-1);
  } else {
    RecordAt(gamma.Get(LumtraProperty::mDI_Index));  // an index outside the store is the caller's error
  }

  int64_t where = 3;
  try {
    SetValue(gamma, Keys::Version, "1");
    where = 4;
    SetValue(gamma, Keys::DateCreated, fw::ShortDate(now));
    where = 5;
    SetValue(gamma, Keys::TimeCreated, fw::ShortTime(now));
    where = 6;
    std::string computer = Utils::GetComputerName();
    Utils::ValidateFileName(computer);
    SetValue(gamma, Keys::ComputerName, computer);
    where = 7;
    const std::string name = DeviceSupport::GetMonitorNameNEW(gamma.GetMonitorHandle());
    SetValue(gamma, Keys::DisplayName, name);
    if (GetValue(gamma, Keys::DisplayNameUser, "").empty()) SetValue(gamma, Keys::DisplayNameUser, name);
    where = 8;
    SetValue(gamma, Keys::DisplayType, IntegerText(gamma, LumtraProperty::mDisplayType));
    where = 9;
    SetValue(gamma, Keys::DisplayTechnology, IntegerText(gamma, LumtraProperty::mDisplayTechnology));
    where = 10;
    SetValue(gamma, Keys::BacklightTechnology, IntegerText(gamma, LumtraProperty::mBacklightTechnology));
    where = 11;
    SetValue(gamma, Keys::UseThisDisplay, IntegerText(gamma, LumtraProperty::mCalibrateThisDisplay));
    where = 12;
    SetValue(gamma, Keys::CertifyThisDisplay, IntegerText(gamma, LumtraProperty::mCertifyThisDisplay));
    where = 13;
    SetValue(gamma, Keys::CertificationTarget, gamma.GetTargetName());
    where = 15;
    // A display here may have no profile at all, which the colour management
    // of the original never lets happen; the calibration object would report
    // that as a failed look-up at every start.
    std::string profile, extension;
    if (!quadrel::GetProfilePath(gamma.GetMonitorHandle()).empty()) {
      CMSSupport::GetProfileName(gamma, profile, extension);
      profile += extension;
    }
    SetValue(gamma, Keys::ProfileName, profile.empty() ? "unknown" : profile);
    where = 16;
    plugins::XYZColor ambient;
    gamma.GetAmbientLight(ambient);
    SetValue(gamma, Keys::AmbientEnvironment, fw::DoubleToText(ambient.Y));
    where = 17;
    int64_t top = 0, left = 0, width = 0, height = 0, depth = 0;
    gamma.GetMonitorBounds(top, left, width, height, depth);
    SetValue(gamma, Keys::ResolutionHorizontal, std::to_string(width));
    SetValue(gamma, Keys::ResolutionVertical, std::to_string(height));
    SetValue(gamma, Keys::DesktopLocationTop, std::to_string(top));
    SetValue(gamma, Keys::DesktopLocationLeft, std::to_string(left));
    SetValue(gamma, Keys::ColorDepth, std::to_string(depth));
    where = 18;
    SetValue(gamma, Keys::HasBrightness, IntegerText(gamma, LumtraProperty::mHasBrightness));
    SetValue(gamma, Keys::HasContrast, IntegerText(gamma, LumtraProperty::mHasContrast));
    SetValue(gamma, Keys::HasBacklight, IntegerText(gamma, LumtraProperty::mHasBacklight));
    where = 19;
    SetValue(gamma, Keys::HasKelvinPresets, IntegerText(gamma, LumtraProperty::mHasKelvinPresets));
    SetValue(gamma, Keys::HasKelvinSlider, IntegerText(gamma, LumtraProperty::mHasKelvinSlider));
    SetValue(gamma, Keys::HasRGBSliders, IntegerText(gamma, LumtraProperty::mHasRGBSliders));
    SetValue(gamma, Keys::GrayBalanced, IntegerText(gamma, LumtraProperty::mGrayBalanced));
    where = 20;
    SetValue(gamma, Keys::MacID, sysinfo::ModelIdentifier());
    SetValue(gamma, Keys::UUID, gamma.GetDeviceUUIDString());
    where = 21;
    std::string vid, pid;
    const int64_t r = MonitorList::GetMonitorVIDPID(gamma.GetMonitorHandle(), vid, pid);
    if (r != 0) {
      Utils::DisplayError("GetMonitorVIDPID failed", r, "DisplayInfo", "UpdateRecord", false, 6);
    } else {
      SetValue(gamma, Keys::VID, vid);
      SetValue(gamma, Keys::PID, pid);
    }
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const std::exception& e) {
    fw::MsgBox(internal::Lines({"DisplayInfo.UpdateRecord", "what=" + internal::KindName(e),
                                "where=" + std::to_string(where)}));
  }
}

void WriteDatabase(const std::string& company, const std::string& application) {
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  UpdateGammaObjects(tracker, application);
  for (plugins::Lumtra gamma = tracker.GetFirstGammaObject(); !gamma.IsNil();
       gamma = tracker.GetNextGammaObject(gamma)) {
    UpdateRecord(gamma);
    WriteRecord(company, application, gamma);
  }
}

}  // namespace DisplayInfo
