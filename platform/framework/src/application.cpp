// The application object: making the widgets application (with the
// offscreen screens generated from the simulation description), opening,
// quitting, unhandled exceptions and the dispatch of menu items by name.
#include "fw/application.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "fw/clock.h"
#include "fw/dialogs.h"
#include "fw/events.h"
#include "graphics_internal.h"
#include "qt_exit_threads.h"
#include "session_bus.h"
#include "sim/sim.h"
#include "ui_internal.h"

namespace fw {

// Hands the free functions of detail below the application's handlers and its exit state;
// QuitUnwinding reads exitStepsBegun_ through it.
struct ApplicationAccess {
  static void EnableMenuItems(Application& a) { a.Event_EnableMenuItems(); }
  static bool Unhandled(Application& a, std::exception_ptr e) { return a.Event_UnhandledException(e); }
  static bool ExitStepsBegun(const Application& a) { return a.exitStepsBegun_; }
};

namespace {

// Set at the end of a successful start and cleared by the destructor. Work that was put off
// compares it with its own `this` before touching the object, since the application may be gone by
// then.
Application* gCurrent = nullptr;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Under the offscreen platform and a description, Qt reads its screens from
// a configuration file named in the platform argument; the file is needed
// only while the application object is made.
void MakeWidgetsApplication() {
  // Static because QApplication keeps references to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "tavrel";
  static char* argv[] = {name, nullptr};
  const char* env = std::getenv("QT_QPA_PLATFORM");
  const std::string platform = env ? env : "";
  std::string configFile;
  // A configuration file the user has already named in the platform argument is left in force.
  if (sim::Enabled() && (platform == "offscreen" || StartsWith(platform, "offscreen:")) &&
      platform.find("configfile=") == std::string::npos) {
    const char* tmp = std::getenv("TMPDIR");
    configFile = std::string(tmp && *tmp ? tmp : "/tmp") + "/fw-offscreen-" + std::to_string(getpid()) + ".json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Qt opens it.
    std::ofstream(configFile) << detail::OffscreenConfiguration();
    // With "offscreen" and process 4711 the variable becomes
    // "offscreen:configfile=/tmp/fw-offscreen-4711.json" when TMPDIR is unset.
    setenv("QT_QPA_PLATFORM", (platform + ":configfile=" + configFile).c_str(), 1);
  }
  // Qt's platform integration may reach the session bus as it starts.
  detail::SettleSessionBus();
  detail::WaitForBusThreadAtExit();
  // Not deleted by Application: a later Application in the same process finds it through
  // instance() and uses it again.
  new QApplication(argc, argv);
  if (!configFile.empty()) {
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);  // child processes see what the user set
    std::remove(configFile.c_str());
  }
}

// Every auto-enabled leaf item is enabled while a handler for it can be
// reached from `window`.
void AutoEnable(const MenuItem& item, Window* window, const Application& app) {
  for (int i = 0; i < item.Count(); ++i) {
    MenuItem child = item.Item(i);
    // An item with children is only descended into; its own enabled state is left alone.
    if (child.Count() > 0) {
      AutoEnable(child, window, app);
    } else if (child.AutoEnabled() && !child.IsSeparator()) {
      // A window registers its handler under the plain item name, the application under the name
      // with "_Action": for "FileSave" these are "FileSave" and "FileSave_Action".
      bool reachable = (window && window->HasMenuHandler(child.Name())) || app.HasMenuHandler(child.Name() + "_Action");
      child.SetEnabled(reachable);
    }
  }
}

}  // namespace

namespace detail {

// The window comes first. When its handler returns false the item counts as not handled there, and
// the application's handler gets its turn. The result is true only when one of them reported the
// item handled.
bool DispatchMenuItem(Window* window, const std::string& itemName) {
  if (window && window->HasMenuHandler(itemName) && window->HandleMenuItem(itemName)) return true;
  Application* app = Application::Current();
  if (!app || !app->HasMenuHandler(itemName + "_Action")) return false;
  return app->ChooseMenuItemOfApplication(itemName);
}

bool ApplicationHasQuit() {
  const Application* app = Application::Current();
  return app && app->HasQuit();
}

// True from the moment HasQuit holds until RunExitSteps sets exitStepsBegun_, so the closing of
// the windows and Event_Closing already run with this false.
bool QuitUnwinding() {
  const Application* app = Application::Current();
  return app && app->HasQuit() && !ApplicationAccess::ExitStepsBegun(*app);
}

// The order matters: the automatic states are set first, so that the EnableMenuItems handlers, the
// window's and then the application's, can override them. The window is tested again before its
// second event because its MenuBarSelected handler may have closed it.
void PrepareMenuBarFor(Window* window, const MenuItem& bar, bool selected) {
  Application* app = Application::Current();
  if (!app || bar.IsNil()) return;
  AutoEnable(bar, window, *app);
  if (selected && window && !window->IsClosed()) Raise([&] { WindowAccess::MenuBarSelected(*window); });
  if (window && !window->IsClosed()) Raise([&] { WindowAccess::EnableMenuItems(*window); });
  Raise([&] { ApplicationAccess::EnableMenuItems(*app); });
}

}  // namespace detail

