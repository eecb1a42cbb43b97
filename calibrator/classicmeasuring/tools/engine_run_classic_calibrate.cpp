// engine-run --window classic-calibrate: the classic calibration window
// driven as a user at the display would, on the virtual hardware.
#include "engine_run_classic_calibrate.h"

#include <cmath>
#include <memory>

#include "app/App.h"
#include "classicmeasuring/CalibrateDialog.h"
#include "engine_run_window.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/window.h"
#include "measuring/BrightnessRules.h"
#include "sim/sim.h"

namespace engine_run {

namespace {

constexpr int64_t kStepTicks = 6;
constexpr int kMostWaits = 40000;

std::string Number(double v) { return fw::Format(v, "0.0000"); }

// The brightness panel: a reading every 1.5 s (continuous measuring) or at
// each press of Update, while the scripted user turns the display's
// control; Continue once a reading lies within 4 % of the target or the
// time is up.
void AdjustBrightness(CalibrateDialog& w, int64_t limitTicks, std::ostream& out) {
  constexpr int64_t kReadingTicks = 90;
  const bool continuous = MainApp().fPrecalContMeas;
  const CBarDisplay& bar = w.m_BarDisplay();
  out << "brightness target " << fw::Format(bar.GetTgt(), "0.00") << " at " << fw::Format(sim::Now(), "0.0") << "\n";
  int64_t ticks = 0;
  for (; ticks <= limitTicks; ticks += kReadingTicks) {
    if (!continuous) w.ID_Update().Press();
    if (!bar.Visible() || w.IsClosed()) return;
    if (w.ID_Continue().Enabled()) {
      out << "brightness " << fw::Format(bar.mCurVal, "0.00") << " at " << fw::Format(sim::Now(), "0.0") << "\n";
      if (std::fabs(bar.mCurVal - bar.GetTgt()) <= brightness::kTolerance * bar.GetTgt()) break;
    }
    MainApp().AllowEventsFor(kReadingTicks);
  }
  out << "brightness done at " << fw::Format(sim::Now(), "0.0") << "\n";
  w.ID_Continue().SetEnabled(true);
  w.ID_Continue().Press();
}

}  // namespace

int RunClassicCalibrateWindow(double continueAfter, const std::string& grabFolder, std::ostream& out) {
  // Shown as DoModal would show it, without its modal loop.
  auto window = fw::NewWindow<CalibrateDialog>();
  out << "class " << window->ClassName() << "\n";
  window->mSampler->mReadingObserver = [&out](const CoreSample::Reading& r) {
    out << r.code << " " << int{r.patch.red} << "," << int{r.patch.green} << "," << int{r.patch.blue};
    if (r.status != 0) {
      out << " failed " << r.status << "\n";
    } else {
      out << " " << Number(r.xyz.X) << " " << Number(r.xyz.Y) << " " << Number(r.xyz.Z) << "\n";
    }
  };
  window->Show();
  window->FinishCreateSelf(0);
  bool grabbedMeasuring = false;
  for (int i = 0; i < kMostWaits && !window->Ended() && !window->IsClosed(); ++i) {
    MainApp().AllowEventsFor(kStepTicks);
    if (!grabbedMeasuring && !window->Ended()) {
      engine_run_window::Grab(*window, grabFolder, "measuring");
      grabbedMeasuring = true;
    }
    fw::PushButton& next = window->ID_Continue();
    if (!window->Ended() && !window->TimerRunning() && window->m_BarDisplay().Visible()) {
      AdjustBrightness(*window, static_cast<int64_t>(continueAfter * 60), out);
      continue;
    }
    if (!window->Ended() && !window->TimerRunning() && next.Visible() && next.Enabled()) next.Press();
  }
  // The window stays open at its end until Finish.
  if (window->IsCompleted() && !window->IsClosed()) {
    MainApp().AllowEventsFor(1);
    engine_run_window::Grab(*window, grabFolder, "completed");
    window->ID_Cancel().Press();
  }
  fw::DoEvents();
  out << "result " << window->mMsg << "\n";
  const bool completed = window->mMsg == 1;
  if (!window->IsClosed()) window->Close();
  fw::DoEvents();
  return completed ? 0 : 1;
}

}  // namespace engine_run
