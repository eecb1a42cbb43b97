// The host side of the two plugin libraries: loading libLumtra.so and then
// libVomerix.so, binding once, by their declaration texts, the methods the
// shared code calls, and small wrappers over the objects the applications
// keep (display list, display objects, colorimeter objects).
//
// A wrapper holds a counted reference; an empty wrapper is nil, and calling
// a method on it throws fw::NilObjectException, the framework's
// missing-object error. Calls before the libraries are loaded throw
// PluginError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/ref.h"

namespace plugins {

// A library that does not load or a declaration that does not bind; the
// message names it.
class PluginError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The structure XYZColor that libLumtra.so registers.
struct XYZColor {
  double X = 0, Y = 0, Z = 0;
};

// Where a plugin library of this installation is: the folder of the plugin
// runtime (lib/tavrel/ of the build tree or of an installed tree) and the
// file name; "" when that folder does not hold it.
std::string PluginLibraryPath(const std::string& fileName);

// Loads libLumtra.so, then libVomerix.so, and binds every declaration below.
// Loading again after a success does nothing. Throws PluginError naming the
// library or the declaration.
void LoadLibraries();
bool LibrariesLoaded();

// The libraries' globals that register the application's callback object.
void RBA_SetObject(plugin::Object* obj);
void RBA_SetObject_Vomerix(plugin::Object* obj);

// The integer properties of a display object that the applications read
// and set (plain signed 32-bit fields in the library).
enum class LumtraProperty {
  mDI_Index,
  mCalibrateThisDisplay,
  mHasRGBSliders,
  mHasKelvinSlider,
  mHasKelvinPresets,
  mHasBacklight,
  mHasBrightness,
  mHasContrast,
  mGrayBalanced,
  mDisplayType,
  mDisplayTechnology,
  mBacklightTechnology,
  mCertifyThisDisplay,
  mLuminanceMode,  // 0 visual (kGA_LumVisual), 1 measured (kGA_LumMeasured)
  mAmbientLight,   // 1 a measured room-light level, 2 room-light switching
  mIsAppleDisplay,  // 1 marks a display of the computer's own maker
};

// The ramps a display object keeps: those measured before the correction
// (red, green, blue, grey) and the grey ramp measured after it.
enum class LumtraRamp { UncorrectedRed, UncorrectedGrn, UncorrectedBlu, UncorrectedWhi, CorrectedWhi };

class VaridexTarget;

class Lumtra {
 public:
  // The most samples a ramp of a display object holds.
  static constexpr int64_t kMaxRampSamples = 63;

  Lumtra() = default;
  explicit Lumtra(plugin::Ref ref) : ref_(std::move(ref)) {}
  plugin::Object* object() const { return ref_.get(); }
  bool IsNil() const { return !ref_; }
  friend bool operator==(const Lumtra&, const Lumtra&) = default;

  int64_t Get(LumtraProperty property) const;
  // The library keeps the low 32 bits.
  void Set(LumtraProperty property, int64_t value) const;

  uint32_t GetMonitorHandle() const;
  // The display's name as the system knows it (through its UUID).
  std::string GetMonitorName() const;
  std::string GetDeviceUUIDString() const;
  // Bounds in desktop coordinates as captured with the display list, and
  // the colour depth the library reports.
  void GetMonitorBounds(int64_t& top, int64_t& left, int64_t& width, int64_t& height, int64_t& depth) const;
  // -1 unknown, 0 LCD, 1 CRT, 2 projector, 3 laptop.
  int64_t GetMonitorType() const;
  void SetMonitorType(int64_t kind) const;
  std::string GetTargetName() const;
  void GetAmbientLight(XYZColor& reading) const;
  void GetCorrectedWhite(XYZColor& color) const;
  void SetCorrectedWhite(const XYZColor& color) const;
  double GetCorrectedWhiteLuminance() const;
  void GetCorrectedGray(XYZColor& color) const;
  // The uncorrected primaries and white, as measured before the correction.
  void GetUncorrectedRed(XYZColor& color) const;
  void GetUncorrectedGreen(XYZColor& color) const;
  void GetUncorrectedBlue(XYZColor& color) const;
  void GetUncorrectedWhite(XYZColor& color) const;
  // What the results table reads: the three flags answer 1 or 0; the
  // luminances (cd/m²) -1 when never measured; GetTargetGray fills the target
  // grey and answers 1 when the three target curves agree at half input.
  int64_t HasBeenCalibrated() const;
  int64_t HasBeenCalibratedToTargetTemp() const;
  int64_t HasBeenValidated() const;
  double GetUncorrectedBlackLuminance() const;
  double GetUncWhiteLumTrue() const;
  double GetCorrectedBlackLuminance() const;
  int64_t GetTargetGray(XYZColor& color) const;
  // The display's current profile: file name without ".icc"/".icm" and that
  // extension, or its full path ("unknown" after the library's message when
  // there is none). GetProfilePath answers 0.
  void GetProfileName(std::string& name, std::string& extension) const;
  int64_t GetProfilePath(std::string& path) const;
  // The correction switch: GammaOn and GammaOff set and clear the flag that
  // ApplyCorrection tests. ApplyCorrection answers 0 without doing anything
  // while the flag is clear, 1 while the solver cannot build a correction,
  // else computes the correction, loads it into the display and answers
  // that status (reported through the callback object when reportErrors is
  // not 0). SetLinear loads the identity table and answers its status.
  void GammaOn() const;
  void GammaOff() const;
  int64_t ApplyCorrection(int64_t reportErrors, int64_t includeLuminance) const;
  int64_t SetLinear() const;

