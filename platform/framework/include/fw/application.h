// The application object: its opening, closing and unhandled-exception
// events, the menu bar with the dispatch of chosen items by name, and
// quitting with an exit code. There is one per process; making it makes the
// Qt widgets application (before any other fw call that needs one).
//
// A chosen menu item reaches, in this order: the front window's handler of
// the item's name, then the application's handler named after the item with
// "_Action" appended. A handler answers True when it took the command; False
// passes it on. Every bar the framework shows starts with a menu named after
// the application holding the bar's application-kind items (in order), its
// preferences item and its quit item, since Linux has no application menu.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fw/menu.h"

namespace fw {

class Window;

// The desktop toolkit fw stands on and its version ("Qt 6.4.2"), as an
// about window lists it.
std::string FrameworkVersion();

// Whether the application object has decided to quit (Application::HasQuit):
// code to which a wait returned looks at it before it goes on, since the quit
// ended the wait and is about to close what that code works on.
bool ApplicationHasQuit();

class Application {
 public:
  // Makes the Qt widgets application. Under a simulation description and
  // Qt's offscreen platform (QT_QPA_PLATFORM=offscreen), the offscreen
  // screens are generated from the description's displays, and the screen
  // sampler of platform/sim is registered. `name` is the application's name
  // (the first menu's caption); empty keeps "tavrel". A second application
  // object, or one made after fw made a plain core application, is an
  // UnsupportedOperationException.
  explicit Application(const std::string& name = "");
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application object, nullptr while there is none.
  static Application* Current();

  const std::string& Name() const { return name_; }

  // Raises Opening once (Run does it when it was not done).
  void Open();
  // Opens, lets events run until the application has quit, and answers the
  // exit code. A program that runs until it is quit is one a person uses:
  // while Run runs, a driven clock moves with real time unless the tests
  // drive sim time (see fw/clock.h).
  int Run();
  // Quits in three steps. From the next pass of the event loop each open
  // window, front to back, is asked CancelClosing(true); a refused quit
  // leaves everything running. Once none refuses the quit is decided
  // (HasQuit): every wait nested above the application's own loop ends as
  // cancelled and returns to its caller (which must not go on with what the
  // quit ends, so it looks at HasQuit where a wait returns), every thread is
  // killed, and the loop turns until they have ended, at most
  // kThreadsEndWithinMs of real time (a thread still running then is named
  // on standard error). Then, on the application loop's own stack, the
  // windows close, Closing is raised and Run returns `exitCode`; nothing of
  // the schedule (timers, deferred calls, threads) runs after that.
  void Quit(int exitCode = 0);
  static constexpr int64_t kThreadsEndWithinMs = 2000;
  bool Quitting() const { return quitRequested_; }
  // True from the moment the quit is decided; it cannot be refused any more.
  bool HasQuit() const { return quitDecided_; }
  int ExitCode() const { return exitCode_; }

  // --- menus -------------------------------------------------------------------------
  // The bar of windows that have none of their own.
  void SetMenuBar(const MenuItem& bar);
  MenuItem MenuBar() const { return menuBar_; }
  // `handlerName` is the item's name with "_Action" appended.
  void AddMenuHandler(const std::string& handlerName, std::function<bool()> handler);
  void RemoveMenuHandler(const std::string& handlerName);
  bool HasMenuHandler(const std::string& handlerName) const;
  // Dispatches the item's name as a choice of it does; true when a handler
  // took it.
  bool ChooseMenuItem(const std::string& itemName);
  // Runs the application's own handler of the item (item + "_Action") alone.
  bool ChooseMenuItemOfApplication(const std::string& itemName);
  // Whether a handler for the item's name can be reached now.
  bool MenuItemReachable(const std::string& itemName) const;
  // Auto-enable for every item of the bar, then EnableMenuItems of the front
  // window and of the application. Runs before a menu of a bar shows; tests
  // and code that read Enabled call it themselves.
  void PrepareMenuBar(const MenuItem& bar);

  // Whether the menu bar should be visible: recorded and answered, since the
  // desktop has no global bar (full-screen windows cover the panels).
  void SetMenuBarVisible(bool visible) { menuBarVisible_ = visible; }
  bool MenuBarVisible() const { return menuBarVisible_; }

  // Opens `menu` as a contextual menu at the desktop point and answers the
  // item chosen (nil when none was). Through the dialog service, so the
  // scripted backend answers it from its queue.
  MenuItem PopUpContextualMenu(const MenuItem& menu, int x, int y);

  // --- windows -----------------------------------------------------------------------
  // Open windows, front to back (visible ones first, in stacking order).
  int WindowCount() const;
  Window* WindowAt(int index) const;  // nullptr outside the range
  Window* FrontWindow() const;        // the frontmost visible window, or nullptr

  // --- the process's visibility ------------------------------------------------------
  // Linux has no hiding of a whole application: HideAll hides every visible
  // top-level window and clears the flag; ShowAll shows again the windows
  // HideAll hid (those still open) and sets it. IsVisible answers the flag,
  // true until HideAll.
  void HideAll();
  void ShowAll();
  bool IsVisible() const { return visible_; }

 protected:
  virtual void Event_Opening() {}
  virtual void Event_Closing() {}
  // An exception that escaped an event handler, a timer, a deferred call or a
  // thread. True: handled, the application goes on. False (the default): it
  // is written to stderr and the application quits with exit code 1.
  virtual bool Event_UnhandledException(std::exception_ptr e);
  virtual void Event_EnableMenuItems() {}

 private:
  friend struct ApplicationAccess;
  void DecideQuit();
  bool QuitUnwound() const;
  void RunExitSteps();
  std::string name_;
  bool opened_ = false;
  bool running_ = false;  // Run's loop is under way
  bool quitRequested_ = false;
  bool quitDecided_ = false;
  bool exitStepsBegun_ = false;
  bool quitDone_ = false;
  int64_t threadsEndBy_ = 0;  // real microseconds
  bool menuBarVisible_ = true;
  bool visible_ = true;
  std::vector<Window*> hiddenByHideAll_;  // front to back
  int exitCode_ = 0;
  MenuItem menuBar_;
  std::map<std::string, std::function<bool()>> handlers_;
};

// The version of the desktop toolkit the framework runs on ("6.4.2").


}  // namespace fw
