// precalibrationTargetContainer, the panel the pre-calibration window shows
// while the user turns the display's own red, green and blue controls: a
// canvas with the balance bars, then three blocks (chromaticity, colour
// temperature, brightness) of target, current and, for the chromaticity,
// difference texts, an Update button and a small move button, on a 333 x 521
// panel framed in #C8C9C7. The texts are the window's strings, shown and
// read back verbatim.
//
// The balance bars (the second half of the class, precalibrationBalanceBars.cpp)
// turn the measured primaries, the current white and the target white into
// one bar per channel whose height is the channel's level relative to what
// the target white needs, normalised to their mean: three tops meeting in
// the grey zone across the middle mean a balanced white, whatever its
// brightness.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/PreCalWindow.h"
#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/geometry.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "globals/PluginClasses.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/labels.h"

class precalibrationTargetContainer : public TavrelUI::OmbrixContainer {
 public:
  using XYZColor = plugins::XYZColor;

  static constexpr int kWidth = 333, kHeight = 521;
  static constexpr int kCanvasWidth = 230, kCanvasHeight = 144;
  static constexpr fw::Color kOutline = fw::ColorFromHex(0xC8C9C7);
  static constexpr fw::Color kZoneOutline = fw::ColorFromHex(0x7E7E7E);

  // The element classes of the three control arrays (indexed by block:
  // 0 chromaticity, 1 colour temperature, 2 brightness).
  class header : public TavrelUI::OmbrixLabelContent {};
  class targetLabel : public TavrelUI::OmbrixLabelName {};
  class currentLabel : public TavrelUI::OmbrixLabelName {};

  precalibrationTargetContainer();

  TavrelUI::OmbrixButtonIcon& buttonMove;
  fw::Canvas& Canvas1;
  TavrelUI::OmbrixLabelValue& valueColorTarget;
  TavrelUI::OmbrixLabelValue& valueColorCurrent;
  TavrelUI::OmbrixLabelName& differenceLabel;
  TavrelUI::OmbrixLabelValue& valueColorDifference;
  TavrelUI::OmbrixLabelValue& valueKelvinTarget;
  TavrelUI::OmbrixLabelValue& valueKelvinCurrent;
  TavrelUI::OmbrixLabelValue& valueBrightnessTarget;
  TavrelUI::OmbrixLabelValue& valueBrightnessCurrent;
  TavrelUI::OmbrixButton& buttonUpdate;

  // The array elements, index 0 ... 2 (std::out_of_range otherwise).
  class header& Header(int index) const { return *headers_.at(index); }
  class targetLabel& TargetLabel(int index) const { return *targetLabels_.at(index); }
  class currentLabel& CurrentLabel(int index) const { return *currentLabels_.at(index); }

  // --- computed properties: each the text of one value label ---------------------------------
  std::string TargetColor() const;
  void SetTargetColor(const std::string& text);
  std::string ValueColor() const;
  void SetValueColor(const std::string& text);
  std::string DifferenceColor() const;
  void SetDifferenceColor(const std::string& text);
  std::string TargetKelvin() const;
  void SetTargetKelvin(const std::string& text);
  std::string ValueKelvin() const;
  void SetValueKelvin(const std::string& text);
  std::string TargetBrightness() const;
  void SetTargetBrightness(const std::string& text);
  std::string ValueBrightness() const;
  void SetValueBrightness(const std::string& text);
  // The enabled state of Update; a disabled button raises no UpdatePressed.
  bool CanUpdate() const;
  void SetCanUpdate(bool on);

  // Events; the handler receives the panel that raised it.
  std::function<void(precalibrationTargetContainer& panel)> onMovePressed, onUpdatePressed;

  // --- the balance bars -----------------------------------------------------------------------
  // The tolerance zone in canvas pixels, set by every paint that draws.
  struct ToleranceRect {
    int64_t Left = 0, Top = 0, Width = 0, Height = 0;
  };

  // Stored by the window: the primaries (rescaled in place by every paint so
  // that they add up to the target white), the current and the target white.
  XYZColor mScaledRed, mScaledGrn, mScaledBlu;
  XYZColor mWhiteColor, mTargetWhite;
  // Made afresh when the panel opens; the window may replace it when a run
  // begins.
  std::shared_ptr<ToleranceRect> mToleranceRect;
  // -1: nothing drawn (no reading yet in this run); 1: within tolerance, the
  // zone outlined 2 pixels thick; any other value: 1 pixel.
  int64_t mWithinTolerance = 0;

  // Draws the bars and the zone on the canvas (whose size gives the frame).
  virtual void Canvas1_Paint(fw::Canvas& canvas, fw::Graphics& g, const std::vector<fw::Rect>& areas);
  // Rescale the three primaries in place so that they add up to `white`.
  virtual void PreconditionPhosphors(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor white);
  virtual void ScalePhosphors(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor white);
  // Told the zone after each placement; does nothing.
  virtual void SetToleranceZone(int64_t left, int64_t width, int64_t top, int64_t height);
  // The gain solve both pre-calibration windows share.
  static constexpr auto& Solve3x3 = PreCalWindow::Solve3x3;

 protected:
  virtual void buttonUpdate_Pressed();
  virtual void buttonMove_Pressed();
  void Event_Opening() override;
  // The one-pixel frame over the whole panel.
  void Paint(fw::Graphics& g) override;

 private:
  std::array<class header*, 3> headers_{};
  std::array<class targetLabel*, 3> targetLabels_{};
  std::array<class currentLabel*, 3> currentLabels_{};
  // BarRed, BarGreen, BarBlue, opened at the first paint that draws them.
  fw::Picture barPictures_[3];
};
