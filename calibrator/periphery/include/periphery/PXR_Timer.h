// PXR_Timer, the launcher of the display-analysis application: it writes
// the analysis application's start-up file, gives the colorimeter a fresh
// object, starts the program and then watches the program's lock, keeping
// the main window hidden while the analysis application runs and showing it
// again once it has ended. The launcher keeps itself alive through its own
// timers and lets go when it is done; nobody needs to hold it.
//
// The start-up file is prefs/AnalysisStartup.h's: "pxr_startup" in the main
// application's preference folder, one line left,top,DisplayName,SensorMode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/files.h"
#include "fw/timer.h"
#include "fw/window.h"
#include "prefs/AnalysisStartup.h"

class PXR_Timer : public std::enable_shared_from_this<PXR_Timer> {
 public:
  // The lock the analysis application holds while it runs.
  static constexpr const char* kAnalysisLock = "Tavrel3PXR";
  static constexpr int64_t kFirstLookMilliseconds = 10000;
  static constexpr int64_t kLookAgainMilliseconds = 1000;
  static constexpr const char* kStartupFileName = AnalysisStartup::kFileName;

  // The launcher for the main window (the window it reads its place from,
  // hides and shows).
  static std::shared_ptr<PXR_Timer> New(fw::Window& mainWindow);
  ~PXR_Timer();

  // Starts the analysis application (see the top of this file). A missing
  // program is reported through Utils::DisplayError and nothing else
  // happens.
  void GoDisplayAnalysis();
  // While the analysis lock is held by another process: hides the main
  // window and looks again every second. Once it is free: stops, shows and
  // activates the main window.
  void PerformAction();

  // The analysis application's program name: the application's name (a
  // blank added after "Tavrel X2"), "PXR" and ".app", the first "Debug"
  // removed.
  static std::string AnalysisProgramName();
  // The program in the installed programs' folder (the folder of this
  // program).
  static fw::FolderItem AnalysisProgram();
  // The start-up file's line.
  static std::string StartupLine(int left, int top, const std::string& displayName, const std::string& sensorMode);
  static fw::FolderItem StartupFile();
  // True while the launcher is watching the lock.
  bool Watching() const { return self_ != nullptr; }

 private:
  explicit PXR_Timer(fw::Window& mainWindow);
  void Stop();

  std::weak_ptr<fw::Window> mainWindow_;
  fw::Timer firstLook_, lookAgain_;
  // Holds the launcher alive while its timers run.
  std::shared_ptr<PXR_Timer> self_;
};
