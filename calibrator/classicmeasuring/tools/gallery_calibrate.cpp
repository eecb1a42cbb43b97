// The classic calibration window's page of the toolkit gallery: the window
// covering the display while it measures, and while it waits for Continue.
#include "gallery_calibrate.h"

#include <memory>

#include "app/App.h"
#include "classicmeasuring/CalibrateDialog.h"
#include "fw/events.h"
#include "gallery_custom_settings.h"
#include "gallery_render.h"
#include "globals/Globals.h"

namespace gallery {

int WriteClassicCalibratePictures(const fw::FolderItem& folder) {
  if (Globals::gGamma.IsNil()) UseCalibrationObject();
  // The window asks the colorimeter object its kind as it chooses its task.
  const bool openedSensor = Globals::gSensor.IsNil();
  if (openedSensor) Globals::OpenSensor(3);
  App app;
  auto window = fw::NewWindow<CalibrateDialog>();
  window->Show();
  int written = 0;
  // Measuring: a mid-grey patch, the progress bar at 40.
  window->Patch1().SetColor(128, 128, 128);
  window->DProgressBar1().SetValue(40);
  fw::AllowEventsFor(2);
  Render(*window).SaveAsPNG(folder.Child("classic-calibrate-measuring.png"));
  ++written;
  // Waiting for the user: a step text and Continue.
  window->FinishMsg2().SetText("Place the Tavrel on the patch, then click Continue.");
  window->FinishMsg2().SetVisible(true);
  window->ID_Continue().SetVisible(true);
  window->ID_Continue().SetEnabled(true);
  fw::AllowEventsFor(2);
  Render(*window).SaveAsPNG(folder.Child("classic-calibrate-waiting.png"));
  ++written;
  window->Close();
  fw::DoEvents();
  if (openedSensor) Globals::CloseSensor();
  return written;
}

}  // namespace gallery
