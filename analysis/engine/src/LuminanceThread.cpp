/*
 * Measures a tone series: a ramp of greys from black upward, shown without the calibration, one
 * set of readings per run of the task. Body, on the worker, posts steps to Event_UpdateUI and
 * waits in WaitUntil for the matching counter (setUp_, painted_ or ended_) before it goes on.
 * Sets, titles and counters are kept from run to run, so a further run adds a set, and Report
 * writes the sets together.
 */
#include "analysis_engine/LuminanceThread.h"

#include <memory>

#include "analysis/globals.h"
#include "analysis_document/ResultDocument.h"
#include "analysis_engine/Measurements.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndTarget.h"
#include "fw/thread.h"

namespace {

colorsync::ColorSpace PatchSpace() {
  if (std::shared_ptr<wndPatch> patch = wndPatch::IfOpen()) return patch->m_colorspace;
  return {};
}

}  // namespace

XYZColor LuminanceThread::Measure() { return globals::gmeasure ? globals::gmeasure->Measure() : XYZColor{}; }

void LuminanceThread::Report() {
  if (!globals::gReportXML) return;
  std::vector<std::vector<XYZColor>> sets;
  // Bounded by mLum as well, since a run that ends before its resize has raised mSetIndex without
  // storing a set.
  for (int64_t i = 0; i <= mSetIndex && i < static_cast<int64_t>(mLum.size()); ++i) sets.push_back(mLum[i]);
  ResultDocument::AddTone(*globals::gReportXML, mTitle, sets);
}

bool LuminanceThread::WaitUntil(int64_t where, const int64_t& done, int64_t count) {
  while (done < count) {
    if (!WaitForUI(where) || globals::stopThread) return false;
  }
  return !Stopped() && !globals::stopThread;
}

void LuminanceThread::Event_TaskRun() {
  try {
    Body();
  } catch (...) {
    if (globals::gCalibrationOff) globals::CalibrationOn();
    throw;
  }
  // A completed Body has already switched the calibration back on; this serves its early returns.
  if (globals::gCalibrationOff) globals::CalibrationOn();
}

void LuminanceThread::Body() {
  ++mSetIndex;
  const int64_t set = mSetIndex;
  // The counters go on from earlier runs, so the targets are relative to their present values:
  // with painted_ at 9, the first grey waits for 10.
  const int64_t painted = painted_, ended = ended_;
  UpdateUI({{"where", 1}});
  globals::CalibrationOff();
  UpdateUI({{"where", 2}});
  if (!WaitUntil(2, setUp_, set + 1)) return;
  // Only grows the list, which leaves the earlier sets as they are.
  if (static_cast<int64_t>(mLum.size()) < set + 1) mLum.resize(set + 1, std::vector<XYZColor>(kSteps));
  for (int i = 0; i < kSteps; ++i) {
    // Eighths of the full value: i = 4 gives 0.5 in all three channels.
    const double v = i / 8.0;
    patchNSColor = DeviceColor{PatchSpace(), v, v, v, 1};
    UpdateUI({{"where", 3}});
    if (!WaitUntil(3, painted_, painted + i + 1)) return;
    const XYZColor reading = Measure();
    if (Stopped() || globals::stopThread) return;
    // Stored after the stop test, as a stopped Measure returns zeros.
    mLum[set][i] = reading;
    fw::Thread::Yield();
  }
  UpdateUI({{"where", 4}});
  globals::CalibrationOn();
  UpdateUI({{"where", 5}});
  // Keeps the worker from ending before step 5 has run on the main thread.
  WaitUntil(5, ended_, ended + 1);
}

void LuminanceThread::Event_UpdateUI(const fw::Dictionary& arguments) {
  if (!arguments.HasKey("where")) return;
  const int64_t where = arguments.Value("where").IntegerValue();
  const TestRun::MainWindowHooks& main = TestRun::MainWindow();
  if (globals::stopThread) {
    // A stopped run: the main window back on its first page (the end step),
    // no step done, and the waiting worker ends.
    if (where == 5) {
      if (main.startingPage) main.startingPage();
      if (main.show) main.show();
    }
    Stop();
    return;
  }
  switch (where) {
    case 1:
      wndTarget::Instance()->Show();
      if (main.hide) main.hide();
      // The step ends with the prompt; the next one is dropped when the
      // run was stopped while it waited.
      TestRun::Ask(*wndPlaceSensor::Instance());
      break;
    case 2: {
      std::shared_ptr<wndPatch> patch = wndPatch::Instance();
      patch->Show();
      std::shared_ptr<wndProgress> progress = wndProgress::Instance();
      progress->Show();
      progress->Refresh(true);
      wndTarget::CloseIfOpen();
      patch->checkboard = false;
      patch->uniformity = false;
      patch->showuniformityresult = false;
      ++setUp_;
      ResumeStep(2);
      break;
    }
    case 3: {
      std::shared_ptr<wndPatch> patch = wndPatch::Instance();
      patch->patchcolorNS = patchNSColor;
      patch->Redraw();
      ++painted_;
      ResumeStep(3);
      break;
    }
    case 4:
      if (auto progress = fw::detail::FindOpenWindow(typeid(wndProgress))) progress->Hide();
      if (auto patch = wndPatch::IfOpen()) patch->Hide();
      // Without a hook an empty title is added, so a completed set still gets its entry.
      mTitle.push_back(main.gammaText ? main.gammaText() : std::string());
      break;
    case 5: {
      // The series may be let go below: the task is kept until this step ends.
      const std::shared_ptr<Task> keep = shared_from_this();
      ++ended_;
      // A single measurement is reported at once and the run moves on; otherwise page 8 comes up
      // and the series stays open.
      if (globals::MeasureLuminanceOnlyOnce) {
        Report();
        if (main.releaseToneSeries) main.releaseToneSeries();
        if (main.nextTest) main.nextTest(3);
      } else {
        if (main.page) main.page(8);
        if (main.show) main.show();
        if (main.focusNewMeasurement) main.focusNewMeasurement();
      }
      ResumeStep(5);
      break;
    }
    default:
      break;
  }
}
