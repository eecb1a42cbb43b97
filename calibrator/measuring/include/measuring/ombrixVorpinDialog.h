// ombrixVorpinDialog, the check-calibration window: covers the display being
// calibrated, shows where to put the colorimeter, and once the user presses
// Continue runs the check task (Validate) to the end of its list. It judges
// nothing itself: the task leaves its readings in the display's calibration
// object, which the check-calibration summary reads afterwards.
//
// The owner binds onCalibrationCompleted (the user pressed Finish after a
// completed run) and onCalibrationCanceled (Cancel, or the task ended with
// an error) and closes the window from them; the window hides itself before
// raising either, and never closes itself. Cancel stays shown after the run
// has completed, so a completed check can still end as cancelled.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/CoreSample.h"
#include "infowindows/Patch.h"
#include "measuring/MeasuringLayout.h"
#include "measuring/OmbrixCoreSampleDialog.h"
#include "measuring/calibrationProgressContainer.h"
#include "toolkit/icon.h"

class ombrixVorpinDialog : public TavrelUI::OmbrixCoreSampleDialog, public ImageSensorWindow {
 public:
  static constexpr int kWidth = 1020, kHeight = 730;
  // The sound played when the run has completed.
  static constexpr const char* kEndSound = "EndReading";

  // The window is shown once opened; opening makes the display's object a
  // grey solver and creates the check task.
  ombrixVorpinDialog();
  ~ombrixVorpinDialog() override;

  Patch& Patch1() const { return *patch1_; }
  TavrelUI::OmbrixIcon& imageSensor() const { return *imageSensor_; }
  calibrationProgressContainer& progressContainerInstance() const { return *progress_; }

  bool isComplete = false;
  bool isSensorPositioned() const { return misSensorPositioned; }
  void setSensorPositioned(bool on) { misSensorPositioned = on; }

  // Lays the patch over the whole window, binds the task with the mode and
  // runs its first step.
  void FinishCreateSelf(int64_t mode) override;

  // The panel's two presses (bound to its events).
  void progressContainerInstance_ContinuePressed();
  void progressContainerInstance_CancelPressed();

  TavrelUI::MeasuringLayout& layout() { return *layout_; }
  // The sensor picture's rectangle, in window coordinates.
  void GetImageSensorRect(fw::Rect& rect) const override { layout_->GetImageSensorRect(rect); }

  std::function<void(ombrixVorpinDialog& sender)> onCalibrationCompleted, onCalibrationCanceled;

  // The "Finish" caption of Continue once a run has completed.
  static std::string FinishText();

 protected:
  void CancelOnUsersClose() override { progressContainerInstance_CancelPressed(); }
  // The check task (Validate), made when the window opens.
  virtual std::unique_ptr<CoreSample> NewTask();
  void Opening() override;
  void Event_Completed() override;
  void Event_Canceled() override;
  void Event_UpdateProgressBar(int64_t current, int64_t maximum) override;
  void Event_ReturnPressed() override;
  // The framework tells every change of size as Resized, during a drag
  // too: each reaches Event_Resizing.
  void Event_Resized() override { Event_Resizing(); }
  void Event_Resizing();
  void Event_Closing() override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();

  Patch* patch1_ = nullptr;
  TavrelUI::OmbrixIcon* imageSensor_ = nullptr;
  calibrationProgressContainer* progress_ = nullptr;
  bool misSensorPositioned = false;
  // Made over the controls once they exist.
  std::optional<TavrelUI::MeasuringLayout> layout_;
  // The task; mSampler points at it until the window closes. It lives as
  // long as the window, so a step still running when the owner closes the
  // window keeps its object.
  std::unique_ptr<CoreSample> task_;
};
