// The tray utility's application object, as far as the rest of the utility
// relies on it from the start: who the utility is (its version text, its
// stage names, the user's short name), where the main application lies and
// under which names the utility knows it, whether the main or the analysis
// application runs (through the locks they hold for their whole runs), and
// whether the utility's own windows are shown; its life from start-up to
// quit, its switch file, log and status log, the colorimeter busy lock and
// the one path every fatal error ends through.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colorsync/color_space.h"
#include "colorsync/icc.h"
#include "fw/color.h"
#include "fw/date.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "fw/status_item.h"
#include "fw/thread.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/PluginClasses.h"
#include "globals/RoomLightRule.h"
#include "fw/wake.h"
#include "utility/AmbientLightTimer.h"
#include "utility/ButtonPushTimer.h"
#include "utility/CertificationTimer.h"
#include "utility/CommandTimer.h"
#include "utility/Jobs.h"
#include "utility/LoadLUTs.h"
#include "utility/MonitorMonitors.h"
#include "utility/RecalReminderTimer.h"
#include "utility/TrayClasses.h"

namespace utility {

class AlertDialog;
class PreferencesDialog;
class ProfileManagement;
class SplashScreen;

// What the utility knows of the main application (SetMainAppName).
namespace Globals {
// The main application's program as found beside the utility; nullopt when
// none was found.
extern std::optional<fw::FolderItem> gMainApp;
// "Tavrel X2" (or "Tavrel") for the program found, "TavrelApplication" when
// none was: the name of the main application's preference folder.
extern std::string gMainAppName;
// The name the status menu's launch item shows: "Tavrel X2".
extern std::string gLaunchAppName;

// The switch file's words: "log" writes the log file, "debug" speaks the
// debug notices, "sound" plays the click of the jobs. Read once at start-up.
extern bool DEBUG_;
extern bool gLogFile;
extern bool gPlaySounds;
// The one-slot semaphore of the jobs, made by start-up; taken only without
// waiting, through JobSlot.
extern std::unique_ptr<fw::Semaphore> gSemaphore;

// Speaks `text` while DEBUG_ is set, never interrupting speech in progress.
void BugSpeak(const std::string& text);
// The double quotation mark.
std::string quoteChar();
}  // namespace Globals

// The job semaphore taken without waiting; held until the slot is destroyed,
// whatever way its holder leaves (an exception too).
class JobSlot {
 public:
  // Empty (Taken() false) when the semaphore is missing or taken already.
  static JobSlot TryTake();
  JobSlot(JobSlot&& other) noexcept : taken_(other.taken_) { other.taken_ = false; }
  JobSlot& operator=(JobSlot&&) = delete;
  ~JobSlot();
  bool Taken() const { return taken_; }

 private:
  explicit JobSlot(bool taken) : taken_(taken) {}
  bool taken_;
};

// The short date ("3/14/24") and short time ("9:41 AM") of the log and the
// status log: fixed patterns of the local time, the same on every machine.
std::string LogDate(const fw::Date& date);
std::string LogTime(const fw::Date& date);

class UtilityApp : public AppInterface {
 public:
  // fAppFolder is the folder of the running program
  // (fw::GetSpecialFolder(Application)), where the suite's programs lie.
  UtilityApp();
  ~UtilityApp() override;
  UtilityApp(const UtilityApp&) = delete;
  UtilityApp& operator=(const UtilityApp&) = delete;

  static constexpr const char* kUtilityLock = "Tavrel3Utility";
  static constexpr const char* kBusyLock = "Tavrel3Busy";
  // The company's folder of the preference folders: "Morvaleen", or its
  // translation when that is a plain folder name.
  static std::string kCompanyName(std::string_view language = {});
  static constexpr const char* kUtilityFolderName = "TavrelUtility";
  static constexpr const char* kSwitchFileName = "TavrelUtility.config";
  static constexpr const char* kLogFileName = "TavrelUtility.log";

