// ombrixCalibrateDialog, the newer interface's calibration window: it covers
// the display being calibrated, chooses the calibration task from the
// colorimeter and the display object's settings (swapping in the solver
// object the task needs), waits until the colorimeter sits on the screen
// (or starts by itself 100 ms after opening when a pre-calibration placed
// it), lets the task run on the base's step timer, and at the end shows the
// completion texts with Finish and plays the end sound. The calibrating
// stage binds the two endings, CalibrationCompleted and CalibrationCanceled,
// and closes the window in both.
//
// The luminance tasks drive the brightness panel through LuminancePanel:
// the panel shows the target band and every reading over the patch while the
// user turns the display's own brightness control, with readings every
// 1.5 s (continuous measuring) or at each press of Update, and the
// instructions in an alert the user can turn off.
//
// The window has no resize handler: it is laid out again only when the
// brightness panel's place is assigned (when it opens and by the panel's
// move button).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CoreSample.h"
#include "engine/LuminancePanel.h"
#include "fw/timer.h"
#include "infowindows/Patch.h"
#include "measuring/MeasurementTimers.h"
#include "measuring/MeasuringLayout.h"
#include "measuring/OmbrixCoreSampleDialog.h"
#include "measuring/calibrationBrightnessContainer.h"
#include "measuring/calibrationProgressContainer.h"
#include "toolkit/icon.h"

