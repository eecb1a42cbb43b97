#include "gallery_settings.h"

#include <memory>

#include "fw/events.h"
#include "gallery_custom_settings.h"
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

class PageShell : public MainWindowShell {
 public:
  bool SensorIsSelected(bool, bool, int64_t) override { return true; }
  bool SensorSupportsMonitor() override { return true; }
  void DoShowProjectorCalibrationInstructions() override {}
  bool IsTapwiseCalibration() const override { return false; }
  bool HasFinishedOpen() const override { return true; }
};

fw::Picture Render(fw::Window& window) {
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  return whole;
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
  window->Close();
  fw::DoEvents();
  SetRunningShell(nullptr);
  return 3;
}

}  // namespace gallery