  // --- the framework's events ----------------------------------------------------
  void Event_Activate() { fIsActive = true; }
  void Event_Deactivate() { fIsActive = false; }
  // The utility never refuses to quit.
  bool Event_CancelClose() { return false; }
  // Drops the preference store, then "Application Exit" in the status log.
  void Event_Close();
  // The menu-enabling event sets nothing: the status menu's rows get their
  // state while the menu is built, and the menu bar's Quit is always on.
  void Event_EnableMenuItems() { DoEnableMenuItems(); }
  void DoEnableMenuItems() {}
  // The start-up, step by step (each step is traced, utility/Jobs.h).
  void Event_Open();
  // HandleExceptionByCode(exception, fMyModuleNumber, 0, true); handled.
  bool Event_UnhandledException(std::exception_ptr error);
  // The menu bar's File > Quit: DoQuit without the confirmation; answers
  // false.
  bool _FileQuit_Action();

  // --- quitting --------------------------------------------------------------------
  // Releases "Tavrel3Utility" when held, sets fQuitting and asks the
  // framework to quit with `exitCode`. The caller returns at once.
  void DoQuit(int exitCode = 0);
  // The status menu's Quit: the confirmation through DoAlert; cancelled
  // keeps running, else DoQuit.
  void DoQuitCommand();
  // The end of the session (SIGTERM): DoQuit without the confirmation.
  void DoSessionEnd();
  // The closing banner, written once by the destructor unless a fatal error
  // ended the run.
  void WriteClosingBanner();

  // --- the switch file, the log and the status log ----------------------------------
  void FlagsInit();
  void LogInit();
  void LogWrite(const std::string& text, bool timeStamp, int64_t linesBefore, int64_t linesAfter);
  void StatusLogAdd(const std::string& text);
  // The utility's preference folder (Preferences/Morvaleen/TavrelUtility).
  static fw::FolderItem PreferencesFolder();

  // --- fatal errors ----------------------------------------------------------------
  // Shows the exception with its code "[mmm:ppp]" and stack and quits with
  // exit status 1. `error` may be nullptr (no standard exception).
  void HandleExceptionByCode(const std::exception* error, int64_t module, int64_t place, bool always);
  // Inside a catch block: the exception being handled goes to the running
  // application object's HandleExceptionByCode with its module number and
  // `place`; without an application object it passes on.
  static void HandleCaughtException(int64_t place);
  // The box's text and its code alone, as HandleExceptionByCode shows them.
  std::string FatalText(const std::exception* error, int64_t module, int64_t place) const;
  static std::string ErrorCode(int64_t module, int64_t place);

  // --- the colorimeter busy lock ---------------------------------------------------
  // Takes "Tavrel3Busy" without waiting. False when another process holds
  // it: the caller skips its colorimeter work, a status-log line says so.
  // Re-locking a lock this process holds already is the one fatal case
  // ("Tried to re-lock a busy Tavrel!"): the alert, then quit.
  bool DoMutexSetBusy();
  void DoMutexClearBusy();

  // --- small services of the application object ----------------------------------
  // Lets events run until `ticks` (1/60 s) of the clock have passed; false
  // when the quit ended the wait (fw::AllowEventsFor).
  static bool AllowEventsFor(int64_t ticks);
  // When the folder is missing: the missing-folder alert with the name in
  // quotation marks, its two log lines, then DoQuit.
  void DoQuitIfMissingFolder(const std::optional<fw::FolderItem>& folder, const std::string& name);
  // Unless `keepLauncher`, deletes fLauncherFile; then DoQuit when `quit`.
  void DoExitUtility(bool unused, bool keepLauncher, bool quit);
  void FoldersInit() {}
  std::optional<fw::FolderItem> fLauncherFile;