Application::Application(const std::string& name) : name_(name.empty() ? "tavrel" : name) {
  // Thrown before anything is changed; as the constructor did not finish, no destructor runs and
  // the first application stays current.
  if (gCurrent) throw UnsupportedOperationException("fw: there is an application object already");
  QCoreApplication* existing = QCoreApplication::instance();
  if (existing && !qobject_cast<QApplication*>(existing))
    throw UnsupportedOperationException(
        "fw: the application object must be made before anything else of fw (a plain core application exists)");
  detail::InstallFontAliases();
  if (!existing) MakeWidgetsApplication();
  QCoreApplication::setApplicationName(detail::Q(name_));
  gCurrent = this;
  // A handler that returns true ends the matter. Otherwise the exception is rethrown here just to
  // get at its text, reported on stderr, and the program quits with exit code 1.
  SetUnhandledExceptionHandler([this](std::exception_ptr e) {
    if (gCurrent != this) std::rethrow_exception(e);
    if (ApplicationAccess::Unhandled(*this, e)) return;
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      std::fprintf(stderr, "%s: unhandled exception: %s\n", name_.c_str(), ex.what());
    } catch (...) {
      std::fprintf(stderr, "%s: unhandled exception\n", name_.c_str());
    }
    Quit(1);
  });
  detail::InstallKeyRouting();
  detail::WatchDisplays();
  if (sim::Enabled()) detail::RegisterScreenSampler();
}

// Clearing gCurrent first turns a DecideQuit or RunExitSteps still waiting in the schedule into a
// no-op.
Application::~Application() {
  if (gCurrent == this) {
    gCurrent = nullptr;
    SetUnhandledExceptionHandler(nullptr);
    detail::UnregisterScreenSampler();
  }
}

Application* Application::Current() { return gCurrent; }

bool Application::Event_UnhandledException(std::exception_ptr) { return false; }

void Application::Open() {
  if (opened_) return;
  // Set before the event is raised, so an Event_Opening that calls Open again does not raise it
  // twice.
  opened_ = true;
  detail::Raise([this] { Event_Opening(); });
}

// The loop runs until QuitUnwound. running_ tells DecideQuit that the exit steps will be run from
// here and need not be scheduled.
int Application::Run() {
  Open();
  running_ = true;
  detail::RunApplicationLoop([this] { return QuitUnwound(); });
  running_ = false;
  RunExitSteps();
  // The closed windows' deferred deletions, and nothing else of the
  // schedule: a timer or thread run now would act after the exit steps
  // (load a table after the quit put the profile's back, say).
  detail::RunWorkWhenNoHandlerRuns();
  return exitCode_;
}

// The latest exit code wins even when a quit is under way: Quit(0) followed by Quit(3) makes Run
// return 3, yet the decision is scheduled once. It is deferred so that the handler calling Quit
// can return first.
void Application::Quit(int exitCode) {
  exitCode_ = exitCode;
  if (quitRequested_ || quitDecided_) return;
  quitRequested_ = true;
  CallLater(0, [this] {
    if (gCurrent == this) DecideQuit();
  });
}

void Application::DecideQuit() {
  // Shared pointers keep every window alive through the loop, whatever a CancelClosing handler
  // closes.
  std::vector<std::shared_ptr<Window>> windows;
  for (Window* w : detail::WindowsFrontToBack()) windows.push_back(w->shared_from_this());
  for (auto& w : windows) {
    // The first window to object ends the quit: the remaining ones are not asked, none has been
    // closed yet, and clearing quitRequested_ lets a later Quit start afresh.
    if (detail::RaiseBool([&] { return WindowAccess::CancelClosing(*w, true); })) {
      quitRequested_ = false;
      return;
    }
  }
  // From here the quit cannot be cancelled. The threads are told to end, and the timed wake-up
  // makes an idle loop look at QuitUnwound again when their time is over.
  quitDecided_ = true;
  threadsEndBy_ = detail::RealMicroseconds() + kThreadsEndWithinMs * 1000;
  detail::KillAllThreads();
  detail::WakeAfterRealMicroseconds(kThreadsEndWithinMs * 1000);
  detail::WakeLoop();
  // Without Run's loop (a test that drives the events itself) the exit steps
  // run from the outermost wait once the stack has unwound to it.
  if (!running_)
    detail::ScheduleAt(
        Microseconds(), [this] { if (gCurrent == this) RunExitSteps(); },
        [this] { return detail::AtTopLevel() && QuitUnwound(); });
}

