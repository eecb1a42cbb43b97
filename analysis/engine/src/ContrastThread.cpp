/*
 * Reads a black and a white patch at each of kBrightnessSteps brightness settings, prompting the
 * user before each pair, and reports the readings. The worker only posts a single step; RunTest
 * then does the whole test on the main thread inside Event_UpdateUI. Afterwards the handler brings
 * back the main window when stopThread is set, and otherwise asks for the next test.
 */
#include "analysis_engine/ContrastThread.h"

#include <memory>

#include "analysis/globals.h"
#include "analysis_document/ResultDocument.h"
#include "analysis_engine/CalibrationOffScope.h"
#include "analysis_engine/Measurements.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndTarget.h"
#include "fw/thread.h"

namespace {
constexpr int64_t kSettleMs = 500;
}  // namespace

XYZColor ContrastThread::Measure() { return globals::gmeasure ? globals::gmeasure->Measure() : XYZColor{}; }

XYZColor ContrastThread::Measure(fw::Color colour, int64_t delayMs) {
  std::shared_ptr<wndPatch> patch = wndPatch::Instance();
  patch->patchcolor = colour;
  patch->Redraw();
  fw::Thread::Sleep(delayMs);
  return Measure();
}

XYZColor ContrastThread::Measure(const DeviceColor& colour, int64_t delayMs) {
  std::shared_ptr<wndPatch> patch = wndPatch::Instance();
  patch->patchcolorNS = colour;
  patch->Redraw();
  fw::Thread::Sleep(delayMs);
  return Measure();
}

void ContrastThread::Report(const std::vector<XYZColor>& blacks, const std::vector<XYZColor>& whites) {
  if (globals::gReportXML) ResultDocument::AddContrast(*globals::gReportXML, blacks, whites);
}

void ContrastThread::Event_TaskRun() { UpdateUI({{"", 0}}); }

void ContrastThread::Event_UpdateUI(const fw::Dictionary&) {
  // Kept for the whole handler: a Cancel lets go of the global.
  const std::shared_ptr<Task> keep = shared_from_this();
  RunTest();
  const TestRun::MainWindowHooks& main = TestRun::MainWindow();
  if (globals::stopThread) {
    if (main.startingPage) main.startingPage();
    if (main.show) main.show();
  } else if (main.nextTest) {
    main.nextTest(4);
  }
}

void ContrastThread::RunTest() {
  const TestRun::MainWindowHooks& main = TestRun::MainWindow();
  wndTarget::Instance()->Show();
  if (main.hide) main.hide();
  if (!TestRun::Ask(*wndPlaceSensor::Instance())) return;
  // Built after the sensor prompt, so a Cancel there returns before it exists. From here on each
  // return destroys it, ahead of the next test being asked for.
  const CalibrationOffScope calibrationOff;
  std::shared_ptr<wndPatch> patch = wndPatch::Instance();
  const colorsync::ColorSpace space = patch->m_colorspace;
  const DeviceColor black{space, 0, 0, 0, 1}, white{space, 1, 1, 1, 1};
  patchNSColor = black;
  patch->patchcolorNS = patchNSColor;
  patch->Show();
  wndTarget::HideIfOpen();
  patch->checkboard = true;
  patch->uniformity = false;
  // Full length from the start, because step k writes index k of both lists.
  blacks.assign(kBrightnessSteps, XYZColor{});
  whites.assign(kBrightnessSteps, XYZColor{});
  for (int k = 0; k < kBrightnessSteps; ++k) {
    if (globals::stopThread) return;
    if (!wndOSDSettings::Instance()->Prompt(wndOSDSettings::BrightnessText(k))) return;
    std::shared_ptr<wndProgress> progress = wndProgress::Instance();
    progress->Show();
    progress->Refresh(true);
    // Black and white of a step are read one after the other following a single prompt, so both
    // belong to the same brightness setting.
    blacks[k] = Measure(black, kSettleMs);
    // A failed reading stops the run: the white is not shown or read.
    if (globals::stopThread) return;
    whites[k] = Measure(white, kSettleMs);
    if (globals::stopThread) return;
    progress->Hide();
    fw::Thread::Yield();
  }
  if (auto open = wndPatch::IfOpen()) open->Hide();
  // Reached only when all the steps have been read; the early returns above leave without a
  // report.
  Report(blacks, whites);
}
