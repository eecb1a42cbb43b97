// The framework's application object of the main application: it makes the
// framework's application first (so everything after it may use fw), then
// the application object App, and hands App the framework's events: the
// open event (the start-up), the close event and the exceptions that
// nothing caught, which is the one place every event handler, timer,
// deferred call and thread of the run ends up in when it fails. The end of
// the session (SIGTERM, SIGHUP, SIGINT) quits through App's DoQuit, as
// Ctrl+Q does.
#pragma once

#include <exception>
#include <memory>

#include "app/App.h"
#include "fw/application.h"

class MainApplication : public fw::Application {
 public:
  MainApplication();
  ~MainApplication() override;

  App& app() { return *app_; }

 protected:
  void Event_Opening() override;
  void Event_Closing() override;
  bool Event_UnhandledException(std::exception_ptr error) override;
  void Event_EnableMenuItems() override;

 private:
  std::unique_ptr<App> app_;
};
