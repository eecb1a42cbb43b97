#include "gallery_white_point.h"

#include "gallery_render.h"
#include "gallery_page_shell.h"

#include <memory>

#include "fw/events.h"
#include "fw/thread.h"
#include "gallery_custom_settings.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/MainWindowShell.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "stages/stages.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace gallery {

int WriteWhitePointPictures(const fw::FolderItem& folder) {
  if (Globals::gGamma.IsNil()) UseCalibrationObject();
  if (Globals::gGamma.IsNil()) return 0;
  PageShell shell;
  SetRunningShell(&shell);
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.SetMonitorType(0);
  gamma.SetTargetWhitePoint(plugins::XYZColor{0.3127, 0.3290, 1 - 0.3127 - 0.3290});
  gamma.Set(plugins::LumtraProperty::mGrayBalanced, 0);
  gamma.Set(plugins::LumtraProperty::mAmbientLight, 0);

  auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetTitle("Settings");
  window->SetBounds(fw::Rect{40, 40, 1216, 551});
  window->Show();
  fw::AllowEventsFor(1);
  auto& stage = dynamic_cast<stageCalibrationSettings&>(
      fw::EmbedWithin(std::make_unique<stageCalibrationSettings>(fw::JSONItem()), *window, "stage", 0, 0, 1216, 551));
  fw::DoEvents();
  stage.RaiseShown();
  fw::DoEvents();
  calibrationSettingsChooser& panel = stage.calibrationSettings();
  Render(*window).SaveAsPNG(folder.Child("settings-white-panel.png"));

  panel.menuWhitePoint->PopUp();
  fw::Thread::Sleep(300);
  fw::DoEvents();
  Render(*panel.menuWhitePoint->MenuWindow()).SaveAsPNG(folder.Child("settings-white-menu.png"));
  panel.menuWhitePoint->MenuWindow()->Hide();
  fw::DoEvents();

  // Other opens the custom sheet.
  panel.menuWhitePoint->SetSelectedItem(panel.menuWhitePoint->ItemAt(panel.menuWhitePoint->LastItemIndex()));
  fw::Thread::Sleep(TavrelUI::OmbrixModal::kSlideMilliseconds + 40);
  fw::DoEvents();
  Render(*window).SaveAsPNG(folder.Child("settings-white-sheet.png"));
  window->Close();
  fw::DoEvents();
  SetRunningShell(nullptr);
  return 3;
}

}  // namespace gallery