class ombrixCalibrateDialog : public TavrelUI::OmbrixCoreSampleDialog,
                              public LuminancePanel,
                              public MeasurementTimerOwner,
                              public ImageSensorWindow {
 public:
  static constexpr int kDesignWidth = 999, kDesignHeight = 677;
  // The delay of the start when the colorimeter is already in place.
  static constexpr int64_t kDeferredBeginMs = 100;
  // The file of LogMeasurements, in the application's data folder.
  static constexpr const char* kUncorrectedDataFile = "UncorrectedData.csv";
  static constexpr const char* kLogFailedMessage = "Cal_PlaceSensor.LogReading: Unable to create/open log file";
  // The key of the completed run's button text.
  static constexpr const char* kFinishKey = "CalibrationWindow.Finish";

  // listID: the task list id handed to the task when measuring starts;
  // sensorPositioned: a pre-calibration already placed the colorimeter.
  // The window is visible from its creation (fw::NewWindow opens it).
  ombrixCalibrateDialog(int64_t listID, bool sensorPositioned);
  ~ombrixCalibrateDialog() override;

  // --- controls -------------------------------------------------------------------------------
  Patch& Patch1() { return *patch1_; }
  calibrationProgressContainer& progressContainerInstance() { return *progress_; }
  TavrelUI::OmbrixIcon& imageSensor() { return *imageSensor_; }
  calibrationBrightnessContainer& targetContainerInstance() { return *target_; }

  // --- properties -----------------------------------------------------------------------------
  int64_t mListID = 0;
  bool misSensorPositioned = false;
  bool isSensorPositioned() const { return misSensorPositioned; }
  // Stores the flag; True shows the colorimeter picture unless the classic
  // main window is handling a change of its shortcut pop-up.
  void setSensorPositioned(bool on);
  bool isComplete = false;
  bool targetMet = false;
  double fBarDisplayTgt = 0;
  std::unique_ptr<TavrelUI::OmbrixUpdateMeasurementTimer> mMeasureTimer;
  TavrelUI::Positions targetPosition() const { return layout_->targetPosition(); }
  void setTargetPosition(TavrelUI::Positions position) { layout_->SetTargetPosition(position); }
  // The class the opening chose ("CalibrateG", ...).
  const std::string& CalibrateClassName() const { return className_; }

  // --- events ---------------------------------------------------------------------------------
  std::function<void()> onCalibrationCompleted, onCalibrationCanceled;

  // --- measuring ------------------------------------------------------------------------------
  // Shows the patch, the measuring texts, binds and starts the task.
  void beginCalibrate();
  // The base's binding with the list id, the luminance panel hidden, and
  // the first step.
  void FinishCreateSelf(int64_t listID) override;
  void PerformMeasurementAction() {}
  // One luminance reading through the task, shown as the current value. A
  // reading lets events run: a request arriving meanwhile (a measuring tick,
  // an Update) returns at once. A failed reading (non-zero status, which the
  // task has reported) leaves the panel as it was.
  void OnUpdateLuminance();
  bool ReadingInProgress() const { return readingInProgress_; }
  // MeasurementTimerOwner: one reading; its errors are discarded so that a
  // failed reading never stops the measuring timer.
  void OnMeasurementTimer() override;
  // Appends the uncorrected blue-ramp readings as one line to
  // kUncorrectedDataFile in the application's data folder
  // ($XDG_DATA_HOME/Morvaleen/<application>/); a file that can be neither
  // opened nor created gives kLogFailedMessage and nothing is written.
  void LogMeasurements();
  // The same line for any window's task (the classic calibration window's too).
  static void WriteMeasurementLog(const CoreSample* sampler);
  // Appends one line (its line end added) to that log, making the folders;
  // kLogFailedMessage when the file can be neither opened nor created.
  static void AppendUncorrectedDataLine(const std::string& line);
  // The application's data folder LogMeasurements writes in.
  static fw::FolderItem UncorrectedDataFolder();

  // --- the panel handlers (the real event path reaches them) --------------------------------
  void progressContainerInstance_ContinuePressed();
  void progressContainerInstance_CancelPressed();
  void targetContainerInstance_UpdatePressed();
  void targetContainerInstance_MovePressed();
  void positionElements() { layout_->positionElements(); }
  void PositionControlsOnThisDevice() { layout_->PositionControlsOnThisDevice(); }
  void GetImageSensorRect(fw::Rect& rect) const override { layout_->GetImageSensorRect(rect); }

  // --- the luminance panel --------------------------------------------------------------------
  void ShowLuminanceBar() override;
  void HideLuminanceBar() override;
  void ShowUpdateLuminance() override;
  void HideUpdateLuminance() override;
  void SetLevelDisplay(double value, int which) override;
  void SetIcon(int icon) override;
  void ShowCheckButton() override;
  void HideCheckButton() override {}
  void SetCheckButtonBlack() override;
  void SetCheckButtonWhite() override;
  void UpdateLuminance() override;
  void ShowProgressBar() override {}
  // Shows or hides the brightness panel; showing also sets the button's
  // caption, CanUpdate and targetMet and asks for the instruction alert on
  // the display being calibrated.
  void ShowHideLuminanceBar(bool show);
  // Progress panel: "Measuring...", Continue disabled.
  void UpdateUIForContinuousMeasuring();
  // With continuous measuring on: replaces any measuring timer by a new one
  // of periodMs; the first argument is not used.
  void StartMeasuring(int64_t unused, int64_t periodMs);
  // With continuous measuring on and a timer running: stops and drops it.
  void StopMeasuring();
  // X, Y and Z with four decimals and "." as the decimal point, joined by ",".
  static std::string XYZ2Str(const CoreSample::XYZColor& color);
  // The key of the alert's "do not show again" box.
  static constexpr const char* kDontShowBrightnessKey = "dontShowAgain_AdjustBrightness";
  static constexpr int64_t kMeasuringPeriodMs = 1500;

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
  void RaiseCanceled();
  void DropMeasureTimer();
  void RequestBrightnessInstructions(uint32_t displayID);

  Patch* patch1_ = nullptr;
  calibrationProgressContainer* progress_ = nullptr;
  TavrelUI::OmbrixIcon* imageSensor_ = nullptr;
  calibrationBrightnessContainer* target_ = nullptr;
  // Made over the controls once they exist.
  std::optional<TavrelUI::MeasuringLayout> layout_;
  std::unique_ptr<CoreSample> task_;
  std::string className_;
  fw::Timer deferredBegin_;
  // Set once the run was begun (by Continue or by the deferred start).
  bool begun_ = false;
  bool canceledRaised_ = false;
  bool readingInProgress_ = false;
};
