// The classic profiling window. It covers the display being profiled, the
// whole window being the patch the colorimeter reads; a centred progress
// bar with Cancel beside it and two message lines under it stand at the
// bottom. It makes the Profile task on the grey solver when it opens and
// runs it on the base's dispatch timer. When the task has run out of steps
// it shows "Measuring Completed" and the request to remove the sensor,
// blinks them with the bar every 500 ms, plays the end sound once and turns
// Cancel into the default Finish; Finish closes it with 1, Cancel during
// the run with 2. Cancel and Finish act once.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/CoreSampleDialog.h"
#include "fw/controls.h"
#include "fw/timer.h"
#include "infowindows/Patch.h"

class ProfileDialog : public CoreSampleDialog {
 public:
  static constexpr int kDesignWidth = 1020, kDesignHeight = 730;
  static constexpr int64_t kFinishCluePeriodMs = 500;
  static constexpr fw::Color kBackground = fw::ColorFromHex(0x5B5B5B);

  ProfileDialog();
  ~ProfileDialog() override;

  Patch& Patch1() const { return *patch1_; }
  fw::PushButton& ID_Continue() const { return *continue_; }
  fw::PushButton& ID_Cancel() const { return *cancel_; }
  fw::Label& FinishMsg2() const { return *finishMsg2_; }
  fw::Label& FinishMsg1() const { return *finishMsg1_; }
  fw::ProgressBar& DProgressBar1() const { return *progressBar_; }
  fw::Timer& TimerFinishClue() const { return *finishClue_; }

  // The base's FinishCreateSelf with the kind, then the first step.
  // fw::NilObjectException without a task.
  void FinishCreateSelf(int64_t kind);
  // The window's task; nullptr once the window has closed.
  const CoreSample* Task() const { return mSampler ? task_.get() : nullptr; }
  bool IsCompleted() const { return completed_; }

  void ID_Continue_Action() { OnOK(); }
  void ID_Cancel_Action();
  void TimerFinishClue_Action();
  void PositionControlsOnThisDevice();

 protected:
  void Event_Opening() override;
  void Event_Closing() override;
  void Event_Completed() override;
  void Event_UpdateProgressBar(int64_t percent) override;
  void Event_ToggleProgressBar(bool show) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();

  Patch* patch1_ = nullptr;
  fw::PushButton *continue_ = nullptr, *cancel_ = nullptr;
  fw::Label *finishMsg2_ = nullptr, *finishMsg1_ = nullptr;
  fw::ProgressBar* progressBar_ = nullptr;
  std::unique_ptr<fw::Timer> finishClue_;
  std::unique_ptr<CoreSample> task_;
  bool completed_ = false;
};
