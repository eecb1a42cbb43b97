// The display-analysis application's object: its start-up as a single
// instance ("Tavrel3PXR") in the main application's preference file,
// display records and folders, its one-menu bar (About, Page Setup...,
// Quit), its main window on the display under analysis and its orderly quit.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "fw/application.h"
#include "fw/dialogs.h"
#include "fw/menu.h"
#include "fw/thread.h"
#include "globals/AppInterface.h"
#include "globals/PrintSettings.h"
#include "globals/ReturningDisplays.h"
#include "prefs/FileTypes.h"

class wndMain;

class App : public AppInterface, public PrintSettings {
 public:
  App();
  ~App() override;

  // The start-up, in this order: the page numbers cleared; the lock taken
  // without waiting (held elsewhere: the message "The application is
  // already running in another window" and DoQuit, touching no file; its
  // file in the way: told by Utils::TakeSingleInstanceLock, DoQuit with 1); the
  // plug-in libraries (no callback object), the main application's
  // preference file, the display list and its current display, the display
  // records; the report's own parts; the colour maths and the colorimeter
  // wrapper; the menu bar; the main window, centred on the current display.
  // Without any display: "No monitors found -- exiting application" and
  // DoQuit.
  void Event_Open();
  // Releases the display list.
  void Event_Close();
  // Shows and reports the exception (report kind "ReportPXR") and quits
  // through DoQuit; True when the quit was started.
  bool Event_UnhandledException(std::exception_ptr exception);

  // Releases the lock first (only a copy that took it), then fQuitting,
  // switches the display's calibration back on when a test left it off, asks
  // running report uploads to stop and quits with exit code 0 (or the given
  // one). A second call while quitting does nothing.
  void DoQuit(int exitCode = 0);
  // Brings the application to the front.
  void DoActivate();

  bool _FilePageSetup_Action();
  bool _FileQuit_Action();
  bool _MenuItemAbout_Action();
  // The kept printer setup; nil before the first page setup.
  fw::PrinterSetup* getPrinter() const { return fPrintSetup.get(); }

  // The menu bar: the application menu (About and Quit, Ctrl+Q) and "File"
  // with "Page Setup...".
  static fw::MenuItem MenuBarMac();

  // The manufacturer name of a display's vendor number (of the vendor code
  // when the number is 0); the code itself when the name is not known.
  static std::string GetManufacturerName(int64_t vendorNumber, const std::string& vendorCode);
  // True when the display name contains one of the generic display names
  // of this application's own texts (App.IDS_GenPnPEnglish, ...).
  static bool DisplayNameHasGenericPNP(const std::string& name);

  // --- AppInterface -----------------------------------------------------------------------
  std::optional<fw::FolderItem> HelpFolder() const override { return std::nullopt; }
  fw::Window* MainAppWindow() const override { return nullptr; }
  void Quit(int exitCode) override { DoQuit(exitCode); }
  bool GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const override;
  void DoBeep() override;
  // The program icon beside the test-run dialogs' messages (TavrelXIcon);
  // nil when the resource is missing.
  fw::Picture GetTavrelIcon() const override;

  std::unique_ptr<fw::NamedLock> fMutex;
  bool fMutexEntered = false;
  bool fQuitting = false;
  std::shared_ptr<wndMain> fMainWindow;
  // From the display list on: a display attached again (a test that
  // measured it stopped when it went) gets its profile's table.
  std::unique_ptr<Globals::ReturningDisplays> fReturningDisplays;

  // Tests: how the quit reaches the framework (default: the running
  // application's Quit).
  std::function<void(int)> quitFramework;

 private:
  void QuitFramework(int exitCode);
  bool menusInstalled_ = false;
};

// The analysis application's one declared document type: "xml", ".xml".
namespace FileTypes1 {
const FileType& Xml();
}