// A thread that does not end holds up the quit until threadsEndBy_ at the latest, measured in real
// time.
bool Application::QuitUnwound() const {
  return quitDecided_ && (!detail::ThreadsAlive() || detail::RealMicroseconds() >= threadsEndBy_);
}

// Does nothing without a decided quit, and runs once even when both Run and the scheduled call of
// DecideQuit get here.
void Application::RunExitSteps() {
  if (!quitDecided_ || exitStepsBegun_) return;
  exitStepsBegun_ = true;
  for (const std::string& name : detail::LiveThreadNames())
    std::fprintf(stderr, "%s: the thread %s did not end within %lld ms of the quit\n", name_.c_str(), name.c_str(),
                 static_cast<long long>(kThreadsEndWithinMs));
  std::vector<std::shared_ptr<Window>> windows;
  for (Window* w : detail::WindowsFrontToBack()) windows.push_back(w->shared_from_this());
  for (auto& w : windows) w->Close();
  // Raised after the windows were told to close, so this handler cannot count on them being open.
  detail::Raise([this] { Event_Closing(); });
  quitDone_ = true;
}

void Application::SetMenuBar(const MenuItem& bar) {
  menuBar_ = bar;
  // Windows with a menu bar of their own do not show this one and need no refresh.
  for (Window* w : detail::WindowsFrontToBack())
    if (w->MenuBar().IsNil()) detail::RefreshWindowMenuBar(*w);
}

void Application::AddMenuHandler(const std::string& handlerName, std::function<bool()> handler) {
  handlers_[handlerName] = std::move(handler);
}

void Application::RemoveMenuHandler(const std::string& handlerName) { handlers_.erase(handlerName); }

bool Application::HasMenuHandler(const std::string& handlerName) const {
  auto it = handlers_.find(handlerName);
  // An empty function stored under the name counts as no handler.
  return it != handlers_.end() && it->second;
}

bool Application::ChooseMenuItemOfApplication(const std::string& itemName) {
  auto it = handlers_.find(itemName + "_Action");
  if (it == handlers_.end() || !it->second) return false;
  auto handler = it->second;  // the handler may replace itself
  return detail::RaiseBool([&] { return handler(); });
}

bool Application::ChooseMenuItem(const std::string& itemName) {
  return detail::DispatchMenuItem(FrontWindow(), itemName);
}

// Looks in the same places as DispatchMenuItem without running a handler; a reachable item may
// still be declined by its handler.
bool Application::MenuItemReachable(const std::string& itemName) const {
  Window* front = FrontWindow();
  return (front && front->HasMenuHandler(itemName)) || HasMenuHandler(itemName + "_Action");
}

void Application::PrepareMenuBar(const MenuItem& bar) { detail::PrepareMenuBarFor(FrontWindow(), bar); }

MenuItem Application::PopUpContextualMenu(const MenuItem& menu, int x, int y) {
  if (menu.IsNil()) return MenuItem();
  // The menu yields the chosen item's name, empty when nothing was chosen, and the item is then
  // looked up by that name.
  std::string chosen = Dialogs().PopUpMenu(menu, x, y);
  if (chosen.empty()) return MenuItem();
  return menu.FindItem(chosen);
}

int Application::WindowCount() const { return static_cast<int>(detail::WindowsFrontToBack().size()); }

Window* Application::WindowAt(int index) const {
  auto windows = detail::WindowsFrontToBack();
  if (index < 0 || index >= static_cast<int>(windows.size())) return nullptr;
  return windows[index];
}

void Application::HideAll() {
  for (Window* w : detail::WindowsFrontToBack()) {
    // Windows hidden already are not recorded, so ShowAll leaves them hidden.
    if (!w->Visible()) continue;
    hiddenByHideAll_.push_back(w);
    w->Hide();
  }
  visible_ = false;
}

void Application::ShowAll() {
  // Back to front, so the front window ends in front again.
  // A window closed meanwhile is no longer among the open ones.
  std::vector<Window*> hidden;
  // The list is emptied before any window is shown, so a HideAll called from a handler meanwhile
  // starts a new one.
  hidden.swap(hiddenByHideAll_);
  const std::vector<Window*> open = detail::WindowsFrontToBack();
  for (auto it = hidden.rbegin(); it != hidden.rend(); ++it)
    if (std::find(open.begin(), open.end(), *it) != open.end()) (*it)->Show();
  visible_ = true;
}

Window* Application::FrontWindow() const {
  for (Window* w : detail::WindowsFrontToBack())
    if (w->Visible()) return w;
  return nullptr;
}

bool ApplicationHasQuit() { return detail::ApplicationHasQuit(); }

// qVersion() names the Qt library loaded at run time, which may differ from the one compiled
// against.
std::string FrameworkVersion() { return std::string("Qt ") + qVersion(); }

}  // namespace fw
