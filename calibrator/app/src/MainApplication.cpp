#include "app/MainApplication.h"

#include "fw/termination.h"
#include "prefs/FileTypes.h"
#include "prefs/Utils.h"

namespace {

// The file-type sets come before the application object.
std::unique_ptr<App> MakeApp() {
  InitializeFileTypeSets();
  return std::make_unique<App>();
}

}  // namespace

MainApplication::MainApplication() : fw::Application(Utils::GetApplicationName(false)), app_(MakeApp()) {}

MainApplication::~MainApplication() { fw::OnTerminationSignal(nullptr); }

void MainApplication::Event_Opening() {
  // The end of the session quits as Ctrl+Q does, whatever runs.
  fw::OnTerminationSignal([this] { app_->DoQuit(0); });
  app_->Event_Open();
}

void MainApplication::Event_Closing() { app_->Event_Close(); }

bool MainApplication::Event_UnhandledException(std::exception_ptr error) {
  return app_->Event_UnhandledException(error);
}
void MainApplication::Event_EnableMenuItems() { app_->Event_EnableMenuItems(); }
