#include "gallery_display_setup_stage.h"

#include "gallery_page_shell.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/MainWindowShell.h"
#include "prefs/XmlPreferences.h"
#include "stages/stageDisplaySetup.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

void Save(fw::Window& window, const fw::FolderItem& file) {
  fw::Thread::Sleep(20);
  fw::DoEvents();
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(file);
}

}  // namespace

int WriteDisplaySetupStagePictures(const fw::FolderItem& folder) {
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  const fw::FolderItem config = folder.Child("display-setup-stage-config");
  config.CreateFolders();
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  PageShell shell;
  SetRunningShell(&shell);
  auto prefsBefore = Globals::gNewPrefs;
  Globals::gNewPrefs = std::make_shared<XmlPreferences>("Morvaleen", "Tavrel X2", "Preferences.xml");
  Globals::gNewPrefs->SetValue("showRGBSliders", true);

  plugins::LoadLibraries();
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  Globals::gGammaTracker.Initialize(0);
  DisplayInfo::ClearStore();
  for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = Globals::gGammaTracker.GetNextGammaObject(d))
    DisplayInfo::UpdateRecord(d);
  Globals::gGammaTracker.SetCurrentGammaObject(0);
  Globals::gGamma = Globals::gGammaTracker.GetFirstGammaObject();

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
    Globals::gNewPrefs->SetValue("rgbLCDWarningDontShowAgain", true);
    for (auto* box : {&stage.identifyControls().optionKelvin(), &stage.identifyControls().optionRGB()})
      box->SetValue(true);
    Save(*window, folder.Child("display-setup-stage-choices.png"));
    ++written;

    Globals::gNewPrefs->SetValue("rgbLCDWarningDontShowAgain", false);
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

  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker();
  DisplayInfo::ClearStore();
  Globals::gNewPrefs = prefsBefore;
  SetRunningShell(nullptr);
  if (saved) {
    setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  return written;
}

}  // namespace gallery
