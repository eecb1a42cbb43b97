/*
 * Measures the luminance of several grey levels in each cell of the screen, then shows the
 * differences from the centre cell level by level and reports them. Unlike a test with a stepping
 * worker, the thread only queues one UI event, and the whole of RunTest, with its prompts and
 * sleeps, runs inside that event's handler. The patch window's public fields choose what it
 * paints, so they are set before each Redraw. globals::stopThread is checked between readings and
 * prompts, and Event_UpdateUI uses it afterwards to pick the way out.
 */
#include "analysis_engine/UniformityThread.h"

#include <cmath>
#include <memory>

#include "analysis/globals.h"
#include "analysis_engine/CalibrationOffScope.h"
#include "analysis_engine/Measurements.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndNext.h"
#include "fw/thread.h"

namespace {

constexpr int64_t kBeforePromptMs = 200;
constexpr int64_t kBeforeReadingMs = 500;

}  // namespace

// Level 0 gives 128 and level 3 gives 255. Dividing by 3.0 keeps the fraction until the cast drops
// it: level 1 is 170.33, so 170.
int UniformityThread::Grey(int level) { return static_cast<int>(128 + level * 127 / 3.0); }

// Signed: 90 against a centre of 100 gives -10. The negated test also catches a centre that is not
// a number, and returns 0 instead of dividing.
double UniformityThread::DifferencePercent(double luminance, double centre) {
  if (!(centre > 0)) return 0;
  return (luminance - centre) * 100 / centre;
}

XYZColor UniformityThread::Measure(const DeviceColor& colour, int64_t delayMs) {
  std::shared_ptr<wndPatch> patch = wndPatch::Instance();
  patch->patchcolorNS = colour;
  patch->Redraw();
  fw::Thread::Sleep(delayMs);
  return globals::gmeasure ? globals::gmeasure->Measure() : XYZColor{};
}

XYZColor UniformityThread::Measure(fw::Color colour, int64_t delayMs) {
  std::shared_ptr<wndPatch> patch = wndPatch::Instance();
  patch->patchcolor = colour;
  patch->Redraw();
  fw::Thread::Sleep(delayMs);
  return globals::gmeasure ? globals::gmeasure->Measure() : XYZColor{};
}

void UniformityThread::ShowUniformityResults(const std::array<double, kCells>& luminances,
                                             const std::array<double, kCells>& differences, int level) {
  std::shared_ptr<wndPatch> patch = wndPatch::Instance();
  for (int i = 0; i < kCells; ++i) {
    patch->measuredluminance[i] = luminances[i];
    patch->differencepercentage[i] = differences[i];
  }
  patch->IREStep = level;
}

void UniformityThread::Report(const ResultDocument::UniformityLevels& readings) {
  if (globals::gReportXML) ResultDocument::AddUniformity(*globals::gReportXML, readings);
}

// The key and value carry nothing; Event_UpdateUI ignores its arguments, and the event serves only
// to start the test there.
void UniformityThread::Event_TaskRun() { UpdateUI({{"", 0}}); }

void UniformityThread::Event_UpdateUI(const fw::Dictionary&) {
  // The shared windows act on no test of this number; a selector left at 6
  // would make the patch window paint the plain colour.
  globals::currentthread = 2;
  RunTest();
  const TestRun::MainWindowHooks& main = TestRun::MainWindow();
  if (globals::stopThread) {
    // A reading that failed stopped the test without its Cancel: the patch
    // window still covers the screen.
    TestRun::ClosePatchAndTarget();
    if (main.startingPage) main.startingPage();
    if (main.show) main.show();
  } else if (main.nextTest) {
    main.nextTest(2);
  }
}

void UniformityThread::RunTest() {
  std::shared_ptr<wndPatch> patch = wndPatch::Instance();
  patch->Show();
  if (auto hide = TestRun::MainWindow().hide) hide();
  patch->checkboard = false;
  patch->uniformity = true;
  // Lives until RunTest returns, so each early return below ends it as well.
  const CalibrationOffScope calibrationOff;

  const fw::Rect frame{patch->Left(), patch->Top(), patch->Width(), patch->Height()};
  const colorsync::ColorSpace space = patch->m_colorspace;
  // Indexed by level first and cell second, although the loops below fill it cell by cell so that
  // the sensor is placed once per cell.
  ResultDocument::UniformityLevels readings{};
  for (int c = 0; c < kCells; ++c) {
    if (globals::stopThread) return;
    patch->patchnumber = c;
    // Full white is shown while the user places the sensor; the grey levels follow after the
    // prompt.
    patch->patchcolorNS = DeviceColor{space, 1, 1, 1, 1};
    patch->Redraw();
    fw::Thread::Sleep(kBeforePromptMs);
    std::shared_ptr<wndPlaceSensorToMeasureUniformity> prompt = wndPlaceSensorToMeasureUniformity::Instance();
    prompt->PlaceOnCell(c, frame, 3);
    if (!TestRun::Ask(*prompt)) return;
    for (int i = 0; i < kLevels; ++i) {
      // A failed reading stops the run: no later patch is shown or read.
      if (globals::stopThread) return;
      const double v = Grey(i) / 255.0;
      readings[i][c] = Measure(DeviceColor{space, v, v, v, 1}, kBeforeReadingMs);
    }
  }
  // A reading that failed has stopped the run: nothing is shown or kept.
  if (globals::stopThread) return;

  patch->uniformity = false;
  patch->showuniformityresult = true;
  // The reviews run from the brightest level down to level 0.
  for (int k = kLevels - 1; k >= 0; --k) {
    // A display lost during a review stops the test: nothing is kept.
    if (globals::stopThread) return;
    std::array<double, kCells> luminances{}, differences{};
    for (int i = 0; i < kCells; ++i) luminances[i] = readings[k][i].Y;
    // Needs its own loop: the centre's luminance must be in place before any cell is compared with
    // it.
    for (int i = 0; i < kCells; ++i) differences[i] = DifferencePercent(luminances[i], luminances[kCentre]);
    ShowUniformityResults(luminances, differences, k);
    const int64_t percent = wndNextUniformityResult::LevelPercent(k);
    patch->IREpercentage = percent;
    patch->Redraw();
    auto review = std::make_shared<wndNextUniformityResult>();
    review->UniformityText.SetText(wndNextUniformityResult::ReviewText(percent));
    if (!TestRun::Ask(*review)) return;
  }
  // The last review may have been ended by a stop, and the report must not be written then.
  if (globals::stopThread) return;
  Report(readings);
  patch->Hide();
  patch->showuniformityresult = false;
}