  // --- what a measurement run hands over and loads ---------------------------------------
  // The target: gamma (0 when given as curves), colour temperature (-1
  // native white, 0 given as XYZ) and white normalised to Y = 1.
  double GetTargetGamma() const;
  void SetTargetGamma(double gamma) const;
  int64_t GetTargetKelvin() const;
  void GetTargetWhitePoint(XYZColor& color) const;
  void SetTargetWhitePoint(int64_t kelvin) const;
  void SetTargetWhitePoint(const XYZColor& white) const;
  // The target's name, and the target file's black and white luminance in
  // cd/m² (-1 not set).
  void SetTargetName(const std::string& name) const;
  double GetTargetFileBlackLuminance() const;
  double GetTargetFileWhiteLuminance() const;
  void SetTargetFileBlackLuminance(double luminance) const;
  void SetTargetFileWhiteLuminance(double luminance) const;

  // --- the room-light sheets --------------------------------------------------------------
  // Stores a room-light reading (Y in lux) on the display object.
  void SetAmbientLight(const XYZColor& reading) const;
  // The target was changed: the correction built for the old one is dropped
  // (also the classic calibration run's first step).
  void TargetHasChanged() const;
  void SetUncWhiteTrue(const XYZColor& color) const;
  void GetUncorrectedBlack(XYZColor& color) const;
  void SetUncorrectedBlack(const XYZColor& color) const;
  void SetUncorrectedWhite(const XYZColor& color) const;
  void SetUncorrectedGray(const XYZColor& color) const;
  void SetPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) const;
  void SetCorrectedBlack(const XYZColor& color) const;
  void SetCorrectedGray(const XYZColor& color) const;
  void SetCorrectedPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) const;
  // `count` samples of a block of 32 entries as the corrected grey ramp.
  int64_t SetCorrected(int64_t count, const XYZColor* block) const;
  // The samples of the measured grey ramp as the object keeps them (without
  // its black): `ramp` receives up to kMaxRampSamples entries, `count` their
  // number, `time` the ramp's stamp.
  void GetUncorrectedRampWhi(int64_t& count, int64_t& time, XYZColor* ramp) const;
  // Any of the ramps: `count` the samples after the black entry (-1 when
  // nothing is stored), `time` the ramp's stamp; with a `ramp` buffer of
  // count entries the samples are copied there.
  void GetRamp(LumtraRamp which, int32_t& count, int32_t& time, XYZColor* ramp) const;
  // The corrected grey ramp that SetCorrected kept, as GetUncorrectedRampWhi.
  void GetCorrectedRampWhi(int64_t& count, int64_t& time, XYZColor* ramp) const;

  // --- what a diagnostic report reads --------------------------------------------------
  void GetUncorrectedGray(XYZColor& color) const;
  void GetCorrectedBlack(XYZColor& color) const;
  void GetCorrectedRed(XYZColor& color) const;
  void GetCorrectedGreen(XYZColor& color) const;
  void GetCorrectedBlue(XYZColor& color) const;
  // The gamma fitted to the grey ramp measured after (before) the
  // correction and the fit error; both 0 for ramps of 2 samples or fewer.
  int64_t GammaCalibrated(double& gamma, double& fit) const;
  int64_t GammaUncalibrated(double& gamma, double& fit) const;
  // Straight ramps scaled by the white-point scale, loaded into the display
  // whatever the correction switch says; 0, -2 for a nearly black table (not
  // loaded), or the library's status.
  int64_t ApplyCorrectionWP(int64_t reportErrors, int64_t includeLuminance) const;
  void SetCalibrationDateTime() const;
  uint32_t GetCalibrationDateTime() const;
  int64_t InitRGBXYZ(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor& white) const;
  // The per-channel white-point scale in 1/255 units, -1 when unset.
  void SetWhitePointScale(int64_t red, int64_t green, int64_t blue) const;
  void GetWhitePointScale(int64_t& red, int64_t& green, int64_t& blue) const;
  // `count` samples of a block of 32 entries as the measured grey ramp, for
  // whichever solver the object is (a solver without a grey ramp of its own
  // keeps nothing); 0.
  int64_t SetSamples(int64_t count, const XYZColor* block) const;

  // --- luminance targets ------------------------------------------------------------------
  // The target white and black luminance in cd/m²: the target file's, else
  // the user's, else -1.
  double GetTargetWhiteLuminance() const;
  double GetTargetBlackLuminance() const;

  void SetUserWhiteLuminance(double value) const;
  void SetUserBlackLuminance(double value) const;

  // --- what a later run compares with ---------------------------------------------------------
  // When ramp i (0 red, 1 green, 2 blue, 3 grey) was handed over, in seconds
  // since 1904-01-01 local time (fw::SecondsSince1904 counts the same); 0
  // when the ramp has none.
  uint32_t GetRawTimeStamp(int64_t i) const;
  // The display name and colorimeter serial kept in the current profile's
  // private data ("?" and "0" when none).
  std::string GetProfileMonitorName() const;
  std::string GetProfileSensorSN() const;
  // True, with the channel's correction curve sampled at numPoints inputs
  // in `points`, when the object has a correction curve.
  bool GetCorrection(int64_t chan, int64_t numPoints, double* points) const;

  // --- the tone-curve windows ------------------------------------------------------------------
  // The channel's (0 red, 1 green, 2 blue) target, measured (uncalibrated)
  // or calibrated response curve sampled at the inputs i / (numPoints - 1)
  // into `points`, outputs normalised to 1.0; False, the buffer untouched,
  // when the object has no such curves.
  bool GetTarget(int64_t chan, int64_t numPoints, double* points) const;
  bool GetUncalibrated(int64_t chan, int64_t numPoints, double* points) const;
  bool GetCalibrated(int64_t chan, int64_t numPoints, double* points) const;
  // Makes the channel's target curve a spline through (i / (numPoints - 1),
  // points[i]); the corrected curves are dropped.
  void SetTarget(int64_t chan, int64_t numPoints, const double* points) const;
  // The curve file's path or name ("" clears it).
  void SetCurveName(const std::string& name) const;

  // --- target and curve files ---------------------------------------------------------------
  // The target, or only its tone curves, taken from the file of `target`
  // into this display's settings; this display's target or curves written
  // into that file. 0 on success, else the library's status.
  int64_t OpenTargetFile(const VaridexTarget& target) const;
  int64_t OpenCurveFile(const VaridexTarget& target) const;
  int64_t SaveTargetFile(const VaridexTarget& target) const;
  int64_t SaveCurveFile(const VaridexTarget& target) const;

  // --- the check-calibration summary's --------------------------------------------------------
  // The name of the tone-curve file in use.
  void GetCurveName(std::string& name) const;

  // --- the calibration settings panel ------------------------------------------------------
  // Makes gamma the target tone curve: the three target curves become
  // 64-point gamma curves; exactly 0 removes them (the native tone curve).
  void SetTargetGammaExt(double gamma) const;
  // The red target curve at an input in 0 ... 1; the input itself without
  // target curves.
  double EvaluateTargetCurve(double input) const;

  // --- the tone-curve and target pop-ups ---------------------------------------------------
  // The path of the curve (or target) file last read, as it was given to
  // the target object (a POSIX path here); empty while none was read.
  void GetCurvePath(std::string& path) const;

  // --- the target a run calibrates to ------------------------------------------------------
  // The target file's path (a POSIX path here) when the target was read from
  // or saved to a file, else the target's name.
  void GetTargetPath(std::string& path) const;
  // The channel's (0 red, 1 green, 2 blue) target curve sampled at `count`
  // evenly spaced inputs 0 ... 1; false, and no points, without target
  // curves (or for a channel or count the library refuses).
  bool GetTarget(int64_t channel, int64_t count, std::vector<double>& points) const;

 private:
  plugin::Ref ref_;
};

