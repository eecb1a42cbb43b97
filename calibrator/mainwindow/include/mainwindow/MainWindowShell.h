// What the main window asks of the application shell: the colorimeter
// checks before a calibration, the projector instructions and the two facts
// of the run that decide whether the start-up checklist is shown. The
// application object implements it and installs itself at start-up; tests
// and tools install their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fw/menu.h"

class AppDialog;
namespace fw {
class Window;
}

class MainWindowShell {
 public:
  virtual ~MainWindowShell() = default;

  // App.SensorIsSelected: makes the colorimeter ready (showing the
  // select-sensor error and the preferences when asked to show errors);
  // True when it is ready.
  virtual bool SensorIsSelected(bool showErrors, bool second, int64_t port) = 0;
  // App.SensorSupportsMonitor: whether the colorimeter can measure the
  // display being worked on.
  virtual bool SensorSupportsMonitor() = 0;
  // App.DoShowProjectorCalibrationInstructions: shows them modally and
  // returns once they are closed.
  virtual void DoShowProjectorCalibrationInstructions() = 0;
  // App.IsTapwiseCalibration: this run was started as a one-click calibration.
  virtual bool IsTapwiseCalibration() const = 0;
  // App.HasFinishedOpen: the application's start-up handler has finished.
  virtual bool HasFinishedOpen() const = 0;

  // --- the commands of the window's menu bar ---------------------------------------------
  // Each returns once the command has run; the tool windows are the
  // application's, one of each, brought forward when open already. The
  // application answers them all; a shell of a tool or test that has no
  // such commands may leave them doing nothing.
  virtual void SaveTarget() {}             // the save dialog for the current target
  // The save dialog for a curve file of the current display's curves: 1
  // written (name and path set to the file's), 2 the dialog cancelled, 0
  // not written (the failure shown; name and path kept). A shell without
  // it writes nothing and answers 0.
  virtual int64_t SaveCurve(std::string& /*name*/, std::string& /*path*/) { return 0; }
  // The information window, when it is open, shows the current display
  // again (Information.SetInfo with nil).
  virtual void RefreshInformation() {}
  // App.RefreshToolWindows: the information window, the curves viewer and
  // the curve editor, each while open, show the current display again.
  virtual void RefreshToolWindows() {}
  virtual void ShowPreferencesDialog() {}  // modal
  // Prints the current display's information (and the classic wizard's
  // gamut chart while it shows the profile overview) after the print
  // dialog; a cancelled dialog prints nothing.
  virtual void PrintInformation() {}
  // DoQuit: see the routing's hand-offs below.
  virtual void DoMenuItemCurves() {}
  virtual void DoMenuItemInformation() {}
  virtual void DoMenuItemColorimeter() {}
  virtual void DoMenuItemHistory() {}
  virtual void DoMenuItemEditCurves() {}
  virtual void DoMenuItemLaunchUtility() {}   // starts the menu-bar utility
  virtual void DoMenuItemSoftwareUpdate() {}  // the interactive update check
  virtual void DoWhatsNewCheck(bool /*askedByUser*/) {}
  virtual void ShowAbout() {}  // the about window, modal, on the display being worked on
  // App.UtilityIsRunning: True while the menu-bar utility holds its lock
  // "Tavrel3Utility" (a non-blocking test, the lock released at once).
  virtual bool IsUtilityRunning() { return false; }

  // --- the routing's hand-offs ----------------------------------------------------------
  // What Next, the stage events and the ways back from the classic wizard
  // hand to the shell. A shell that serves none of them (a tool's) keeps
  // these defaults: nothing happens and every flag reads False.

  // App.DoQuit: the orderly quit (lock released, every display's profile
  // assigned again, the framework asked to quit); a second call does nothing.
  virtual void DoQuit(int /*exitCode*/) {}
  // App.fQuitting: the application has begun to quit.
  virtual bool IsQuitting() const { return false; }
  // App.fTapwiseRecal: the one-click request of this run asked for a
  // recalibration.
  virtual bool IsTapwiseRecal() const { return false; }
  // App.fTapwiseCalibrationPromptForName: the one-click request asks for a
  // profile name.
  virtual bool IsTapwisePromptingForName() const { return false; }
  // App.DoRoomLightSwitch: the current display gets the room-light variant
  // of its profile that suits the room light now.
  virtual void DoRoomLightSwitch() {}
  // App.DoingAmbientLight: the current calibration measures the room light.
  virtual bool DoingAmbientLight() const { return false; }
  // App.DoTestAndInstallDefaultSoftProofProfiles and App.DoViewSoftProof
  // (the soft-proof window, modal: returns once it is closed).
  virtual void DoTestAndInstallDefaultSoftProofProfiles() {}
  virtual void DoViewSoftProof(bool /*unused*/) {}
  // App.mMainAppWindow as the classic wizard window: nullptr while none
  // exists.
  virtual AppDialog* ClassicWizard() const { return nullptr; }
  // Makes the classic wizard window (AppDialog), keeps it as
  // App.mMainAppWindow and answers it; nullptr when the shell has none.
  virtual AppDialog* NewClassicWizard() { return nullptr; }
  // App.AppDialogExists.
  virtual bool ClassicWizardExists() const { return false; }
  virtual void SetClassicWizardExists(bool /*exists*/) {}
  // The classic wizard window has closed (AppDialog.Event_Close): the
  // shell forgets it, assigns every display's profile again and shows the
  // main window.
  virtual void ClassicWizardClosed(AppDialog& /*wizard*/) {}
  // The wizard has been shown in place of the main window.
  virtual void ClassicWizardShown(AppDialog& /*wizard*/) {}
  // App.fMbar: the classic menu bar, a nil item when none was built.
  virtual fw::MenuItem ClassicMenuBar() const { return fw::MenuItem(); }
  // A new analysis launcher (PXR_Timer) for the main window, and its
  // GoDisplayAnalysis; the launcher keeps itself alive.
  virtual void GoDisplayAnalysis(fw::Window& /*mainWindow*/) {}

  // --- the room-light sheets ----------------------------------------------------------------
  // App.DoUpdateUtilityInfoFile: hands the current display's room light to
  // the menu-bar utility's preference file.
  virtual void DoUpdateUtilityInfoFile() {}

  // --- the display-setup stage's backlight panel -------------------------------------------
  // The application-wide backlight numbers the panel reads and sets: the
  // list positions of the five kinds it offers (App.fIndexWideLED,
  // App.fIndexStandardLED, App.fIndexGeneral, App.fIndexGBLED,
  // App.fIndexHighBrightness), the code now chosen (App.m_displayType) and
  // the code last read from the display record (App.m_prev_displayType).
  // A shell that keeps none (a tool's) gives nullopt.
  struct BacklightNumbers {
    int64_t& fIndexWideLED;
    int64_t& fIndexStandardLED;
    int64_t& fIndexGeneral;
    int64_t& fIndexGBLED;
    int64_t& fIndexHighBrightness;
    int64_t& m_displayType;
    int64_t& m_prev_displayType;
  };
  virtual std::optional<BacklightNumbers> Backlight() { return std::nullopt; }
};

// The installed shell; fw::NilObjectException when none is installed.
MainWindowShell& RunningShell();
// Installs the shell (not owned; nullptr removes it).
void SetRunningShell(MainWindowShell* shell);
bool HasRunningShell();
