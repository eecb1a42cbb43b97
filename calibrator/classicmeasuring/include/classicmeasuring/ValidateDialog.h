// The classic check-calibration window. It covers the display under test
// (the patch fills the window) and runs one check task on the base's 300 ms
// dispatch timer, with a progress bar, the task's step texts and Cancel.
// When the task has run out of steps it shows its finish texts, plays the
// end sound, blinks the texts and turns Cancel into Finish (the default
// button); the run's result is then 1, and the window stays open until the
// user presses Finish (or Return).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/CoreSampleDialog.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "fw/timer.h"
#include "infowindows/Patch.h"

class Validate;

class ValidateDialog : public CoreSampleDialog {
 public:
  static constexpr int kDesignWidth = 1020, kDesignHeight = 730;
  static constexpr fw::Color kBackground = fw::ColorFromHex(0x5B5B5B);
  static constexpr int64_t kFinishCluePeriodMs = 500;

  ValidateDialog();
  ~ValidateDialog() override;

  // --- the controls, in creation order ---------------------------------------------------------
  fw::Label& FinishMsg1() const { return *finishMsg1_; }
  fw::PushButton& ID_Cancel() const { return *cancel_; }
  Patch& Patch1() const { return *patch1_; }
  fw::ProgressBar& DProgressBar1() const { return *progressBar_; }
  fw::Label& FinishMsg2() const { return *finishMsg2_; }
  fw::PushButton& ID_Continue() const { return *continue_; }
  fw::Timer& TimerFinishClue() const { return *finishClue_; }

  // Binds the task with the mode and runs its first step.
  // fw::NilObjectException without a task.
  void FinishCreateSelf(int64_t mode);
  // The task the window made; nullptr once the window has closed.
  Validate* Task() const;
  // True once the task has run to its end: Cancel is Finish from then on.
  bool IsCompleted() const { return completed_; }

  void ID_Cancel_Action();
  void ID_Continue_Action();
  void TimerFinishClue_Action();
  // Lays the controls out for the window's size, once it covers the display.
  void PositionControlsOnThisDevice();

 protected:
  // The opening step: title, texts, placement, bindings, the grey solver, the task.
  void Event_Opening() override;
  // The finish clue stopped and the task unbound, however the window closes.
  void Event_Closing() override;
  // The finish texts, Finish, the blinking and the end sound.
  void Event_Completed() override;
  void Event_UpdateProgressBar(int64_t percent) override;
  void Event_ToggleProgressBar(bool show) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();

  fw::Label* finishMsg1_ = nullptr;
  fw::PushButton* cancel_ = nullptr;
  Patch* patch1_ = nullptr;
  fw::ProgressBar* progressBar_ = nullptr;
  fw::Label* finishMsg2_ = nullptr;
  fw::PushButton* continue_ = nullptr;
  std::unique_ptr<fw::Timer> finishClue_;
  std::unique_ptr<Validate> task_;
  // Set at completion: what tells Finish from Cancel (the caption is only
  // what the user reads).
  bool completed_ = false;
};