// A target object of the calibration library (CVaridexTarget): stands for
// one target or curve file.
class VaridexTarget {
 public:
  static constexpr int64_t kPathPOSIX = 0;
  static constexpr int64_t kPathHFS = 1;

  VaridexTarget() = default;
  static VaridexTarget New();
  plugin::Object* object() const { return ref_.get(); }
  bool IsNil() const { return !ref_; }

  // The file's location as a path in the given style (kPathPOSIX, kPathHFS).
  void SetFSSpec(const std::string& path, int64_t pathStyle) const;
  // The library's status of each step, 0 when it worked.
  int64_t OpenTarget() const;
  int64_t ReadTarget() const;
  int64_t CloseTarget() const;
  // The measured red, green, blue and white of the private data block read.
  int64_t PD_GetRGBW(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor& white) const;
  // The version of the private data block read; 0 when the file has none.
  int64_t PD_GetVersion() const;
  // The name of the target stored in the private data block read.
  std::string PD_GetTargetName() const;

 private:
  plugin::Ref ref_;
};

// A display object taken as the grey solver class CCalG.
class CCalG {
 public:
  // The object as a CCalG; fw::NilObjectException for a nil object,
  // fw::IllegalCastException for an object of another class.
  static CCalG Cast(const Lumtra& gamma);
  // `num` samples of a block of 32 entries as the measured grey ramp; 0.
  int64_t SetSamples(int64_t num, const XYZColor* block) const;

