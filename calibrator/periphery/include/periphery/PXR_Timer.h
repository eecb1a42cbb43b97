// PXR_Timer, the launcher of the display-analysis application: it writes
// the analysis application's start-up file, gives the colorimeter a fresh
// object, starts the program and then watches the program's lock: the first
// look comes 10 s after the start; while the lock is held the main window
// stays hidden and the launcher looks again every second; once the lock is
// free the main window is shown again and the application brought to the
// front. The launcher keeps itself alive through its own timers and lets go
// when it is done; nobody needs to hold it.
//
// The start-up file is prefs/AnalysisStartup.h's: "pxr_startup" in the main
// application's preference folder, one line left,top,DisplayName,SensorMode.
#pragma once

#include <cstdint>
#include <functional>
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
  // hides and shows); `activate` brings the application to the front
  // (App.DoActivate) once the analysis application has ended.
  static std::shared_ptr<PXR_Timer> New(fw::Window& mainWindow, std::function<void()> activate = {});
  ~PXR_Timer();

  // Starts the analysis application (see the top of this file). A missing
  // program, or one the system does not start, is reported through
  // Utils::DisplayError and no watch begins.
  void GoDisplayAnalysis();
  // True while the analysis application holds its lock.
  static bool PXRIsRunning();
  // The timers' action: at the first look with the lock held, hides the
  // main window and looks again every second; with the lock free (at any
  // look), stops, shows the main window and brings the application to the
  // front.
  void PerformAction();

  // The analysis application's program name: the application's name (a
  // blank added after "Tavrel X2"), "PXR" and ".app", the first "Debug"
  // removed.
  static std::string AnalysisProgramName();
  // The same rule for an application of another name.
  static std::string AnalysisProgramNameFor(std::string applicationName);
  // The program in the installed programs' folder (the folder of this
  // program), found through the companion look-up.
  static fw::FolderItem AnalysisProgram();
  // The start-up file's line.
  static std::string StartupLine(int left, int top, const std::string& displayName, const std::string& sensorMode);
  static fw::FolderItem StartupFile();
  // True while the launcher is watching the lock.
  bool Watching() const { return self_ != nullptr; }

 private:
  PXR_Timer(fw::Window& mainWindow, std::function<void()> activate);
  void Stop();

  std::weak_ptr<fw::Window> mainWindow_;
  std::function<void()> activate_;
  // True from the launch until the first look that finds the program running.
  bool mbTimer1 = false;
  fw::Timer mTimer, mTimer2;
  // Holds the launcher alive while its timers run.
  std::shared_ptr<PXR_Timer> self_;
};
