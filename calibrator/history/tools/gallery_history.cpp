/*
 * Makes one picture of the history window from records it writes itself: three calibrations go
 * through DisplayHistory inside a private test world, then the window is opened, drawn once per
 * tab and saved as a PNG. The world has to exist before the records are written, so that they land
 * in its folders. The global sensor is swapped after that and put back at the end.
 */
#include "gallery_history.h"

#include "gallery_custom_settings.h"

#include <memory>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "globals/Globals.h"
#include "globals/ToolApp.h"
#include "history/DisplayHistory.h"
#include "history/HistoryWindow.h"
#include "test_world/world.h"

namespace gallery {
namespace {

constexpr int64_t kWeekMicroseconds = 7LL * 24 * 3600 * 1000000;

// X and Z are scaled from Y, so 120 gives about (114.06, 120, 130.66).
plugins::XYZColor D65(double luminance) { return {0.95047 * luminance, luminance, 1.08883 * luminance}; }

fw::Picture Render(fw::Window& window) {
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  return whole;
}

}  // namespace

int WriteHistoryPictures(const fw::FolderItem& folder) {
  // The records are the display's being worked on.
  UseCalibrationObject();
  // The sensor has not been swapped yet, so this return has nothing to put back.
  if (Globals::gGamma.IsNil()) return 0;
  // The history goes to a world of the page's own (its folders, not the
  // user's), with the tools' application object running.
  ToolApp app;
  test_world::World page({.application = false, .services = false, .app = &app});
  plugins::Vomerix sensorBefore = Globals::gSensor;
  Globals::gSensor = plugins::Vomerix::New("CTavrelH");

  // Three calibrations a week apart, the display's white growing brighter.
  const std::vector<plugins::XYZColor> ramp(16, D65(50));
  for (double luminance : {120.0, 131.5, 134.2}) {
    DisplayHistory::WriteFile(1, D65(0.3), D65(luminance), {41.24, 21.26, 1.93}, {35.76, 71.52, 11.92},
                              {18.05, 7.22, 95.05}, 0, ramp, 0, ramp, 0, ramp, 15, ramp);
    // The clock also moves after the last record, so the window opens a week after the third
    // calibration.
    fw::Clock().AdvanceTo(fw::Microseconds() + kWeekMicroseconds);
  }

  int written = 0;
  {
    // This block lets go of the window while the world, the application object and the swapped
    // sensor are still in place.
    auto window = fw::NewWindow<HistoryWindow>();
    window->SetLeft(40);
    window->SetTop(40);
    window->Show();
    fw::AllowEventsFor(1);
    if (window->numRows > 0) {
      // Twice the window's width, for two drawings side by side; in this block the name hides the
      // world called page.
      fw::Picture page(2 * window->Width(), window->Height());
      page.GetGraphics().DrawPicture(Render(*window), 0, 0);
      window->TabPanel1().SetValue(1);
      // Lets the window handle the change of tab before it is drawn again.
      fw::DoEvents();
      page.GetGraphics().DrawPicture(Render(*window), window->Width(), 0);
      page.SaveAsPNG(folder.Child("history-window.png"));
      ++written;
    }
    window->Close();
    fw::DoEvents();
  }

  Globals::gSensor = sensorBefore;
  return written;
}

}  // namespace gallery
