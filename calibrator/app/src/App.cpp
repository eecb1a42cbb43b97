/*
 * Sets up and tears down the application object and supplies its shared services: classic colours,
 * version texts, system questions, modal alerts and prompts, and the watch on the display list.
 * Construction registers the object as running app and running shell; destruction takes back that
 * registration and the menu globals, tool-window slots and menu handlers that refer to it. The
 * alerts and the text prompt run a modal window, then leave the outcome in fUserCancel, and in
 * fDSA for alerts with a box, so a later dialog overwrites what an earlier one left there.
 */
#include "app/App.h"
#include "MainPrefs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "CloseAtEnd.h"
#include "prefs/SystemAnswers.h"
#include "dialogs/AlertDialog.h"
#include "globals/AppServices.h"
#include "globals/ClassicColours.h"
#include "dialogs/OKCancelDialog.h"
#include "dialogs/ProjectorCalibrationInstructions.h"
#include "dialogs/ShellPictures.h"
#include "dialogs/TextPromptWindowModal.h"
#include "fw/application.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/screens.h"
#include "fw/services.h"
#include "fw/text.h"
#include "fw/termination.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/ApplicationIdentity.h"
#include "prefs/XmlPreferences.h"
#include "texts/QVN_21_Strings.h"
#include "texts/texts.h"

namespace {

using app_internal::MainPrefs;

constexpr int64_t kPromptMaxLength = 64;

// The values are matched to VersionData by position, so their order here must follow the order of
// its fields.
App::VersionData BuildVersion() {
  const Utils::ApplicationIdentity& id = Utils::kApplicationIdentity;
  return App::VersionData{id.majorVersion, id.minorVersion, id.bugVersion, id.stageCode, id.nonReleaseVersion,
                          id.shortVersion};
}

}  // namespace

App::App() : App(BuildVersion()) {}

// The logger is made before the object is registered, so code that reaches it through RunningApp
// or RunningShell already finds one.
App::App(VersionData version) : version_(std::move(version)) {
  Logger = std::make_unique<IntroLog>(2, "", std::nullopt);
  SetRunningApp(this);
  SetRunningShell(this);
}

App::~App() {
  fw::ClearProgramEnd();
  // The watcher's callback captures this object and reads fQuitting, so the watcher goes before
  // anything else is dismantled.
  returningDisplays_.reset();
  // The menu globals are cleared only if this object set them; otherwise they may refer to menu
  // items that belong to something else.
  if (menuGlobalsSet_) {
    for (fw::MenuItem** global :
         {&Globals::FileMenu, &Globals::MenuAction, &Globals::MenuTools, &Globals::MenuGo, &Globals::MenuHelp,
          &Globals::MenuItemConsole, &Globals::MenuItemAssistant, &Globals::MenuItemCalibrationOn,
          &Globals::MenuItemCalibrationOff, &Globals::MenuItemMatchDisplays,
          &Globals::MenuItemEditDisplayInformation, &Globals::MenuItemGoCheckCalibration,
          &Globals::MenuItemGoCurrentSettings, &Globals::MenuItemGoFullCalibration,
          &Globals::MenuItemGoSelectDisplay, &Globals::MenuItemGoSelectTarget, &Globals::MenuItemGoBeforeAfter,
          &Globals::MenuItemHelp}) {
      *global = nullptr;
    }
  }
  // The tool windows this object made go with it: their Globals slots must
  // not keep pointing at them.
  for (fw::Window** global :
       {&Globals::gCurves, &Globals::gInfo, &Globals::gColorimeter, &Globals::gHistory, &Globals::gCurvesEdit})
    for (const auto& kept : fToolWindows)
      if (*global && *global == kept.second.get()) *global = nullptr;
  // The handlers refer to this object: none may outlive it.
  if (menuHandlersInstalled_) {
    // Handlers were keyed by name, so the "_Action" suffix here has to match the one used at
    // installation. With no current application there is nothing to remove them from.
    if (fw::Application* application = fw::Application::Current())
      for (const auto& handler : kMenuHandlerAnswers()) application->RemoveMenuHandler(handler.first + "_Action");
  }
  // The preferences' soft-proof default content is asked of this object.
  SetSoftProofSampleFolderSource(nullptr);
  // Only this object's own registration is withdrawn: if another App has registered since, it
  // stays the running one.
  if (HasRunningApp() && &RunningApp() == this) SetRunningApp(nullptr);
  // RunningShell throws when no shell is registered. The exception has to be caught here, because
  // one that leaves a destructor ends the program.
  try {
    if (&RunningShell() == this) SetRunningShell(nullptr);
  } catch (const fw::NilObjectException&) {
  }
}

