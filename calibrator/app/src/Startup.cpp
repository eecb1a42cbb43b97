// The start-up of the main application: Event_Open and its steps, in the
// order the rest of the application relies on (folders before the
// preferences, the plug-in objects before the switch file, the picture
// memory's folder before the picture factory, the display list before the
// one-click display), and the one-click hand-off files the menu-bar utility
// leaves behind.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CloseAtEnd.h"
#include "app/App.h"
#include "MainPrefs.h"
#include "prefs/SystemAnswers.h"
#include "colorsync/device_profiles.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/HelpPages.h"
#include "globals/Placement.h"
#include "globals/RB_Access.h"
#include "infowindows/Utility.h"
#include "mainwindow/ombrixMainWindow.h"
#include "monitorlist/MonitorList.h"
#include "online/ConsentPrompts.h"
#include "online/MonitorListUpdater.h"
#include "online/SoftwareUpdateCheckDialog.h"
#include "periphery/ClassicMenuBar.h"
#include "periphery/SplashScreen.h"
#include "prefs/Preferences.h"
#include "prefs/RequestFiles.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "settings/Settings.h"
#include "prefs/XmlPreferences.h"
#include "proofviews/MyPictureFactoryMBS.h"
#include "reportlocal/ShareInfoLocal.h"
#include "settingsdialogs/ProfileName.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardpages/RegisterPages.h"

namespace {

using app_internal::MainPrefs;

using Step = bool (App::*)();

struct StartupStep {
  const char* name;
  Step run;
};

// The steps of Event_Open in their order.
const StartupStep kSteps[] = {
    {"Reset", &App::Startup_Reset},
    {"SingleInstanceLock", &App::Startup_SingleInstanceLock},
    {"FoldersInit", &App::Startup_FoldersInit},
    {"LogInit", &App::Startup_LogInit},
    {"CheckStartupKey", &App::Startup_CheckStartupKey},
    {"HelpEngine", &App::Startup_HelpEngine},
    {"LogLaunch", &App::Startup_LogLaunch},
    {"LoadPreferences", &App::Startup_LoadPreferences},
    {"ReadTapwiseRequest", &App::Startup_ReadTapwiseRequest},
    {"WhatsNewCheck", &App::Startup_WhatsNewCheck},
    {"NoQuitOnLastWindow", &App::Startup_NoQuitOnLastWindow},
    {"GlobalsConstructor", &App::Startup_GlobalsConstructor},
    {"FlagsInit", &App::Startup_FlagsInit},
    {"CheckScreenDepth", &App::Startup_CheckScreenDepth},
    {"CountStart", &App::Startup_CountStart},
    {"DisableDontShowAgain", &App::Startup_DisableDontShowAgain},
    {"PrecalContMeas", &App::Startup_PrecalContMeas},
    {"FirstRunPrompts", &App::Startup_FirstRunPrompts},
    {"SoftwareUpdateCheck", &App::Startup_SoftwareUpdateCheck},
    {"MenuBar", &App::Startup_MenuBar},
    {"LaunchUtilityItem", &App::Startup_LaunchUtilityItem},
    {"HelpMenu", &App::Startup_HelpMenu},
    {"MenuItemGlobals", &App::Startup_MenuItemGlobals},
    {"CalibrationOn", &App::Startup_CalibrationOn},
    {"LeftoverPictureMemory", &App::Startup_LeftoverPictureMemory},
    {"PictureFactory", &App::Startup_PictureFactory},
    {"TestVMAlways", &App::Startup_TestVMAlways},
    {"MonitorListCheck", &App::Startup_MonitorListCheck},
    {"ShowSplash", &App::Startup_ShowSplash},
    {"SplashMinimum", &App::Startup_SplashMinimum},
    {"TapwiseDisplay", &App::Startup_TapwiseDisplay},
    {"SystemVersion", &App::Startup_SystemVersion},
    {"CloseSplash", &App::Startup_CloseSplash},
    {"IndexBacklightPopups", &App::Startup_IndexBacklightPopups},
    {"MainWindow", &App::Startup_MainWindow},
    {"Entry", &App::Startup_Entry},
    {"NetbookControls", &App::Startup_NetbookControls},
    {"BacklightType", &App::Startup_BacklightType},
    {"LinearProfiles", &App::Startup_LinearProfiles},
    {"FinishedOpen", &App::Startup_FinishedOpen},
};

// The utility's own folder, where it leaves its one-click requests.
constexpr const char* kUtilityFolder = "TavrelUtility";

// The reset preferences are told in the middle of the main display's working
// area: no window of the application is open yet.
constexpr int64_t kPreferencesResetPlacement = 1;

// The menu's item of that name, kept in `slot` for the global that points at
// it; nullptr (and the slot cleared) when the menu or the item is missing.
fw::MenuItem* Keep(fw::MenuItem& slot, const fw::MenuItem* menu, const std::string& name) {
  slot = menu ? menu->Child(name) : fw::MenuItem();
  return slot.IsNil() ? nullptr : &slot;
}

std::string UnknownDisplayMessage(const std::string& name) {
  std::string text = Vask3_10_Strings::IDS_TapwiseDisplayNotFound();
  fw::ReplaceAll(text, "#1", name);
  return text;
}

}  // namespace