  // --- dialogs and windows -------------------------------------------------------
  // The running utility's application object (nullptr before its opening).
  static UtilityApp* Current();
  // One alert at a time: a shown one is dismissed as by OK first. With
  // `autoDismiss` the alert ends as by OK after the whole seconds of the
  // preference "DismissDialogs" (none for 0, less or no number). Sets
  // fUserCancel (and fDSA with the box); true when cancelled.
  bool DoAlert(const std::string& text, bool dontShowBox, bool cancelButton, bool autoDismiss);
  // The About window (15 s, modeless) or the start-up splash (3 s, modal).
  void DoAbout(bool onStartUp, bool showUserName);
  // The modal text prompt; a screen index of 0 or more centres it on that
  // screen (the main screen for an index that names none). True: cancelled.
  bool DoTextPrompt(const std::string& prompt, bool cancelButton, int64_t screen);
  // The same with a reply field proposing `reply` (shown only when it is
  // not empty); `reply` receives the answer, "" when cancelled.
  bool DoTextPromptWithReply(const std::string& prompt, std::string& reply, bool cancelButton, int64_t screen);
  // Centred across the main screen; its top at × 0.5 of the free height
  // when `vertically`, else × 0.25.
  static void DoCenterOnMainScreen(fw::Window& window, bool vertically);
  void DoPrefs();
  // Opens the profile manager modally unless it is open; closes it after.
  void DoProfileManagement();
  void DoCloseProfileManagement();
  // The first visible window of frame code below 3 (document, movable
  // modal, modal dialog) in the application's order; nullptr for none.
  fw::Window* FirstVisibleWindow();
  // The framework's frame code of a window kind: 0 document, 1 movable
  // modal, 2 modal dialog, 3 floating and up for the others.
  static int FrameCode(fw::WindowKind kind);
  // Shows or hides the utility's windows as a whole (with a process).
  void DoSetVisibility(bool visible);
  void DoToggleVisibility();
  // Brings the utility to the front: its windows shown again when hidden.
  void DoActivate();
  void DoShowUI(bool) {}
  void DoConfigDisplayValidation() {}
  // The five colours of the utility's windows (globals/ClassicColours.h).
  fw::Color GetCustomBackColor() const override;
  fw::Color GetCustomLighterRectColor() const;
  fw::Color GetCustomLighterUIBackColor() const;
  fw::Color GetCustomRectColor() const;
  fw::Color GetCustomTextColor() const override;
  fw::Picture GetTavrelIcon() const override;

  // --- profile folders and a window's display profile -------------------------------
  // The profiles folder of a folder domain, by the low 16 bits of the code:
  // -32763 (and 0) the user's, -32765 the computer's, -32766 the system's;
  // an invalid item for any other code. Existence is not tested.
  fw::FolderItem DoGetSystemProfilesFolder(int64_t domain) const;
  // The profiles folder inside a library folder; invalid for an invalid one.
  fw::FolderItem DoGetCSProfileFolderFromParent(const fw::FolderItem& parent) const;
  // The opened profile of the window's display (GetWindowProfile of its
  // rectangle); nil for a nil window.
  colorsync::ColorSpace DoGetDisplayProfile(const fw::Window* window) const;
  // The display under the rectangle's centre, else the first display the
  // rectangle overlaps: its colour space (sRGB for a display without a
  // usable profile) opened into `profile`, and that profile's name;
  // "(profile cannot be opened)" when it does not open (`profile` becomes
  // nil), "(Cannot identify the monitor)" when no display is found
  // (`profile` unchanged). The handle is not used.
  std::string GetWindowProfile(int64_t handle, int64_t left, int64_t top, int64_t width, int64_t height,
                               colorsync::ColorSpace& profile) const;
  // The colour space of the screen that holds the window wholly; the main
  // screen's for a window across screens or off them.
  static colorsync::ColorSpace DoGetNSColorSpaceForWindow(const fw::Window* window);
  // The profile's copyright text ('cprt'); empty for nil or none.
  std::string GetCopyrightFromProfile(const colorsync::ColorSpace& profile) const;

  bool fUserCancel = false;
  bool fDSA = false;
  std::shared_ptr<SplashScreen> m_SplashScreen;
  std::shared_ptr<ProfileManagement> fProfileManagement;
  // The utility's own process (its pid), filled at start-up.
  std::optional<int64_t> fPSN;

