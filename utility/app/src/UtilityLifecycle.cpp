// The utility's life: the start-up in its fixed order, the quit path, the
// colorimeter busy lock and the one path every fatal error ends through.
#include <algorithm>
#include <cstdio>
#include <optional>

#include <unistd.h>
#include <string>

#include "fw/application.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/folder_watch.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/text.h"
#include "fw/thread.h"
#include "fw/termination.h"
#include "globals/ErrorDisplay.h"
#include "globals/ExceptionData.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "globals/RB_Access.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "texts/STRs.h"
#include "utility/TextFills.h"
#include "utility/DisplayErrorDial.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace utility {

namespace {
// Told before the utility has any window: the middle of the main display.
constexpr int64_t kFallbackPlacement = 1;
}  // namespace

namespace Globals {
std::unique_ptr<fw::Semaphore> gSemaphore;
}  // namespace Globals

JobSlot JobSlot::TryTake() {
  return JobSlot(Globals::gSemaphore != nullptr && Globals::gSemaphore->TrySignal());
}

JobSlot::~JobSlot() {
  if (taken_ && Globals::gSemaphore) Globals::gSemaphore->Release();
}

UtilityApp::~UtilityApp() {
  fw::ClearProgramEnd();
  WriteClosingBanner();
  if (fWakeObserver != 0) fw::StopObservingWake(fWakeObserver);
  fw::StopWatchingFolder(fRecordsWatch);
  if (RunningAppIsThis()) {
    Utils::SetErrorWindowMaker(nullptr);
    SetRunningApp(nullptr);
  }
}

bool UtilityApp::RunningAppIsThis() const { return HasRunningApp() && &RunningApp() == this; }

void UtilityApp::Event_Open() {
  SetRunningApp(this);
  fPSN = static_cast<int64_t>(getpid());
  // The plugin libraries' errors in the utility's own error window.
  InstallErrorWindow();
  fIsOpening = true;
  fFirstTapwiseCommand = fLastTapwiseCommand = 2500;
  fFirstTapwiseRecalCommand = fLastTapwiseRecalCommand = 2600;
  // The looks at the other programs' locks below need the lock folder.
  if (!Utils::RuntimeFolderAvailable()) {  // told
    Trace("runtime folder refused");
    DoQuit(1);
    return;
  }
  SaveVaskStatus(VaskIsRunning());
  fRLSOn = false;
  fCurrentAmbientAverageVal = -1;
  fIsInRLSSet = false;
  fWhatsNewVersionLastSeen = 0;
  fWhatsNewExpired = false;

  // One copy only; the second says so and ends before anything is logged.
  fMutex = std::make_unique<fw::NamedLock>(kUtilityLock);
  const std::optional<bool> entered = Utils::TakeSingleInstanceLock(*fMutex);
  if (!entered) {  // told
    Trace("lock file in the way");
    DoQuit(1);
    return;
  }
  if (!*entered) {
    Trace("already running");
    fw::MsgBox(ReplaceAll(UtilityStrings::k21AlreadyRunningSingle(), "#1", "TavrelUtility"));
    DoQuit(1);
    return;
  }
  fMutexEntered = true;
  Trace("lock " + std::string(kUtilityLock));

  // fAppFolder stays the program's folder: the suite's programs lie side by
  // side in bin/, not in bundles in a folder beside the main application.
  Trace("FlagsInit");
  FlagsInit();
  Trace("LogInit");
  LogInit();
  StatusLogAdd(UtilityStringsCHANGED::kAppLaunched());
  CheckStartupKey();
  fQuitting = false;
  fStartTime = fw::Now();
  fIsActive = true;
  fAppName = "TavrelUtility";
  fIsShown = false;
  fMyModuleNumber = 1;
  fMenuIconCode = -1;
  fMutexBusyEntered = false;

  Trace("RB_Access");
  plugins::LoadLibraries();
  ::Globals::gRBA.Register(RB_Access::New(RB_Access::Variant::kUtility));
  Trace("gSemaphore");
  Globals::gSemaphore = std::make_unique<fw::Semaphore>();
  fTimerCommand = std::make_unique<CommandTimer>();
  fTimerDialogButtonPush = std::make_unique<ButtonPushTimer>();
  Trace("T3U_Prefs");
  ::Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>(kCompanyName(), kUtilityFolderName, STRs::IDS_PrefsFileName());
  ::Globals::gT3U_Prefs->ReadFile();
  // A configuration folder that could not be had sent the files beside the
  // program: the user is told once, as the main application tells it.
  Utils::TellPreferencesFolderFallback(kFallbackPlacement);
  Trace("SetMainAppName");
  SetMainAppName();
  fMonitorMonitors = std::make_unique<MonitorMonitors>();
  fMonitorMonitors->MonitorMonitorsEvent();
  fMonitorMonitors->Start(20000);
  fTimerLUTLoad = std::make_unique<LUTLoadTimer>();
  fTimerRecalReminder = std::make_unique<RecalReminderTimer>();
  fTimerRecalReminder->Start(40000);
  fTimerCertification = std::make_unique<CertificationTimer>();
  fTimerCertification->Start(50000);
  fTimerAmbientLight = std::make_unique<AmbientLightTimer>();
  fTimerAmbientLight->Start(60000);
  fWhatsNewVersionLastSeen = ::Globals::gT3U_Prefs->GetValueDouble("WhatsNewVersionLastSeen");
  DoWhatsNewCheck();
  DoSetVisibility(false);
  DoBuildTavrel3Menu();
  if (fQuitting) return;  // no status area: the utility has no face
  fDoingProfileManagement = false;
  if (Globals::DEBUG_) fw::Sounds().Speak("Tolvex", false);
  LogWrite("<<<< Finished application Open", true, 0, 1);
  fIsOpening = false;
  // The wakes of the computer and of its screens.
  if (fWakeObserver == 0) fWakeObserver = fw::ObserveWake([this](fw::WakeSignal signal) { DoWakeNotification(signal); });
  MyLoadAllLUTs(true);
  DoNotificationWelcome(false);
  fWhatsNewTimer = std::make_unique<WhatsNewTimer>();
  fExportFolder.reset();
  fProfileListWidths = "72%,28%";
  fSortColumn = 0;
  fSortDirection = 1;
  DoLaunchTavrelEngage();
}