const std::vector<std::string>& App::kStartupSteps() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const StartupStep& step : kSteps) list.emplace_back(step.name);
    return list;
  }();
  return names;
}

void App::Event_Open() {
  for (const StartupStep& step : kSteps) {
    fStepsRun.emplace_back(step.name);
    fStepTicks.push_back(Utils::TickCount());
    // A step that quits ends the start-up; so does a quit asked for while a
    // step let events run (a modal window, the splash wait).
    if (!(this->*step.run)() || fQuitting) return;
  }
}

bool App::Startup_Reset() {
  fFinishedOpen = false;
  fMbar = fw::MenuItem();
  Logger = std::make_unique<IntroLog>(2, "", std::nullopt);
  fHasOLEDDisplayType = false;
  fHasMiniLEDDisplayType = false;
  // The services of the run: waits for the device-profile store's lock let
  // events and threads go on, the report record gets the main application's
  // parts, and the make-and-model list downloads through its updater.
  colorsync::DeviceProfileStore::SetLockWait([](int ms) { fw::WaitRealTime(ms); });
  ShareInfoLocal::Install();
  MonitorListUpdater::InstallAsListDownload();
  // The virtual hardware's runs may name a local update service.
  settings::AllowLoopbackServersUnderSimulation({settings::kUpdateServer});
  return true;
}

bool App::Startup_SingleInstanceLock() {
  fMutex = std::make_unique<fw::NamedLock>(kSingleInstanceLock);
  fMutexEntered = false;
  const std::optional<bool> entered = Utils::TakeSingleInstanceLock(*fMutex);
  if (!entered) {  // told
    DoQuit(1);
    return false;
  }
  if (!*entered) {
    // Also for a start from a terminal, or one whose box nobody sees.
    const std::string text = Vask3_10_Strings::IDS_AlreadyRunning();
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    fw::MsgBox(text);
    DoQuit(1);
    return false;
  }
  fMutexEntered = true;
  return true;
}

bool App::Startup_FoldersInit() {
  FoldersInit();
  return true;
}

bool App::Startup_LogInit() {
  LogInit();
  return true;
}

bool App::Startup_CheckStartupKey() {
  CheckStartupKey();
  return true;
}

void App::CheckStartupKey() {
  if (!fw::InputState().CurrentModifiers().meta) return;
  DoBeep();
  auto window = fw::NewWindow<Utility>();
  CloseAtEnd close{*window};
  window->ShowModal();
}

bool App::Startup_HelpEngine() {
  // Help pages are opened by name through Utils::DisplayHelpFile, which
  // needs no engine object of its own.
  return true;
}

bool App::Startup_LogLaunch() {
  LogWrite("Vask4 Launch", true, 0, 0);
  return true;
}

