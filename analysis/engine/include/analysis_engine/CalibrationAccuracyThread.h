// The colour-accuracy test: the reference colours of a set (named L*a*b*,
// D50) shown on the calibrated display, measured and compared with
// CIEDE2000; the result document gets one "coloraccuracy" section.
//
// To show a reference colour the test builds a model of the display from
// five patches (white, grey 192, red, green, blue): the RGB-to-XYZ matrix
// from the chromaticities of the primaries and the white, one exponent from
// the grey's luminance. A reference L*a*b* is adapted (Bradford) from D50 to
// the display's white and taken through the inverse matrix and the exponent
// to 8-bit RGB; a reading is adapted from the display's white to D50.
//
// The worker posts UI steps ("where" 1 set-up and reference set, 2 a
// reference colour with its "id", 3 a model patch, 4 the end, 5 a display
// that could not be modelled). Its waits are counted: a release that comes
// before the worker waits ends the wait at once. The two starting releases
// come from the place-sensor prompt's OK and from step 1 once the set has
// been read; each patch wait counts the patches painted, so a stray release
// never lets a reading precede its patch. A run that ends early (a bad set,
// a display that could not be modelled, a cancel) stops the task: the
// waiting worker wakes, takes no reading, posts nothing and gives the
// keep-awake assertion back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis_engine/Task.h"
#include "colour/matrix.h"
#include "colour/types.h"
#include "fw/color.h"

// The text of a reference set: one colour a line, a name of word characters
// and three numbers separated by single tabs ("A1\t50.0\t-20.5\t10"); empty
// lines are skipped. A line that breaks the form, a line over 64 KB, text
// that is not UTF-8, or a set without any colour makes the whole set
// malformed.
namespace AccuracyReferenceFile {

inline constexpr size_t kMaxLine = 64 * 1024;
inline constexpr const char* kWrongFormat = "Wrong file format";

struct Set {
  std::vector<std::string> names;
  std::vector<Types::LabColor> colours;
};
// The set; nothing when the text is malformed.
std::optional<Set> Parse(std::string_view text);

}  // namespace AccuracyReferenceFile

class CalibrationAccuracyThread : public Task {
 public:
  // The model: the five patches' readings (white, grey, red, green, blue),
  // after the model is built relative to the white's luminance.
  std::array<double, 5> deviceSpaceX{}, deviceSpaceY{}, deviceSpaceZ{};
  double deviceWhiteY = 0.0;  // the white's luminance as read (cd/m²)
  double deviceGamma = 1.0;
  fw::Color patchColor = fw::RGB(0, 0, 0);  // the model patch asked for

  // The reference set and the run's results, one entry per colour.
  std::vector<std::string> names;
  std::vector<Types::LabColor> originColorsLab;
  std::vector<fw::Color> originColorsRGB;
  std::vector<XYZColor> measuredColorsXYZ;
  std::vector<Types::LabColor> measuredColorsLab;
  std::vector<fw::Color> measuredColorsRGB;
  std::vector<double> deltaE;

  // The five model patches in order.
  static const std::array<fw::Color, 5>& ModelPatches();

  // The model from the five readings as read: the exponent from the raw
  // grey and white, then every entry divided by the white's luminance.
  void BuildModel(const std::array<XYZColor, 5>& readings);
  // Whether the model can convert colours: a white with luminance, a grey
  // darker than it, a finite positive exponent, primaries and white with
  // chromaticity y > 0 and an invertible matrix.
  bool ModelUsable() const;

  // Reference L*a*b* (D50) to the device colour that should show it: each
  // component clipped below at 0, raised to 1/γ, times 255, rounded half
  // away from zero and clamped to 0...255 (not-a-number gives 0). Black
  // when the matrix cannot be built or inverted.
  virtual fw::Color ConvertLab2RGB(const Types::LabColor& lab) const;
  // A reading (as read) to L*a*b* (D50), adapted from the display's white.
  virtual Types::LabColor ConvertXYZ2Lab(const XYZColor& reading) const;
  // CIEDE2000 of the two colours.
  virtual double CountDeltaE(const Types::LabColor& first, const Types::LabColor& second) const;
  // The reference set of globals::mCalibrationAccuracyFile into the arrays;
  // True when the test must stop (no file, unreadable or malformed), with the
  // user told why in one message and the screen restored; a run with finished
  // tests then goes on to its report.
  virtual bool FillLabColors();
  // One reading of what the display shows now.
  virtual XYZColor Measure();
  // Paints c in the patch window, sleeps `delay` ms, then one reading.
  virtual XYZColor Measure(fw::Color c, int64_t delay);
  // The place-sensor prompt (modal), then the calibration loaded, the patch
  // and progress windows up and the target window closed; false, with none
  // of that done, when the run was stopped while the prompt waited.
  virtual bool PrepareWindow();
  // The "coloraccuracy" section of the result document.
  virtual void Report();

  // Counted: a release before the worker waits is kept for that wait.
  void Release() override;

  // The chooser's start: a new test in globals::calibrationAccuracy,
  // entered as running test 6 and started. Register sets the chooser to do
  // this (the main window and the tests call it).
  static void StartFromChooser();
  static void RegisterWithChooser();

  // The keep-awake assertions the run holds now (0 or 1; tests).
  static int AwakeHeldForTests();

 protected:
  void Event_TaskRun() override;
  void Event_UpdateUI(const fw::Dictionary& arguments) override;

 private:
  // Waits until `counter` has reached `target`; false when the run was
  // stopped (then the worker must end at once).
  bool WaitCount(const int64_t& counter, int64_t target);
  bool Halted() const;
  // Measures the five model patches through step 3; false when stopped.
  bool getDeviceSpace();
  double getDeviceGamma() const;
  static Types::LabColor makeLabColor(double L, double a, double b) { return {L, a, b}; }
  // The inverse of the model's matrix; nothing when it cannot be built.
  std::optional<LCMS::MAT3> InverseMatrix() const;
  // The screen as before the test and the main window on its first page;
  // the task stopped and let go.
  void EndEarly();

  int64_t releases_ = 0, painted_ = 0;
  bool waiting_ = false;
};
