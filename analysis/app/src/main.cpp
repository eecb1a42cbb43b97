// The display-analysis application. It takes no options; under
// TAVREL_SIMULATION it runs on the virtual hardware the description names.
#include <cstdio>
#include <exception>
#include <memory>

#include "analysis_app/App.h"
#include "fw/application.h"
#include "fw/termination.h"
#include "globals/AppInterface.h"
#include "prefs/Utils.h"

namespace {

class AnalysisApplication : public fw::Application {
 public:
  AnalysisApplication() : fw::Application(Utils::GetApplicationName(false)), app_(std::make_unique<App>()) {
    SetRunningApp(app_.get());
  }
  ~AnalysisApplication() override {
    fw::OnTerminationSignal(nullptr);
    SetRunningApp(nullptr);
  }

 protected:
  void Event_Opening() override {
    // The end of the session quits as Ctrl+Q does, whatever runs.
    fw::OnTerminationSignal([this] { app_->DoQuit(); });
    app_->Event_Open();
  }
  void Event_Closing() override { app_->Event_Close(); }
  bool Event_UnhandledException(std::exception_ptr error) override { return app_->Event_UnhandledException(error); }

 private:
  std::unique_ptr<App> app_;
};

}  // namespace

int main() {
  // The end of the session waits for the program's own handler from here on.
  fw::HoldTerminationSignals();
  try {
    AnalysisApplication application;
    return application.Run();
  } catch (const std::exception& e) {
    // Only what fails outside every event gets here.
    std::fprintf(stderr, "Tavrel X2 PXR: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Tavrel X2 PXR: unknown failure\n");
  }
  return 1;
}