 private:
  explicit CCalG(plugin::Ref ref) : ref_(std::move(ref)) {}
  plugin::Ref ref_;
};

// A display object taken as the grey-balanced solver class CCalGB.
class CCalGB {
 public:
  // The object as a CCalGB; fw::NilObjectException for a nil object,
  // fw::IllegalCastException for an object of another class.
  static CCalGB Cast(const Lumtra& gamma);
  // The red, green, blue and grey ramps (`count` samples of a block of 32
  // entries each), all four stamped with the current time; 0.
  int64_t SetSamplesRGBG(int64_t count, const XYZColor* red, const XYZColor* green, const XYZColor* blue,
                         const XYZColor* grey) const;
  // Only the grey ramp and its stamp; the other three stay as they were; 0.
  int64_t SetSamplesG(int64_t count, const XYZColor* grey) const;

 private:
  explicit CCalGB(plugin::Ref ref) : ref_(std::move(ref)) {}
  plugin::Ref ref_;
};

// The library's global that stores the MV02 text (up to its first NUL) in
// the calibration object and saves the display profile; 0 on success.
// The library tells the user of every failure itself except that of
// making the profile folder (kSaveProfileFolderFailed).
constexpr int64_t kSaveProfileFolderFailed = 8989;
inline bool SaveProfileFailureShownByLibrary(int64_t status) {
  return status != 0 && status != kSaveProfileFolderFailed;
}
int64_t SaveProfileToDisk(const Lumtra& gammaObj, const std::string& name, const std::string& MV02String,
                          int64_t singlePointGamma, bool setSysProfile);

class LumtraTracker {
 public:
  LumtraTracker() = default;
  static LumtraTracker New();
  plugin::Object* object() const { return ref_.get(); }
  bool IsNil() const { return !ref_; }
  friend bool operator==(const LumtraTracker&, const LumtraTracker&) = default;

  void Initialize(int64_t unused) const;
  int64_t GetCount() const;
  int64_t GetCurrentGammaIndex() const;
  Lumtra GetCurrentGammaObject() const;  // nil when the list is empty
  Lumtra GetFirstGammaObject() const;    // nil when the list is empty
  // The object after `object`; nil after the last one or for an object not
  // in the list.
  Lumtra GetNextGammaObject(const Lumtra& object) const;
  void SetCurrentGammaObject(int64_t index) const;
  // Makes the object the current one.
  void SetCurrentGammaObject(const Lumtra& object) const;
  // The object at `index` (0 to 63); nil when there is none.
  Lumtra GetGammaObject(int64_t index) const;
  // Replaces the current display object by one of the solver class `type`
  // (kGTCalG 1, kGTCalGB 2, kGTCalRGB 3) that keeps its settings.
  void ReplaceCurrent(int64_t type) const;

