// The classic pre-calibration window's page of the toolkit gallery: the
// window posed in its adjust step with the readouts and columns of a white
// off balance, and of one within the tolerance.
#include "gallery_precal.h"

#include <memory>
#include <string>

#include "app/App.h"
#include "classicmeasuring/PreCalDialog.h"
#include "fw/events.h"
#include "gallery_custom_settings.h"
#include "gallery_render.h"
#include "globals/Globals.h"

namespace gallery {
namespace {

using XYZColor = PreCalDialog::XYZColor;

// Primaries of a display as read, adding up to half the target white.
const XYZColor kRed{20.62, 10.63, 0.965}, kGreen{17.88, 35.76, 5.96}, kBlue{9.025, 3.61, 47.525};
const XYZColor kTarget{0.9505, 1, 1.089};

struct Pose {
  const char* file;
  XYZColor white;
  double deltaE;
};

void Show(PreCalDialog& w, const Pose& pose) {
  w.DisplayDelta(pose.deltaE);
  w.DisplayCurrentReading(pose.white);
  w.SetPhosphors(kRed, kGreen, kBlue);
  w.SetTargetWhite(kTarget);
  w.SetCurrentWhite(pose.white);
  w.SetWithinTolerance(pose.deltaE);
  w.RefreshTargetGraphic();
}

}  // namespace

int WriteClassicPreCalPictures(const fw::FolderItem& folder) {
  // The window covers the display being worked on.
  if (Globals::gGamma.IsNil()) UseCalibrationObject();
  App app;
  app.fPrecalContMeas = false;
  auto window = fw::NewWindow<PreCalDialog>();
  window->Show();
  window->Patch1().SetColor(255, 255, 255);
  window->DisplayTarget(6500, kTarget, 120);
  window->ShowUpdateButton();
  const Pose poses[] = {
      {"classic-precal-off-balance.png", {99.8025, 100, 98.01}, 4.61},
      {"classic-precal-within.png", {95.3, 100, 108.5}, 0.21},
  };
  int written = 0;
  for (const Pose& pose : poses) {
    Show(*window, pose);
    fw::AllowEventsFor(2);
    Render(*window).SaveAsPNG(folder.Child(pose.file));
    ++written;
  }
  window->Close();
  fw::DoEvents();
  return written;
}

}  // namespace gallery
