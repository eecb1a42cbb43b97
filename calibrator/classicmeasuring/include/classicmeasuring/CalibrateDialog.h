// The classic calibration window. It covers the display being calibrated,
// keeps that display awake, and runs the calibration task the settings
// choose (calibration_choice::ChooseCalibrateTask as the classic window) on
// the base's 300 ms dispatch timer, with a progress bar, the task's step
// texts, Continue and Cancel. When the task has run out of steps it brings
// its controls out of the patch, shows the finish texts, blinks them, plays
// the end sound and turns Cancel into Finish (the default button); Finish
// closes it with 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/CBarDisplay.h"
#include "engine/CoreSampleDialog.h"
#include "engine/LuminancePanel.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "fw/timer.h"
#include "infowindows/Patch.h"
#include "measuring/MeasurementTimers.h"

class CalibrateDialog : public CoreSampleDialog, public LuminancePanel, public MeasurementTimerOwner {
 public:
  static constexpr int kDesignWidth = 999, kDesignHeight = 677;
  static constexpr int64_t kFinishCluePeriodMs = 500;
  static constexpr int64_t kHintPlacement = 3;  // near the display's lower right corner
  static constexpr fw::Color kBarFrom = fw::ColorFromHex(0xADDBDE), kBarTo = fw::ColorFromHex(0xFFFFFF);

  CalibrateDialog();
  ~CalibrateDialog() override;

  // --- the controls, in creation order ---------------------------------------------------------
  Patch& Patch1() const { return *patch1_; }
  fw::Label& FinishMsg1() const { return *finishMsg1_; }
  fw::Label& FinishMsg2() const { return *finishMsg2_; }
  fw::Label& m_CurVal() const { return *curVal_; }
  CBarDisplay& m_BarDisplay() const { return *barDisplay_; }
  fw::PushButton& ID_Update() const { return *update_; }
  fw::PushButton& m_CheckBlackWhite() const { return *checkBlackWhite_; }
  fw::PushButton& ID_Continue() const { return *continue_; }
  fw::Label& UpdateMsg() const { return *updateMsg_; }
  fw::PushButton& ID_Cancel() const { return *cancel_; }
  fw::ProgressBar& DProgressBar1() const { return *progressBar_; }
  fw::Timer& TimerFinishClue() const { return *finishClue_; }

  // The base's FinishCreateSelf with the task-list selector, the brightness
  // controls hidden, the level bar's colours, then the first step.
  // fw::NilObjectException without a task.
  void FinishCreateSelf(int64_t selector);
  // The task the window chose; nullptr once the window has closed.
  CoreSample* Task() const { return mSampler ? task_.get() : nullptr; }
  const std::string& ClassName() const { return className_; }
  // True once the task has run to its end: Cancel is Finish from then on.
  bool IsCompleted() const { return completed_; }
  // True while the window keeps the display awake.
  bool KeepsDisplayAwake() const { return static_cast<bool>(awake_); }

  void ID_Update_Action();
  void m_CheckBlackWhite_Action();
  void ID_Continue_Action();
  void ID_Cancel_Action();
  void TimerFinishClue_Action();
  // Lays the controls out for the window's size, once it covers the display.
  void PositionControlsOnThisDevice();

  // --- the brightness panel ---------------------------------------------------------------------
  // While the user sets the display's brightness (and, for a black target,
  // its black level) the luminance task shows the level bar with the target
  // and the reading, the two-line label, Update (or a reading every 1500 ms
  // with continuous measuring), the check button and Continue, enabled only
  // once the white lies within 4 % of the target or after a reading.
  void ShowLuminanceBar() override { ShowHideLuminanceBar(true); }
  void HideLuminanceBar() override { ShowHideLuminanceBar(false); }
  void ShowHideLuminanceBar(bool visible);
  void ShowUpdateLuminance() override;
  void HideUpdateLuminance() override;
  // which 1: the target (its range for a black or a white adjustment); any
  // other: a reading, which widens the range by 10 on the side it falls out.
  void SetLevelDisplay(double value, int which) override;
  void SetIcon(int /*icon*/) override {}
  void ShowCheckButton() override { m_CheckBlackWhite().SetVisible(true); }
  void HideCheckButton() override { m_CheckBlackWhite().SetVisible(false); }
  void SetCheckButtonBlack() override;
  void SetCheckButtonWhite() override;
  // Runs Update's action as a press does. It is called directly: with
  // continuous measuring the button is disabled, and a press of a disabled
  // button does nothing, yet a black/white switch must restart the timer.
  void UpdateLuminance() override {
    if (!IsClosed()) ID_Update_Action();
  }
  void ShowProgressBar() override { CoreSampleDialog::ShowProgressBar(); }
  // One reading by the task, shown on the bar, Continue enabled; a failed
  // reading changes nothing shown and is reported once.
  void OnUpdateLuminance();
  void UpdateUIForContinuousMeasuring();
  void StartMeasuring(int64_t periodMs);
  void StopMeasuring();
  void OnMeasurementTimer() override;
  void PerformMeasurementAction() {}
  bool Measuring() const { return static_cast<bool>(mMeasureTimer); }
  bool ReadingInProgress() const { return readingInProgress_; }

  // The measurement log, which no flow writes: one line "measured" and the
  // X, Y, Z of each of the task's first mSamplesToTake blue-ramp samples,
  // appended to "UncorrectedData.csv" in the application's data folder.
  static std::string XYZ2Str(const CoreSample::XYZColor& color);
  void LogMeasurements();


 protected:
  // Keeps the display awake, then runs the opening steps; the display may
  // sleep again when a step throws.
  void Event_Opening() override;
  // Texts, full screen, placement, bindings, the grey-only object, the task.
  virtual void OpeningSteps();
  // The finish clue stopped, the task unbound and the display allowed to
  // sleep, however the window closes.
  void Event_Closing() override;
  // A press on the disabled Continue: the hint, 250 ms later.
  bool Event_MouseDown(int x, int y) override;
  void Event_Completed() override;
  void Event_UpdateProgressBar(int64_t percent) override;
  void Event_ToggleProgressBar(bool show) override;

 private:
  // Holds the display awake from its making until it is destroyed; the
  // window holds one from the first opening step, so that the display may
  // sleep again on every way out (completion, closing, an opening step
  // that throws).
  class AwakeGuard;

  void Layout();
  void CreateControls();
  void _CreateControls0();

  std::unique_ptr<AwakeGuard> awake_;
  Patch* patch1_ = nullptr;
  fw::Label *finishMsg1_ = nullptr, *finishMsg2_ = nullptr, *curVal_ = nullptr, *updateMsg_ = nullptr;
  CBarDisplay* barDisplay_ = nullptr;
  std::unique_ptr<UpdateMeasurementTimer> mMeasureTimer;
  bool readingInProgress_ = false;
  fw::PushButton *update_ = nullptr, *checkBlackWhite_ = nullptr, *continue_ = nullptr, *cancel_ = nullptr;
  fw::ProgressBar* progressBar_ = nullptr;
  std::unique_ptr<fw::Timer> finishClue_;
  std::unique_ptr<CoreSample> task_;
  std::string className_;
  // Set at completion: what tells Finish from Cancel (the caption is only
  // what the user reads).
  bool completed_ = false;
};
