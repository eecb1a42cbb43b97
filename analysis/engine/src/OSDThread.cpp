/*
 * Takes one black and one white reading for each row of display settings and hands them to the
 * report. Body runs on the worker and leaves the window work to Event_UpdateUI as numbered steps:
 * Post queues a step and suspends until it is released, so a patch is painted before it is read.
 * That alternation is also what hands titles, blacks, whites and patchNSColor from one side to the
 * other. A set globals::stopThread makes steps 0 to 4 stop the task, while step 5 closes the run
 * in either case.
 */
#include "analysis_engine/OSDThread.h"

#include <memory>

#include "analysis/globals.h"
#include "analysis_engine/Measurements.h"
#include "analysis_document/ResultDocument.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndTarget.h"
#include "fw/thread.h"

namespace {

// Uses IfOpen so that asking for the colour space never opens a patch window; with none open, a
// default colour space is returned.
colorsync::ColorSpace PatchSpace() {
  if (std::shared_ptr<wndPatch> patch = wndPatch::IfOpen()) return patch->m_colorspace;
  return {};
}

void ShowPatch(const std::shared_ptr<wndPatch>& patch, std::optional<DeviceColor> colour) {
  patch->patchcolorNS = std::move(colour);
  patch->Redraw();
}

}  // namespace

XYZColor OSDThread::Measure() { return globals::gmeasure ? globals::gmeasure->Measure() : XYZColor{}; }

XYZColor OSDThread::Measure(fw::Color colour, int64_t delayMs) {
  std::shared_ptr<wndPatch> patch = wndPatch::Instance();
  patch->patchcolor = colour;
  patch->Redraw();
  fw::Thread::Sleep(delayMs);
  return Measure();
}

XYZColor OSDThread::Measure(const DeviceColor& colour, int64_t delayMs) {
  ShowPatch(wndPatch::Instance(), colour);
  fw::Thread::Sleep(delayMs);
  return Measure();
}

void OSDThread::Report(const std::vector<std::string>& titles, const std::vector<XYZColor>& blacks,
                       const std::vector<XYZColor>& whites) {
  if (globals::gReportXML) ResultDocument::AddOSD(*globals::gReportXML, titles, blacks, whites);
}

std::vector<std::string> OSDThread::Rows() {
  const auto& rows = TestRun::MainWindow().osdSettings;
  return rows ? rows() : std::vector<std::string>{};
}

// Only step 2 carries the row index. False means the task or the run was stopped, and Body then
// returns at once.
bool OSDThread::Post(int64_t where, int64_t i) {
  if (where == 2)
    UpdateUI({{"where", where}, {"i", i}});
  else
    UpdateUI({{"where", where}});
  return WaitForUI(where) && !globals::stopThread;
}

void OSDThread::Event_TaskRun() {
  Body();
  // However the body ended, the display gets its calibrated curves back
  // (the Cancel has loaded them already; loading them again does no harm).
  if (globals::gCalibrationOff) globals::CalibrationOn();
}

void OSDThread::Body() {
  if (!Post(0)) return;
  // Comes after the placement step, so a stop during that prompt leaves the curves loaded. The
  // early returns below rely on Event_TaskRun to load them again.
  globals::CalibrationOff();
  if (!Post(1)) return;
  for (size_t i = 0; i < titles.size(); ++i) {
    if (!Post(2, static_cast<int64_t>(i))) return;
    const colorsync::ColorSpace space = PatchSpace();
    patchNSColor = DeviceColor{space, 0, 0, 0, 1};
    if (!Post(3)) return;
    const XYZColor black = Measure();
    // Checked between reading and storing, so that a value taken while the run was being stopped
    // does not reach the results.
    if (Stopped() || globals::stopThread) return;
    blacks[i] = black;
    patchNSColor = DeviceColor{space, 1, 1, 1, 1};
    if (!Post(3)) return;
    const XYZColor white = Measure();
    if (Stopped() || globals::stopThread) return;
    whites[i] = white;
    if (!Post(4)) return;
    fw::Thread::Yield();
  }
  globals::CalibrationOn();
  // Posted without a wait: the worker has nothing left to do, and the queued step is still
  // delivered after it ends.
  UpdateUI({{"where", 5}});
}

void OSDThread::Event_UpdateUI(const fw::Dictionary& arguments) {
  if (!arguments.HasKey("where")) return;
  const int64_t where = arguments.Value("where").IntegerValue();
  const TestRun::MainWindowHooks& main = TestRun::MainWindow();
  // Step 5 is left out because it has its own branch for a stopped run, which brings the main
  // window back.
  if (where >= 0 && where <= 4 && globals::stopThread) {
    // The run was stopped: the step is not done, and the worker waiting for
    // it ends instead of waiting for ever.
    Stop();
    return;
  }
  switch (where) {
    case 0: {
      wndTarget::Instance()->Show();
      if (main.hide) main.hide();
      // The step ends with the prompt; the next one is dropped when the
      // run was stopped while it waited.
      TestRun::Ask(*wndPlaceSensor::Instance());
      break;
    }
    case 1: {
      std::shared_ptr<wndPatch> patch = wndPatch::Instance();
      patch->Show();
      wndTarget::CloseIfOpen();
      patch->checkboard = false;
      patch->uniformity = false;
      const size_t rows = Rows().size();
      // Body loops over titles.size(), so the three lists are sized before the worker is released:
      // 3 rows give 3 rounds, no rows lead straight to step 5.
      blacks.assign(rows, XYZColor{});
      whites.assign(rows, XYZColor{});
      titles.assign(rows, std::string());
      ResumeStep(1);
      break;
    }
    case 2: {
      const int64_t i = arguments.Value("i").IntegerValue();
      const std::vector<std::string> rows = Rows();
      // The rows are fetched afresh here; if there are now fewer than at step 1, the title stays
      // empty and the lists keep their size.
      if (i >= 0 && static_cast<size_t>(i) < titles.size())
        titles[i] = static_cast<size_t>(i) < rows.size() ? rows[i] : std::string();
      if (!globals::MeasureOSDonce && i >= 0 && static_cast<size_t>(i) < titles.size()) {
        if (!wndOSDSettings::Instance()->Prompt(wndOSDSettings::PresetText(titles[i])) || Stopped()) return;
      }
      std::shared_ptr<wndProgress> progress = wndProgress::Instance();
      progress->Show();
      progress->Refresh(true);
      ResumeStep(2);
      break;
    }
    case 3:
      ShowPatch(wndPatch::Instance(), patchNSColor);
      ResumeStep(3);
      break;
    case 4:
      if (auto progress = fw::detail::FindOpenWindow(typeid(wndProgress))) progress->Hide();
      ResumeStep(4);
      break;
    case 5:
      if (auto patch = wndPatch::IfOpen()) patch->Hide();
      if (globals::stopThread) {
        if (main.startingPage) main.startingPage();
        if (main.show) main.show();
      } else {
        Report(titles, blacks, whites);
        if (main.nextTest) main.nextTest(5);
      }
      break;
    default:
      break;
  }
}