bool App::Startup_LoadPreferences() {
  Globals::LoadPreferences(kCompanyName());
  // A preference file that could not be read has just been replaced by the
  // defaults: the user is told, once, which file it was and where its copy is.
  for (const Preferences* store : {static_cast<Preferences*>(Globals::gNewPrefs.get()),
                                   static_cast<Preferences*>(Globals::gT3U_Prefs.get())}) {
    if (!store || !store->KeptDamagedCopy()) continue;
    const std::string kept = store->KeptDamagedCopy()->Path();
    std::string text = Vask3_10_Strings::IDS_PreferencesReset();
    fw::ReplaceAll(text, "#1", kept.substr(0, kept.size() - std::string_view(".bad").size()));
    fw::ReplaceAll(text, "#2", kept);
    Utils::DisplayError(text, 0, "", "", false, kPreferencesResetPlacement);
  }
  // A configuration folder that could not be had sent the files beside the
  // program: the user is told, once, which folder it was and where they are.
  Utils::TellPreferencesFolderFallback(kPreferencesResetPlacement);
  return true;
}

App::HandOffLines App::ReadHandOffFile(const fw::FolderItem& file) { return RequestFiles::ReadHandOffFile(file); }

bool App::Startup_ReadTapwiseRequest() {
  fTapwiseCalibrationFile.reset();
  fTapwiseCalibrationDisplayName.clear();
  fTapwiseRecal = false;
  const fw::FolderItem folder = PreferencesUtils::GetFolderItemForPreferencesFolder(kCompanyName(), kUtilityFolder);
  fw::FolderItem file = folder.Child(kTapwiseCalibrationFile);
  bool recal = false;
  if (!file.Exists()) {
    file = folder.Child(kTapwiseRecalFile);
    if (!file.Exists()) return true;
    recal = true;
  }
  fTapwiseCalibrationFile = file;
  const HandOffLines lines = ReadHandOffFile(file);
  fTapwiseCalibrationDisplayName = lines.displayName;
  fTapwiseRecal = recal;
  fTapwiseCalibrationPromptForName = fw::EqualsIgnoringCase(lines.promptForName, "True");
  return true;
}

bool App::Startup_WhatsNewCheck() {
  if (!IsTapwiseCalibration()) DoWhatsNewCheck(false);
  return true;
}

bool App::Startup_NoQuitOnLastWindow() {
  fIsWizard = true;
  // The framework quits only when asked to (Application::Quit), never
  // because the last window closed, so there is nothing to switch off.
  return true;
}

bool App::Startup_GlobalsConstructor() {
  if (!Globals::Constructor()) return false;
  WatchDisplays();
  // The calibration library asks for profile names through the callback
  // object, which exists now.
  RB_Access::SetProfileNameDialog([](std::string& name) { return ProfileName::DoModal(name); });
  return true;
}

bool App::Startup_FlagsInit() {
  FlagsInit();
  return true;
}

bool App::Startup_CheckScreenDepth() {
  CheckScreenDepth();
  return true;
}

bool App::Startup_CountStart() {
  fDefaultToRecal = false;
  // One read-modify-write under the file's lock: a copy starting beside
  // this one counts its start too.
  MainPrefs().ChangeValueInteger("startupCounter", [](int64_t count) { return count + 1; });
  return true;
}

bool App::Startup_DisableDontShowAgain() {
  DisableDontShowAgain();
  return true;
}

bool App::Startup_PrecalContMeas() {
  fPrecalContMeas = MainPrefs().GetValueBoolean("Cont_Meas_Precal");
  return true;
}

bool App::Startup_FirstRunPrompts() {
  RunFirstRunConsent();
  return true;
}

bool App::Startup_SoftwareUpdateCheck() {
  if (!IsTapwiseCalibration() && MainPrefs().GetValueBoolean("SU_Check")) RunSoftwareUpdateCheck(true);
  return true;
}

bool App::Startup_MenuBar() {
  fMbar = ClassicMenuBarFor(MainPrefs().GetValueInteger("programMode"));
  Globals::FileMenu = Keep(fMenuHandles_.FileMenu, &fMbar, "FileMenu");
  Globals::MenuAction = Keep(fMenuHandles_.MenuAction, &fMbar, "MenuAction");
  Globals::MenuTools = Keep(fMenuHandles_.MenuTools, &fMbar, "MenuTools");
  Globals::MenuGo = Keep(fMenuHandles_.MenuGo, &fMbar, "MenuGo");
  Globals::MenuHelp = Keep(fMenuHandles_.MenuHelp, &fMbar, "MenuHelp");
  menuGlobalsSet_ = true;
  InstallMenuHandlers();
  return true;
}

