// TavrelUI.OmbrixProgressBar, a passive horizontal bar: a 6-point pill track,
// a fill from its left end to Value on a scale of Width - Height points with
// a near-white halo around its end, optionally over a target band (the
// values a measurement should reach, drawn over the full height with darker
// edges), and while pulsing a bright stop that sweeps across the fill and
// back, 1000 ms each way. It takes no input and raises no events; Opening
// reaches its users.
//
// No setter checks its value. An empty range (a new bar has 0 ... 0) shows
// the track and the halo only; a fill or band whose width comes out negative
// (a Value below the minimum, TargetHigh below TargetLow) is drawn 0 wide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/graphics.h"
#include "toolkit/inert_control.h"
#include "toolkit/pulse.h"

namespace TavrelUI {

class OmbrixProgressBar : public InertControl {
 public:
  static constexpr fw::Color kFill = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kTrack = fw::ColorFromHex(0xFCDFE4);
  static constexpr fw::Color kTarget = fw::ColorFromHex(0x9FD394);
  static constexpr fw::Color kHalo = fw::ColorFromHex(0xFEFEFE);
  static constexpr double kTrackHeight = 6;
  static constexpr double kTrackArc = 6;
  static constexpr double kHaloBeyond = 3;    // past the fill's end
  static constexpr double kHaloRim = 0.75;    // above and below the fill
  static constexpr double kHaloArc = 9;
  static constexpr double kTargetEdgeDarken = 10;
  static constexpr double kPulseBrighten = 30;
  // The bright stop runs 0 ... 100 per cent of the fill over 1000 ms, linear.
  static constexpr double kPulsePeak = 100;
  static constexpr int64_t kPulseLengthMs = 1000;

  OmbrixProgressBar();

  // Each setter stores and redraws.
  double Value() const { return mValue; }
  void SetValue(double value);
  double ValueMinimum() const { return mValueMinimum; }
  void SetValueMinimum(double value);
  double ValueMaximum() const { return mValueMaximum; }
  void SetValueMaximum(double value);
  // The band shows while either end is above 0.
  double TargetLow() const { return mTargetLow; }
  void SetTargetLow(double value);
  double TargetHigh() const { return mTargetHigh; }
  void SetTargetHigh(double value);
  // Fill, band and track colours while CustomColors is on (black at first);
  // the halo stays #FEFEFE.
  fw::Color ColorValue() const { return mColorValue; }
  void SetColorValue(fw::Color color);
  fw::Color ColorTarget() const { return mColorTarget; }
  void SetColorTarget(fw::Color color);
  fw::Color ColorBackground() const { return mColorBackground; }
  void SetColorBackground(fw::Color color);
  bool CustomColors() const { return mCustomColors; }
  void SetCustomColors(bool on);
  // Starts or stops the sweep. Under reduced motion (asked at the moment it
  // is switched on) the flag is stored and the fill shows the gradient
  // standing where the sweep last was; switching off resets it to the left.
  bool IsPulsing() const { return mIsPulsing; }
  void SetIsPulsing(bool on);

  // Where the bright stop stands, 0 ... 100 per cent of the fill.
  double PulsePosition() const { return pulsePosition; }

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_Closing() override;

 private:
  void pulseProgress(double value);

  double mValue = 0, mValueMinimum = 0, mValueMaximum = 0;
  double mTargetLow = 0, mTargetHigh = 0;
  fw::Color mColorValue{}, mColorTarget{}, mColorBackground{};
  bool mCustomColors = false;
  bool mIsPulsing = false;
  double pulsePosition = 0;
  Pulse pulse_;
};

}  // namespace TavrelUI