  // --- jobs, status and sleep ------------------------------------------------------
  // A status-menu command run by the command timer (which holds the job
  // semaphore): nothing once quitting has begun; else the command of its id
  // (the fixed ids, then the one-click ranges first ≤ id < first + N), and
  // the utility hidden again when it was hidden before. fMenuCommand, when
  // set, runs in place of the commands (tests of the timer).
  void DoHandleTavrel3Menu(int64_t command, const std::string& title);
  std::function<void(int64_t, const std::string&)> fMenuCommand;
  // The status menu's command ids.
  static constexpr int64_t kCmdStatus = 2360, kCmdLaunch = 2361, kCmdLoadAndEnable = 2363,
                           kCmdClearAndDisable = 2364, kCmdPrefs = 2366, kCmdLoadNow = 2367, kCmdAbout = 2368,
                           kCmdRoomLight = 2369, kCmdProfiles = 2370, kCmdWhatsNew = 2371, kCmdQuit = 2372;
  // The first build makes the status item, waits for the desktop's status
  // area (at most 10 s) and quits with exit status 1 when there is none;
  // every build sets the menu's rows afresh from the moment's state.
  void DoBuildTavrel3Menu();
  void DoRebuildTavrel3Menu();
  // Between openings: the rows of the state now (displays come and go,
  // their records appear), so that the desktop holds a menu of the right
  // length before the user opens it. Nothing before the first build.
  void DoRefreshTavrel3Menu();
  // The display records the rows show are watched: a record the main
  // application writes publishes the rows at once.
  void WatchRecords();
  uint64_t fRecordsWatch = 0;
  std::string fRecordsWatched;
  // A click of the status item: one display check, the utility brought
  // forward while the profile manager is open, the menu rebuilt (the item
  // shows it).
  void StatusItemClicked();
  // The menu's rows as the last build made them.
  std::vector<fw::StatusMenuRow> fNSMenuItems;
  // Stores each level that is not −1 (room light, lookup tables,
  // recalibration, certification: 0 well, 1 not connected, 2 attention);
  // fMenuIconCode takes the highest. Only when the code changes does the
  // status item get the code's icon (TrayIconName) and a fresh tool tip.
  void DoSetMenuIcon(int64_t ambient, int64_t lut, int64_t recal, int64_t certified);
  int64_t fMenuIconAmbient = 0, fMenuIconLUT = 0, fMenuIconRecal = 0, fMenuIconCertified = 0;
  // "TavrelUtility", with " - Click for What's New information" while a
  // what's-new item waits (fWhatsNewShow).
  void DoSetToolTip();
  std::string ToolTipText() const;
  // The icon resource of a code: 0 "TavrelXTrayIconOK", 1
  // "TavrelXTrayIconDisconnected", 2 (and above) "TavrelXTrayIconWarning".
  static std::string TrayIconName(int64_t code);
  // The status item; none until the first build of the menu makes it.
  std::unique_ptr<fw::StatusItem> fNSStatusItem;
  // The Windows build's tray objects; never made here.
  std::unique_ptr<MyWindowsSystemTray> fWindowsSystemTray;
  std::unique_ptr<MyTrayItem> fTrayItem;
  bool fWhatsNewShow = false;
  // The computer or its screens woke: the lookup tables are reloaded 10 s
  // later unless a reload is due already.
  void DoWakeNotification(fw::WakeSignal signal);
  bool DoUtilityGoToSleep(const std::string&) { return false; }
  bool DoUtilityWake() { return false; }
  bool fWakingFromSleep = false;
  bool fChangedScreenParameters = false;
  fw::WakeObserverID fWakeObserver = 0;

  // --- what's new ---------------------------------------------------------------------
  // Fetches the maker's what's-new document; when it arrives, stores its
  // version, expiration, address and text in the preference file and the
  // fields, and decides whether unseen, unexpired news waits. An expiration
  // that is no date counts as passed. A failed fetch changes nothing.
  // Whether the document arrived.
  bool DoWhatsNewCheck();
  // The same state read back from the preference file (no fetch).
  void DoWhatsNewPrefsCheck();
  // The status menu's What's New: a fetch, then the notice (Learn More
  // opens its address; either answer marks it seen), the expired notice,
  // or the nothing-to-show alert when no address is known.
  void DoWhatsNewDialog();
  double fWhatsNewVersionCurrent = 0, fWhatsNewExpiration = 0;
  std::string fWhatsNewURL, fWhatsNewReason;

