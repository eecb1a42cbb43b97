// engine-run's --window check: the check-calibration window run offscreen on
// the display being calibrated, from placement to Finish (Continue whenever
// the task waits), then the check-calibration summary over a window of its
// own, as the calibrating stage shows it. With a calibration task, that
// calibration runs first through a plain measuring window that covers the
// display. Prints "calibration RESULT" for it, "check RESULT", one line per
// row ("gamma CURRENT TARGET pass|fail|-", "white-point ...",
// "brightness ...", "-" for a row without a mark), "passed yes|no" and
// "record written|unchanged".
#include "engine_run_check.h"

#include <iostream>
#include <memory>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "globals/Globals.h"
#include "infowindows/Patch.h"
#include "measuring/OmbrixCoreSampleDialog.h"
#include "measuring/modalVorpinSummary.h"
#include "measuring/ombrixVorpinDialog.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace engine_run {
namespace {

constexpr int64_t kTicksPerWait = 6;
constexpr int kMostWaits = 20000;

// A measuring window whose patch covers the whole display it is placed on.
class CoveringWindow : public TavrelUI::OmbrixCoreSampleDialog {
 public:
  CoveringWindow() : patch(Add<Patch>("patch", 0, 0, 100, 100)) {
    SetKind(fw::WindowKind::Borderless);
    mPatch = &patch;
    SetVisible(true);
  }
  Patch& patch;

 protected:
  void Opening() override {
    PositionWindow(Globals::gGamma.GetMonitorHandle(), 4);
    patch.SetBounds(fw::Rect{0, 0, Width(), Height()});
  }
};

void WaitABit() { fw::AllowEventsFor(kTicksPerWait); }

int64_t Calibrate(CoreSample& task) {
  auto window = fw::NewWindow<CoveringWindow>();
  window->mSampler = &task;
  window->FinishCreateSelf(0);
  window->OnOK();
  for (int i = 0; i < kMostWaits && !window->Ended() && !window->IsClosed(); ++i) {
    WaitABit();
    if (!window->Ended() && !window->TimerRunning()) window->OnOK();  // Continue
  }
  const int64_t result = window->mMsg;
  window->Close();
  return result;
}

// The marks are told apart by their colour: green passes, red fails.
const char* MarkText(const fw::Canvas& mark) {
  const fw::Picture picture = mark.Backdrop();
  if (!picture) return "-";
  const fw::Color c = picture.Pixel(picture.Width() / 5, picture.Height() / 2);
  return c.green > c.red ? "pass" : "fail";
}

}  // namespace

int RunCheckWindow(CoreSample* calibration) {
  if (calibration) {
    const int64_t result = Calibrate(*calibration);
    std::cout << "calibration " << result << "\n";
    if (result != 1) return 1;
  }

  auto check = fw::NewWindow<ombrixVorpinDialog>();
  int64_t result = 0;
  check->onCalibrationCompleted = [&result](ombrixVorpinDialog& w) {
    result = 1;
    w.Close();
  };
  check->onCalibrationCanceled = [&result](ombrixVorpinDialog& w) {
    result = 2;
    w.Close();
  };
  WaitABit();
  check->progressContainerInstance_ContinuePressed();
  for (int i = 0; i < kMostWaits && result == 0 && !check->IsClosed(); ++i) {
    WaitABit();
    if (!check->TimerRunning() && check->progressContainerInstance().CanContinue())
      check->progressContainerInstance_ContinuePressed();  // Continue, at the end Finish
  }
  std::cout << "check " << result << "\n";
  if (result != 1) return 1;

  const std::string before = DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated");
  auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetBounds(fw::Rect{100, 100, 800, 560});
  window->Show();
  auto made = std::make_unique<modalVorpinSummary>();
  modalVorpinSummary& summary = *made;
  TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(made)), window.get());
  fw::AllowEventsFor((TavrelUI::OmbrixModal::kSlideMilliseconds + 100) * 60 / 1000);
  const struct {
    const char* name;
    const fw::Label& current;
    const fw::Label& target;
  } rows[] = {{"gamma", summary.valueGammaCurrent, summary.valueGammaTarget},
              {"white-point", summary.valueWhitePointCurrent, summary.valueWhitePointTarget},
              {"brightness", summary.valueBrightnessCurrent, summary.valueBrightnessTarget}};
  for (size_t i = 0; i < 3; ++i) {
    std::cout << rows[i].name << " " << rows[i].current.Text() << " " << rows[i].target.Text() << " "
              << MarkText(*summary.canvasesValid[i]) << "\n";
  }
  const bool passed = summary.DisplayFlags();
  const std::string after = DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated");
  std::cout << "passed " << (passed ? "yes" : "no") << "\n";
  std::cout << "record " << (after != before ? "written" : "unchanged") << "\n";
  window->Close();
  return passed ? 0 : 1;
}

}  // namespace engine_run
