// The utility's framework application: it makes the framework's application
// first, then the application object UtilityApp, and hands it the
// framework's events. The end of the session (SIGTERM) quits through the
// close sequence without asking.
#pragma once

#include <exception>
#include <memory>

#include "fw/application.h"
#include "utility/UtilityApp.h"

namespace utility {

class UtilityApplication : public fw::Application {
 public:
  UtilityApplication();
  ~UtilityApplication() override;

  UtilityApp& app() { return *app_; }

 protected:
  void Event_Opening() override;
  void Event_Closing() override;
  bool Event_UnhandledException(std::exception_ptr error) override;
  void Event_EnableMenuItems() override { app_->Event_EnableMenuItems(); }

 private:
  std::unique_ptr<UtilityApp> app_;
};

}  // namespace utility