  // --- user notifications -----------------------------------------------------------
  // A notification: three texts, never an action button.
  struct UserNotification {
    std::string title, subtitle, informativeText;
    bool hasActionButton = false;
  };
  // What one post handed to the desktop; a new one for every post.
  struct NotificationCenter {
    UserNotification notification;
    bool scheduled = false;
    bool delivered = false;  // the desktop took it
  };
  static UserNotification CreateOSXNotification(const std::string& title, const std::string& subtitle,
                                                const std::string& informativeText);
  // Posts one notification at once (there is no delivery date to schedule
  // it for). The desktop's notifications have a title and a body only: the
  // body is the subtitle, a line feed, and the informative text.
  void DoNotifications(const std::string& title, const std::string& subtitle, const std::string& informativeText,
                       bool schedule);
  // "Morvaleen TavrelUtility is available", how to reach the commands and
  // whether the colorimeter answers; only while "NotificationsOnStartup"
  // is True.
  void DoNotificationWelcome(bool schedule);
  // "Morvaleen Tavrel X2 has news!" and where to read it.
  void DoNotificationWhatsNew(bool schedule);
  // Withdraws nothing: what was posted stays.
  void DoClearNotifications() {}
  // The two subtitles for a three-letter language code ("ENU", "ITA",
  // "RUS", ...): Italian says "menu" in the welcome, Russian shortens
  // "TavrelUtility" in the news.
  static std::string WelcomeSubtitle(const std::string& languageCode);
  static std::string WhatsNewSubtitle(const std::string& languageCode);
  std::shared_ptr<NotificationCenter> fUserNotificationCenter;

  // The last step of start-up: the running notification helper of this
  // utility's world (the process that holds the "TavrelEngage" lock of its
  // lock folder and runs the executable "TavrelEngage") is ended and waited
  // for (at most kHelperExitWaitMs of real time), then the helper beside the
  // utility is started with the product line; nothing when it is missing.
  static constexpr const char* kHelperBundle = "TavrelEngage.app";
  static constexpr const char* kHelperExecutable = "TavrelEngage";
  static constexpr const char* kHelperLock = "TavrelEngage";  // the helper's single-instance lock
  static constexpr int64_t kHelperExitWaitMs = 2000;
  void DoLaunchTavrelEngage();

  // --- helpers of other parts, least forms until their own work ------------------
  void CheckStartupKey();
  void MyLoadAllLUTs(bool all);

  // --- room light -------------------------------------------------------------------
  // The level thresholds in lux, the main application's (globals/RoomLightRule.h).
  static float AmbientVeryLowLevel() { return RoomLightRule::kAmbientVeryLowLevel; }
  static float AmbientModeratelyLowLevel() { return RoomLightRule::kAmbientModeratelyLowLevel; }
  static float AmbientMediumLevel() { return RoomLightRule::kAmbientMediumLevel; }
  static float AmbientHighLevel() { return RoomLightRule::kAmbientHighLevel; }
  // For the display's current profile name (without extension): true with
  // the name of the set member for fCurrentAmbientAverageVal when that is
  // another member. False, `newProfileName` empty, for a name outside a set,
  // without a level (−1) and for the member in use. A room-light name sets
  // fIsInRLSSet.
  bool DoEvalRoomLightSwitching(const std::string& profileName, std::string& newProfileName);
  // One switching pass (traced): nothing while the main or the analysis
  // application runs or the profile manager is open; with `checkDisplaysFirst`
  // one display check first; then each display of a room-light set whose
  // member for the level lies beside its current profile gets that member,
  // with a status-log line of success or refusal.
  void DoRefreshRLSDisplays(bool checkDisplaysFirst);
  // The status menu's room-light reading: two readings under the
  // colorimeter lock, the level in an alert, the reading made the job's only
  // one, a switching pass, the job run once with its enabled flag restored;
  // hidden again afterwards when the utility was hidden.
  void TakeManualMeasurement();
  // Whether a colorimeter answers (false while the main or the analysis
  // application runs, without touching it).
  bool IsSensorAvailable();
  // The room-light section of the status explanation.
  std::string fStatusAmbient;

  // --- the status explanation -----------------------------------------------------
  // "Explain Status...": the explanation in an alert with OK only, never
  // closed by itself.
  void DoStatus();
  // Its text: "Unable to find main application" first when none was found;
  // the suspended note alone while the main or the analysis application
  // runs; else the certification and calibration sections (both checks run
  // afresh without re-arming), room light and the status log, each under
  // its heading; "-- Checking Status --" when there is nothing.
  std::string StatusExplanation();
  // The certification and calibration sections, kept by their checks.
  std::string fStatusCertified;
  std::string fStatusCalibration;

