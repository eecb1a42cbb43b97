// engine-run --window precal: the pre-calibration window driven as a user
// at the display would, on the virtual hardware.
#include "engine_run_precal.h"

#include <memory>
#include <string>

#include "app/App.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "measuring/ombrixPreCalDialog.h"
#include "sim/sim.h"
#include "tasks/PreCal.h"

namespace engine_run {

namespace {

// Ticks run at 60 a second, so waits of 6 ticks poll the window every 0.1 s, and 90 ticks match
// one reading period.
constexpr int64_t kStepTicks = 6;
constexpr int64_t kMeasuringTicks = 90;  // the measuring timer's 1.5 s

std::string Number(double value) { return fw::Format(value, "0.0000"); }

}  // namespace

void PrintReadings(CoreSample& task, std::ostream& out) {
  // The observer keeps a reference to the stream, so the stream must outlive the task or the
  // observer must be replaced first.
  task.mReadingObserver = [&out](const CoreSample::Reading& r) {
    out << r.code << " " << int{r.patch.red} << "," << int{r.patch.green} << "," << int{r.patch.blue};
    if (r.status != 0) {
      out << " failed " << r.status << "\n";
    } else {
      out << " " << Number(r.xyz.X) << " " << Number(r.xyz.Y) << " " << Number(r.xyz.Z) << "\n";
    }
  };
}

int RunPreCalWindow(int64_t kelvin, double seconds, std::ostream& out) {
  // Set before the window is created, so its opening code already sees these values.
  MainApp().fPrecalContMeas = true;
  Globals::gGamma.Set(plugins::LumtraProperty::mHasRGBSliders, 1);
  Globals::gGamma.SetTargetWhitePoint(kelvin);

  auto window = fw::NewWindow<ombrixPreCalDialog>(0);
  std::string ending;
  window->onCalibrationCompleted = [&](ombrixPreCalDialog&) { ending = "CalibrationCompleted"; };
  window->onCalibrationCanceled = [&](ombrixPreCalDialog&) { ending = "CalibrationCanceled"; };
  fw::DoEvents();

  window->progressContainerInstance_ContinuePressed();
  if (auto* task = dynamic_cast<PreCal*>(window->mSampler)) PrintReadings(*task, out);
  while (ending.empty() && window->TimerRunning()) MainApp().AllowEventsFor(kStepTicks);

  precalibrationTargetContainer& panel = window->targetContainerInstance();
  const double end = sim::Now() + seconds;
  std::string shown;
  // Whichever comes first ends the wait: an ending event, the panel hidden, a white within
  // tolerance or the deadline. The deadline is tested only between waits, so with 10 seconds
  // allowed the seventh wait of 1.5 s still starts at 9.0 and ends at 10.5.
  while (ending.empty() && panel.Visible() && panel.mWithinTolerance != 1 && sim::Now() < end) {
    MainApp().AllowEventsFor(kMeasuringTicks);
    const std::string reading = panel.ValueColor() + ", " + panel.ValueKelvin() + ", " + panel.DifferenceColor();
    // An unchanged reading prints nothing, so the log has a line per change, not per period.
    if (reading == shown) continue;
    shown = reading;
    out << "reading " << fw::Format(sim::Now(), "0.0") << ": " << reading << ", "
        << (panel.mWithinTolerance == 1 ? "within" : "outside") << "\n";
  }
  // Taken before Continue is pressed, so that the press cannot alter the verdict that is printed
  // and returned.
  const bool within = panel.mWithinTolerance == 1;
  if (ending.empty()) window->progressContainerInstance_ContinuePressed();
  out << ending << "\n";
  out << "result " << (within ? "within" : "outside") << "\n";
  const bool completed = ending == "CalibrationCompleted" && window->isComplete;
  window->Close();
  fw::DoEvents();
  // Groups as (completed && within) ? 0 : 1.
  return completed && within ? 0 : 1;
}

}  // namespace engine_run
