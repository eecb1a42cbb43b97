#include "utility/UtilityApplication.h"

#include "fw/termination.h"
#include "prefs/Utils.h"
#include "utility/UtilityResources.h"

namespace utility {

UtilityApplication::UtilityApplication()
    : fw::Application(Utils::GetApplicationName(false)), app_(std::make_unique<UtilityApp>()) {
  // The bar with File > Quit, for the windows that show a menu bar.
  SetMenuBar(Menu());
  AddMenuHandler("FileQuit_Action", [this] { return app_->_FileQuit_Action(); });
}

UtilityApplication::~UtilityApplication() {
  fw::OnTerminationSignal(nullptr);
  // The closing banner comes last, after the close events.
  app_.reset();
}

void UtilityApplication::Event_Opening() {
  fw::OnTerminationSignal([this] {
    if (!Quitting()) app_->DoSessionEnd();
  });
  app_->Event_Open();
}

void UtilityApplication::Event_Closing() {
  // Event_CancelClose never refuses; the close follows.
  if (!app_->Event_CancelClose()) app_->Event_Close();
}

bool UtilityApplication::Event_UnhandledException(std::exception_ptr error) {
  return app_->Event_UnhandledException(error);
}

}  // namespace utility
