// ombrixPreCalDialog, the newer interface's pre-calibration window: before a
// display with its own RGB (gain) controls is calibrated to a white other
// than its native one, the user places the colorimeter, presses Continue,
// and the pre-calibration task measures the primaries and the white; the
// window then shows the target panel with target, current and difference
// texts and the balance bars, and takes a reading on each Update or, with
// continuous measuring on, every 1.5 s, until the user presses Continue
// again (CalibrationCompleted) or Cancel (CalibrationCanceled). The window
// hides itself and raises one of the two; whoever opened it closes it.
//
// Readings are taken one at a time: an Update or a measuring tick that
// arrives while a reading lets events run starts no second one. The
// measuring timer lives only in the adjusting state: it is dropped before
// every hide and whenever the window closes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/PreCalWindow.h"
#include "infowindows/Patch.h"
#include "measuring/MeasurementTimers.h"
#include "measuring/MeasuringLayout.h"
#include "measuring/OmbrixCoreSampleDialog.h"
#include "measuring/calibrationProgressContainer.h"
#include "measuring/precalibrationTargetContainer.h"
#include "toolkit/icon.h"

class PreCal;

class ombrixPreCalDialog : public TavrelUI::OmbrixCoreSampleDialog,
                           public PreCalWindow,
                           public MeasurementTimerOwner,
                           public ImageSensorWindow {
 public:
  using XYZColor = PreCalWindow::XYZColor;
  using Positions = TavrelUI::Positions;

  static constexpr int kDesignWidth = 1020, kDesignHeight = 730;
  static constexpr fw::Color kBackground = fw::ColorFromHex(0x5B5B5B);
  // The measuring timer's period with continuous measuring on.
  static constexpr int64_t kMeasuringPeriodMs = 1500;

  // The calibrating stage passes list id 0. The window is shown when it is
  // created (fw::NewWindow runs its opening).
  explicit ombrixPreCalDialog(int64_t listID);
  ~ombrixPreCalDialog() override;

  // --- controls --------------------------------------------------------------------------------
  Patch& Patch1() const { return *patch1_; }
  calibrationProgressContainer& progressContainerInstance() const { return *progress_; }
  TavrelUI::OmbrixIcon& imageSensor() const { return *imageSensor_; }
  precalibrationTargetContainer& targetContainerInstance() const { return *target_; }

  // --- properties --------------------------------------------------------------------------------
  int64_t listID = 0;
  bool misSensorPositioned = false;
  bool isSensorPositioned() const { return misSensorPositioned; }
  void SetIsSensorPositioned(bool on) { misSensorPositioned = on; }
  bool isComplete = false;
  // Set only while measuring continuously.
  std::unique_ptr<TavrelUI::OmbrixUpdateMeasurementTimer> mMeasureTimer;
  Positions targetPosition() const { return layout_->targetPosition(); }
  void SetTargetPosition(Positions position) { layout_->SetTargetPosition(position); }
  // True while a white reading (Update or a measuring tick) is being taken.
  bool ReadingInProgress() const { return readingInProgress_; }

  // --- events: the handler receives the window --------------------------------------------------------
  std::function<void(ombrixPreCalDialog& window)> onCalibrationCompleted, onCalibrationCanceled;

  // --- called by the pre-calibration task (PreCalWindow) ------------------------------------------------
  void ShowUpdateButton() override;
  void DisplayTarget(int64_t kelvin, const XYZColor& target, double luminance) override;
  void DisplayDelta(double difference) override;
  void DisplayCurrentReading(const XYZColor& current) override;
  void SetPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) override;
  void SetTargetWhite(const XYZColor& target) override;
  void SetCurrentWhite(const XYZColor& current) override;
  void SetWithinTolerance(double difference) override;
  void RefreshTargetGraphic() override;

  // --- called by the measuring timer -------------------------------------------------------------------
  // One reading; an exception inside it is discarded, so the timer goes on.
  void OnMeasurementTimer() override;

  // --- the window's own steps ---------------------------------------------------------------------------
  void beginCalibrate();
  void FinishCreateSelf(int64_t mode) override;
  void SetButtons();
  void HideUpdateButton();
  // One white reading through the task; nothing while another is taken.
  void OnUpdate();
  // Both do nothing while continuous measuring is off.
  void StartMeasuring(int64_t periodMs);
  void StopMeasuring();
  void UpdateUIForContinuousMeasuring();

  // --- placement ------------------------------------------------------------------------------------------
  void PositionControlsOnThisDevice() { layout_->PositionControlsOnThisDevice(); }
  void positionElements() { layout_->positionElements(); }
  void GetImageSensorRect(fw::Rect& rect) const override { layout_->GetImageSensorRect(rect); }
  void GetWindowRect(fw::Rect& rect) const { TavrelUI::MeasuringLayout::GetWindowRect(*this, rect); }

  // --- the panels' handlers ------------------------------------------------------------------------------------
  void progressContainerInstance_ContinuePressed();
  void progressContainerInstance_CancelPressed();
  void targetContainerInstance_UpdatePressed();
  void targetContainerInstance_MovePressed() { layout_->targetContainerInstance_MovePressed(); }

 protected:
  void CancelOnUsersClose() override { progressContainerInstance_CancelPressed(); }
  void Opening() override;
  void Event_Completed() override;
  void Event_Canceled() override;
  void Event_UpdateProgressBar(int64_t value, int64_t maximum) override;
  void Event_Closing() override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  // The measuring timer stopped and dropped, whatever the continuous switch.
  void DropMeasureTimer();
  // Measuring stopped, then the window hidden.
  void HideWindow();
  PreCal* Task() const;

  Patch* patch1_ = nullptr;
  calibrationProgressContainer* progress_ = nullptr;
  TavrelUI::OmbrixIcon* imageSensor_ = nullptr;
  precalibrationTargetContainer* target_ = nullptr;
  // Made over the controls once they exist.
  std::optional<TavrelUI::MeasuringLayout> layout_;
  // The task the window created; mSampler points at it while it is bound
  // (until the window closes).
  std::shared_ptr<PreCal> task_;
  bool readingInProgress_ = false;
  bool canceledRaised_ = false;
  bool completedRaised_ = false;
};
