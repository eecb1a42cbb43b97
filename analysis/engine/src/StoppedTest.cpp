#include "analysis_engine/StoppedTest.h"

#include "analysis/globals.h"
#include "analysis_document/ResultDocument.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_windows/RunWindows.h"
#include "fw/events.h"

namespace StoppedTest {

namespace {
// The run's last test: the main window's sequence ends after it.
constexpr int kLastTest = 6;
}  // namespace

std::string TestName(int64_t number) {
  namespace S = pxr::PXR_Strings1;
  switch (number) {
    case 1: return S::kGamut();
    case 2: return S::kScreenUniformity();
    case 3: return S::kToneResponse();
    case 4: return S::kWhiteLuminanceAndContrast();
    case 5: return S::kWhitePointAtDifferentOSDSettings();
    case 6: return S::kCalibrationAccuracy();
    default: return "";
  }
}

bool FinishedTestsKept() { return globals::gReportXML && ResultDocument::HasTestSection(*globals::gReportXML); }

std::string Message(int64_t number, const std::string& reason, const std::string& advice) {
  const std::string name = TestName(number);
  std::string text = reason + (name.empty() ? " The test" : " The test \"" + name + "\"") + " has been stopped";
  text += FinishedTestsKept() ? ": the report that follows holds the tests finished before it and shows the others "
                                "as not performed."
                              : " and nothing of the run was kept.";
  if (!advice.empty()) text += " " + advice;
  return text;
}

void KeepFinishedTests() {
  if (!FinishedTestsKept()) return;
  // A test that measures on the main thread is still inside its handler
  // here: the run ends after it has returned to the event loop.
  fw::CallLater(0, [] {
    const TestRun::MainWindowHooks& main = TestRun::MainWindow();
    if (FinishedTestsKept() && main.nextTest) main.nextTest(kLastTest);
  });
}

}  // namespace StoppedTest
