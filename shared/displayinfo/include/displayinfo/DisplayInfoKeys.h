// The keys of a display record: the whole contract between the parts that
// read and write records. Values are always text: integers and flags in
// decimal ("-1", "0", "1920"), numbers as the framework writes a double,
// date-times as "YYYY-MM-DD HH:MM:SS", hexadecimal in upper case with at
// least four digits.
#pragma once

namespace DisplayInfo::Keys {

// Filled by UpdateRecord. FirstCal, Gamut and Backlight are set only when the
// record is created, DisplayNameUser only while it is empty.
inline constexpr const char* FirstCal = "FirstCal";          // flag: "1" until the first calibration
inline constexpr const char* Gamut = "Gamut";                // integer code, "-1" unknown
inline constexpr const char* Backlight = "Backlight";        // integer code, "-1" unknown
inline constexpr const char* Version = "Version";            // "1"
inline constexpr const char* DateCreated = "DateCreated";    // short date of the latest fill
inline constexpr const char* TimeCreated = "TimeCreated";    // short time of the latest fill
inline constexpr const char* ComputerName = "ComputerName";  // host name, cleaned for file names
inline constexpr const char* DisplayName = "DisplayName";    // the display's name
inline constexpr const char* DisplayNameUser = "DisplayNameUser";  // the name shown to the user
inline constexpr const char* DisplayType = "DisplayType";              // mDisplayType
inline constexpr const char* DisplayTechnology = "DisplayTechnology";  // mDisplayTechnology
inline constexpr const char* BacklightTechnology = "BacklightTechnology";  // mBacklightTechnology
inline constexpr const char* UseThisDisplay = "UseThisDisplay";            // mCalibrateThisDisplay
inline constexpr const char* CertifyThisDisplay = "CertifyThisDisplay";    // mCertifyThisDisplay
inline constexpr const char* CertificationTarget = "CertificationTarget";  // target name without ".tgt"
inline constexpr const char* ProfileName = "ProfileName";                  // current profile's file name, or "unknown"
inline constexpr const char* AmbientEnvironment = "AmbientEnvironment";    // ambient Y in cd/m2, "-1" none
inline constexpr const char* ResolutionHorizontal = "ResolutionHorizontal";
inline constexpr const char* ResolutionVertical = "ResolutionVertical";
inline constexpr const char* DesktopLocationTop = "DesktopLocationTop";
inline constexpr const char* DesktopLocationLeft = "DesktopLocationLeft";
inline constexpr const char* ColorDepth = "ColorDepth";
inline constexpr const char* HasBrightness = "HasBrightness";        // mHasBrightness
inline constexpr const char* HasContrast = "HasContrast";            // mHasContrast
inline constexpr const char* HasBacklight = "HasBacklight";          // mHasBacklight
inline constexpr const char* HasKelvinPresets = "HasKelvinPresets";  // mHasKelvinPresets
inline constexpr const char* HasKelvinSlider = "HasKelvinSlider";    // mHasKelvinSlider
inline constexpr const char* HasRGBSliders = "HasRGBSliders";        // mHasRGBSliders
inline constexpr const char* GrayBalanced = "GrayBalanced";          // mGrayBalanced
inline constexpr const char* MacID = "MacID";                        // the computer's model identifier
inline constexpr const char* UUID = "UUID";                          // the display's UUID, canonical form
inline constexpr const char* VID = "VID";                            // vendor number, hexadecimal
inline constexpr const char* PID = "PID";                            // product number, hexadecimal

// Written by other parts; absent until first written.
inline constexpr const char* CalibrationMode = "CalibrationMode";  // kVorpin, kMandix or kSutrel
inline constexpr const char* LastCalibrated = "LastCalibrated";    // date-time
inline constexpr const char* LastVorpin = "LastVorpin";            // date-time
inline constexpr const char* LastMandix = "LastMandix";            // date-time
inline constexpr const char* Manufacturer = "Manufacturer";        // make chosen for the display
inline constexpr const char* Model = "Model";                      // model chosen for the display
inline constexpr const char* NewMonitorList = "NewMonitorList";    // flag: a newer make-and-model list
inline constexpr const char* SensorMode = "SensorMode";            // colorimeter measurement mode
inline constexpr const char* SensorSN = "SensorSN";                // colorimeter serial number
inline constexpr const char* SensorVersion = "SensorVersion";      // colorimeter version
inline constexpr const char* WhiteLumMax = "WhiteLumMax";          // cd/m2
inline constexpr const char* WhiteLumMid = "WhiteLumMid";          // cd/m2
inline constexpr const char* WhiteLumMin = "WhiteLumMin";          // cd/m2
inline constexpr const char* WhiteLumMaxMeasured = "WhiteLumMaxMeasured";  // date-time of WhiteLumMax

// Read, never written by the system: present only when a file holds them.
inline constexpr const char* Key = "Key";
inline constexpr const char* ModelName = "ModelName";
inline constexpr const char* SerialNumber = "SerialNumber";

// The values of CalibrationMode.
inline constexpr const char* kVorpin = "Vorpin";  // a check
inline constexpr const char* kMandix = "Mandix";  // a full calibration
inline constexpr const char* kSutrel = "Sutrel";  // a recalibration

}  // namespace DisplayInfo::Keys
