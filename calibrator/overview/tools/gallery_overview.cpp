/*
 * Draws two overview panels in real toolkit windows and saves each as a PNG in the given folder.
 * Both functions set up a test world first, embed the panel in a window, let events run, call
 * Update and render, and close the window while that world still exists. The comparison needs only
 * two written profiles, whereas the results table depends on a grey calibration run through the
 * shared Globals state, which is reset afterwards.
 */
#include "gallery_overview.h"

#include <memory>

#include <cstdio>

#include "app/App.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/controls.h"
#include "fw/events.h"
#include "fw/services.h"
#include "gallery_curves.h"
#include "globals/Globals.h"
#include "overview/overviewInformation.h"
#include "gallery_render.h"
#include "overview/overviewCompare.h"
#include "overview_env.h"
#include "test_world/world.h"
#include "toolkit/window.h"

namespace gallery {

int WriteOverviewComparePictures(const fw::FolderItem& folder) {
  // The profiles go to the page's own profile folder; its display list
  // gives the panel its display.
  test_world::World page({.application = false, .services = false, .firstDisplay = true});
  overview_test::WriteProfile("Office.icc", overview_test::UncorrectedSRGB());
  overview_test::WriteProfile("Studio Wide.icc", overview_test::Uncorrected({0.68, 0.31}, {0.25, 0.68}, {0.15, 0.06}));

  auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetTitle("Gamut comparison");
  window->SetBounds(fw::Rect{40, 40, overviewCompare::kWidth, overviewCompare::kHeight});
  window->Show();
  fw::AllowEventsFor(1);
  // The window side takes the panel over through the unique_ptr, so only a reference is kept here;
  // the cast throws std::bad_cast if the embedded control has another type.
  auto& panel = dynamic_cast<overviewCompare&>(fw::EmbedWithin(
      std::make_unique<overviewCompare>(), *window, "profileCompare", 0, 0, overviewCompare::kWidth,
      overviewCompare::kHeight));
  panel.SetHasBackgroundColor(true);
  panel.SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
  fw::DoEvents();
  panel.Update();
  panel.valueProfileTwo().SetSelectedItem(panel.valueProfileTwo().ItemAt(1));
  panel.valueCompareP3().SetValue(true);
  fw::DoEvents();
  Render(*window).SaveAsPNG(folder.Child("overview-compare.png"));
  window->Close();
  fw::DoEvents();
  return 1;
}

int WriteOverviewResultsPictures(const fw::FolderItem& folder) {
  // The inner block bounds lifetimes: app is destroyed before page, and both are gone before the
  // clock is replaced at the end.
  int written = 0;
  {
    test_world::World page({.description = overview_test::Description(1.0), .application = false});
    fw::SetClockSource(nullptr);  // the calibration's waits run on the sim clock
    App app;  // the main application's object, as the run expects it
    Globals::LoadPreferences();
    if (Globals::Constructor()) {
      Globals::OpenSensor(3);
      Globals::gSensor.Initialize(0, 1);
      // The calibration is tried only with a device present; if either test fails, no window opens
      // and the count stays 0.
      if (Globals::gSensor.DeviceIsPresent() && CalibrateGrey()) {
        auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
        window->SetTitle("Results");
        window->SetBounds(fw::Rect{40, 40, overviewInformation::kWidth, overviewInformation::kHeight});
        window->Show();
        fw::AllowEventsFor(1);
        auto& table = dynamic_cast<overviewInformation&>(fw::EmbedWithin(
            std::make_unique<overviewInformation>(), *window, "profileInformation", 0, 0, overviewInformation::kWidth,
            overviewInformation::kHeight));
        table.SetHasBackgroundColor(true);
        fw::DoEvents();
        table.Update();
        fw::DoEvents();
        Render(*window).SaveAsPNG(folder.Child("overview-results.png"));
        ++written;
        window->Close();
        fw::DoEvents();
      }
      // Printed whether or not the calibration succeeded, so a missing picture can still be
      // explained.
      for (const std::string& shown : page.Messages())
        std::fprintf(stderr, "toolkit-gallery: results table: %s\n", shown.c_str());
    }
    // Runs even when Constructor() failed, since these statics outlive the block and would carry
    // over into later pages.
    Globals::Destructor();
    Globals::gGamma = plugins::Lumtra();
    Globals::gGammaTracker = plugins::LumtraTracker();
    Globals::gRBA.reset();
    Globals::gNewPrefs.reset();
    Globals::gT3U_Prefs.reset();
    DisplayInfo::ClearStore();
  }
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(fw::Microseconds()));
  return written;
}

}  // namespace gallery