void UtilityApp::Event_Close() {
  ::Globals::gT3U_Prefs.reset();
  StatusLogAdd(UtilityStringsCHANGED::kAppExited());
}

bool UtilityApp::Event_UnhandledException(std::exception_ptr error) {
  try {
    if (!error) throw fw::RuntimeException();
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    HandleExceptionByCode(&e, fMyModuleNumber, 0, true);
  } catch (...) {
    HandleExceptionByCode(nullptr, fMyModuleNumber, 0, true);
  }
  return true;
}

void UtilityApp::DoQuit(int exitCode) {
  // From here nobody is asked anything, and a further signal ends the
  // program at once.
  fw::BeginProgramEnd();
  if (fMutex && fMutexEntered) {
    fMutex->Leave();
    fMutex.reset();
    fMutexEntered = false;
  }
  fQuitting = true;
  Quit(exitCode);
}

bool UtilityApp::_FileQuit_Action() {
  DoQuit(0);
  return false;
}

void UtilityApp::DoQuitCommand() {
  DoActivate();
  if (!DoAlert(UtilityStrings::kQuitConfirm(), false, true, true)) DoQuit(0);
}

void UtilityApp::DoSessionEnd() { DoQuit(0); }

void UtilityApp::Quit(int exitCode) {
  if (fQuitter) return fQuitter(exitCode);
  if (fw::Application* app = fw::Application::Current()) app->Quit(exitCode);
}

void UtilityApp::DoBeep() { fw::Beep(); }

bool UtilityApp::GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const {
  return ::Globals::ExceptionData(error, number, name);
}

std::string UtilityApp::ErrorCode(int64_t module, int64_t place) {
  char text[64];
  std::snprintf(text, sizeof text, "[%03lld:%03lld]", static_cast<long long>(module), static_cast<long long>(place));
  return text;
}

std::string UtilityApp::FatalText(const std::exception* error, int64_t module, int64_t place) const {
  int64_t number = 21;
  std::string name = "UnknownException";
  if (error) GetExceptionData(*error, number, name);
  const auto* framework = dynamic_cast<const fw::RuntimeException*>(error);
  std::string text = ReplaceAll(UtilityStrings::kErrExceptionNumber(), "{appname}", fAppName) + "\n";
  text += name + "\n";
  text += "Error = " + std::to_string(framework ? framework->ErrorNumber() : 0) + "\n";
  text += "Message = " + std::string(error ? error->what() : "") + "\n";
  text += ErrorCode(module, place) + "\n";
  text += "\nStack\n";
  if (framework) {
    const std::vector<std::string> stack = framework->Stack();
    for (size_t i = 0; i < stack.size(); ++i) text += (i ? "\n" : "") + stack[i];
  }
  return text;
}

void UtilityApp::HandleExceptionByCode(const std::exception* error, int64_t module, int64_t place, bool) {
  const std::string text = FatalText(error, module, place);
  DoActivate();
  fw::MessageBoxRequest box;
  box.title = Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion();
  box.message = text;
  fw::ShowMessageBox(box);
  // A fatal error is a failure: the run ends with exit status 1, straight
  // through the framework (not DoQuit), without the closing banner.
  fFatal = true;
  Quit(1);
}

