// The headless host as a calibration window: the measuring host with the
// luminance panel a luminance task drives while the user sets the display's
// own controls. It records what the panel shows (bar, target and current
// value, adjustment panel, check button, icons), measures continuously
// while the adjustment panel is up and continuous measuring is on (the
// preference behind App::fPrecalContMeas), as the calibration windows do,
// and presses Continue when its caller says so: at once, or after the user
// has had some seconds of sim time at the display's controls (a sim
// description's scripted user turns them meanwhile).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/HeadlessHost.h"
#include "engine/LuminancePanel.h"

class HeadlessCalibrateHost : public HeadlessHost, public LuminancePanel {
 public:
  // Readings of continuous measuring, one per period of sim time.
  static constexpr int64_t kContinuousPeriodMs = 500;

  explicit HeadlessCalibrateHost(Form form = Form::kClassic);
  ~HeadlessCalibrateHost() override;

  void Bind(CoreSample& task, int64_t variant);
  // Continue: continuous measuring stops, then one Dispatch (as the
  // calibration windows' Continue). Returns as HeadlessHost::Run.
  bool Continue();
  // The user works the display's controls for `seconds` of sim time while
  // events run (continuous measuring goes on); without continuous measuring
  // the user presses Update once at the end when the adjustment panel is
  // up. Then Continue.
  bool ContinueAfter(double seconds);
  // The Update control: one reading through the task, shown as the current
  // value, Continue enabled.
  void OnUpdateLuminance();

  // --- what the panel showed ------------------------------------------------------------------
  bool barShown = false;
  bool updateShown = false;
  bool checkShown = false;
  std::string checkCaption;           // "Check Black" or "Check White"
  double target = -1;                 // the bar's target
  bool targetIsBlack = false;         // the bar was scaled for a black adjustment
  double level = -1;                  // the bar's current value
  std::vector<double> levels;         // every current value shown
  std::vector<int> icons;             // every icon passed
  std::vector<std::string> images;    // every picture passed
  int progressBarShows = 0;           // ShowProgressBar calls
  int continues = 0;                  // Continue presses
  bool Measuring() const;             // continuous measuring is on

  // --- the luminance panel ---------------------------------------------------------------------
  void ShowLuminanceBar() override;
  void HideLuminanceBar() override;
  void ShowUpdateLuminance() override;
  void HideUpdateLuminance() override;
  void SetLevelDisplay(double value, int which) override;
  void SetIcon(int icon) override;
  void SetImage(const std::string& picture) override;
  void ShowCheckButton() override;
  void HideCheckButton() override;
  void SetCheckButtonBlack() override;
  void SetCheckButtonWhite() override;
  void UpdateLuminance() override;
  void ShowProgressBar() override;

 private:
  void StartMeasuring();
  void StopMeasuring();
  // One reading of continuous measuring; a failed one stops it.
  void MeasureOnce();

  class MeasuringTimer;
  CoreSample* calibrating_ = nullptr;
  std::unique_ptr<MeasuringTimer> measuring_;
};
