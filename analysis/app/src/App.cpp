#include "analysis_app/App.h"

#include "analysis/globals.h"
#include "analysis_engine/Measurements.h"
#include "analysis_mainwindow/wndMain.h"
#include "analysis_report/wndReport.h"
#include "analysis_texts/pxr_App.h"
#include "analysis_texts/pxr_CONSTs.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_windows/About.h"
#include "colour/math_utils.h"
#include "dialogs/ShellPictures.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/ManufacturerNames.h"
#include "fw/services.h"
#include "fw/termination.h"
#include "globals/AppServices.h"
#include "globals/ErrorDisplay.h"
#include "globals/ExceptionData.h"
#include "globals/Placement.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/XmlPreferences.h"
#include "report/ShareInfoStorage.h"
#include "report/UnhandledException.h"
#include "reportlocal/ShareInfoLocal.h"

namespace {

constexpr const char* kCompany = "Morvaleen";
constexpr const char* kLockName = "Tavrel3PXR";
constexpr int kUnhandledExitCode = 1;
// No window of the application is open yet: the middle of the main display.
constexpr int64_t kFallbackPlacement = 1;

}  // namespace

App::App() {
  // A report closed while the application quits leaves the main window alone.
  wndReport::Application().quitting = [this] { return fQuitting; };
  // The report prints with the application's kept page setup.
  wndReport::Application().pageSetup = [this]() -> fw::PrinterSetup* {
    return DoPageSetup(true) ? getPrinter() : nullptr;
  };
}

App::~App() {
  fw::ClearProgramEnd();
  wndReport::Application().quitting = nullptr;
  wndReport::Application().pageSetup = nullptr;
  // The handlers hold this object: they go with it.
  if (menusInstalled_)
    if (fw::Application* application = fw::Application::Current())
      for (const char* name : {"FilePageSetup_Action", "FileQuit_Action", "MenuItemAbout_Action"})
        application->RemoveMenuHandler(name);
}

void App::Event_Open() {
  ClearPrintParms();
  fMutex = std::make_unique<fw::NamedLock>(kLockName);
  fMutexEntered = false;
  const std::optional<bool> entered = Utils::TakeSingleInstanceLock(*fMutex);
  if (!entered) {  // told
    DoQuit(1);
    return;
  }
  if (!*entered) {
    fw::MsgBox("The application is already running in another window");
    DoQuit();
    return;
  }
  fMutexEntered = true;

  // globals.Constructor: the libraries without a callback object, the main
  // application's preference file only, the display list, the records.
  plugins::LoadLibraries();
  // A configuration folder that cannot be had sends the preferences, the
  // records and the results beside the program: the user is told once, in
  // words, before any of them is written.
  PreferencesUtils::GetFolderItemForPreferencesFolder(kCompany, globals::GetApplicationNameForPXRPrefsFolder());
  Utils::TellPreferencesFolderFallback(kFallbackPlacement);
  globals::gNewPrefs = std::make_shared<XmlPreferences>(kCompany, globals::GetApplicationNameForPXRPrefsFolder(),
                                                        pxr::CONSTs::IDS_PrefsFileName());
  if (globals::gGammaTracker.IsNil()) {
    globals::gGammaTracker = plugins::LumtraTracker::New();
    globals::gGammaTracker.Initialize(0);
  }
  globals::gGamma = globals::gGammaTracker.GetCurrentGammaObject();
  if (globals::gGamma.IsNil()) {
    // Nothing to analyse: the records and the window need a display.
    fw::MsgBox("No monitors found -- exiting application");
    DoQuit();
    return;
  }
  DisplayInfo::WriteDatabase(kCompany, globals::GetApplicationNameForPXRPrefsFolder());
  fReturningDisplays = std::make_unique<Globals::ReturningDisplays>([this] { return !fQuitting; });

  ShareInfoLocal::Install();
  globals::gMath = std::make_shared<MathUtils>();
  globals::gmeasure = std::make_shared<Measurements>();
  if (fw::Application* application = fw::Application::Current()) {
    application->AddMenuHandler("FilePageSetup_Action", [this] { return _FilePageSetup_Action(); });
    application->AddMenuHandler("FileQuit_Action", [this] { return _FileQuit_Action(); });
    application->AddMenuHandler("MenuItemAbout_Action", [this] { return _MenuItemAbout_Action(); });
    application->SetMenuBar(MenuBarMac());
    menusInstalled_ = true;
  }
  fMainWindow = fw::NewWindow<wndMain>([this] { DoQuit(); }, [this] { DoActivate(); });
  // Placed before it shows: shown first, it would flash at the screen's
  // corner, where a window manager may also keep it.
  Utils::PositionWindowOnThisDevice(fMainWindow.get(), globals::gGamma.GetMonitorHandle(), 1);
  fMainWindow->Show();
}