void UtilityApp::HandleCaughtException(int64_t place) {
  UtilityApp* app = Current();
  if (!app) throw;
  try {
    throw;
  } catch (const std::exception& e) {
    app->HandleExceptionByCode(&e, app->fMyModuleNumber, place, true);
  } catch (...) {
    app->HandleExceptionByCode(nullptr, app->fMyModuleNumber, place, true);
  }
}

bool UtilityApp::DoMutexSetBusy() {
  if (fMutexBusy && fMutexBusyEntered) {
    // Our own lock taken twice is a fault of the utility itself.
    DoAlert("Tried to re-lock a busy Tavrel! Utility will now quit.", false, false, true);
    DoQuit(1);
    return false;
  }
  fMutexBusy = std::make_unique<fw::NamedLock>(kBusyLock);
  if (fMutexBusy->TryEnter()) {
    fMutexBusyEntered = true;
    return true;
  }
  // Another process holds the lock: this operation is skipped, the utility
  // goes on.
  fMutexBusy.reset();
  StatusLogAdd("Colorimeter busy in another application: operation skipped");
  return false;
}

void UtilityApp::DoMutexClearBusy() {
  if (fMutexBusy && fMutexBusyEntered) {
    fMutexBusy->Leave();
    fMutexBusyEntered = false;
    fMutexBusy.reset();
  }
}

bool UtilityApp::AllowEventsFor(int64_t ticks) { return fw::AllowEventsFor(ticks); }

void UtilityApp::DoQuitIfMissingFolder(const std::optional<fw::FolderItem>& folder, const std::string& name) {
  if (folder && folder->Exists()) return;
  const std::string text = ReplaceAll(UtilityStrings::kErrMissingFolder(), "#1", Globals::quoteChar() + name +
                                                                                   Globals::quoteChar());
  LogWrite("Alerting missing folder...", true, 0, 0);
  DoAlert(text, false, false, true);
  LogWrite("Done alerting, about to quit...", true, 0, 0);
  DoQuit(0);
}

void UtilityApp::DoExitUtility(bool, bool keepLauncher, bool quit) {
  if (!keepLauncher && fLauncherFile && fLauncherFile->Exists()) fLauncherFile->Delete();
  if (quit) DoQuit(0);
}

void UtilityApp::CheckStartupKey() {
  if (fw::InputState().CurrentModifiers().meta) DoBeep();
}

void UtilityApp::MyLoadAllLUTs(bool all) {
  Trace(std::string("MyLoadAllLUTs ") + (all ? "true" : "false"));
  LoadLUTs::MyLoadAllLUTs(*this, all);
}



void UtilityApp::DoWakeNotification(fw::WakeSignal signal) {
  // Screens going to sleep need nothing: nothing is stopped or saved.
  if (signal == fw::WakeSignal::kScreensDidSleep) return;
  // A reload already due is left as it is.
  if (!fTimerLUTLoad || fTimerLUTLoad->Running()) return;
  fWakingFromSleep = true;
  fTimerLUTLoad->Start(10000);
}
void UtilityApp::DoLaunchTavrelEngage() {
  Trace("DoLaunchTavrelEngage");
  const fw::FolderItem helper = Utils::CompanionProgram(kHelperBundle);
  if (!helper.IsValid() || !helper.Exists()) return;
  fw::WorkspaceService& workspace = fw::Workspace();
  // The running helper of this world: the one that holds the helper's lock
  // in this utility's own lock folder. Helpers of other sessions and test
  // runs of the same user hold theirs elsewhere and are left alone; a
  // program merely named so holds no such lock.
  for (const fw::ProcessInfo& process : workspace.LockHolders(fw::NamedLock(kHelperLock).Path())) {
    if (process.executable != kHelperExecutable) continue;
    // The old copy may still hold its single-instance lock: the new one is
    // started once it has gone, or after the wait in any case (a copy that
    // finds the lock held by one that is ending waits itself for that end).
    if (workspace.EndProcess(process.pid, kHelperExecutable) && !workspace.WaitForExit(process.pid, kHelperExitWaitMs))
      LogWrite("TavrelEngage (process " + std::to_string(process.pid) + ") had not ended; starting it anyway", true,
               0, 0);
    break;
  }
  std::string productLine = "Tavrel X2";
  fw::ReplaceAll(productLine, " ", "%20");
  // An argument vector, no shell: the path is never read as command text.
  workspace.Launch(helper.Path(), {"productLine=" + productLine});
}

}  // namespace utility