bool App::Startup_LaunchUtilityItem() {
  if (Globals::MenuTools) {
    Globals::MenuTools->Append(fw::MenuItem("", "-"));
    fMenuItemLaunchUtility = fw::MenuItem("MenuItem_LaunchUtility", Vask3_10_Strings::MenuItem_LaunchUtility());
    Globals::MenuTools->Append(fMenuItemLaunchUtility);
  }
  return true;
}

bool App::Startup_HelpMenu() {
  if (!Globals::MenuHelp) return true;
  fw::MenuItem video = Globals::MenuHelp->Child("MenuItemVideoHelp");
  if (!video.IsNil()) {
    std::string text = video.Text();
    fw::ReplaceAll(text, "Tavrel5", "TavrelX");
    fw::ReplaceAll(text, "TavrelX", "Tavrel X2");
    video.SetText(text);
  }
  for (int i = 0; i < Globals::MenuHelp->Count(); ++i) {
    if (Globals::MenuHelp->Item(i).Name() == "MenuItemHelp") {
      Globals::MenuHelp->Remove(i);
      break;
    }
  }
  if (!video.IsNil()) {
    std::string text = video.Text();
    bool flag = false;
    if (Utils::Load5orXHelpStringScanAndUpdate(text, flag, true)) video.SetText(text);
  }
  return true;
}

bool App::Startup_MenuItemGlobals() {
  MenuHandles& h = fMenuHandles_;
  Globals::MenuItemConsole = Keep(h.MenuItemConsole, Globals::MenuAction, "MenuItemConsole");
  Globals::MenuItemAssistant = Keep(h.MenuItemAssistant, Globals::MenuAction, "MenuItemAssistant");
  Globals::MenuItemCalibrationOn = Keep(h.MenuItemCalibrationOn, Globals::MenuAction, "MenuItemCalibrationOn");
  Globals::MenuItemCalibrationOff = Keep(h.MenuItemCalibrationOff, Globals::MenuAction, "MenuItemCalibrationOff");
  Globals::MenuItemMatchDisplays = Keep(h.MenuItemMatchDisplays, Globals::MenuAction, "MenuItemMatchDisplays");
  Globals::MenuItemEditDisplayInformation =
      Keep(h.MenuItemEditDisplayInformation, Globals::MenuGo, "MenuItemEditDisplayInformation");
  Globals::MenuItemGoCheckCalibration =
      Keep(h.MenuItemGoCheckCalibration, Globals::MenuGo, "MenuItemGoCheckCalibration");
  Globals::MenuItemGoCurrentSettings = Keep(h.MenuItemGoCurrentSettings, Globals::MenuGo, "MenuItemGoCurrentSettings");
  Globals::MenuItemGoFullCalibration = Keep(h.MenuItemGoFullCalibration, Globals::MenuGo, "MenuItemGoFullCalibration");
  Globals::MenuItemGoSelectDisplay = Keep(h.MenuItemGoSelectDisplay, Globals::MenuGo, "MenuItemGoSelectDisplay");
  Globals::MenuItemGoSelectTarget = Keep(h.MenuItemGoSelectTarget, Globals::MenuGo, "MenuItemGoSelectTarget");
  Globals::MenuItemGoBeforeAfter = Keep(h.MenuItemGoBeforeAfter, Globals::MenuGo, "MenuItemGoBeforeAfter");
  Globals::MenuItemHelp = Keep(h.MenuItemHelp, Globals::MenuHelp, "MenuItemHelp");
  if (Globals::MenuItemAssistant) Globals::MenuItemAssistant->SetChecked(true);
  if (Globals::MenuItemCalibrationOn) Globals::MenuItemCalibrationOn->SetChecked(true);
  if (Globals::MenuItemHelp) {
    Globals::MenuItemHelp->SetText(Utils::GetApplicationName(false) + " " + Vask3_10_Strings::IDS_Help());
  }
  return true;
}

bool App::Startup_CalibrationOn() {
  isCalibrationOn = true;
  return true;
}

bool App::Startup_LeftoverPictureMemory() {
  fVMFolder =
      PreferencesUtils::GetFolderItemForPreferencesFolder(kCompanyName(), Utils::GetApplicationNameForPrefsFolder());
  if (fVMFolder->Exists()) {
    const fw::FolderItem leftover = fVMFolder->Child("SoftProof VM");
    if (leftover.IsLink() || (leftover.Exists() && !leftover.IsFolder())) leftover.Delete();
    else if (leftover.Exists()) leftover.DeleteTree();
  }
  return true;
}

