// The virtual hardware's control panel, beside the suite's programs on the
// same description: a person moves the colorimeter and turns the displays'
// knobs there. It is for a person at a real display: under the offscreen
// platform it does not open. The end of the session (SIGTERM, SIGHUP,
// SIGINT) quits it as closing its window does, with status 0; as every
// program of the world does, the last one to end removes the world's file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fw/application.h"
#include "fw/termination.h"
#include "fw/window.h"
#include "sim/sim.h"
#include "simpanel/SimPanel.h"

namespace {

class PanelWindow : public SimPanel {
 protected:
  void Event_Closing() override {
    if (fw::Application* app = fw::Application::Current()) app->Quit();
  }
};

class PanelApplication : public fw::Application {
 public:
  PanelApplication() : fw::Application("Tavrel virtual hardware") {}

 protected:
  void Event_Opening() override {
    panel_ = fw::NewWindow<PanelWindow>();
    panel_->Show();
  }

 private:
  std::shared_ptr<PanelWindow> panel_;
};

}  // namespace

int main() {
  // The end of the session waits for the panel's own handler from here on.
  fw::HoldTerminationSignals();
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && std::strcmp(platform, "offscreen") == 0) {
    std::fprintf(stderr, "tavrel-sim-panel: the panel is for a person at a display; it does not open offscreen\n");
    return 0;
  }
  if (!sim::Enabled()) {
    std::fprintf(stderr, "tavrel-sim-panel: no virtual hardware (%s names no description)\n",
                 sim::kDescriptionVariable);
    return 2;
  }
  if (!sim::SharesWorld()) {
    std::fprintf(stderr, "tavrel-sim-panel: this session has no shared virtual hardware (XDG_RUNTIME_DIR "
                         "names no folder of this user's own, or TAVREL_SIM_WORLD is \"private\")\n");
    return 2;
  }
  PanelApplication application;
  fw::OnTerminationSignal([&application] { application.Quit(0); });
  const int status = application.Run();
  fw::OnTerminationSignal(nullptr);
  return status;
}
