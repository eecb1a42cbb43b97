#include "engine_run_window.h"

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

std::string Number(double value) { return fw::Format(value, "0.0000"); }

// The calibration window with its events printed.
class PrintingCalibrateDialog : public ombrixCalibrateDialog {
 public:
  PrintingCalibrateDialog(std::ostream& out) : ombrixCalibrateDialog(0, false), out_(out) {}

 protected:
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
  void Event_Canceled() override {
    out_ << "window Canceled " << mMsg << "\n";
    ombrixCalibrateDialog::Event_Canceled();
  }

 private:
  std::ostream& out_;
};

void Grab(fw::Window& window, const std::string& folder, const std::string& state) {
  if (folder.empty()) return;
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(fw::FolderItem(folder).Child(state + ".png"));
}

}  // namespace

int64_t RunCalibrateWindow(double continueAfter, const std::string& grabFolder, std::ostream& out) {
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
  bool grabbedMeasuring = false;
  for (int presses = 0; presses < 1000 && !w->isComplete && !canceled; ++presses) {
    if (pauseTicks > 0) MainApp().AllowEventsFor(pauseTicks);
    out << "window Continue " << w->mSampler->mTask << " at " << fw::Format(sim::Now(), "0.0") << "\n";
    w->progressContainerInstance_ContinuePressed();
    if (!grabbedMeasuring) {
      MainApp().AllowEventsFor(6);
      Grab(*w, grabFolder, "measuring");
      grabbedMeasuring = true;
    }
    // Until the run ends or the task waits for the user (a day of sim time at most).
    for (int ticks = 0; ticks < 864000 && !w->isComplete && !canceled && !w->Ended() &&
                        (w->TimerRunning() || !w->progressContainerInstance().CanContinue());
         ticks += 6)
      MainApp().AllowEventsFor(6);
  }
  const int64_t result = w->mMsg;
  if (w->isComplete) {
    MainApp().AllowEventsFor(6);
    Grab(*w, grabFolder, "completed");
    out << "window Finish\n";
    w->progressContainerInstance_ContinuePressed();  // Finish
  }
  if (!w->IsClosed()) w->Close();
  MainApp().AllowEventsFor(1);
  return result;
}

}  // namespace engine_run_window
