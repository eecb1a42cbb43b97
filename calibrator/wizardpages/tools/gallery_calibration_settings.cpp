#include "gallery_calibration_settings.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "colorsync/device_profiles.h"
#include "colorsync/icc.h"
#include "displayinfo/DisplayInfo.h"
#include "displays/displays.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "gallery_render.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "mainwindow/AppDialog.h"
#include "test_world/world.h"
#include "wizardpages/TGT_AdvancedCalibrationSettings5.h"
#include "wizardpages/TGT_CalibrationSettings.h"
#include "wizardpages/TGT_Curve.h"
#include "wizardpages/TGT_ExpertCalibrationSettings.h"
#include "wizardpages/TGT_RecalibrationSettings.h"
#include "wizardpages/TGT_VorpinSummary.h"

namespace gallery {

namespace {

// A display profile of the user's profile folder, made the display's
// current one, so that the page has a profile name to show.
void InstallProfile(const plugins::Lumtra& display, const std::string& fileName, bool tuned = false) {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (!data) return;
  const std::string folder = std::string(data) + "/icc";
  std::filesystem::create_directories(folder);
  colorsync::Profile profile;
  colorsync::Header header;
  header.profileVersion = 0x02400000;
  header.profileClass = colorsync::kDisplayClass;
  header.dataColorSpace = colorsync::MakeSignature("RGB ");
  header.connectionSpace = colorsync::MakeSignature("XYZ ");
  header.fileSignature = colorsync::kFileSignature;
  profile.SetHeader(header);
  // A tuning's values: the recalibration page then shows its note.
  if (tuned)
    profile.SetTag(colorsync::MakeSignature("MV01"),
                   ICCSupport::MakeTextTypeTag("<TavrelTune><Bright>90</Bright></TavrelTune>"));
  const std::string path = folder + "/" + fileName;
  if (profile.WriteFile(path) != colorsync::Status::kOk) return;
  colorsync::DeviceProfileStore().SetCurrentProfile(displays::UUIDForDisplayID(display.GetMonitorHandle()), path);
}

// A file the calibration library writes from the current target, which is
// left as it was.
plugins::VaridexTarget FileTarget(const fw::FolderItem& folder, const std::string& name) {
  std::filesystem::create_directories(folder.Path());
  plugins::VaridexTarget target = plugins::VaridexTarget::New();
  target.SetFSSpec(folder.Child(name).Path(), plugins::VaridexTarget::kPathPOSIX);
  return target;
}
void WriteTargetFile(const fw::FolderItem& folder, const std::string& name, int64_t kelvin) {
  const plugins::Lumtra& g = Globals::gGamma;
  const int64_t before = g.GetTargetKelvin();
  g.SetTargetWhitePoint(kelvin);
  g.SaveTargetFile(FileTarget(folder, name));
  g.SetTargetWhitePoint(before);
}
void WriteCurveFile(const fw::FolderItem& folder, const std::string& name, double gamma) {
  const plugins::Lumtra& g = Globals::gGamma;
  const double before = g.GetTargetGamma();
  g.SetTargetGammaExt(gamma);
  g.SaveCurveFile(FileTarget(folder, name));
  g.SetTargetGammaExt(before);
}

// What a check leaves on the display: the corrected white at x, y with
// luminance L and a grey ramp of the gamma.
void LeaveCheckReadings(const plugins::Lumtra& g, double gamma, double x, double y, double L) {
  const double X = L * x / y, Z = L * (1 - x - y) / y;
  g.SetCorrectedWhite(plugins::XYZColor{X, L, Z});
  g.SetCorrectedBlack(plugins::XYZColor{0, 0, 0});
  std::array<plugins::XYZColor, 32> ramp{};
  constexpr int kSteps = 16;
  for (int k = 0; k < kSteps; ++k) {
    const double f = std::pow(static_cast<double>(k + 1) / kSteps, gamma);
    ramp[static_cast<size_t>(k)] = plugins::XYZColor{X * f, L * f, Z * f};
  }
  g.SetCorrected(kSteps, ramp.data());
}

}  // namespace

int WriteCalibrationSettingsPictures(const fw::FolderItem& folder) {
  test_world::World page({.description = "two-displays.json",
                          .application = false,
                          .services = false,
                          .plugins = true,
                          .tracker = true,
                          .records = true,
                          .firstDisplay = true});
  if (!page.ok()) return 0;
  const plugins::Lumtra studio = Globals::gGammaTracker.GetGammaObject(0);
  const plugins::Lumtra panel = Globals::gGammaTracker.GetGammaObject(1);
  DisplayInfo::SetValue(studio, "DisplayNameUser", "Studio Left");
  DisplayInfo::SetValue(studio, "LastCalibrated", "2026-11-30 09:15:00");
  DisplayInfo::SetValue(studio, "Backlight", "1");
  DisplayInfo::SetValue(panel, "DisplayNameUser", "Laptop Panel");
  studio.SetMonitorType(0);
  panel.SetMonitorType(3);
  InstallProfile(studio, "Studio Left 2026-11-30.icc");
  InstallProfile(panel, "Laptop Panel.icc");
  fw::SetUserLocale("en_US");
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  fw::DoEvents();
  WizardSheet& sheet = wizard->PagePanel1();
  sheet.SetValue(21);
  int written = 0;
  if (auto* settings = dynamic_cast<TGT_CalibrationSettings*>(sheet.CurrentPage())) {
    settings->OnSetActive();
    fw::DoEvents();
    Render(*wizard).SaveAsPNG(folder.Child("classic-page-21.png"));
    ++written;
    settings->OnKillActive();
  }
  // The display's profile carries a tuning now.
  InstallProfile(studio, "Studio Left 2026-11-30.icc", true);
  sheet.SetValue(47);
  if (auto* recalibration = dynamic_cast<TGT_RecalibrationSettings*>(sheet.CurrentPage())) {
    recalibration->OnSetActive();
    fw::DoEvents();
    Render(*wizard).SaveAsPNG(folder.Child("classic-page-47.png"));
    ++written;
  }
  // The advanced settings page of the first display, a target file and two
  // curve files on hand, then the tone curve page.
  Globals::gGamma.SetTargetGammaExt(2.2);
  Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
  WriteTargetFile(App::TargetsFolder(), "Warm Office.tgt", 5000);
  WriteCurveFile(App::CurvesFolder(), "Film.crv", 1.8);
  WriteCurveFile(App::CurvesFolder(), "Print.crv", 2.0);
  sheet.SetValue(22);
  if (auto* advanced = dynamic_cast<TGT_AdvancedCalibrationSettings5*>(sheet.CurrentPage())) {
    advanced->OnSetActive();
    fw::DoEvents();
    Render(*wizard).SaveAsPNG(folder.Child("classic-page-22.png"));
    ++written;
  }
  sheet.SetValue(20);
  if (auto* curve = dynamic_cast<TGT_Curve*>(sheet.CurrentPage())) {
    curve->SetupCurvePopup(curve->m_List());
    curve->OnSetActive();
    fw::DoEvents();
    Render(*wizard).SaveAsPNG(folder.Child("classic-page-20.png"));
    ++written;
  }
  // The expert console in measured mode with room-light compensation on.
  studio.Set(plugins::LumtraProperty::mLuminanceMode, 1);
  studio.Set(plugins::LumtraProperty::mAmbientLight, 1);
  studio.SetTargetFileWhiteLuminance(120);
  studio.SetTargetFileBlackLuminance(0.5);
  studio.SetTargetName("Untitled.tgt");  // no file to read back without the application object
  sheet.SetValue(24);
  if (auto* expert = dynamic_cast<TGT_ExpertCalibrationSettings*>(sheet.CurrentPage())) {
    expert->OnSetActive();
    expert->VisualButton().SetValue(true);
    expert->MeasuredButton().SetValue(true);
    fw::DoEvents();
    Render(*wizard).SaveAsPNG(folder.Child("classic-page-24.png"));
    ++written;
  }
  // The check summary after a check of a CRT with a brightness control:
  // gamma and white point pass, the brightness is 15 % short.
  studio.SetMonitorType(1);
  studio.Set(plugins::LumtraProperty::mHasBrightness, 1);
  studio.SetTargetGammaExt(2.2);
  studio.SetTargetWhitePoint(int64_t{6500});
  LeaveCheckReadings(studio, 2.26, 0.3150, 0.3300, 102);
  sheet.SetValue(29);
  if (auto* summary = dynamic_cast<TGT_VorpinSummary*>(sheet.CurrentPage())) {
    summary->OnSetActive();
    fw::DoEvents();
    Render(*wizard).SaveAsPNG(folder.Child("classic-page-29.png"));
    ++written;
  }
  wizard->Close();
  fw::DoEvents();
  fw::SetUserLocale("");
  return written;
}

}  // namespace gallery
