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
// seven one-time notes; the projector-calibration instructions; the folders
// of the installed data and the switch file; the colorimeter check before
// every measurement with the tests of the utility's locks; room-light
// switching; opening and saving target and curve files; the what's-new
// notice. Each is a plain operation the start-up, the menus and the windows
// call.
//
// Making an App installs it as the running application (SetRunningApp) and
// as the main window's shell (SetRunningShell); everything runs on the main
// thread.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AppBacklightCodes.h"
#include "app/AppColorSpaces.h"
#include "app/AppKeepAwake.h"
#include "app/AppLookupTables.h"
#include "app/MeasurementServices.h"
#include "fw/application.h"
#include "fw/color.h"
#include "fw/dialogs.h"
#include "fw/files.h"
#include "fw/menu.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/AppServices.h"
#include "globals/IntroLog.h"
#include "globals/PluginClasses.h"
#include "globals/PrintSettings.h"
#include "globals/ReturningDisplays.h"
#include "globals/RoomLightRule.h"
#include "prefs/RequestFiles.h"
#include "mainwindow/MainWindowShell.h"
#include "softproof/JpegImport.h"
#include "softproof/PngTiffImport.h"
#include "softproof/SoftProofDialog.h"
#include "softproof/SystemImageImport.h"

class AppDialog;
class NetbookControls;
class ombrixMainWindow;
class SplashScreen;

