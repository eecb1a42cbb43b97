// engine-run --window classic-precal: the classic pre-calibration window
// driven as a user at the display would, on the virtual hardware.
#include "engine_run_classic_precal.h"

#include <memory>
#include <string>

#include "app/App.h"
#include "classicmeasuring/PreCalDialog.h"
#include "engine_run_precal.h"
#include "engine_run_window.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "sim/sim.h"
#include "tasks/PreCal.h"

namespace engine_run {

namespace {

constexpr int64_t kStepTicks = 6;
constexpr int64_t kMeasuringTicks = 90;  // the measuring timer's 1.5 s

}  // namespace

int RunClassicPreCalWindow(int64_t kelvin, double seconds, const std::string& grabFolder, std::ostream& out) {
  MainApp().fPrecalContMeas = true;
  Globals::gGamma.Set(plugins::LumtraProperty::mHasRGBSliders, 1);
  Globals::gGamma.SetTargetWhitePoint(kelvin);

  // Shown as DoModal would show it, without its modal loop: the run below
  // drives the events.
  auto window = fw::NewWindow<PreCalDialog>();
  window->Show();
  if (PreCal* task = window->Task()) PrintReadings(*task, out);
  window->FinishCreateSelf(0);
  // The automatic measuring, until the adjust step waits for the user.
  while (!window->Ended() && window->TimerRunning()) MainApp().AllowEventsFor(kStepTicks);

  const bool adjusting = !window->Ended() && window->GraphicCanvas().Visible();
  if (adjusting) engine_run_window::Grab(*window, grabFolder, "adjusting");
  const double end = sim::Now() + seconds;
  std::string shown;
  while (adjusting && !window->IsClosed() && window->mWithinTolerance != 1 && sim::Now() < end) {
    MainApp().AllowEventsFor(kMeasuringTicks);
    const std::string reading =
        window->IDC_PRE_Current().Text() + ", " + window->IDC_PRE_CurrentK().Text() + ", " +
        window->IDC_PRE_Delta().Text();
    if (reading == shown) continue;
    shown = reading;
    out << "reading " << fw::Format(sim::Now(), "0.0") << ": " << reading << ", "
        << (window->mWithinTolerance == 1 ? "within" : "outside") << "\n";
  }
  const bool within = window->mWithinTolerance == 1;
  if (adjusting) engine_run_window::Grab(*window, grabFolder, "judged");
  if (!window->IsClosed()) window->ID_Continue_Action();
  fw::DoEvents();
  out << "window " << window->mMsg << "\n";
  out << "result " << (within ? "within" : "outside") << "\n";
  const bool completed = window->mMsg == 1;
  window->Close();
  fw::DoEvents();
  return completed && within ? 0 : 1;
}

}  // namespace engine_run
