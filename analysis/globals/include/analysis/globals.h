// The analysis application's globals: the display under test and the display
// list (the shared modules' own objects, so that records, placement, alerts
// and the report all see the display under analysis), the singletons, the
// state of the tests, the main application's name, which the analysis
// application derives from its own and under which both keep their shared
// preference and report folder, and the small services of its windows:
// fonts, errors, keys, alerts, prompts, backlight maps and resources.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fw/files.h"
#include "fw/xml.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"

class MathUtils;
class Measurements;
class GammutThread;
class UniformityThread;
class ContrastThread;
class OSDThread;
class CalibrationAccuracyThread;
namespace fw {
class Window;
}

namespace globals {

inline plugins::Lumtra& gGamma = Globals::gGamma;                        // the display under test
inline plugins::LumtraTracker& gGammaTracker = Globals::gGammaTracker;  // every display
inline std::shared_ptr<XmlPreferences>& gNewPrefs = Globals::gNewPrefs;  // the main application's file

inline std::shared_ptr<MathUtils> gMath;        // the colour maths, made at start-up
inline std::shared_ptr<Measurements> gmeasure;  // the colorimeter wrapper, made at start-up
inline std::shared_ptr<fw::XmlDocument> gReportXML;  // the result document of the analysis in progress
// The colorimeter's backlight code used for measuring.
inline int64_t gSensorMode = 2;
// The test that runs now: 1 gamut, 2 uniformity (no shared window acts on
// it), 3 tone response, 4 contrast, 5 display presets, 6 colour accuracy.
inline int64_t currentthread = 0;
inline std::shared_ptr<GammutThread> gammut;
inline std::shared_ptr<UniformityThread> uniformity;
inline std::shared_ptr<ContrastThread> contrast;
inline std::shared_ptr<OSDThread> osd;
inline std::shared_ptr<CalibrationAccuracyThread> calibrationAccuracy;
inline std::optional<fw::FolderItem> mCalibrationAccuracyFile;  // the colour-accuracy test's reference set
inline bool MeasureLuminanceOnlyOnce = false;  // the display has no gamma setting
inline bool MeasureOSDonce = false;            // the white point is measured once, without presets
inline bool gbFirstPage = false;               // the report's first section has been written
inline int64_t i = 0;                          // the loop index the report writers share
inline std::string Displayname;                // the name of the display under test
inline bool stopThread = false;                // asks the running test to stop
// True while a test has the calibration of the display under test switched
// off (CalibrationOff); the quit switches it back on.
inline bool gCalibrationOff = false;

// A test that measures the bare display: GammaOff and SetLinear on gGamma,
// and the flag set. CalibrationOn undoes it: GammaOn and the profile's curves
// loaded again (LoadLUTFromProfile), the flag cleared. Both do nothing
// without a display.
void CalibrationOff();
void CalibrationOn();

// The main application's name from the analysis application's bundle name:
// the fields between "." joined without them and the extension dropped, the
// first "PXR" (any case) removed, and trailing white space removed when the
// text then ends with a blank ("Tavrel X2 PXR.app" gives "Tavrel X2").
std::string MainApplicationName(std::string_view bundleName);
// MainApplicationName of this program's name (GetApplicationName,
// GetApplicationNameForPXRPrefsFolder and GetApplicationNameForTitle all
// answer it).
std::string GetApplicationName();
std::string GetApplicationNameForPXRPrefsFolder();
std::string GetApplicationNameForTitle();
// The folder of saved analysis results: "PXR" inside the preference folder
// company/application (the first "PXR" of the application name removed),
// each level created when missing.
fw::FolderItem GetFolderItemForPXRReports(const std::string& company, const std::string& application);
// Where the results dialogs (the report's save, View Report's open) start:
// the results folder of this program; when it cannot be written (no
// configuration folder and a program folder that is not the user's: no
// results can be kept there), the user's documents folder or else their
// home folder. None of them: nothing, and the platform chooses.
std::optional<fw::FolderItem> ResultsDialogFolder();

// The user-interface language code: the translation's when it is three
// capital letters, else "ENU".
std::string kLanguage();
// The report font's name: the file name of the system interface font (else
// LANG_FONT); LANG_FONT for "KOR", LANG_FONT64 for "JPN", "CHS" and "CHT".
// Worked out once per process.
std::string DefaultLangFont();
// Tests: the next DefaultLangFont works the name out again, asking `systemFontFile`
// for the system font's file when it is set (nothing: the system gives none).
void ResetDefaultLangFontForTesting(std::function<std::optional<std::string>()> systemFontFile = {});

// Shows `message` alone in a plain message box; the other arguments have no
// effect.
void DisplayError(const std::string& message, int64_t errorCode, const std::string& sourceFile,
                  const std::string& place, bool fatal, int64_t infoId);
// Return or Enter pushes the window's first enabled default button, Escape
// its first enabled cancel button; True when one was pushed.
bool ProcessKeyDown(fw::Window& window, const std::string& key);
// which 0: the default button, 1: the cancel button; any other pushes nothing.
bool PushNormalButton(fw::Window& window, int64_t which);

// The alert on the display under test, with the program icon: True when the
// user cancelled. The state of the don't-show box is not reported.
bool DoAlert(const std::string& message, bool withBox, bool showCancel);
// The one-line prompt (at most 20 characters; a longer text is cut): `text`
// becomes the reply, or empty when the user cancelled; True then. The last
// argument has no effect.
bool DoTextPrompt(const std::string& title, const std::string& prompt, const std::string& mask, std::string& text,
                  bool unused = false);

// The backlight pop-up's rows and the colorimeter's backlight codes: 0 and 2
// swapped, 1 and 3 to 6 kept, anything else 0.
int64_t IndexBacklightPopupToFirmware(int64_t row);
int64_t IndexFirmwareToBacklightPopup(int64_t code);

// The bundle's resources folder, "Support/<application>/Resources" of the
// installed data (found again when it has gone); nothing when it is missing.
std::optional<fw::FolderItem> resourcesFolder();
// The analysis data folder, "Support/<application>/Data/PXR" of the
// installed data: the report's star pictures and the colour-accuracy test's
// reference sets; nothing when it is missing or not a folder. Looked up
// afresh at every call.
std::optional<fw::FolderItem> dataFolder();

}  // namespace globals
