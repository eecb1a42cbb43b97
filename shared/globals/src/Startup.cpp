// Start-up and release of the plugin objects, the preference files they
// need, and the program mode read from them.
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/STRs.h"

namespace Globals {
namespace {

constexpr const char* kCompany = "Morvaleen";

// Tells the user why the run cannot go on and ends it with exit code 1.
bool Stop(const std::string& message) {
  // Each failure path of Constructor returns this function's result directly, so the false it
  // always yields becomes the start-up result.
  fw::MsgBox(message);
  RunningApp().Quit(1);
  return false;
}

}  // namespace

void LoadPreferences() { LoadPreferences(kCompany); }

// Opens both stores under one company and one file name; only the application folder keeps them
// apart. This has to run before Constructor, which throws NilObjectException while either pointer
// is empty.
void LoadPreferences(const std::string& company) {
  gNewPrefs = std::make_shared<XmlPreferences>(company, Utils::GetApplicationNameForPrefsFolder(),
                                               STRs::IDS_PrefsFileName());
  gT3U_Prefs = std::make_shared<T3U_Prefs>(company, "TavrelUtility", STRs::IDS_PrefsFileName());
}

void LoadPreferencesMonitor() { LoadPreferences(kCompany); }

bool Constructor() {
  try {
    // The libraries come first because the steps below create plugin objects.
    plugins::LoadLibraries();
  } catch (const plugins::PluginError& e) {
    return Stop(e.what());
  }
  gPlatform = 1;
  gRBA.Register(RB_Access::New(RB_Access::Variant::kMain));
  // A tracker that already exists is kept and not initialized again, so a repeated call works on
  // the same display list.
  if (gGammaTracker.IsNil()) {
    gGammaTracker = plugins::LumtraTracker::New();
    gGammaTracker.Initialize(0);
  }
  gGamma = gGammaTracker.GetCurrentGammaObject();
  if (gGamma.IsNil()) return Stop("No monitors found -- exiting application");

  if (!gNewPrefs || !gT3U_Prefs) throw fw::NilObjectException("the preference files are not open");
  // Only a stored sensorType of 3 selects "CTavrelH"; any other value gives "Vomerix".
  gSensor = plugins::Vomerix::New(gNewPrefs->GetValueInteger("sensorType") == 3 ? "CTavrelH" : "Vomerix");
  gExactSensor = 2;
  gNewPrefs->SetValue("exactSensor", int64_t{2});
  gNewPrefs->SetValue("hasHighBrightness", true);
  gT3U_Prefs->SetValue("hasHighBrightness", true);
  // The utility's file holds this value as the text "2", while gNewPrefs holds it as an integer.
  gT3U_Prefs->SetValue("exactSensor", std::string("2"), true);
  gSensorSerial = "";
  gReplay = 0;
  gRealCRT = 0;
  gAlwaysRestore = 0;
  DisplayInfo::WriteDatabase(kCompany, Utils::GetApplicationNameForPrefsFolder());
  return true;
}

// gNewPrefs stays open here, so Utils::AppFlavor can still read the program mode afterwards.
void Destructor() {
  gSensor = plugins::Vomerix();
  gT3U_Prefs.reset();
  gGammaTracker = plugins::LumtraTracker();
}

}  // namespace Globals

namespace Utils {

int64_t AppFlavor() {
  if (!Globals::gNewPrefs) throw fw::NilObjectException("the preference file is not open");
  return Globals::gNewPrefs->GetValueInteger("programMode");
}

}  // namespace Utils
