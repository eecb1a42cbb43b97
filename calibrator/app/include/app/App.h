// The main application's application object. It is the one object shared
// modules reach through AppInterface (the help folder, the classic wizard
// window, quitting, the classic colours and icon); the application shell
// grows its start-up, menus and modes here, and makes it the framework's
// application object.
//
// What the shell offers everyone else so far: the classic interface's
// colours, program icon and build-stage names; the version text, the
// architecture suffix and the operating-system predicates; the maker's name
// and two placeholder tokens; the (empty) debug log; alerts, the text
// prompt, the beep, centring on the main screen, the start-up defaults of
// seven one-time notes; and the projector-calibration instructions.
//
// Making an App installs it as the running application (SetRunningApp);
// everything runs on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppBacklightCodes.h"
#include "app/AppColorSpaces.h"
#include "app/AppKeepAwake.h"
#include "app/AppLookupTables.h"
#include "app/MeasurementServices.h"
#include "fw/application.h"
#include "fw/color.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/IntroLog.h"
#include "globals/PluginClasses.h"

// The display services of measuring (colour spaces and profile folders,
// lookup tables and the correction switch, keep-awake, backlight codes) come
// from the App* bases, one header each, and what a measurement run uses
// besides them from MeasurementServices.
class App : public AppInterface,
            public AppColorSpaces,
            public AppLookupTables,
            public AppKeepAwake,
            public AppBacklightCodes,
            public MeasurementServices {
 public:
  // The version data of the application object, fixed when it is made.
  struct VersionData {
    int64_t MajorVersion = 0;
    int64_t MinorVersion = 0;
    int64_t BugVersion = 0;
    int64_t StageCode = 0;  // 0 development, 1 alpha, 2 beta, 3 final
    int64_t NonReleaseVersion = 0;  // the build number
    std::string ShortVersion;
  };

  // This program's version (the build settings).
  App();
  explicit App(VersionData version);
  ~App() override;

  const VersionData& Version() const { return version_; }

  // --- colours, icon, stage names, constant predicates -----------------------------------
  fw::Color GetCustomBackColor() const override;
  fw::Color GetCustomLighterRectColor() const;
  fw::Color GetCustomLighterUIBackColor() const;
  fw::Color GetCustomLinkColor() const;
  fw::Color GetCustomRectColor() const;
  fw::Color GetCustomTextColor() const override;
  // The program icon (TavrelXIcon); nil when the resource is missing.
  fw::Picture GetTavrelIcon() const override;
  // The short and long names of the build stage; for a stage outside 0 ... 3
  // both keep what they held.
  void GetStageStrings(std::string& shortName, std::string& longName) const;
  bool IsInvisible(const std::string& fileName) const;  // always False
  bool UseCustomCursors() const;                         // always False
  void DoTestAndInstallMorvaleenLinearProfiles() {}

  // --- version text, title suffix, system predicates ---------------------------------------
  // A template holding "##" gets major.minor at every "##", then ".bug" (bug
  // above 0), the stage letter and "-build" at the end, and the stage's long
  // name at every "@@". Any other template is followed by a blank,
  // major.minor, ".bug", the stage letter and "-build"; "@@" stays.
  std::string GetVersionString(const std::string& templateText) const;
  // Appends a blank and the architecture the process runs as.
  void AddArchitecureToTitle(std::string& title) const;
  bool IsBigSurOrLaterOnIntel() const;
  bool IsBigSurOrLaterOnM1() const;
  bool IsMontereyOrLater() const;

  // The maker's name: the company folder of the preference folders. A
  // translation is taken only when it is a plain folder name (not empty, not
  // "." or "..", no "/" and no NUL); otherwise "Morvaleen".
  static std::string kCompanyName(std::string_view language = {});
  static std::string kAppNameSub(std::string_view language = {});      // "{appname}"
  static std::string kCompanyNameSub(std::string_view language = {});  // "{companyname}"

  // --- debug log: this application writes none -------------------------------------------
  void LogInit() {}
  void LogWrite(const std::string& /*message*/, bool /*flag*/, int64_t /*a*/, int64_t /*b*/) {}
  void OurDebugLog(const std::string& /*message*/) {}

  // --- alerts and prompts ----------------------------------------------------------------
  // True when the last alert or prompt shown through these operations was
  // cancelled (also their answer).
  bool fUserCancel = false;
  // The "Don't show this again" box of the last alert shown with the box.
  bool fDSA = false;

  // A modal alert with the program icon and OK, with Cancel when asked, with
  // the "Don't show this again" box when asked (its state then in fDSA).
  // Unless keeping its place, it hides the menu bar and is centred on the
  // display being worked on. True when the user cancelled.
  bool DoAlert(const std::string& message, bool withBox, bool showCancel, bool keepPlace);
  // The same, centred on the display of the given calibration object when
  // the box is asked for (without the box: exactly DoAlert).
  bool DoScreenCenteredAlert(const std::string& message, const plugins::Lumtra& display, bool withBox,
                             bool showCancel, bool keepPlace);
  // A modal one-line prompt of at most 64 characters; `text` is the initial
  // entry on the way in and the entry (empty when cancelled) on the way out.
  // True when the user cancelled. The last argument has no effect.
  bool DoTextPrompt(const std::string& title, const std::string& prompt, const std::string& mask, std::string& text,
                    bool unused);
  // Centres the window horizontally on the main screen (its whole rectangle),
  // vertically in the middle or a quarter of the free height down.
  void DoCenterOnMainScreen(fw::Window& window, bool verticallyCentred);
  // Marks the seven one-time start-up notes as seen: each key that reads
  // False is written True.
  void DisableDontShowAgain();
  static constexpr const char* kStartupDontShowAgainKeys[] = {
      "dontShowAgain_IterativeGray",           "dontShowAgain_CoreSampleTechCheck",
      "dontShowAgain_WaitToAdjustBrightness",  "dontShowAgain_FirstTimeVideo",
      "dontShowAgain_RLS_CalibrationSettings", "dontShowAgain_Silent_RLS_CalloutSeen",
      "dontShowAgain_CorvasyncTavrelTune",
  };

  // Shows the projector-calibration instructions modally on the display
  // being worked on; returns once the user has closed them.
  void DoShowProjectorCalibrationInstructions();

  // --- folders, windows, log and quitting ------------------------------------------------
  // The folder of the help pages: "Help Files" in the "Support" folder of the
  // installed data; unset while FoldersInit has not found the data folder.
  std::optional<fw::FolderItem> fHelpFolder;
  // The classic wizard window while it is open.
  fw::Window* mMainAppWindow = nullptr;
  // The diagnostic object log: kept in memory, never written.
  std::unique_ptr<IntroLog> Logger;

  // Sets the application's folders (the help folder).
  void FoldersInit();

  std::optional<fw::FolderItem> HelpFolder() const override { return fHelpFolder; }
  fw::Window* MainAppWindow() const override { return mMainAppWindow; }
  // Quits the framework's application with the exit code.
  void Quit(int exitCode) override;
  // The system alert sound (fw::Beep).
  void DoBeep() override;

  // App.GetExceptionData: the number and name of the exception's kind by its
  // class among the framework's exception classes (fw/exceptions.h), a
  // memory allocation failure of the C++ runtime counting as out of memory:
  // 1 "IllegalCastException", 2 "InvalidParentException", 3
  // "KeyNotFoundException", 5 "NilObjectException", 7
  // "OutOfBoundsException", 8 "OutOfMemoryException", 13
  // "StackOverflowException", 14 "ThreadAlreadyRunningException", 15
  // "TypeMismatchException", 16 "UnsupportedFormatException", 18
  // "XMLException", 20 "EndException", any other 21 "UnknownException".
  // True for the end-of-program exception only. The numbers of kinds no
  // class of this platform raises stay unused: 4 keychain, 6 OLE, 10
  // regular expression, 11 registry access, 12 shell not running, 17 XML
  // DOM, 19 XML reader (and 9, which the table never had).
  bool GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const override;

 private:
  VersionData version_;
};

// The running application object when it is the main application's;
// fw::NilObjectException otherwise (no application, a tool's or a test's
// own object).
App& MainApp();
