// The gallery's page of the main window: the window at rest on each stage
// ("mainwindow-stage-N.png", N from 1) and the slide from the welcome stage
// to the workflow stage where the cubic ease-out stands at 0, 50 and 100 %
// ("mainwindow-slide-0.png", "-50", "-100").
#include "gallery_mainwindow.h"

#include "gallery_render.h"
#include "gallery_page_shell.h"

#include <memory>
#include <string>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/ombrixMainWindow.h"
#include "stages/stages.h"

namespace gallery {
namespace {

// A finished start-up with a colorimeter ready: no start-up sheet.

void WaitUntil(int64_t startMs, int64_t ms) {
  fw::Thread::Sleep(startMs + ms - fw::Microseconds() / 1000);
  fw::DoEvents();
}

}  // namespace

int WriteMainWindowPictures(const fw::FolderItem& folder) {
  PageShell shell;
  SetRunningShell(&shell);
  // The gallery has no measuring application: the calibrating stage is
  // drawn without starting a run.
  stageCalibrating::runWithoutMeasuring = [](stageCalibrating&) {};
  auto window = fw::NewWindow<ombrixMainWindow>();
  window->Show();
  fw::AllowEventsFor(1);
  int written = 0;

  // Where the cubic ease-out of the 500 ms slide stands at 0, 50 and 100 %.
  const int64_t moments[] = {0, 103, 520};
  const char* percents[] = {"0", "50", "100"};
  const int64_t start = fw::Microseconds() / 1000;
  window->stepForward();
  for (int m = 0; m < 3; ++m) {
    WaitUntil(start, moments[m]);
    Render(*window).SaveAsPNG(folder.Child(std::string("mainwindow-slide-") + percents[m] + ".png"));
    ++written;
  }

  auto moveTo = [&](int index) {
    window->bypassLUTsReset = true;
    window->stepTo(index);
    fw::Thread::Sleep(ombrixMainWindow::kSlideMilliseconds + 100);
    fw::DoEvents();
  };
  for (int i = 0; i < static_cast<int>(window->stack.size()); ++i) {
    // The calibrating stage is entered from the welcome stage: from the
    // settings stage the move would first ask for a colorimeter and a display.
    if (i == 4) moveTo(0);
    moveTo(i);
    Render(*window).SaveAsPNG(folder.Child("mainwindow-stage-" + std::to_string(i + 1) + ".png"));
    ++written;
  }
  window->Close();
  fw::DoEvents();
  SetRunningShell(nullptr);
  stageCalibrating::runWithoutMeasuring = nullptr;
  return written;
}

}  // namespace gallery
