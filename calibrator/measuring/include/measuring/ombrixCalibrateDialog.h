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
// The luminance tasks drive the brightness panel through LuminancePanel.
// Here those brightness operations only keep a record of their calls
// (brightnessCalls); a luminance task still runs to its end when Continue is
// pressed at each of its pauses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
                              public MeasurementTimerOwner {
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
  Patch& Patch1() { return patch1_; }
  calibrationProgressContainer& progressContainerInstance() { return progress_; }
  TavrelUI::OmbrixIcon& imageSensor() { return imageSensor_; }
  calibrationBrightnessContainer& targetContainerInstance() { return target_; }

  // --- properties -----------------------------------------------------------------------------
  int64_t mListID = 0;
  bool misSensorPositioned = false;
  bool isSensorPositioned() const { return misSensorPositioned; }
  void setSensorPositioned(bool on) { misSensorPositioned = on; }
  bool isComplete = false;
  bool targetMet = false;
  double fBarDisplayTgt = 0;
  std::unique_ptr<TavrelUI::OmbrixUpdateMeasurementTimer> mMeasureTimer;
  TavrelUI::Positions targetPosition() const { return layout_.targetPosition(); }
  void setTargetPosition(TavrelUI::Positions position) { layout_.SetTargetPosition(position); }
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
  // One luminance reading through the task, shown as the current value.
  void OnUpdateLuminance();
  // MeasurementTimerOwner: one reading; its errors are discarded so that a
  // failed reading never stops the measuring timer.
  void OnMeasurementTimer() override;
  // Appends the uncorrected blue-ramp readings as one line to
  // kUncorrectedDataFile in the application's data folder
  // ($XDG_DATA_HOME/Morvaleen/<application>/); a file that can be neither
  // opened nor created gives kLogFailedMessage and nothing is written.
  void LogMeasurements();
  // The application's data folder LogMeasurements writes in.
  static fw::FolderItem UncorrectedDataFolder();

  // --- the panel handlers (the real event path reaches them) --------------------------------
  void progressContainerInstance_ContinuePressed();
  void progressContainerInstance_CancelPressed();
  void targetContainerInstance_UpdatePressed();
  void targetContainerInstance_MovePressed();
  void positionElements() { layout_.positionElements(); }
  void PositionControlsOnThisDevice() { layout_.PositionControlsOnThisDevice(); }
  void GetImageSensorRect(fw::Rect& rect) const { layout_.GetImageSensorRect(rect); }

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
  void ShowHideLuminanceBar(bool show);
  void UpdateUIForContinuousMeasuring();
  void StartMeasuring(int64_t unused, int64_t periodMs);
  void StopMeasuring();
  // X, Y and Z with four decimals and "." as the decimal point, joined by ",".
  static std::string XYZ2Str(const CoreSample::XYZColor& color);
  // Every brightness operation called so far, with its arguments
  // ("SetLevelDisplay 112.5000 0", "StartMeasuring 30000 1500").
  std::vector<std::string> brightnessCalls;

 protected:
  void Opening() override;
  void Event_Completed() override;
  void Event_Canceled() override;
  void Event_UpdateProgressBar(int64_t value, int64_t maximum) override;
  void Event_Closing() override;
  void Event_Resized() override;

 private:
  void RaiseCanceled();
  void Record(const std::string& call);

  Patch& patch1_;
  calibrationProgressContainer& progress_;
  TavrelUI::OmbrixIcon& imageSensor_;
  calibrationBrightnessContainer& target_;
  TavrelUI::MeasuringLayout layout_;
  std::unique_ptr<CoreSample> task_;
  std::string className_;
  fw::Timer deferredBegin_;
  bool canceledRaised_ = false;
};