  // --- naming displays --------------------------------------------------------------
  // The manufacturer name of a display's vendor number (of the vendor code
  // when the number is 0); the code itself when the name is not known.
  static std::string GetManufacturerName(int64_t vendorNumber, const std::string& vendorCode);
  // True when the display name contains one of the generic display names
  // below, ignoring letter case.
  static bool DisplayNameHasGenericPNP(const std::string& name);
  // The utility's own generic display names: "Generic PnP", "Generic PnP
  // Monitor", "Plug and Play Monitor", "Default Monitor" in English.
  static std::string IDS_GenPnPEnglish(std::string_view language = {});
  static std::string IDS_GenPnPMonitor(std::string_view language = {});
  static std::string IDS_PnPMonitor(std::string_view language = {});
  static std::string IDS_DefMonitor(std::string_view language = {});

  // --- naming and identifying profiles --------------------------------------------
  // A profile read for naming, with the file it was read from ("" when it
  // was made in memory).
  struct NamedProfile {
    colorsync::Profile profile;
    std::string path;
  };
  // The name the utility shows a profile by: the first of the file name's
  // six "-" parts when the file exists and has exactly six, else the
  // profile's description, else (a description that gives no name) the
  // file's name without its extension; "" for no profile. With
  // descriptionOnly the description alone.
  static std::string GetNameFromDesc(const NamedProfile* profile, bool descriptionOnly);
  // The profile's description as a bounded name on one line
  // (colorsync::ProfileName); "" without one.
  static std::string ProfileDescription(const colorsync::Profile& profile);
  // Whether the name ends in "_low", "_med" or "_high" (any case); the base
  // name when it does (else left as passed).
  static bool IsRLSProfileName(const std::string& profileName, bool& isLow, bool& isMed, bool& isHigh,
                               std::string& baseName);
  // −1 when the calibration library's target object opens and reads the
  // display's current profile (header version 2 or more, white point,
  // private block, the three tone curves) and its private 'QRPt' block is
  // missing or of version 2 or less; 0 otherwise (version 3 or more, no
  // profile, a file the target object cannot open or read).
  static int64_t IsMorvaleenProfile(const plugins::Lumtra& display);
  // The private block of the display's current profile, read through the
  // calibration library's target object: false when the profile cannot be
  // located, opened or read; else its version (0 without a block) and the
  // name of the target it was made to ("" below version 3).
  static bool ReadProfileBlock(const plugins::Lumtra& display, int64_t& version, std::string& targetName);

  // --- display names and the one-click hand-off ----------------------------------
  // The display whose current profile is `profileFile`: its shown name, user
  // name and system id. Without a display list the "(-1)" texts; a display
  // whose profile is unreadable and unnamed leaves the "(-2)" texts; when no
  // display uses the file the arguments keep their values otherwise.
  void DoGetThisDisplayInfo(const std::string& profileTitle, const fw::FolderItem& profileFile,
                            std::string& displayName, std::string& displayNameUser, uint32_t& displayID);
  // Removes every `character` from `name`; true when there was one.
  bool DoFixNameForChar(std::string& name, const std::string& character);
  // Removes the "/" characters, or when there are none the ":" characters;
  // true when something was removed.
  bool DoStripIllegalChars(std::string& name);
  // Appends each display bound to a record and taking part in calibration:
  // its user name, and whether its record has a "LastCalibrated" date.
  void DoGetTapwiseDisplayInfo();
  std::vector<std::string> fTapwiseNames;
  std::vector<bool> fTapwiseIsCalibrated;
  // The status-menu command `command` (fFirstTapwiseCommand + j, or
  // fFirstTapwiseRecalCommand + j) asks for a one-click (re)calibration of
  // fTapwiseNames[j]: the request file, then the main application's launch.
  // Nothing is written without a main application or for an id outside.
  void DoTapwiseCalibration(int64_t command);
  void DoTapwiseRecalibration(int64_t command);
  static constexpr const char* kTapwiseCalibrationFile = "tapwisecalibration.txt";
  static constexpr const char* kTapwiseRecalFile = "tapwiserecal.txt";
  // The most one-click entries of each kind, so that the two blocks of
  // command ids never overlap.
  static constexpr int64_t kMaxTapwiseEntries = 100;

  // --- AppInterface --------------------------------------------------------------
  std::optional<fw::FolderItem> HelpFolder() const override { return std::nullopt; }
  fw::Window* MainAppWindow() const override { return nullptr; }
  // Through fQuitter when set (tests), else the framework's application.
  void Quit(int exitCode) override;
  void DoBeep() override;
  bool GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const override;

