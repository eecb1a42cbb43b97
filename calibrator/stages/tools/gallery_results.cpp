/*
 * Puts each screen into a real window, lets events and animations run out, renders the window to a
 * PNG and closes it before the next one opens. The view-profile and overview screens, and the
 * report in both its forms, need the calibration object and are passed over when it is nil. The
 * start-up checklist is drawn either way, so the result is 6 with a calibration object and 1
 * without.
 */
#include "gallery_results.h"

#include "gallery_render.h"

#include <memory>

#include "infowindows/Information.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "mainwindow/ombrixMainWindow.h"
#include "stages/modalStartup.h"
#include "stages/stageOverview.h"
#include "stages/stageViewProfile.h"
#include "test_world/world.h"
#include "toolkit/modal.h"
#include "toolkit/switch.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

std::shared_ptr<TavrelUI::OmbrixWindow> Window(int height) {
  auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetTitle("Results");
  window->SetBounds(fw::Rect{40, 40, 1216, height});
  window->Show();
  fw::AllowEventsFor(1);
  return window;
}

// Sleeps first and handles events after, so that whatever came due during the wait, such as the
// end of a slide, has run before the window is rendered.
void Settle(int64_t ms) {
  fw::Thread::Sleep(ms);
  fw::DoEvents();
}

}  // namespace

int WriteResultsPictures(const fw::FolderItem& folder) {
  // A display world of the page's own, with a record of each display: the
  // pages before may have left no display list behind.
  test_world::World page({.application = false, .services = false, .records = true, .firstDisplay = true});
  int written = 0;
  if (!Globals::gGamma.IsNil()) {
    auto window = Window(551);
    // The window takes over the stage and view only borrows it, so it must not be used once the
    // window is closed.
    auto& view = dynamic_cast<stageViewProfile&>(
        fw::EmbedWithin(std::make_unique<stageViewProfile>(fw::JSONItem()), *window, "stage", 0, 0, 1216, 551));
    fw::DoEvents();
    view.RaiseShown();
    Settle(40);
    Render(*window).SaveAsPNG(folder.Child("stages-view-profile.png"));
    view.SetCalibratedSwitchTo(false);
    // Waits out the switch's slide with 60 ms to spare; an earlier picture could catch it halfway.
    Settle(TavrelUI::OmbrixSwitch::kSlideMs + 60);
    Render(*window).SaveAsPNG(folder.Child("stages-view-profile-off.png"));
    view.RaiseShown();
    window->Close();
    fw::DoEvents();
    written += 2;

    window = Window(551);
    auto& overview = dynamic_cast<stageOverview&>(
        fw::EmbedWithin(std::make_unique<stageOverview>(fw::JSONItem()), *window, "stage", 0, 0, 1216, 551));
    fw::DoEvents();
    overview.RaiseShown();
    Settle(40);
    Render(*window).SaveAsPNG(folder.Child("stages-overview.png"));
    ++written;
    {
      // The report through the scripted printer, which writes a PDF.
      std::shared_ptr<fw::ScriptedServices> printer = fw::ScriptedServices::Install();
      // The file and paper must be set before the button is pressed, because the press starts the
      // printing. 612 by 792 points is 8.5 by 11 inches at 72 to the inch.
      printer->printFile = folder.Child("stages-report.pdf").Path();
      printer->defaultPrintSetup.SetPaper(612, 792, 0, 0, 612, 792);
      overview.profileInformation().buttonPrint().Press();
      fw::DoEvents();
      fw::ScriptedServices::Uninstall();
    }
    ++written;
    {
      // The same page drawn into a picture of US letter, to look at.
      auto table = fw::NewWindow<Information>();
      table->SetHasBackgroundColor(false);
      table->m_Help1().SetVisible(false);
      fw::Picture page(612, 792);
      page.GetGraphics().SetDrawingColor(fw::ColorFromHex(0xFFFFFF));
      // The table's own background is off, so this fill supplies the white; it has to come before
      // the report, which it would otherwise cover.
      page.GetGraphics().FillRectangle(0, 0, 612, 792);
      stageOverview::DrawReport(page.GetGraphics(), *table, overview.profileCompare().FilledGamut());
      page.SaveAsPNG(folder.Child("stages-report.png"));
      table->Close();
      ++written;
    }
    window->Close();
    fw::DoEvents();
  }

  auto window = Window(ombrixMainWindow::kHeight);
  TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::make_unique<modalStartup>(fw::JSONItem())),
                                window.get());
  Settle(TavrelUI::OmbrixModal::kSlideMilliseconds + 40);
  Render(*window).SaveAsPNG(folder.Child("stages-startup.png"));
  window->Close();
  fw::DoEvents();
  return written + 1;
}

}  // namespace gallery