// --- colours, icon, stage names -------------------------------------------------------------

fw::Color App::GetCustomBackColor() const { return ClassicColours::kBack; }
fw::Color App::GetCustomLighterRectColor() const { return ClassicColours::kLighterRect; }
fw::Color App::GetCustomLighterUIBackColor() const { return ClassicColours::kLighterUIBack; }
fw::Color App::GetCustomLinkColor() const { return ClassicColours::kLink; }
fw::Color App::GetCustomRectColor() const { return ClassicColours::kRect; }
fw::Color App::GetCustomTextColor() const { return ClassicColours::kText; }

fw::Picture App::GetTavrelIcon() const { return TavrelXIcon(); }

// A stage code outside 0 to 3 leaves both strings as the caller passed them. GetVersionString
// passes empty ones, so such a code adds no stage text.
void App::GetStageStrings(std::string& shortName, std::string& longName) const {
  switch (version_.StageCode) {
    case 0: shortName = "d"; longName = "Dev"; break;
    case 1: shortName = "a"; longName = "Alpha"; break;
    case 2: shortName = "b"; longName = "Beta"; break;
    case 3: shortName = ""; longName = QVN_21_Strings::kStageReleaseLong(); break;
    default: break;
  }
}

bool App::IsInvisible(const std::string&) const { return false; }

bool App::UseCustomCursors() const { return false; }

// --- version text, title suffix, system predicates ----------------------------------------

std::string App::GetVersionString(const std::string& templateText) const {
  std::string shortName, longName;
  GetStageStrings(shortName, longName);
  const std::string majorMinor = std::to_string(version_.MajorVersion) + "." + std::to_string(version_.MinorVersion);
  const std::string bug = version_.BugVersion > 0 ? "." + std::to_string(version_.BugVersion) : "";
  std::string text;
  // With version 2.1, bug 3, stage 1 and non-release 7, the template "Tool @@ ##" gives "Tool
  // Alpha 2.1.3a-7", and plain "Tool" gives "Tool 2.1.3a-7". A bug version of 0 is left out.
  // Without "##" in the template, "@@" is not replaced either.
  if (templateText.find("##") != std::string::npos) {
    text = templateText;
    fw::ReplaceAll(text, "##", majorMinor);
    // The bug number and stage letter go to the end of the whole text, not next to the replaced
    // "##", so they join up with the version only when "##" comes last in the template.
    text += bug + shortName;
    fw::ReplaceAll(text, "@@", longName);
  } else {
    text = templateText + " " + majorMinor + bug + shortName;
  }
  return text + "-" + std::to_string(version_.NonReleaseVersion);
}

void App::AddArchitecureToTitle(std::string& title) const { title += " " + SystemAnswers::ArchitectureNote(); }

// The translation test keeps out Intel code running on an Apple processor, which IsARM alone would
// not tell from a real Intel machine.
bool App::IsBigSurOrLaterOnIntel() const {
  return SystemAnswers::IsBigSurOrLater() && !SystemAnswers::IsARM() && SystemAnswers::IsTranslated() != 1;
}

bool App::IsBigSurOrLaterOnM1() const { return SystemAnswers::IsBigSurOrLater() && SystemAnswers::IsARM(); }

bool App::IsMontereyOrLater() const { return SystemAnswers::IsMontereyOrLater(); }

std::string App::kCompanyName(std::string_view language) {
  // The name becomes a folder of the preference folders: a translation that
  // is no plain folder name would lead elsewhere.
  std::string name = texts::Lookup("App.kCompanyName", "Morvaleen", language);
  return texts::IsPlainFileName(name) ? name : "Morvaleen";
}

std::string App::kAppNameSub(std::string_view language) {
  return texts::Lookup("App.kAppNameSub", "{appname}", language);
}

