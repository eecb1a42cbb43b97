/*
 * Takes two pictures of the matching wizard inside a test world: it shows the wizard, moves the
 * sheet to one page and then the other, and renders the window once each page has been activated.
 * The match list and the track are static members that outlive this call, so both are cleared
 * again at the end.
 */
#include "gallery_matching_pages.h"

#include <memory>
#include <string>

#include "fw/events.h"
#include "gallery_render.h"
#include "globals/Globals.h"
#include "mainwindow/AppDialog.h"
#include "test_world/world.h"
#include "wizardpages/CAL_MeasureBrightness.h"
#include "wizardpages/CAL_SaveTarget.h"
#include "wizardpages/TGT_Corvasync.h"

namespace gallery {

int WriteMatchingPagePictures(const fw::FolderItem& folder) {
  test_world::World page({.description = "three-displays.json",
                          .application = false,
                          .services = false,
                          .plugins = true,
                          .tracker = true,
                          .records = true,
                          .firstDisplay = true,
                          .prefs = true});
  // This return comes before the static state is set, so there is nothing to reset.
  if (!page.ok()) return 0;
  // The first and the third display are matched; neither is measured yet.
  TGT_Corvasync::mMatchMonitor = {true, false, true, false, false, false};
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  fw::DoEvents();
  WizardSheet& sheet = wizard->PagePanel1();
  WizardSheet::mTrack = 1;
  int written = 0;
  sheet.SetValue(35);
  // If the sheet shows another page the cast gives null, and the picture is neither taken nor
  // counted.
  if (auto* brightness = dynamic_cast<CAL_MeasureBrightness*>(sheet.CurrentPage())) {
    brightness->OnSetActive();
    fw::DoEvents();
    Render(*wizard).SaveAsPNG(folder.Child("classic-page-35.png"));
    ++written;
  }
  // The common target of 2.4, 6500 K and 152 cd/m² saved under the
  // proposed name.
  Globals::gGamma.SetTargetGamma(2.4);
  // The explicit int64_t picks the overload that takes a temperature.
  Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
  Globals::gGamma.SetUserWhiteLuminance(152);
  sheet.SetValue(43);
  if (auto* save = dynamic_cast<CAL_SaveTarget*>(sheet.CurrentPage())) {
    save->OnSetActive();
    save->TargetSaveControl1.SaveButton.Press();
    fw::DoEvents();
    if (save->CongratulationsRectangle.Visible()) {
      Render(*wizard).SaveAsPNG(folder.Child("classic-page-43.png"));
      ++written;
    }
  }
  wizard->Close();
  fw::DoEvents();
  TGT_Corvasync::mMatchMonitor = {};
  WizardSheet::mTrack = 0;
  return written;
}

}  // namespace gallery