void App::Event_Close() {
  // The quit has ended every test by now: a table one of them loaded since
  // the quit switched the calibration on again goes too.
  if (globals::gCalibrationOff) globals::CalibrationOn();
  fReturningDisplays.reset();
  globals::gGammaTracker = plugins::LumtraTracker();
}

bool App::Event_UnhandledException(std::exception_ptr exception) {
  ShareInfo::ShowAndReportUnhandled(exception, "ReportPXR");
  try {
    const bool quitting = fQuitting;
    DoQuit(kUnhandledExitCode);
    if (quitting) QuitFramework(kUnhandledExitCode);
  } catch (...) {
    return false;
  }
  return true;
}

void App::DoQuit(int exitCode) {
  if (fQuitting) return;
  // From here nobody is asked anything, and a further signal ends the
  // program at once.
  fw::BeginProgramEnd();
  if (fMutex && fMutexEntered) {
    fMutex->Leave();
    fMutex.reset();
  }
  fQuitting = true;
  // A running test stops at its next check: a prompt it had open was closed
  // by the quit, and its answer must not let the test go on to the next one.
  globals::stopThread = true;
  if (globals::gmeasure) globals::gmeasure->StopWatching();
  // A test that had the calibration off when the user quit: the display
  // gets its calibrated curves back.
  if (globals::gCalibrationOff) globals::CalibrationOn();
  ShareInfo::CleanUpThreads();
  QuitFramework(exitCode);
}

void App::QuitFramework(int exitCode) {
  if (quitFramework) {
    quitFramework(exitCode);
    return;
  }
  if (fw::Application* application = fw::Application::Current()) application->Quit(exitCode);
}

bool App::_FilePageSetup_Action() {
  DoPageSetup(true);
  return true;
}

bool App::_FileQuit_Action() {
  DoQuit();
  return true;
}

bool App::_MenuItemAbout_Action() {
  std::shared_ptr<About> about = fw::NewWindow<About>();
  about->ShowModal();
  if (!about->IsClosed()) about->Close();
  return true;
}

fw::MenuItem App::MenuBarMac() {
  fw::MenuItem bar("MenuBar");
  fw::MenuItem file("FileMenu", pxr::PXR_Strings1::Menu_File());
  file.Append(fw::MenuItem("MenuItemAbout", pxr::PXR_Strings1::MenuItem_About(), "", fw::MenuItem::Kind::Application));
  file.Append(fw::MenuItem("FilePageSetup", pxr::PXR_Strings1::kFilePageSetup()));
  // The report's rich-text export: its window handles the item, so the
  // framework enables it only while that window is in front.
  file.Append(fw::MenuItem("FileSaveReport", "Save Report..."));
  file.Append(fw::MenuItem("FileQuit", "&Quit", "Cmd+Q", fw::MenuItem::Kind::Quit));
  bar.Append(file);
  return bar;
}

std::string App::GetManufacturerName(int64_t vendorNumber, const std::string& vendorCode) {
  return ManufacturerNames::GetManufacturerName(vendorNumber, vendorCode);
}

bool App::DisplayNameHasGenericPNP(const std::string& name) {
  return ManufacturerNames::DisplayNameHasGenericPNP(name, {pxr::App::IDS_GenPnPEnglish, pxr::App::IDS_GenPnPMonitor,
                                                            pxr::App::IDS_PnPMonitor, pxr::App::IDS_DefMonitor});
}

bool App::GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const {
  return Globals::ExceptionData(error, number, name);
}

void App::DoBeep() { fw::Beep(); }

void App::DoActivate() { Globals::DoActivate(); }

fw::Picture App::GetTavrelIcon() const { return TavrelXIcon(); }

namespace FileTypes1 {

const FileType& Xml() {
  static const FileType xml{"xml", ".xml", "", "????", "", true, ", public.data"};
  return xml;
}

}  // namespace FileTypes1