  // The version text of a template: "##" becomes major.minor, and "@@" goes,
  // with the revision (when 1 or more) and, while the Control key is held,
  // "-" and the non-release number at the end; a template without "##" gets
  // " major.minor" and the same endings appended. Blanks at the ends removed.
  std::string GetVersionString(const std::string& versionTemplate) const;
  static std::string GetVersionString(const std::string& versionTemplate, int major, int minor, int revision,
                                      int nonRelease, bool controlKeyDown);
  // The short and long names of the build's stage ("d"/"Dev", "a"/"Alpha",
  // "b"/"Beta", both empty for a final build); another code leaves both.
  void GetStageStrings(std::string& shortName, std::string& longName) const;
  static void GetStageStrings(int stageCode, std::string& shortName, std::string& longName);
  // The last part of $HOME, at most 20 characters.
  static std::string GetOSUserName();
  // Appends a blank and the process's architecture note to `title`
  // ("Debug: Intel 64-bit native" and the like, SystemAnswers).
  static void AddArchitectureToTitle(std::string& title);

  // Looks for the main application in fAppFolder and sets the three globals.
  void SetMainAppName();

  // Whether the main ("Tavrel3") or the analysis ("Tavrel3PXR") application
  // runs: their lock cannot be taken now. Never waits; a free lock is given
  // back at once.
  static bool VaskIsRunning();
  static bool PXRIsRunning();
  void SaveVaskStatus(bool running) { fSavedVaskStatus = running; }
  // Asks again; `running` receives the answer. True when it differs from
  // the saved one (which stays).
  bool VaskStatusChanged(bool& running) const;

  // Whether the utility's windows are shown (fw::Application's visibility;
  // false without an application object).
  static bool IsMyProcessVisible();

  std::optional<fw::FolderItem> fAppFolder;
  bool fSavedVaskStatus = false;

  bool fIsOpening = false;
  int64_t fFirstTapwiseCommand = 0, fLastTapwiseCommand = 0;
  int64_t fFirstTapwiseRecalCommand = 0, fLastTapwiseRecalCommand = 0;
  bool fRLSOn = false;
  int64_t fCurrentAmbientAverageVal = 0;
  bool fIsInRLSSet = false;
  double fWhatsNewVersionLastSeen = 0;
  bool fWhatsNewExpired = false;
  std::unique_ptr<fw::NamedLock> fMutex;
  bool fMutexEntered = false;
  std::unique_ptr<fw::NamedLock> fMutexBusy;
  bool fMutexBusyEntered = false;
  bool fQuitting = false;
  fw::Date fStartTime;
  bool fIsActive = false;
  std::string fAppName;
  bool fIsShown = false;
  int64_t fMyModuleNumber = 0;
  int64_t fMenuIconCode = 0;
  bool fDoingProfileManagement = false;
  std::unique_ptr<CommandTimer> fTimerCommand;
  std::unique_ptr<ButtonPushTimer> fTimerDialogButtonPush;
  std::unique_ptr<MonitorMonitors> fMonitorMonitors;
  std::unique_ptr<LUTLoadTimer> fTimerLUTLoad;
  std::unique_ptr<RecalReminderTimer> fTimerRecalReminder;
  std::unique_ptr<CertificationTimer> fTimerCertification;
  std::unique_ptr<AmbientLightTimer> fTimerAmbientLight;
  std::unique_ptr<WhatsNewTimer> fWhatsNewTimer;
  std::optional<fw::FolderItem> fExportFolder;
  std::string fProfileListWidths;
  int64_t fSortColumn = 0, fSortDirection = 0;
  // The status log: one line per event, each ended by "\n"; only grows.
  std::string fStatusLog;
  // Set by HandleExceptionByCode: the run ends without the closing banner.
  bool fFatal = false;
  // How Quit reaches the framework; tests record instead.
  std::function<void(int)> fQuitter;

 private:
  bool RunningAppIsThis() const;
  void WriteTapwiseRequest(const char* fileName, int64_t index);
  bool logNoticeShown_ = false;
  bool bannerWritten_ = false;
};

}  // namespace utility
