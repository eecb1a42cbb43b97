/*
 * Drives a calibration window the way a user would and logs the run to a stream.
 * RunCalibrateWindow presses Continue, lets events run until the task waits again, and repeats
 * until the run completes or is cancelled; when the brightness panel is what waits,
 * AdjustBrightness takes that turn instead. The window's overridden events, the completion
 * handlers, the reading observer and the loop all write to the same stream, so the order of lines
 * is the order in which things happened. Grab saves pictures of a few states when a folder is
 * given.
 */
#include "engine_run_window.h"

#include <cmath>
#include <memory>

#include "app/App.h"
#include "fw/files.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "sim/sim.h"

namespace engine_run_window {

namespace {

// How long the brightness step waits for the scripted user at most: 2 min of sim time.
constexpr int64_t kBrightnessLimitTicks = 120 * 60;

std::string Number(double value) { return fw::Format(value, "0.0000"); }

// The calibration window with its events printed.
class PrintingCalibrateDialog : public ombrixCalibrateDialog {
 public:
  PrintingCalibrateDialog(std::ostream& out) : ombrixCalibrateDialog(0, false), out_(out) {}

 protected:
  // The base class goes first, so the bounds printed are the ones its opening code has left.
  void Opening() override {
    ombrixCalibrateDialog::Opening();
    out_ << "window Opening " << Left() << "," << Top() << "," << Width() << "," << Height() << "\n";
  }
  void Event_UpdateProgressBar(int64_t value, int64_t maximum) override {
    ombrixCalibrateDialog::Event_UpdateProgressBar(value, maximum);
    out_ << "window UpdateProgressBar " << value << " " << maximum << "\n";
  }
  void Event_Completed() override {
    ombrixCalibrateDialog::Event_Completed();
    out_ << "window Completed \"" << progressContainerInstance().HeaderText() << "\" \""
         << progressContainerInstance().ContinueText() << "\"\n";
  }
  // Unlike the other overrides this prints first, so its line comes before whatever the base
  // handler sets off.
  void Event_Canceled() override {
    out_ << "window Canceled " << mMsg << "\n";
    ombrixCalibrateDialog::Event_Canceled();
  }

