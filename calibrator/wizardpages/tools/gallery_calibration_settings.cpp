#include "gallery_calibration_settings.h"

#include <cstdlib>
#include <filesystem>
#include <string>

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
#include "wizardpages/TGT_CalibrationSettings.h"
#include "wizardpages/TGT_RecalibrationSettings.h"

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
  WizardSheet& sheet = wizard->PagePanel1;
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
  wizard->Close();
  fw::DoEvents();
  fw::SetUserLocale("");
  return written;
}

}  // namespace gallery