// The display services of measuring (colour spaces and profile folders,
// lookup tables and the correction switch, keep-awake, backlight codes) come
// from the App* bases, one header each, and what a measurement run uses
// besides them from MeasurementServices.
class App : public AppInterface,
            public AppColorSpaces,
            public AppLookupTables,
            public AppKeepAwake,
            public AppBacklightCodes,
            public MeasurementServices,
            public MainWindowShell,
            public PrintSettings {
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

  // --- image import for soft proofing (softproof/*.h: what each does) -------------------
  // The soft-proof window while it is shown; the imports show their progress there.
  softproof::ImportProgress* fSoftProofDialog = nullptr;
  void OpenAllocatePictureMBS(int64_t width, int64_t height, int64_t format, softproof::PictureMBS& picture);
  void OpenAllocatePictureMBS(int64_t width, int64_t height, int64_t format, softproof::PictureMBS& picture,
                              const fw::FolderItem& backingFile);
  void FreePictureMBS(softproof::PictureMBS& picture);
  void FreePictureMBS(softproof::PictureMBS& picture, const fw::FolderItem& backingFile);
  void ConvertCMYKPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count,
                                    bool inverted = false);
  void ConvertYCCKPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count);
  void ExpandGrayPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count);
  bool GetJPEGInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, int64_t& colorModel);
  bool OpenJPEG(const fw::FolderItem& file, softproof::JPEGImporterMBS& importer, int64_t colorModel,
                softproof::PictureMBS& picture, const fw::FolderItem& backingFile, std::string& profileData,
                int64_t useCode, bool& progressShown);
  bool OpenJPEGHuge(softproof::JPEGImporterMBS& importer, const fw::FolderItem& file, int64_t colorModel,
                    softproof::PictureMBS& picture, const fw::FolderItem& backingFile, std::string& profileData,
                    int64_t useCode, bool& progressShown);
  bool GetPNGInfo(const fw::FolderItem& file, int64_t& width, int64_t& height);
  bool OpenPNG(const fw::FolderItem& file, softproof::PNGReaderMBS& reader, softproof::PictureMBS& picture,
               const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown);
  bool OpenPNGHuge(softproof::PNGReaderMBS& reader, const fw::FolderItem& file, softproof::PictureMBS& picture,
                   const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown);
  bool GetTIFFInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, bool& fourSamples);
  bool GetTIFFInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, bool& fourSamples,
                   int64_t& photometric);
  bool OpenTIFF(const fw::FolderItem& file, softproof::TiffPictureMBS& reader, softproof::PictureMBS& picture,
                const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown);
  bool OpenTIFFHuge(softproof::TiffPictureMBS& reader, softproof::PictureMBS& picture,
                    const fw::FolderItem& backingFile, int64_t useCode, bool& progressShown);
  bool GetCoreImageInfo(const fw::FolderItem& file, int64_t& width, int64_t& height);
  bool OpenCoreImage(const fw::FolderItem& file, softproof::PictureMBS& picture, const fw::FolderItem& backingFile,
                     std::string& profileData, int64_t useCode, bool& progressShown);
  bool OpenCoreImageHuge(const fw::FolderItem& file, softproof::PictureMBS& picture,
                         const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode,
                         bool& progressShown);
  // Whether the display's current profile can be soft-proofed, or fine-tuned.
  bool IsTavrelProofableProfile(const plugins::Lumtra& display);
  bool IsTavrelTuneableProfile(const plugins::Lumtra& display);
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
  void DoShowProjectorCalibrationInstructions() override;

  // --- folders of the installed data, the switch file -----------------------------------
  // The items FoldersInit locates (none is created; an item need not exist):
  // fAppFolder is the installed data folder (share/tavrel beside bin/), with
  // "Support" ("Help Files", "Resources" with "Defs"), "Data" ("Proof"),
  // "Test Image/MatrixLarge.jpg" and "Sample Profiles" in it. Unset until
  // FoldersInit; when "Support" cannot be formed only fAppFolder and
  // fSupportFolder are looked at.
  std::optional<fw::FolderItem> fAppFolder, fSupportFolder, fHelpFolder, fResourcesFolder, fWorkingSpacesFolder,
      fDataFolder, fProofFolder, fSoftProofFolderItem, fSampleProfilesFolder;

  void FoldersInit();
  // Reads "xyzzy.txt" of fAppFolder: a line that is exactly "replay",
  // "realcrt" or "alwaysrestore" in any letter case sets gReplay, gRealCRT
  // or gAlwaysRestore to 1 (lines over 1 KB are ignored); then the flags
  // that are 1 are shown in one message box ("Replay ", "RealCRT ",
  // "AlwaysRestore"). No file: no switches and no notice.
  void FlagsInit();
  // "Support/Resources" of the installed data, kept in one slot for all
  // calls while it exists on disk; unset when it cannot be formed.
  static std::optional<fw::FolderItem> resourcesFolder();
  // Deletes the folder with everything in it: 0, or the system's error
  // number of the first failure. Files first, then sub-folders, then the
  // folder itself when nothing failed; with continueOnError False the first
  // failure ends the walk. A symbolic link is removed, never followed. A
  // missing folder gives 0.
  static int64_t DeleteEntireFolder(const std::optional<fw::FolderItem>& folder, bool continueOnError);

  // --- the colorimeter check and the utility's locks --------------------------------------
  // The locks the menu-bar utility holds: around each colorimeter
  // operation, for its whole run, while its profile manager is open.
  static constexpr const char* kUtilityBusyLock = Globals::kUtilityBusyLock;
  static constexpr const char* kUtilityRunningLock = "Tavrel3Utility";
  static constexpr const char* kProfileManagementLock = "ProfileManagement";
  static constexpr int64_t kUtilityWaitStepMs = 500;
  static constexpr int64_t kUtilityWaitTicks = 600;

  // The display of a one-click calibration; empty otherwise.
  std::string fTapwiseCalibrationDisplayName;

  // The wait before the colorimeter is used: while the utility holds its
  // colorimeter lock, sleeps of kUtilityWaitStepMs (events go on meanwhile)
  // until more than kUtilityWaitTicks have passed, then one beep when it
  // holds it still. True when it does.
  bool WaitForUtility();
  // The same wait without the beep (the preferences dialog's, before it
  // opens the device): True when the utility holds the lock still.
  static bool WaitWhileUtilityBusy();
  // Before every measurement: waits (in 500 ms sleeps, until more than 600
  // ticks have passed) while the utility holds its colorimeter lock, beeps
  // once when it still holds it, opens the colorimeter (version 2, `port`),
  // and when no device answers: with showErrors, tells the user and opens
  // the preferences dialog to choose one — or, when the utility still holds
  // the colorimeter, says that it is in use by the utility. True when a
  // device is present; False means the user has been told (unless
  // !showErrors) and nothing may be measured.
  bool SensorIsSelected(bool showErrors, int64_t port);
  // The main window's form of the check; `second` makes no difference.
  bool SensorIsSelected(bool showErrors, bool second, int64_t port) override;
  // True while another process holds the lock; each test takes and
  // releases it at once, never keeping it.
  static bool UtilityRunning();
  static bool UtilityIsRunning();
  // The main window's test of the launch item.
  bool IsUtilityRunning() override { return UtilityIsRunning(); }

  // --- the main window's menu commands ----------------------------------------------------
  // The tool windows, those of the classic menus too: one of each, made
  // when its Globals slot (gCurves, gInfo, gColorimeter, gHistory,
  // gCurvesEdit) is nil, placed on the display being worked on each time
  // and shown without blocking; chosen again, the open one comes forward.
  // A failure of the colorimeter tool leaves gColorimeter nil and goes no
  // further.
  void DoMenuItemCurves() override;
  void DoMenuItemInformation() override;
  void DoMenuItemColorimeter() override;
  void DoMenuItemHistory() override;
  void DoMenuItemEditCurves() override;
  // The interactive software-update check.
  void DoMenuItemSoftwareUpdate() override;
  // The tool window open under the name ("Curves", "Information",
  // "Colorimeter", "History", "EditCurves"); nullptr when none is.
  fw::Window* ToolWindow(const std::string& name) const;
  static bool ProfileManagementIsOpen();
  bool IsTapwiseCalibration() const override { return !fTapwiseCalibrationDisplayName.empty(); }
  bool IsTapwiseRecal() const override { return fTapwiseRecal; }
  bool IsTapwisePromptingForName() const override { return fTapwiseCalibrationPromptForName; }
  // Fixed answers the measuring code asks for.
  bool SensorSupportsMonitor() override { return true; }
  bool Is7264Sensor() const { return false; }
  bool Is7352Sensor() const { return !Is7264Sensor(); }
  bool IsAllowingSlowMeasurements() const { return false; }
  bool IsMultiSensor() const { return false; }
  bool IsSynthesizingSensor() const { return false; }
  bool UseMeasurementAutoscaling() const { return false; }
  bool UseSlowerIntegration(const fw::Color& /*color*/, int64_t& /*integration*/) const { return false; }
  // Eight characters beginning with "10".
  static bool IsGlenvoraSensor(const std::string& serial);
  static void SynthesizeXYZ(plugins::XYZColor& color, int64_t unused);
  int64_t SensorFindAttached(bool& first, bool& second, bool& third) const;
  void DoUseTavrelDLL() {}
  // The classic preferences dialog, modally; afterwards the small-screen
  // controls window follows the preference "netbook_controls".
  void ShowPreferencesDialog() override;

  // --- room light -----------------------------------------------------------------------
  // The room-light levels in lux. Bands for switching: low up to 13 lux,
  // med up to 30, high above.
  static float AmbientVeryLowLevel() { return RoomLightRule::kAmbientVeryLowLevel; }
  static float AmbientModeratelyLowLevel() { return RoomLightRule::kAmbientModeratelyLowLevel; }
  static float AmbientMediumLevel() { return RoomLightRule::kAmbientMediumLevel; }
  static float AmbientHighLevel() { return RoomLightRule::kAmbientHighLevel; }
  // The current calibration uses a measured room-light level (mAmbientLight
  // 1), or is for room-light switching (2). NilObjectException without one.
  bool DoingAmbientLight() const override;
  bool IsRoomLightSwitchingOn() const;
  // Whether the name ends in "_low", "_med" or "_high" (any case); the base
  // name before the suffix when it does (else left as it was).
  static bool IsRLSProfileName(const std::string& profileName, bool& isLow, bool& isMed, bool& isHigh,
                               std::string& baseName);
  // For a profile of a room-light set: reads the room light (the first of
  // two readings, 8 ticks apart, is ignored) and answers True with the
  // sibling's name when the band's sibling should be in use instead. False
  // (and newName empty) for another name, a failed reading or the right
  // profile.
  bool DoEvalRoomLightSwitching(const std::string& profileName, std::string& newName);
  // The decision of DoEvalRoomLightSwitching for a reading of `lux` (its
  // whole part counts).
  static bool RoomLightSiblingFor(const std::string& profileName, double lux, std::string& newName);
  // Assigns the current display the sibling of its profile for the room
  // light now, when that sibling file exists beside it.
  void DoRoomLightSwitch() override;
  // Stores the calibration's measured room light (0 unless it uses one)
  // under "AmbientLevel" of the utility's preference file, as "-###.00".
  void DoUpdateUtilityInfoFile() override;
  static std::string AmbientLevelText(double lux);

  // --- target and curve files -------------------------------------------------------------
  // The folders "Targets" and "Curves" of the main preference folder.
  static fw::FolderItem TargetsFolder();
  static fw::FolderItem CurvesFolder();
  // Whether a target's name, with the suffix it is saved under, makes a
  // file name: not empty, without control characters or "/", at most 255
  // bytes in all.
  static bool IsAcceptableTargetName(const std::string& name, const std::string& suffix = "");
  // Asks for a target file, takes it into the current display's settings
  // and remembers its path under "otherTarget" (also when it could not be
  // read).
  void OpenTarget();
  // Take the target, or only its curves, from the target object's file;
  // a failure is reported with the read error.
  void OpenTargetFile(const plugins::VaridexTarget& target);
  void OpenCurveFile(const plugins::VaridexTarget& target);
  // Asks where to save the current display's target (in "Targets", created
  // when missing), writes it and remembers the path under "otherTarget".
  void SaveTarget() override;
  // Asks where to save the current display's curves (in "Curves"): 1 saved
  // (name and path of the file set), 2 cancelled, 0 the write failed (it was
  // reported); name and path change only on 1.
  int64_t SaveCurve(std::string& name, std::string& path) override;
  // The untitled target name of the language without its extension.
  static std::string GetUntitledTargetNameOnly(const std::string& language);

  // --- what's new ---------------------------------------------------------------------------
  // Asks the what's-new service for the current notice, keeps it in the
  // utility's preference file and shows it: at start-up once per new version
  // while it is valid, from the menu always (the expiry text once expired,
  // or a note that there is nothing to show).
  void DoWhatsNewCheck(bool askedByUser) override;
  // An expiration "M.D.Y" (a year below 100 is in 2000 ... 2099) at the time
  // of day of `now`, as seconds since 1904; unset for fewer than three parts
  // or a date that does not exist.
  static std::optional<double> WhatsNewExpiration(const std::string& text, const fw::Date& now);

  // --- start-up ---------------------------------------------------------------------------
  // The framework's open event: the whole start-up, its steps in their order
  // (kStartupSteps), each a member of its own. A step answers False when the
  // run is to end (a quit has been asked for and the user told why); then no
  // further step runs. Exceptions are not caught here: they reach
  // Event_UnhandledException through the framework.
  void Event_Open();
  // The names of the steps in their order, and those Event_Open has run so
  // far in this object with the tick count at which each began (a recording
  // for tests and diagnosis).
  static const std::vector<std::string>& kStartupSteps();
  std::vector<std::string> fStepsRun;
  std::vector<int32_t> fStepTicks;

  bool Startup_Reset();                        // 1, and the services the run installs
  bool Startup_SingleInstanceLock();           // 2
  bool Startup_FoldersInit();                  // 3
  bool Startup_LogInit();                      // 4
  bool Startup_CheckStartupKey();              // 5
  bool Startup_HelpEngine();                   // 6
  bool Startup_LogLaunch();                    // 7
  bool Startup_LoadPreferences();              // 8
  bool Startup_ReadTapwiseRequest();           // 9
  bool Startup_WhatsNewCheck();                // 10
  bool Startup_NoQuitOnLastWindow();           // 11
  bool Startup_GlobalsConstructor();           // 12
  bool Startup_FlagsInit();                    // 13
  bool Startup_CheckScreenDepth();             // 14
  bool Startup_CountStart();                   // 15
  bool Startup_DisableDontShowAgain();         // 16
  bool Startup_PrecalContMeas();               // 17
  bool Startup_FirstRunPrompts();              // 18
  bool Startup_SoftwareUpdateCheck();          // 19
  bool Startup_MenuBar();                      // 20
  bool Startup_LaunchUtilityItem();            // 21
  bool Startup_HelpMenu();                     // 22
  bool Startup_MenuItemGlobals();              // 23
  bool Startup_CalibrationOn();                // 24
  bool Startup_LeftoverPictureMemory();        // 25
  bool Startup_PictureFactory();               // 26
  bool Startup_TestVMAlways();                 // 27
  bool Startup_MonitorListCheck();             // 28
  bool Startup_ShowSplash();                   // 29
  bool Startup_SplashMinimum();                // 30
  bool Startup_TapwiseDisplay();               // 31
  bool Startup_SystemVersion();                // 32
  bool Startup_CloseSplash();                  // 33
  bool Startup_IndexBacklightPopups();         // 34
  bool Startup_MainWindow();                   // 35
  bool Startup_Entry();                        // 36
  bool Startup_NetbookControls();              // 37
  bool Startup_BacklightType();                // 38
  bool Startup_LinearProfiles();               // 39
  bool Startup_FinishedOpen();                 // 40

  // With the Control key (the keyboard's Meta key) held down: a beep and the
  // maintenance window, modally.
  void CheckStartupKey();
  bool HasFinishedOpen() const override { return fFinishedOpen; }
  void CheckScreenDepth() {}

  // The name of the single-instance lock, held for the whole run.
  static constexpr const char* kSingleInstanceLock = "Tavrel3";
  // The splash stays up more than this many ticks, looked at every 250 ms.
  static constexpr int64_t kSplashTicks = 120;
  static constexpr int64_t kSplashStepMs = 250;

  bool fFinishedOpen = false;
  std::unique_ptr<fw::NamedLock> fMutex;
  bool fMutexEntered = false;
  bool fIsWizard = false;
  bool fIsConsole = false;
  bool fDefaultToRecal = false;
  bool fTestVMAlways = false;
  // The operating system counts as later than the version the classic code
  // asks about.
  bool fIsHighSierraOrLater = false;
  fw::MenuItem fMbar;
  fw::MenuItem fMenuItemLaunchUtility;
  std::optional<fw::FolderItem> fVMFolder;
  std::shared_ptr<ombrixMainWindow> fMainWindow;  // also AppDialogOmbrix
  // Keeps the tool windows the commands made, by name (see ToolWindow); the
  // Globals slots point at the open ones.
  std::vector<std::pair<std::string, std::shared_ptr<fw::Window>>> fToolWindows;
  std::shared_ptr<SplashScreen> fSplash;           // while start-up shows it

  // --- the one-click hand-off --------------------------------------------------------------
  // The files the menu-bar utility leaves in its preference folder to ask
  // for a calibration ("tapwisecalibration.txt") or a recalibration
  // ("tapwiserecal.txt") of one display: a number, the display's name as its
  // record keeps it under "DisplayNameUser", "True" to ask for the profile
  // name.
  static constexpr const char* kTapwiseCalibrationFile = "tapwisecalibration.txt";
  static constexpr const char* kTapwiseRecalFile = "tapwiserecal.txt";
  // The request's three lines (RequestFiles::ReadHandOffFile: the file is
  // deleted afterwards, also when it could not be read; then
  // fw::IOException naming it).
  using HandOffLines = RequestFiles::HandOffLines;
  static HandOffLines ReadHandOffFile(const fw::FolderItem& file);
  std::optional<fw::FolderItem> fTapwiseCalibrationFile;
  bool fTapwiseCalibrationPromptForName = false;
  bool fTapwiseRecal = false;

  // --- the small-screen controls window ------------------------------------------------------
  // While the preference "netbook_controls" reads True: makes the window
  // when there is none and shows it when hidden. Hide drops it (a failure is
  // swallowed), so the next show makes a new one.
  void ShowNetBookWindow();
  void HideNetbookWindow();
  // The small-screen controls' Next (Back): pressed on the window in front.
  void PressNetbookButton(bool next);
  // The classic wizard while it is open and shows, else null.
  ::AppDialog* ShownClassicWizard() const;
  std::shared_ptr<NetbookControls> mNetbookWind;

  // --- quitting ------------------------------------------------------------------------------
  // Ends the run in order, once: gives the single-instance lock back, stops
  // the report uploads, has every display load its profile's calibrated
  // table again, then asks the framework to quit with the exit code. Each of
  // the three steps is guarded on its own, so a failing one never keeps the
  // next from running; their exceptions are discarded. A second call does
  // nothing.
  void DoQuit(int exitCode = 0) override;
  bool fQuitting = false;
  // DoQuit's last step: asks the framework's application to quit.
  virtual void QuitFramework(int exitCode);
  // The framework's close event: drops the windows and releases the plugin
  // objects (Globals::Destructor); never throws.
  void Event_Close();

  // --- the main window's hand-offs (MainWindowHandOffs.cpp) ---------------------------------
  bool IsQuitting() const override { return fQuitting; }
  // The soft-proof services in least form: the install offer is counted,
  // the soft-proof window is a plain stand-in shown modally; afterwards a
  // classic wizard on page 55 goes back one page.
  void DoTestAndInstallDefaultSoftProofProfiles() override;
  void DoViewSoftProof(bool unused) override;
  // One image file from the open dialog (images only); an empty item when
  // the user cancelled.
  fw::FolderItem DoPromptGetImageFile();
  // The services the soft-proof window asks of the application.
  SoftProofDialog::Host SoftProofHost();
  int64_t fSoftProofInstallOffers = 0;
  int64_t fSoftProofViews = 0;
  ::AppDialog* ClassicWizard() const override;
  ::AppDialog* NewClassicWizard() override;
  bool ClassicWizardExists() const override { return AppDialogExists; }
  void SetClassicWizardExists(bool exists) override { AppDialogExists = exists; }
  void ClassicWizardClosed(::AppDialog& wizard) override;
  void ClassicWizardShown(::AppDialog& wizard) override;
  fw::MenuItem ClassicMenuBar() const override { return fMbar; }
  void GoDisplayAnalysis(fw::Window& mainWindow) override;
  // The display-setup stage's backlight panel works on this object's own
  // backlight positions and codes.
  std::optional<BacklightNumbers> Backlight() override {
    return BacklightNumbers{fIndexWideLED, fIndexStandardLED, fIndexGeneral, fIndexGBLED,
                            fIndexHighBrightness, m_displayType, m_prev_displayType};
  }

  // --- classic measurement entry points (ClassicMeasurement.cpp) ---------------------------
  // Each checks the colorimeter first (SensorIsSelected with errors shown,
  // port 0); without one it opens no window and answers 2 (the calibration
  // runs and pre-calibration) or 0 (profiling and the check). Otherwise the
  // answer of the run's window: 1 completed, 2 cancelled, else the failing
  // status. The open tool windows are brought up to date after the runs of
  // calibration, profiling and the check; calibration only, profiling and
  // the check keep the display awake around their window. `quiet` and the
  // text of Calibrate_ change nothing: a calibration run ends without a
  // message of its own.
  int64_t CalibrateOnly(int64_t quiet, int64_t windowMode);
  int64_t CalibrateAndProfile(int64_t unused, int64_t quiet);
  int64_t Calibrate_(const std::string& text, int64_t windowMode);
  int64_t PreCalibrate();
  // Profiling in window mode 1, then the name asked for and the profile
  // saved (not assigned); the outcome shown as one message afterwards.
  int64_t Profile();
  // The profiling window unless singlePointGamma is not 0; after a
  // completed run and with askForName 1, asks for the name ("Save As...";
  // the name cleaned of characters a file name cannot hold, an empty or
  // all-dot name refused and asked again) and saves the profile. Cancelled
  // prompt: 1 and nothing saved. Saved: 1 and "Profiling is successful"
  // appended to `message`; any other code of the library: kEngineFailed and
  // "Profiling is NOT successful".
  int64_t Profile_(std::string& message, std::string profileName, int64_t windowMode, int64_t singlePointGamma,
                   int64_t askForName);
  // The check; with showResults after a completed run: "Validation
  // complete" for a native-white target, else the results window (not
  // waited for).
  int64_t Validate(int64_t windowMode, bool showResults);
  int64_t Validate_(int64_t windowMode);
  // The results window of the last check while the application holds it.
  std::shared_ptr<fw::Window> fValidationResults;

  // --- the classic menus' commands (ClassicCommands.cpp) -----------------------------------
  // Before a menu shows: the check marks of the two interface modes, and
  // the utility item enabled only while no other process holds
  // kUtilityRunningLock.
  void Event_EnableMenuItems();
  // The items the application object answers and the answer each handler
  // gives the framework (True: handled).
  static const std::vector<std::pair<std::string, bool>>& kMenuHandlerAnswers();
  // The handlers the framework reaches by the item's name with "_Action"
  // appended; each runs its command, the answer is the table's.
  void _FileQuit_Action();
  void _MenuItemSaveTargetAs_Action();
  void _MenuItemPreferences_Action();
  void _MenuItemRenameDisplay_Action();
  void _MenuItemCurves_Action();
  void _MenuItemInformation_Action();
  void _MenuItemColorimeter_Action();
  void _MenuItemHistory_Action();
  void _MenuItemEditCurves_Action();
  void _MenuItem_LaunchUtility_Action();
  void _MenuItemWhatsNew_Action();
  // Opens the video tutorials' address (a localised text) in the browser,
  // only when it is an absolute http or https address; another text opens
  // nothing.
  void _MenuItemVideoHelp_Action();
  void _MenuItemAbout_Action();
  void _MenuItemSoftwareUpdate_Action();
  // The help page "INF_Welcome.htm".
  void _MenuItemHelp_Action();
  void _MenuItemOpenTarget_Action();
  void _MenuItemProfile_Action();
  void _MenuItemValidate_Action();
  void _MenuItemPrintInformation_Action();
  void _MenuItemCalibrationOn_Action();
  void _MenuItemCalibrationOff_Action();
  // No command: the items are carried by none of the bars.
  void _MenuItemAssistant_Action() {}
  void _MenuItemConsole_Action() {}
  void _MenuWebsiteResources_Action() {}

  // --- the rest of the classic commands (ClassicMenuCommands.cpp) --------------------------
  // Starts the menu-bar utility (a new Utility_Timer, which then watches
  // its lock); a missing utility is reported.
  void DoMenuItemLaunchUtility() override;
  // The display-name prompt for the current display: confirmed, the name is
  // stored under "DisplayNameUser" and the record written at once (also
  // when unchanged); cancelled, nothing is touched.
  void DoMenuItemRenameDisplay();
  // A new About window on the display being worked on, modally.
  void ShowAbout() override;
  static std::string kVideoHelpURL(std::string_view language = {});
  // An absolute address of the web: "http://" or "https://" (any letter
  // case) followed by a host, without blanks or control characters.
  static bool IsWebAddress(const std::string& text);
  // "Calibration Assistant" (as the framework compares texts) shows the
  // classic wizard and sets assistant mode; "Expert Console" asks, when
  // the wizard's page reports a changed display that is not the first one,
  // whether the window may move there (Cancel changes nothing), then sets
  // console mode and hides the wizard. Any other text does nothing.
  void SwitchToMode(const std::string& mode);
  // Brings the application to the front: its frontmost window is shown and
  // raised (the window manager decides about the focus).
  void DoActivate();
  // Commands that do nothing.
  void DoLaunchTessary() {}
  void DoMakeCubeFile(const fw::FolderItem& /*first*/, const fw::FolderItem& /*second*/) {}
  void CheckForBreadcrumbEnable() {}
  using Create3DLutDelegate = void (*)(void*);
  static Create3DLutDelegate CastToCreate3DlutDelegate(void* /*pointer*/) { return nullptr; }

  // --- printing the display information (PrintInformation.cpp) ---------------------------
  // One page: the current display's information window at (20, 50), the
  // maker's logo at half size in the top-right corner and, while the
  // classic wizard shows the profile overview, its gamut chart at
  // (w + 30, 80) as wide as the rest of the page, keeping its proportions.
  // A cancelled print dialog prints nothing.
  void PrintInformation() override;
  // The kept page setup (DoPageSetup, ClearPrintParms, fPrintSetup and the
  // page numbers) is the PrintSettings base's.

  // --- exceptions nothing caught -----------------------------------------------------------
  // Shows the exception in a plain message box, sends an error report when
  // sharing is allowed (ShareInfo::SharingAllowed), and quits through DoQuit
  // with exit code 1. Failures while showing or reporting are discarded. True
  // once DoQuit has returned; False when DoQuit itself failed (the framework
  // then quits on its own).
  bool Event_UnhandledException(std::exception_ptr error);
  // The message box text for an exception.
  static std::string UnhandledExceptionText(const std::exception* error, const std::string& className);
  // The alert of a failed white-point adjustment, then DoQuit.
  void DoHandleWindowsError999();

  // --- windows, log and quitting ----------------------------------------------------------
  // The classic wizard window while it is open.
  fw::Window* mMainAppWindow = nullptr;
  // The diagnostic object log: kept in memory, never written.
  std::unique_ptr<IntroLog> Logger;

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

  // Brings the open tool windows (information, curves, curve editor) up to
  // date with the current display, after a run.
  void RefreshToolWindows() override;
  // The open information window shows the current display again.
  void RefreshInformation() override;

  // Begins the watch of the display list (once), knowing the displays
  // attached now; start-up begins it once the display list exists.
  void WatchDisplays();
  // The display list changed: a display of the calibration objects that is
  // attached again gets its profile's table, as at start-up (a run that
  // measured it ended when it went away). Runs on the main thread; the
  // watch calls it.
  void DisplaysChanged();

 private:
  // The application's menu handlers ("FileQuit_Action" and the classic
  // menus' commands).
  void InstallMenuHandlers();
  // Makes the tool window when its global is nil (kept by name), places it
  // on the display being worked on and shows it.
  template <typename W>
  void BringToolForward(const std::string& name, fw::Window*& global);
  // The common opening of the classic runs: a usable colorimeter.
  bool ClassicRunMayStart();
  // The profile name from the prompt; unset when the user cancelled.
  std::optional<std::string> AskProfileName(const std::string& offered);

  // The menus and items the menu-bar globals point at while this object
  // has set them.
  struct MenuHandles {
    fw::MenuItem FileMenu, MenuAction, MenuTools, MenuGo, MenuHelp, MenuItemConsole, MenuItemAssistant,
        MenuItemCalibrationOn, MenuItemCalibrationOff, MenuItemMatchDisplays, MenuItemEditDisplayInformation,
        MenuItemGoCheckCalibration, MenuItemGoCurrentSettings, MenuItemGoFullCalibration, MenuItemGoSelectDisplay,
        MenuItemGoSelectTarget, MenuItemGoBeforeAfter, MenuItemHelp;
  };
  MenuHandles fMenuHandles_;
  bool menuGlobalsSet_ = false;
  bool menuHandlersInstalled_ = false;

  VersionData version_;

  // The watch of the display list: a display attached again gets its
  // profile's table.
  std::unique_ptr<Globals::ReturningDisplays> returningDisplays_;
};

// The running application object when it is the main application's;
// fw::NilObjectException otherwise (no application, a tool's or a test's
// own object).
App& MainApp();
