/*
 * Shows the wizard on page 53 inside a two-display test world and saves one picture of it, with
 * the pop-up's rows painted on top. The world has to exist before the wizard does, because the
 * display names go into objects 0 and 1 of the shared tracker. The wizard's track is shared state
 * too, so it is switched for the picture and put back before the wizard closes.
 */
#include "gallery_display_selection.h"

#include "displayinfo/DisplayInfo.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "gallery_render.h"
#include "globals/Globals.h"
#include "mainwindow/AppDialog.h"
#include "test_world/world.h"
#include "wizardpages/TGT_Monitor.h"

namespace gallery {

int WriteDisplaySelectionPictures(const fw::FolderItem& folder) {
  test_world::World page({.description = "two-displays.json",
                          .application = false,
                          .services = false,
                          .plugins = true,
                          .tracker = true,
                          .records = true,
                          .firstDisplay = true});
  if (!page.ok()) return 0;
  DisplayInfo::SetValue(Globals::gGammaTracker.GetGammaObject(0), "DisplayNameUser", "Studio Left");
  DisplayInfo::SetValue(Globals::gGammaTracker.GetGammaObject(1), "DisplayNameUser", "Laptop Panel");
  DisplayInfo::SetValue(Globals::gGammaTracker.GetGammaObject(1), "LastCalibrated", "2026-11-30");
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  fw::DoEvents();
  WizardSheet& sheet = wizard->PagePanel1();
  const int64_t savedTrack = WizardSheetShared::mTrack;
  WizardSheetShared::mTrack = 2;
  // The track is already 2 here, so both the page change and OnSetActive run under it.
  sheet.SetValue(53);
  int written = 0;
  // If another type of page is current the cast gives null: no picture is saved, 0 is returned,
  // and the clean-up below still runs.
  if (auto* selection = dynamic_cast<TGT_Monitor*>(sheet.CurrentPage())) {
    selection->OnSetActive();
    fw::DoEvents();
    // The window with the pop-up's list open under the pop-up, as a user
    // sees it after a click.
    fw::Picture whole = Render(*wizard);
    SelectMonitorControl& panel = selection->m_selectMonitorControl;
    const fw::Picture rows = fw::testing::GrabOpenRows(panel.m_Monitor);
    // The offsets of sheet, page and panel are summed into window coordinates, and the pop-up's
    // height moves the rows below it.
    whole.GetGraphics().DrawPicture(rows, sheet.Left() + selection->Left() + panel.Left(),
                                    sheet.Top() + selection->Top() + panel.Top() + panel.m_Monitor.Height());
    whole.SaveAsPNG(folder.Child("classic-display-selection.png"));
    written = 1;
  }
  WizardSheetShared::mTrack = savedTrack;
  wizard->Close();
  fw::DoEvents();
  return written;
}

}  // namespace gallery