bool App::Startup_PictureFactory() {
  PictureFactoryMBS::SetFactory(std::make_shared<MyPictureFactoryMBS>(*fVMFolder));
  return true;
}

bool App::Startup_TestVMAlways() {
  fTestVMAlways = false;
  return true;
}

bool App::Startup_MonitorListCheck() {
  if (!IsTapwiseCalibration() && MonitorList::NewVersionAvailable()) {
    MonitorList::DownloadNewVersion();
    DisplayInfo::SetAll("NewMonitorList", "1");
  }
  return true;
}

bool App::Startup_ShowSplash() {
  if (!IsTapwiseCalibration()) {
    fSplash = fw::NewWindow<SplashScreen>();
    fSplash->Show();
    fSplash->Refresh(true);
  }
  return true;
}

bool App::Startup_SplashMinimum() {
  const int32_t start = Utils::TickCount();
  while (fSplash && !fQuitting && !(start + kSplashTicks < Utils::TickCount())) {
    fw::DoEvents();
    fw::Thread::Sleep(kSplashStepMs);
    fw::Thread::Yield();
  }
  return true;
}

bool App::Startup_TapwiseDisplay() {
  if (!IsTapwiseCalibration()) return true;
  for (plugins::Lumtra display = Globals::gGammaTracker.GetFirstGammaObject(); !display.IsNil();
       display = Globals::gGammaTracker.GetNextGammaObject(display)) {
    if (fw::EqualsIgnoringCase(DisplayInfo::GetValue(display, "DisplayNameUser", ""),
                               fTapwiseCalibrationDisplayName)) {
      Globals::gGamma = display;
      return true;
    }
  }
  // Calibrating whichever display happens to be current would overwrite the
  // profile of a display the user did not ask for.
  fw::MsgBox(UnknownDisplayMessage(fTapwiseCalibrationDisplayName));
  DoQuit(1);
  return false;
}

bool App::Startup_SystemVersion() {
  fIsHighSierraOrLater = SystemAnswers::IsHighSierraOrLater();
  return true;
}

bool App::Startup_CloseSplash() {
  if (fSplash) {
    fSplash->Close();
    fSplash.reset();
  }
  return true;
}

bool App::Startup_IndexBacklightPopups() {
  IndexBacklightPopupsInit();
  return true;
}

bool App::Startup_MainWindow() {
  mMainAppWindow = nullptr;
  // The view-profile stage's proofing panel reads its samples and working
  // spaces as the main window builds it.
  wizardpages::FillProoferHost();
  fMainWindow = fw::NewWindow<ombrixMainWindow>();
  AppDialogOmbrix = fMainWindow.get();
  AppDialogExists = false;
  return true;
}

bool App::Startup_Entry() {
  const uint32_t displayID = Globals::gGamma.GetMonitorHandle();
  if (!IsTapwiseCalibration()) {
    // Placed before it shows, so that it never shows at the screen's corner.
    Utils::PositionDesktopWindowOnThisDevice(fMainWindow.get(), displayID, 1);
    fMainWindow->Show();
    return true;
  }
  Utils::PositionDesktopWindowOnThisDevice(fMainWindow.get(), displayID, 1);
  Globals::gGammaTracker.SetCurrentGammaObject(Globals::gGamma);
  if (!SensorIsSelected(true, 0) || !SensorSupportsMonitor()) {
    DoQuit(1);
    return false;
  }
  fMainWindow->JumpIntoCalibration();
  return true;
}

bool App::Startup_NetbookControls() {
  if (MainPrefs().GetValueBoolean("netbook_controls")) ShowNetBookWindow();
  return true;
}

bool App::Startup_BacklightType() {
  m_displayType = MainPrefs().GetValueInteger("backlightType");
  if (m_displayType < 0 || m_displayType > 4) m_displayType = IndexBacklightPopupToFirmware(fIndexWideLED);
  return true;
}

bool App::Startup_LinearProfiles() {
  DoTestAndInstallMorvaleenLinearProfiles();
  return true;
}

bool App::Startup_FinishedOpen() {
  fFinishedOpen = true;
  return true;
}
