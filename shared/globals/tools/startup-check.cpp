// startup-check: runs the main application's start-up of the plugin objects
// and its release on this machine's displays and colorimeters (the virtual
// ones under TAVREL_SIMULATION) and prints what was registered and stamped.
// A development tool, not part of any application. Exit status 0, or the
// start-up's own exit code (1) with its message on standard error.
#include <cstdio>
#include <iostream>
#include <string>

#include "fw/services.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/ToolApp.h"
#include "plugin/plugin.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"

namespace {

// Asks the registered callback object for a text, as the libraries do.
std::string CallbackText(long id) {
  plugin::String* val = plugin::NewString("");
  plugin::CallMethodVoid<long, plugin::String**>(Globals::gRBA.get(), RB_Access::kGetStringVal, id, &val);
  std::string text = plugin::ToStdString(val);
  plugin::ReleaseString(val);
  return text;
}

}  // namespace

int main() {
  ToolApp app;
  SetRunningApp(&app);
  fw::SetMessageBoxService(std::make_shared<TerminalMessages>());
  try {
    Globals::LoadPreferences();
    if (!Globals::Constructor()) return app.exitCode;

    std::cout << "libraries: " << plugins::PluginLibraryPath("libLumtra.so") << "\n"
              << "           " << plugins::PluginLibraryPath("libVomerix.so") << "\n";
    std::cout << "callback object: " << plugin::ClassName(plugin::ClassOf(Globals::gRBA.get()))
              << " registered with both libraries\n";
    std::cout << "displays: " << Globals::gGammaTracker.GetCount() << ", current index "
              << Globals::gGammaTracker.GetCurrentGammaIndex() << ", display id "
              << Globals::gGamma.GetMonitorHandle() << "\n";
    std::cout << "colorimeter object: " << Globals::gSensor.ClassName() << "\n";
    if (Globals::gSensor.ClassName() != "Vomerix") {
      Globals::gSensor.Initialize(0, 0);
      std::cout << "colorimeter: version \"" << CallbackText(4) << "\", serial \"" << CallbackText(5) << "\"\n";
      Globals::gSensor.Release();
    }
    std::cout << "gExactSensor: " << Globals::gExactSensor << "\n";
    std::cout << "main preferences: exactSensor " << Globals::gNewPrefs->GetValue("exactSensor")
              << ", hasHighBrightness " << Globals::gNewPrefs->GetValue("hasHighBrightness") << "\n";
    std::cout << "utility preferences: exactSensor " << Globals::gT3U_Prefs->GetValue("exactSensor")
              << ", hasHighBrightness " << Globals::gT3U_Prefs->GetValue("hasHighBrightness") << "\n";
    std::cout << "profile copyright: " << CallbackText(0) << " (" << CallbackText(1) << " " << CallbackText(2)
              << ")\n";

    Globals::Destructor();
    std::cout << "released: colorimeter object, utility preferences, display list\n";
  } catch (const std::exception& e) {
    std::cerr << "startup-check: " << e.what() << "\n";
    return 1;
  }
  Globals::gRBA.reset();
  SetRunningApp(nullptr);
  return 0;
}
