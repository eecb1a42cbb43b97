#include "analysis_engine/GammutThread.h"

#include <array>
#include <memory>

#include "analysis/globals.h"
#include "analysis_document/ResultDocument.h"
#include "analysis_engine/Measurements.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndTarget.h"

namespace {

colorsync::ColorSpace PatchSpace() {
  if (std::shared_ptr<wndPatch> patch = wndPatch::IfOpen()) return patch->m_colorspace;
  return {};
}

}  // namespace

XYZColor GammutThread::Measure() { return globals::gmeasure ? globals::gmeasure->Measure() : XYZColor{}; }

void GammutThread::Report(const XYZColor& black, const XYZColor& red, const XYZColor& green, const XYZColor& blue,
                          const XYZColor& white) {
  if (globals::gReportXML) ResultDocument::AddGamut(*globals::gReportXML, black, red, green, blue, white);
}

bool GammutThread::WaitUntil(int64_t where, const int64_t& done, int64_t count) {
  while (done < count) {
    if (!WaitForUI(where) || globals::stopThread) return false;
  }
  return !Stopped() && !globals::stopThread;
}

void GammutThread::Event_TaskRun() {
  // A body that ends early (stopped, or by an exception) gives the display
  // its calibrated curves back; a completed one leaves that to its end step.
  try {
    Body();
  } catch (...) {
    if (globals::gCalibrationOff) globals::CalibrationOn();
    throw;
  }
  if (globals::gCalibrationOff && (Stopped() || globals::stopThread)) globals::CalibrationOn();
}

void GammutThread::Body() {
  UpdateUI({{"where", 0}});
  globals::CalibrationOff();
  UpdateUI({{"where", 11}});
  if (!WaitUntil(11, setUp_, 1)) return;
  // Black, red, green, blue, white.
  static constexpr std::array<std::array<double, 3>, 5> kPatches{
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}};
  std::array<XYZColor, 5> readings{};
  for (size_t p = 0; p < kPatches.size(); ++p) {
    patchNSColor = DeviceColor{PatchSpace(), kPatches[p][0], kPatches[p][1], kPatches[p][2], 1};
    UpdateUI({{"where", 1}});
    if (!WaitUntil(1, painted_, static_cast<int64_t>(p) + 1)) return;
    readings[p] = Measure();
    if (Stopped() || globals::stopThread) return;
  }
  // The section is in the document before the end step hands the run on.
  Report(readings[0], readings[1], readings[2], readings[3], readings[4]);
  UpdateUI({{"where", 2}});
}

void GammutThread::Event_UpdateUI(const fw::Dictionary& arguments) {
  if (!arguments.HasKey("where")) return;
  if (globals::stopThread) {
    // The run was stopped: no step is done and the waiting worker ends.
    Stop();
    return;
  }
  const TestRun::MainWindowHooks& main = TestRun::MainWindow();
  switch (arguments.Value("where").IntegerValue()) {
    case 0:
      wndTarget::Instance()->Show();
      if (main.hide) main.hide();
      // The step ends with the prompt; the next one is dropped when the
      // run was stopped while it waited.
      TestRun::Ask(*wndPlaceSensor::Instance());
      break;
    case 11: {
      std::shared_ptr<wndPatch> patch = wndPatch::Instance();
      patch->Show();
      wndTarget::HideIfOpen();
      patch->checkboard = false;
      patch->uniformity = false;
      std::shared_ptr<wndProgress> progress = wndProgress::Instance();
      progress->Show();
      progress->Refresh(true);
      ++setUp_;
      ResumeStep(11);
      break;
    }
    case 1: {
      std::shared_ptr<wndPatch> patch = wndPatch::Instance();
      patch->patchcolorNS = patchNSColor;
      patch->Redraw();
      ++painted_;
      ResumeStep(1);
      break;
    }
    case 2:
      if (auto progress = fw::detail::FindOpenWindow(typeid(wndProgress))) progress->Hide();
      globals::CalibrationOn();
      if (main.nextTest) main.nextTest(1);
      break;
    default:
      break;
  }
}