std::string App::kCompanyNameSub(std::string_view language) {
  return texts::Lookup("App.kCompanyNameSub", "{companyname}", language);
}

// --- alerts and prompts -------------------------------------------------------------------

bool App::DoAlert(const std::string& message, bool withBox, bool showCancel, bool keepPlace) {
  const fw::Picture icon = GetTavrelIcon();
  std::shared_ptr<AlertDialog> alert;
  if (withBox) {
    // Reset before the window is made, so an exception on the way cannot leave the previous
    // alert's tick behind. An alert without the box leaves fDSA untouched.
    fDSA = false;
    alert = fw::NewWindow<AlertDialog>(message, false, showCancel, icon, keepPlace, 0, -1);
  } else {
    alert = fw::NewWindow<AlertDialog>(message, showCancel, icon, keepPlace, 0, -1);
  }
  CloseAtEnd close{*alert};
  alert->ShowModal();
  fUserCancel = alert->DidCancel();
  if (withBox) fDSA = alert->DontShow();
  return fUserCancel;
}

bool App::DoScreenCenteredAlert(const std::string& message, const plugins::Lumtra& display, bool withBox,
                                bool showCancel, bool keepPlace) {
  // Without the box the display is ignored and the plain alert is shown.
  if (!withBox) return DoAlert(message, false, showCancel, keepPlace);
  const fw::Picture icon = GetTavrelIcon();
  fDSA = false;
  auto alert = fw::NewWindow<AlertDialog>(message, display, false, showCancel, icon, keepPlace, 0, -1);
  CloseAtEnd close{*alert};
  alert->ShowModal();
  fUserCancel = alert->DidCancel();
  fDSA = alert->DontShow();
  return fUserCancel;
}

// The text goes in as the prompt's starting value and comes back as the reply. Cancelling empties
// it, so a caller that needs the old value must keep its own copy. The last parameter is not used.
bool App::DoTextPrompt(const std::string& title, const std::string& prompt, const std::string& mask,
                       std::string& text, bool) {
  const fw::Picture icon = GetTavrelIcon();
  auto window = fw::NewWindow<TextPromptWindowModal>(title, prompt, mask, text, icon, kPromptMaxLength);
  CloseAtEnd close{*window};
  window->ShowModal();
  fUserCancel = window->DidCancel();
  text = fUserCancel ? std::string() : window->Reply();
  return fUserCancel;
}

void App::DoBeep() { fw::Beep(); }

void App::DoCenterOnMainScreen(fw::Window& window, bool verticallyCentred) {
  Globals::DoCenterOnMainScreen(window, verticallyCentred);
}

void App::DisableDontShowAgain() {
  Preferences& prefs = MainPrefs();
  for (const char* key : kStartupDontShowAgainKeys) {
    // A key already set is skipped together with its stored answer, so an answer the user chose to
    // have remembered survives.
    if (prefs.GetValueBoolean(key)) continue;
    // Seen: the question box skips it with OK, whatever was answered before.
    if (!prefs.GetValue(OKCancelDialog::AnswerKey(key)).empty()) {
      prefs.SetValue(OKCancelDialog::AnswerKey(key), std::string(), true);
    }
    prefs.SetValue(key, true);
  }
}

void App::DoShowProjectorCalibrationInstructions() {
  auto window = fw::NewWindow<ProjectorCalibrationInstructions>(
      TavrelUI::Strings::CalibrationProcess::PlaceSensor::Header());
  CloseAtEnd close{*window};
  // With no display being worked on, the window is placed for display ID 0.
  const uint32_t displayID = Globals::gGamma.IsNil() ? 0 : Globals::gGamma.GetMonitorHandle();
  Utils::PositionWindowOnThisDevice(window.get(), displayID, 1);
  window->ShowModal();
}


// --- the display list ---------------------------------------------------------------------------------

void App::WatchDisplays() {
  // Repeated calls keep the first watcher and whatever it has gathered. Until this has run,
  // DisplaysChanged does nothing.
  if (returningDisplays_) return;
  returningDisplays_ = std::make_unique<Globals::ReturningDisplays>([this] { return !fQuitting; });
}

void App::DisplaysChanged() {
  if (returningDisplays_) returningDisplays_->DisplaysChanged();
}
