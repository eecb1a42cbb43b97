// Filling a display record from the display object and the system, the
// start-up pass that binds, fills and writes every attached display's record,
// and the make and model a user chose for a display.
//
// A display's record name is the system's name, unless that is a generic
// one ("Color LCD", "Generic PnP Monitor"), which gives way to the model the
// display identification finds, with the make in front when the name does
// not hold it already. The name shown to the user is never overwritten once
// the user chose one.
#include "devicesupport/DeviceSupport.h"
#include "devicesupport/DeviceSupportMac.h"
#include "displayinfo/DisplayIdentification.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "displayinfo/ManufacturerNames.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "monitorlist/MonitorList.h"
#include "prefs/ApplicationIdentity.h"
#include "quadrel/quadrel.h"
#include "store.h"
#include "sysinfo/sysinfo.h"

namespace DisplayInfo {
namespace {

using plugins::LumtraProperty;

std::string IntegerText(const plugins::Lumtra& gamma, LumtraProperty property) {
  return std::to_string(gamma.Get(property));
}

bool IsAnalysisApplication() { return Utils::kApplicationIdentity.kind == Utils::ApplicationKind::Analysis; }

// A name the system gives to displays it knows nothing about.
bool IsGenericName(const std::string& name) {
  return fw::ContainsIgnoringCase(name, DeviceSupportMac::kColorLCDEnglish()) ||
         ManufacturerNames::DisplayNameHasGenericPNP(name);
}

}  // namespace

std::string NameFromSystemName(const std::string& systemName, const std::string& make, const std::string& model) {
  std::string name = systemName;
  if (IsGenericName(name)) {
    const std::string sequence = GetSequence(name);
    name = sequence.empty() ? model : model + "-" + sequence;
  } else if (name.empty()) {
    name = model + "-1";
  }
  if (!make.empty() && !fw::ContainsIgnoringCase(name, make)) name = make + " " + name;
  return name;
}

std::optional<std::string> UserNameForMakeModel(const std::string& name, const std::string& userName,
                                                const std::string& make, const std::string& model) {
  const bool chosenByUser = !(fw::EqualsIgnoringCase(userName, name) || userName == "-1" || userName == "-2" ||
                              IsGenericName(userName) || userName.empty());
  if (chosenByUser) return std::nullopt;
  std::string suffix = GetSequence(name);
  if (!suffix.empty()) suffix = "-" + suffix;
  std::string maker = make, separator = " ";
  // The model names its maker already (an empty make counts as named).
  if (fw::ContainsIgnoringCase(model, maker)) {
    maker.clear();
    separator.clear();
  }
  if (maker.empty() && model.empty()) return name;
  return maker + separator + model + suffix;
}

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
    std::string name = DeviceSupport::GetMonitorNameNEW(gamma.GetMonitorHandle());
    if (!IsAnalysisApplication()) {
      std::string make, model;
      DisplayIdentification::GetMonitorMakeModelUsingBetterDisplayID(gamma.GetMonitorHandle(), make, model);
      name = NameFromSystemName(name, make, model);
    }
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
      Utils::DisplayErrorOfApplication("GetMonitorVIDPID failed", r, "DisplayInfo", "UpdateRecord", false, 6);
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

void SetMakeModel(const plugins::Lumtra& display, const std::string& make, const std::string& model) {
  SetValue(display, Keys::Manufacturer, make);
  SetValue(display, Keys::Model, model);
  const std::string name = GetValue(display, Keys::DisplayName, "");
  const std::string userName = GetValue(display, Keys::DisplayNameUser, "");
  if (std::optional<std::string> newName = UserNameForMakeModel(name, userName, make, model)) {
    SetValue(display, Keys::DisplayNameUser, *newName);
  }
  WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), display);
}

}  // namespace DisplayInfo
