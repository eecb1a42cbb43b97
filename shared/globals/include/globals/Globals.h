// The main application's globals: the state that lives for a whole run and
// that nearly every part reads (the two preference objects, the display list
// and the display being worked on, the colorimeter object, the callback
// object handed to both plugin libraries, the open tool windows, menu handles
// and run flags), the start-up and release of the plugin objects, the
// colorimeter choice and the keyboard rule for default and cancel buttons.
//
// Everything runs on the main thread; the properties are plain variables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "globals/PluginClasses.h"
#include "globals/RB_Access.h"

class XmlPreferences;
class T3U_Prefs;

namespace fw {
class Window;
class MenuItem;
}  // namespace fw

namespace Globals {

inline std::shared_ptr<XmlPreferences> gNewPrefs;  // the main application's preference file
inline std::shared_ptr<T3U_Prefs> gT3U_Prefs;      // the utility's preference file
inline RB_Access::Holder gRBA;                     // the callback object of both libraries
inline plugins::LumtraTracker gGammaTracker;       // the display list
inline plugins::Lumtra gGamma;                     // the display being worked on
inline plugins::Vomerix gSensor;                   // a CTavrelH or a base-class Vomerix
inline std::string gSensorSerial;
inline int64_t gExactSensor = 0;  // 2 or 3 for the device class CTavrelH
inline int64_t gPlatform = 1;
inline bool gVorpin = false;           // a calibration check runs
inline bool gFullCalibration = false;  // a full calibration runs
inline bool gPrinting = false;
inline int64_t gReplay = 0;
inline int64_t gRealCRT = 0;
inline int64_t gAlwaysRestore = 0;

// The tool windows while they exist; the menu handlers that open them set
// them (Colorimeter, Curves, CurvesEdit, HistoryWindow, Information).
inline fw::Window* gColorimeter = nullptr;
inline fw::Window* gCurves = nullptr;
inline fw::Window* gCurvesEdit = nullptr;
inline fw::Window* gHistory = nullptr;
inline fw::Window* gInfo = nullptr;

// Menu-bar handles, filled by the application shell when it builds the bar.
inline fw::MenuItem *FileMenu = nullptr, *MenuAction = nullptr, *MenuGo = nullptr, *MenuHelp = nullptr,
                    *MenuTools = nullptr, *MenuItemAssistant = nullptr, *MenuItemCalibrationOff = nullptr,
                    *MenuItemCalibrationOn = nullptr, *MenuItemConsole = nullptr,
                    *MenuItemEditDisplayInformation = nullptr, *MenuItemGoBeforeAfter = nullptr,
                    *MenuItemGoCheckCalibration = nullptr, *MenuItemGoCurrentSettings = nullptr,
                    *MenuItemGoFullCalibration = nullptr, *MenuItemGoSelectDisplay = nullptr,
                    *MenuItemGoSelectTarget = nullptr, *MenuItemHelp = nullptr, *MenuItemMatchDisplays = nullptr;

// Opens the main application's and the utility's preference files, in the
// company folder "Morvaleen" or the one given (the main application passes
// its App::kCompanyName).
void LoadPreferences();
void LoadPreferences(const std::string& company);
void LoadPreferencesMonitor();

// Start-up of the plugin objects: loads the two plugin libraries, registers
// the callback object with both, builds the display list, takes the current
// display, creates the colorimeter object of the preference "sensorType",
// stamps the colorimeter kind into both preference files and writes the
// display records. False when start-up had to stop: the message was shown
// and RunningApp().Quit(1) asked for; the caller returns at once.
bool Constructor();
// Releases the colorimeter object, the utility's preference object and the
// display list, in this order.
void Destructor();

void OpenSensor(int64_t sensorType);
void OpenSensor(const std::string& modelName);
void CloseSensor();
void RefreshGammaObject();

// The shared key rule of dialogs: Return or Enter pushes the window's enabled
// and visible default button, Escape its enabled and visible cancel button;
// True when one was pushed.
bool ProcessKeyDown(fw::Window& window, const std::string& key);
// which 0: the default button, 1: the cancel button.
bool PushNormalButton(fw::Window& window, int64_t which);

std::string LineFeed(int64_t count);

}  // namespace Globals

namespace Utils {
// The preference "programMode"; 2 is the full program mode.
// fw::NilObjectException while the main preference file is not open.
int64_t AppFlavor();
}  // namespace Utils