 private:
  std::ostream& out_;
};

// The number of the brightness panel's current text ("Current: 118.0 cd/m^2").
double CurrentLuminance(ombrixCalibrateDialog& w) {
  // For "Current: 118.0 cd/m^2" the first space is at index 8, so parsing starts at "118.0". Text
  // without a space gives 0, which lies outside the tolerance of any positive target and keeps the
  // adjustment going.
  const std::string text = w.targetContainerInstance().CurrentText();
  const size_t space = text.find(' ');
  return space == std::string::npos ? 0 : fw::ValLocal(text.substr(space + 1));
}

// The brightness step: readings come every 1.5 s (continuous measuring) or
// at each Update, while the scripted user turns the display's control; the
// panel's button (or Continue) is pressed once a reading lies within 4 % of
// the target or the time is up.
void AdjustBrightness(ombrixCalibrateDialog& w, int64_t limitTicks, std::ostream& out) {
  constexpr int64_t kReadingTicks = 90;
  calibrationBrightnessContainer& panel = w.targetContainerInstance();
  const bool continuous = MainApp().fPrecalContMeas;
  const double target = w.fBarDisplayTgt;
  out << "window Brightness \"" << panel.TargetText() << "\" at " << fw::Format(sim::Now(), "0.0") << "\n";
  // Counts only the waits below, not time spent inside an Update press. A limit of 7200 ticks
  // gives 81 passes, from 0 to 7200 inclusive.
  for (int64_t ticks = 0; ticks <= limitTicks; ticks += kReadingTicks) {
    if (!continuous) w.targetContainerInstance_UpdatePressed();  // one reading, or the end of a met step
    // A hidden panel means the step is already over, so no closing press is made.
    if (!panel.Visible()) return;
    out << "window Brightness \"" << panel.CurrentText() << "\" at " << fw::Format(sim::Now(), "0.0") << "\n";
    // For a target of 120 the margin is 4.8, which accepts 115.2 to 124.8.
    if (std::fabs(CurrentLuminance(w) - target) <= 0.04 * target) break;
    MainApp().AllowEventsFor(kReadingTicks);
  }
  out << "window Brightness done at " << fw::Format(sim::Now(), "0.0") << "\n";
  if (continuous) {
    w.targetContainerInstance_UpdatePressed();  // "Continue"
  } else {
    w.progressContainerInstance_ContinuePressed();
  }
}

}  // namespace

void Grab(fw::Window& window, const std::string& folder, const std::string& state) {
  if (folder.empty()) return;
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(fw::FolderItem(folder).Child(state + ".png"));
}

int64_t RunCalibrateWindow(double continueAfter, const std::string& grabFolder, std::ostream& out) {
  // Seconds become whole ticks, rounded down: 2.5 gives 150. Zero means no pause before Continue
  // and the default limit for the brightness step.
  const int64_t pauseTicks = static_cast<int64_t>(continueAfter * 60);
  auto w = fw::NewWindow<PrintingCalibrateDialog>(out);
  bool canceled = false;
  w->onCalibrationCompleted = [&] {
    out << "window CalibrationCompleted\n";
  };
  w->onCalibrationCanceled = [&] {
    canceled = true;
    out << "window CalibrationCanceled\n";
  };
  out << "class " << w->CalibrateClassName() << "\n";
  // Attached before the first Continue, so readings taken within that press are logged too.
  w->mSampler->mReadingObserver = [&out](const CoreSample::Reading& r) {
    out << r.code << " " << int{r.patch.red} << "," << int{r.patch.green} << "," << int{r.patch.blue};
    if (r.status != 0) {
      out << " failed " << r.status << "\n";
    } else {
      out << " " << Number(r.xyz.X) << " " << Number(r.xyz.Y) << " " << Number(r.xyz.Z) << "\n";
    }
  };
  MainApp().AllowEventsFor(6);
  Grab(*w, grabFolder, "placement");
  bool grabbedMeasuring = false, grabbedBrightness = false;
  calibrationBrightnessContainer& panel = w->targetContainerInstance();
  const auto brightnessStep = [&] { return panel.Visible() && panel.CanUpdate(); };
  // Each pass is one user action, either a Continue or a whole brightness step; the cap of 1000
  // ends a run that keeps asking for more.
  for (int presses = 0; presses < 1000 && !w->isComplete && !canceled; ++presses) {
    if (brightnessStep()) {
      if (!grabbedBrightness) {
        MainApp().AllowEventsFor(1);
        Grab(*w, grabFolder, "brightness");
        grabbedBrightness = true;
      }
      // A given pause replaces the two-minute limit here, so it bounds the adjustment instead of
      // delaying a press.
      AdjustBrightness(*w, pauseTicks > 0 ? pauseTicks : kBrightnessLimitTicks, out);
    } else {
      if (pauseTicks > 0) MainApp().AllowEventsFor(pauseTicks);
      out << "window Continue " << w->mSampler->mTask << " at " << fw::Format(sim::Now(), "0.0") << "\n";
      w->progressContainerInstance_ContinuePressed();
    }
    if (!grabbedMeasuring) {
      MainApp().AllowEventsFor(6);
      Grab(*w, grabFolder, "measuring");
      grabbedMeasuring = true;
    }
    // Until the run ends or the task waits for the user (a day of sim time at most).
    for (int ticks = 0; ticks < 864000 && !w->isComplete && !canceled && !w->Ended() &&
                        !brightnessStep() && (w->TimerRunning() || !w->progressContainerInstance().CanContinue());
         ticks += 6)
      MainApp().AllowEventsFor(6);
  }
  // Read before Finish and Close, so neither can change the result that is returned.
  const int64_t result = w->mMsg;
  if (w->isComplete) {
    MainApp().AllowEventsFor(6);
    Grab(*w, grabFolder, "completed");
    out << "window Finish\n";
    w->progressContainerInstance_ContinuePressed();  // Finish
  }
  // A cancel or Finish may have closed the window already.
  if (!w->IsClosed()) w->Close();
  MainApp().AllowEventsFor(1);
  return result;
}

}  // namespace engine_run_window
