// utility-gallery OUTDIR: draws the tray utility's windows offscreen, on the
// driven clock, and writes one PNG per window into OUTDIR so that their look
// can be reviewed from one folder: alert.png (an alert with Cancel and the
// "Don't show this again" box), error.png (the error window for code 255),
// splash.png (the About window) and the four pages of the preferences
// dialog that have tabs, on fresh preferences: preferences-general.png,
// preferences-roomlight.png, preferences-certification.png and
// preferences-recalibration.png. A development tool, not part of the
// utility.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "fw/events.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "texts/STRs.h"
#include "test_world/world.h"
#include "utility/AlertDialog.h"
#include "utility/DisplayErrorDial.h"
#include "utility/PreferencesDialog.h"
#include "utility/SplashScreen.h"
#include "utility/UtilityApp.h"

namespace {

bool Grab(fw::Window& window, const fw::FolderItem& folder, const std::string& name) {
  fw::AllowEventsFor(2);
  const std::string path = folder.Child(name).Path();
  if (fw::testing::GrabToPNG(window, path)) return true;
  std::fprintf(stderr, "utility-gallery: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: utility-gallery OUTDIR\n");
    return 2;
  }
  try {
    test_world::World world({.description = "one-display.json",
                             .applicationName = "utility-gallery",
                             .drivenClock = true});
    if (!world.ok()) return 1;
    fw::SetApplicationFolders(TAVREL_RESOURCES, TAVREL_RESOURCES);
    const fw::FolderItem folder(argv[1]);
    if (!folder.CreateFolders() && !folder.IsFolder()) {
      std::fprintf(stderr, "utility-gallery: cannot make the folder %s\n", folder.Path().c_str());
      return 1;
    }
    utility::UtilityApp app;
    SetRunningApp(&app);
    utility::InstallErrorWindow();
    bool ok = true;

    auto alert = fw::NewWindow<utility::AlertDialog>(
        "Your display \"Studio Left\" is due for recalibration. Calibrating it now keeps its colours true.", false,
        true);
    alert->Show();
    ok = Grab(*alert, folder, "alert.png") && ok;
    alert->Dispose();

    fw::testing::QueueModalStep([&](fw::Window& window) {
      ok = Grab(window, folder, "error.png") && ok;
      fw::testing::PressKey(window, "\r");
    });
    Utils::DisplayError("The colorimeter did not answer in time.", 255, "/build/calibration/gamma/Gamma.cpp",
                        "LoadCalibration", false, 0);

    auto splash = fw::NewWindow<utility::SplashScreen>(false, false, 15);
    ok = Grab(*splash, folder, "splash.png") && ok;
    splash->Dispose();

    // The preferences dialog's pages, one tab pressed after the other.
    ::Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>(utility::UtilityApp::kCompanyName(),
                                                        utility::UtilityApp::kUtilityFolderName,
                                                        STRs::IDS_PrefsFileName());
    auto prefs = fw::NewWindow<utility::PreferencesDialog>();
    prefs->Show();
    const std::pair<fw::PushButton*, const char*> pages[] = {
        {&prefs->TabButton1, "preferences-general.png"},
        {&prefs->TabButton2, "preferences-roomlight.png"},
        {&prefs->TabButton4, "preferences-certification.png"},
        {&prefs->TabButton5, "preferences-recalibration.png"},
    };
    for (const auto& [tab, name] : pages) {
      fw::testing::Click(*tab);
      ok = Grab(*prefs, folder, name) && ok;
    }
    fw::testing::Click(prefs->CancelButton);
    ::Globals::gT3U_Prefs.reset();

    Utils::SetErrorWindowMaker(nullptr);
    SetRunningApp(nullptr);
    fw::testing::CloseAllWindows();
    return ok ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "utility-gallery: %s\n", error.what());
    return 1;
  }
}
