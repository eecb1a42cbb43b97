#include "gallery_settings.h"

#include "gallery_render.h"
#include "gallery_page_shell.h"

#include <memory>

#include "fw/events.h"
#include "gallery_custom_settings.h"
#include "fw/files.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/MainWindowShell.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "stages/stages.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

// The tone-curve and target pop-ups with files of a folder of the
// gallery's own beside the program: the panel with a curve file chosen
// ("settings-curve-chosen.png"), the tone-curve list
// ("settings-gamma-menu.png") and the target list after a target file was
// chosen ("settings-target-menu.png").
int WriteToneCurvePictures(const fw::FolderItem& folder, fw::Window& window, calibrationSettingsChooser& panel) {
  if (panel.modalBrightness) panel.modalBrightness->Close();
  panel.modalBrightness = nullptr;
  fw::Thread::Sleep(TavrelUI::OmbrixModal::kSlideMilliseconds + 40);
  fw::DoEvents();
  const fw::FolderItem data = folder.Child("settings-files");
  data.Child("Curves").CreateFolders();
  data.Child("Targets").CreateFolders();
  const plugins::Lumtra& gamma = Globals::gGamma;
  auto write = [&](const fw::FolderItem& file, double g, int64_t kelvin, bool target) {
    gamma.SetTargetGammaExt(g);
    gamma.SetTargetWhitePoint(kelvin);
    plugins::VaridexTarget t = plugins::VaridexTarget::New();
    t.SetFSSpec(file.Path(), plugins::VaridexTarget::kPathPOSIX);
    if (target) gamma.SaveTargetFile(t); else gamma.SaveCurveFile(t);
  };
  write(data.Child("Curves").Child("Print.crv"), 1.8, 6500, false);
  write(data.Child("Curves").Child("Soft.CRV"), 2.0, 6500, false);
  write(data.Child("Curves").Child("Gamma 2.crv"), 2.0, 6500, false);
  write(data.Child("Targets").Child("Warm Proof.tgt"), 1.8, 5000, true);
  write(data.Child("Targets").Child("photo.print.tgt"), 2.2, 6500, true);
  gamma.SetTargetGammaExt(2.2);
  gamma.SetTargetName("Untitled.tgt");
  fw::SetApplicationFolders("", data.Path());

  panel.Update();
  for (int i = 0; i <= panel.menuGammaCurve->LastItemIndex(); ++i)
    if (panel.menuGammaCurve->ItemAt(i)->Text() == "Print.crv")
      panel.menuGammaCurve->SetSelectedItem(panel.menuGammaCurve->ItemAt(i));
  fw::DoEvents();
  Render(window).SaveAsPNG(folder.Child("settings-curve-chosen.png"));
  panel.menuGammaCurve->PopUp();
  fw::Thread::Sleep(300);
  fw::DoEvents();
  Render(*panel.menuGammaCurve->MenuWindow()).SaveAsPNG(folder.Child("settings-gamma-menu.png"));
  panel.menuGammaCurve->MenuWindow()->Hide();
  fw::DoEvents();

  for (int i = 0; i <= panel.menuTarget->LastItemIndex(); ++i)
    if (panel.menuTarget->ItemAt(i)->Text() == "Warm Proof")
      panel.menuTarget->SetSelectedItem(panel.menuTarget->ItemAt(i));
  fw::Thread::Sleep(300);
  fw::DoEvents();
  panel.menuTarget->PopUp();
  fw::Thread::Sleep(300);
  fw::DoEvents();
  Render(*panel.menuTarget->MenuWindow()).SaveAsPNG(folder.Child("settings-target-menu.png"));
  panel.menuTarget->MenuWindow()->Hide();
  fw::DoEvents();
  Render(window).SaveAsPNG(folder.Child("settings-target-chosen.png"));
  fw::SetApplicationFolders("", "");
  return 4;
}

}  // namespace

int WriteSettingsPanelPictures(const fw::FolderItem& folder) {
  if (Globals::gGamma.IsNil()) UseCalibrationObject();
  if (Globals::gGamma.IsNil()) return 0;
  PageShell shell;
  SetRunningShell(&shell);
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.SetMonitorType(0);
  gamma.Set(plugins::LumtraProperty::mLuminanceMode, 1);
  gamma.SetTargetFileWhiteLuminance(-1);
  gamma.SetUserWhiteLuminance(119.7);
  gamma.Set(plugins::LumtraProperty::mAmbientLight, 1);
  gamma.Set(plugins::LumtraProperty::mGrayBalanced, 2);

  auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetTitle("Settings");
  window->SetBounds(fw::Rect{40, 40, 1216, 551});
  window->Show();
  fw::AllowEventsFor(1);
  auto& stage = dynamic_cast<stageCalibrationSettings&>(
      fw::EmbedWithin(std::make_unique<stageCalibrationSettings>(fw::JSONItem()), *window, "stage", 0, 0, 1216, 551));
  fw::DoEvents();
  stage.RaiseShown();
  calibrationSettingsChooser& panel = stage.calibrationSettings();
  // The notice as a tuned profile shows it.
  panel.labelTavrelTune->SetTextColor(calibrationSettingsChooser::kNoticeColor);
  panel.labelTavrelTune->SetVisible(true);
  fw::DoEvents();
  Render(*window).SaveAsPNG(folder.Child("settings-panel.png"));

  panel.menuBrightness->PopUp();
  fw::Thread::Sleep(300);
  fw::DoEvents();
  Render(*panel.menuBrightness->MenuWindow()).SaveAsPNG(folder.Child("settings-brightness-menu.png"));
  panel.menuBrightness->MenuWindow()->Hide();
  fw::DoEvents();

  // Other opens the custom sheet.
  panel.menuBrightness->SetSelectedItem(panel.menuBrightness->ItemAt(panel.menuBrightness->LastItemIndex() - 2));
  fw::Thread::Sleep(TavrelUI::OmbrixModal::kSlideMilliseconds + 40);
  fw::DoEvents();
  Render(*window).SaveAsPNG(folder.Child("settings-brightness-sheet.png"));
  const int toneCurves = WriteToneCurvePictures(folder, *window, panel);
  window->Close();
  fw::DoEvents();
  SetRunningShell(nullptr);
  return 3 + toneCurves;
}

}  // namespace gallery
