/*
 * Draws the display setup stage in a window of its own and saves it as three PNG pictures: as
 * first shown, with choices made, and with the RGB warning sheet open. A shell and a world of the
 * page's own are set up before the stage is made. The stage is then driven through its controls
 * and preferences, and the number of pictures comes back to the caller.
 */
#include "gallery_display_setup_stage.h"

#include "gallery_page_shell.h"

#include <memory>
#include <string>

#include "fw/events.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/MainWindowShell.h"
#include "prefs/XmlPreferences.h"
#include "test_world/world.h"
#include "stages/stageDisplaySetup.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

// The short sleep and the event round let pending changes settle before the window is drawn into a
// picture.
void Save(fw::Window& window, const fw::FolderItem& file) {
  fw::Thread::Sleep(20);
  fw::DoEvents();
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(file);
}

}  // namespace

int WriteDisplaySetupStagePictures(const fw::FolderItem& folder) {
  PageShell shell;
  SetRunningShell(&shell);
  // The preferences and records go to a world of the page's own (its
  // folders, not the user's), with a record of each display and the first
  // one chosen.
  test_world::World page(
      {.application = false, .services = false, .records = true, .firstDisplay = true, .prefs = true});
  Globals::gNewPrefs->SetValue("showRGBSliders", true);

  int written = 0;
  {
    auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
    window->SetTitle("Display setup stage");
    window->SetBounds(fw::Rect{40, 40, stageDisplaySetup::kWidth, stageDisplaySetup::kHeight});
    window->Show();
    fw::AllowEventsFor(1);
    auto& stage = dynamic_cast<stageDisplaySetup&>(fw::EmbedWithin(
        std::make_unique<stageDisplaySetup>(fw::JSONItem()), *window, "stage", 0, 0, stageDisplaySetup::kWidth,
        stageDisplaySetup::kHeight));
    fw::DoEvents();
    stage.RaiseShown();
    Save(*window, folder.Child("display-setup-stage.png"));
    ++written;

    auto& accordion = stage.backlight().accordionSelector();
    accordion.SetSelectedItem(accordion.ItemAt(4));
    // Keeps the warning sheet out of the second picture while the RGB box is ticked.
    Globals::gNewPrefs->SetValue("rgbLCDWarningDontShowAgain", true);
    for (auto* box : {&stage.identifyControls().optionKelvin(), &stage.identifyControls().optionRGB()})
      box->SetValue(true);
    Save(*window, folder.Child("display-setup-stage-choices.png"));
    ++written;

    Globals::gNewPrefs->SetValue("rgbLCDWarningDontShowAgain", false);
    // The box is already ticked, so it's cleared first; setting it again is then a real change,
    // which brings up the warning.
    stage.identifyControls().optionRGB().SetValue(false);
    stage.identifyControls().optionRGB().SetValue(true);
    fw::Thread::Sleep(TavrelUI::OmbrixModal::kSlideMilliseconds + 40);
    fw::DoEvents();
    Save(*window, folder.Child("display-setup-stage-rgb-warning.png"));
    ++written;
    if (auto* sheet = stage.identifyControls().modalControlLCDWarning) sheet->Close();
    fw::Thread::Sleep(TavrelUI::OmbrixModal::kSlideMilliseconds + 40);
    fw::DoEvents();
    window->Close();
    fw::DoEvents();
  }

  // The shell is a local object, so the pointer to it must not outlast this function.
  SetRunningShell(nullptr);
  return written;
}

}  // namespace gallery
