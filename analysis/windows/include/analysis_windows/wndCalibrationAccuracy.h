// The colour-accuracy test's chooser of a reference set: "Select file with
// measurements in the list below:" and a pop-up of the ".txt" items (any
// letter case) of the reference folder, in the folder's order (by name),
// the first selected. OK (the default: Return and Enter push it) keeps the
// chosen item in globals::mCalibrationAccuracyFile, closes the chooser, sets
// the test selector to 6 and starts the test; Cancel (not the window's
// cancel button: Escape does nothing) returns the main window to its first
// page, hides the target window and closes the chooser; so does the user's
// close of the chooser. Without the folder the chooser says so, returns the
// main window to its first page and closes itself; the target window stays.
//
// The test sits above the windows: its starter is set by whoever links it
// (CalibrationAccuracyThread::RegisterWithChooser).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "analysis_windows/TestRunDialog.h"

class wndCalibrationAccuracy : public TestRunDialog {
 public:
  static constexpr const char* kNoFolder = "Can't find folder '/Data/PXR' ";
  static constexpr const char* kNoFile = "You should select the file";

  wndCalibrationAccuracy();
  static std::shared_ptr<wndCalibrationAccuracy> Instance();
  static void CloseIfOpen();
  // Whether an open chooser waits for the person (neither OK nor Cancel
  // has ended it).
  static bool Waiting();
  // A stop of the run while the chooser waits: it closes without its own
  // Cancel (the stop's way out brings the main window back).
  static void EndIfOpen();
  // What OK calls last to start the test (nothing when unset).
  static std::function<void()>& Starter();

  fw::PopupMenu& mSelectFile;
  fw::PushButton& Cancel;
  fw::PushButton& cmdOKforMeasurement;

  void cmdOKforMeasurement_Action();
  void Cancel_Action();

 protected:
  void Event_Opening() override;
  // The user's close (Alt+F4, the close box) is its Cancel: the run ends
  // with the main window back, not with the target window left alone.
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  // Back to the main window's first page, shown.
  static void MainWindowToFirstPage();
  bool done_ = false;
};
