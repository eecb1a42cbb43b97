#include "app/MainApplication.h"

#include "prefs/Utils.h"

MainApplication::MainApplication() : fw::Application(Utils::GetApplicationName(false)), app_(std::make_unique<App>()) {}

MainApplication::~MainApplication() = default;

void MainApplication::Event_Opening() { app_->Event_Open(); }

void MainApplication::Event_Closing() { app_->Event_Close(); }

bool MainApplication::Event_UnhandledException(std::exception_ptr error) {
  return app_->Event_UnhandledException(error);
}
void MainApplication::Event_EnableMenuItems() { app_->Event_EnableMenuItems(); }
