/*
 * Renders the calibration-settings stage and two modal sheets to PNG files, each in a fresh window
 * that is closed again afterwards. A page shell is registered as the running one for the whole
 * time. Without a calibration object the settings stage is left out and the result is 2 instead of
 * 3.
 */
#include "gallery_stages.h"

#include "gallery_render.h"
#include "gallery_page_shell.h"

#include <memory>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "mainwindow/MainWindowShell.h"
#include "stages/modals.h"
#include "stages/stages.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace gallery {
namespace {

std::shared_ptr<TavrelUI::OmbrixWindow> StageWindow() {
  auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetTitle("Stages");
  window->SetBounds(fw::Rect{40, 40, 1216, 551});
  window->Show();
  fw::AllowEventsFor(1);
  return window;
}

// Takes ownership of the content and shows it as a sheet over a welcome stage, which only serves
// as the backdrop. The sleep outlasts the slide by 40 ms, so the sheet is rendered at rest.
void SaveSheet(std::unique_ptr<TavrelUI::OmbrixModalContainer> content, const fw::FolderItem& file) {
  auto window = StageWindow();
  fw::EmbedWithin(std::make_unique<stageWelcome>(), *window, "behind", 0, 0, 1216, 551);
  fw::DoEvents();
  TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(content)), window.get());
  fw::Thread::Sleep(TavrelUI::OmbrixModal::kSlideMilliseconds + 40);
  fw::DoEvents();
  Render(*window).SaveAsPNG(file);
  window->Close();
  fw::DoEvents();
}

}  // namespace

int WriteStagesPictures(const fw::FolderItem& folder) {
  PageShell shell;
  SetRunningShell(&shell);
  int written = 0;
  if (!Globals::gGamma.IsNil()) {
    // An unbound Backlight value is taken to mean that the display has no record yet. One is
    // appended before the values are set; a display that has the value keeps its record unchanged.
    if (DisplayInfo::GetValue(Globals::gGamma, "Backlight") == DisplayInfo::kUnboundValue) {
      DisplayInfo::AppendRecord(Globals::gGamma);
      DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2024-03-05 14:22:10");
      DisplayInfo::SetValue(Globals::gGamma, "Backlight", "4");
    }
    auto window = StageWindow();
    auto& stage = dynamic_cast<stageCalibrationSettings&>(
        fw::EmbedWithin(std::make_unique<stageCalibrationSettings>(fw::JSONItem()), *window, "stage", 0, 0, 1216, 551));
    fw::DoEvents();
    stage.RaiseShown();
    fw::DoEvents();
    Render(*window).SaveAsPNG(folder.Child("stages-settings.png"));
    ++written;
    window->Close();
    fw::DoEvents();
  }
  SaveSheet(std::make_unique<modalProfileSaved>(), folder.Child("stages-profile-saved.png"));
  SaveSheet(std::make_unique<modalLUTsReset>(), folder.Child("stages-luts-reset.png"));
  written += 2;
  // The shell is a local, so the pointer to it is cleared before it goes out of scope.
  SetRunningShell(nullptr);
  return written;
}

}  // namespace gallery