 private:
  plugin::Ref ref_;
};

// The library's global that assigns every display of the list its current
// profile again, so that the profile's calibrated curves are loaded into the
// display's lookup table; 0 on success.
int64_t LoadAllLUTs(const LumtraTracker& tracker);
// The library's global that assigns the display's current profile to it
// again (its curves reloaded into the display's lookup table); 0 on success,
// kLoadNoProfile for a display without a profile, another status for a
// refused assignment.
int64_t LoadLUTFromProfile(const Lumtra& gammaObj);
constexpr int64_t kLoadNoProfile = 5;

// The library's keep-awake globals: StayAwake keeps the display from idle
// dimming and sleep (user activity declared now and every 30 s) until
// GoBackToSleep is given the id it returned; 0 and unknown ids are ignored.
uint64_t StayAwake();
void GoBackToSleep(uint64_t timer);

// The status of a colour reading whose counts stayed at the top of their
// range: the display is brighter than the colorimeter can read, and the
// reading is no measurement of it.
constexpr int64_t kReadingTooBright = 0x10016;
// What every message about such a reading begins with.
inline constexpr const char* kTooBrightText = "The display is brighter than the colorimeter can read.";
// The message of a failed colour reading in a measuring window: for
// kReadingTooBright that the display is too bright and that its brightness
// is to be lowered before measuring again; for any other status `otherwise`.
std::string ReadingErrorText(int64_t status, const std::string& otherwise);

// A colorimeter object: the base class Vomerix (no supported device) or one
// of its device classes.
class Vomerix {
 public:
  Vomerix() = default;
  // A new object of "Vomerix" or a device class ("CTavrelH").
  static Vomerix New(std::string_view className);
  plugin::Object* object() const { return ref_.get(); }
  bool IsNil() const { return !ref_; }
  friend bool operator==(const Vomerix&, const Vomerix&) = default;
  std::string ClassName() const;  // "" for nil

  bool DeviceIsPresent() const;
  // 0 no sensor, 1 the older USB model, 2 the X model, 3 the H model.
  int64_t GetSensorType() const;
  // The port number (0 with every current class), the port kind as four
  // characters ("USB " for the USB devices, "XXXX" for the device-less
  // object) and the port's name ("USB", "???").
  int64_t GetSensorPort() const;
  std::string GetPortType() const;
  std::string GetPortName() const;
  // Whether the device wants its refresh frequency detected (no current
  // one does), and the detection (0; it does nothing on current devices).
  bool NeedsDetectFrequency() const;
  int64_t DoDetectFrequency() const;
  // Whether the device wants its dark (black) calibration before readings,
  // and that calibration: 0 or the driver's status.
  bool NeedsBlackCalibration() const;
  int64_t DoBlackCalibration() const;
  // The device's LED in `mode` at `rate`: 0 or the driver's status (a
  // model without one answers not supported).
  int64_t SetLED(int64_t mode, int64_t rate) const;
  int64_t GetDeviceInformation(std::string& version, std::string& serial) const;
  int64_t Initialize(int64_t a, int64_t b) const;
  int64_t Release() const;
  // The colour of the patch about to be measured (0 to 255 a channel).
  void SetColor(int64_t red, int64_t green, int64_t blue) const;
  // One reading: 0 and color filled (Y in cd/m²), or the driver's status
  // with color as it was. `display` is the display type (the colorimeter's
  // matrix), `method` 1 a plain reading.
  int64_t ReadXYZ(int64_t duration, XYZColor& color, int64_t display, int64_t method) const;
  // The room light: 0 and Y of `reading` in lux, or the driver's status.
  int64_t ReadAmbientLight(XYZColor& reading) const;
  // The same reading with the device's default duration.
  int64_t ReadXYZ(XYZColor& color, int64_t display, int64_t method) const;
  // The calibration set of the older model for a display kind.
  void ResetCalibration(int64_t calType) const;
  // The classic measurement runs: the flag of a colorimeter found attached.
  void SetAttached(int64_t attached) const;
  bool Attached() const;

 private:
  plugin::Ref ref_;
};

}  // namespace plugins
