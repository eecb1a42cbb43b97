// Curve: the base window of the tone-curve windows (the curves viewer, the
// target-curve editor, the new-curve window). It samples a display
// object's target, uncalibrated, calibrated and correction curves at
// eleven points per channel and hands them to the window's line chart as
// series with fixed names and colours; it nudges single points of the
// current display's target; it keeps the target as it was when the window
// opened so that Reset can put it back; and it keeps the chart square when
// the window is resized, with the maximise and restore of the window. It
// owns no controls: each subclass supplies its chart (mGraphView, set
// before the window opens) and everything else.
//
// Channels are 0 red, 1 green, 2 blue; a channel selector (the row of a
// channel pop-up) is 0 for all three, 1 red, 2 green, 3 blue, anything
// else none. A curve travels as eleven doubles, entry i the output (1.0
// full) at input i / 10; the chart plots it on axes of 0 to 255.
//
// Two faults of the plain form are mended here. A failed read of the
// display's lookup table shows its message once per redraw and leaves the
// curves unscaled (not drawn flat at 0). Reset puts back only the channels
// that had a target when the window opened, so it never makes an all-black
// target out of a channel that had none. Squaring the chart asks for a new
// size at most once per resize, and not again from a size the desktop gave
// back instead, so it cannot go round for ever.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "dialogs/HackWindow.h"
#include "fw/color.h"
#include "globals/PluginClasses.h"

class GraphCanvas;

class Curve : public HackWindow {
 public:
  static constexpr int kPoints = 11;
  using CurveBuffer = std::array<double, kPoints>;
  // What the editing windows nudge a point by.
  static constexpr double kNudge = 1.0 / 256;

  // The four kinds of curve, in the order SetGraphs_ adds them.
  enum class CurveKind { Target, Uncalibrated, Calibrated, Correction };
  // The series' name ("Red Target" ... "Blue Correction", read from the
  // texts now) and colour of a kind's channel.
  static std::string SeriesName(CurveKind kind, int64_t channel);
  static fw::Color SeriesColor(CurveKind kind, int64_t channel);

  Curve();

  // --- the target of the current display object (Globals::gGamma) -------------------------
  // Nudges point `pointIndex` (0 ... 9: curve entries 1 ... 10; the black
  // point never moves) of the target of each channel the selector names by
  // `delta`, unclamped, then marks the target as drawn by hand: gamma -1,
  // curve name "Untitled.crv", target name "Untitled.tgt" (also when the
  // selector names no channel). A channel without a target is left alone.
  void AdjustPoint(int64_t selector, int64_t pointIndex, double delta);
  // One channel's nudge; fw::OutOfBoundsException, before the display
  // object changes, for an entry outside the eleven.
  void AdjustPoint1(int64_t channel, int64_t pointIndex, double delta);
  // Keeps the target curves, gamma and name as they are now (nothing
  // without a current display).
  void Open_();
  // Puts back what Open_ kept: the gamma (which rebuilds or empties the
  // target curves), the name, and the curves of the channels that had one.
  void Reset();
  // Lets the kept target curves go.
  void Close_();
  // Called after every resize so that a subclass can place its controls.
  virtual void LayoutControls() {}

  // What Open_ kept: the target gamma, each channel's eleven target values
  // (nil after Close_; entry 3 is never used) and the target name as its bytes.
  double mSaveGamma = 0;
  std::array<std::optional<CurveBuffer>, 4> mSaveTarget;
  std::string mSaveTargetName;

 protected:
  // Raised to the subclass: Open after the base kept the target (and before
  // it keeps the window's rectangle), Close after it let the copies go.
  virtual void Event_Open() {}
  virtual void Event_Close() {}

  // Adds to the chart, without emptying it first, the curves of the kinds
  // asked for, for the selector's channels, kinds in the order target,
  // uncalibrated, calibrated, correction and channels red, green, blue;
  // then sets the captions "Input RGB" and "Output Brightness", five tick
  // marks, the tick format "##0", no hover markers and no box of names.
  void SetGraphs_(const plugins::Lumtra& display, int64_t selector, bool showTarget, bool showUncalibrated,
                  bool showCalibrated, bool showCorrection);
  // Each adds one series of eleven points, x = 0, 25.5 ... 255: hidden, at
  // y = 0, when the display object lacks the curve (and a target whose
  // gamma is 0), so that the index fields always match the series list.
  void AddTargetCurve(const plugins::Lumtra& display, int64_t channel, const std::string& name, fw::Color colour);
  void AddUncalibratedCurve(const plugins::Lumtra& display, int64_t channel, const std::string& name,
                            fw::Color colour);
  void AddCalibratedCurve(const plugins::Lumtra& display, int64_t channel, const std::string& name,
                          fw::Color colour);
  void AddCorrectionCurve(const plugins::Lumtra& display, int64_t channel, const std::string& name,
                          fw::Color colour);
  // The output scale of the target, calibrated and correction curves: the
  // largest top entry of the current display's lookup table / 255. A failed
  // read shows "Curve.GetLumScale-GetWhitepointLUT err = " and the status,
  // and answers 1.
  double GetLumScale();
  void Save1Target(int64_t channel);
  void Restore1Target(int64_t channel);

  // Position in the chart's series list of each channel's series of a kind
  // (entry 3 is never used).
  std::array<int64_t, 4> ixCali{}, ixCorr{}, ixTarg{}, ixUnca{};
  // The chart the window plots into; the subclass sets it before opening.
  GraphCanvas* mGraphView = nullptr;

  // The chart; fw::NilObjectException while mGraphView is not set.
  GraphCanvas& Chart() const;

  void Open() final;
  void Event_Closing() final;
  bool Event_KeyDown(const std::string& key) final;
  void Event_Maximize() final;
  void Event_Resized() final;

 private:
  void AddCurve(CurveKind kind, const plugins::Lumtra& display, int64_t channel, const std::string& name,
                fw::Color colour);
  std::array<int64_t, 4>& IndexOf(CurveKind kind);
  // GetLumScale once per SetGraphs_, on the first curve that needs it.
  double PassScale();
  void SaveSize();
  void RestoreSize();
  // Changes the window by the difference between the chart's sides.
  void SquareChart();

  int64_t mSavedHeight = 0, mSavedLeft = 0, mSavedTop = 0, mSavedWidth = 0;
  bool needsRestore = false, wasMaximized = false;
  // Whether Open_ found a target on each channel.
  std::array<bool, 4> mSaveTargetFound{};
  bool inPass_ = false;
  std::optional<double> passScale_;
  // Set while the resize handler changes the window itself.
  bool sizing_ = false;
  // The window size from which squaring last asked for another.
  std::optional<std::pair<int, int>> squaredFrom_;
};
