// The two kinds of measuring window a measurement task drives, as the task
// sees them: exactly the window operations the engine calls. The classic
// full-screen window (CoreSampleDialog) implements ClassicSampleWindow and
// shows progress as a percentage; the newer interface's window
// (TavrelUI::OmbrixCoreSampleDialog) implements OmbrixSampleWindow and
// shows it as a step of a count. The headless measuring host implements
// both.
//
// A task bound to a newer window lets a patch settle 8 ticks before it is
// read, one bound to a classic window 15.
#pragma once

#include <cstdint>
#include <string>

#include "fw/color.h"

class SampleWindowOperations {
 public:
  virtual ~SampleWindowOperations() = default;

  // Tells the colorimeter object the colour, shows it on the patch and
  // pauses 2 ticks with events running, so the display shows it before the
  // task goes on; nothing while the window cancels.
  virtual void SetColor(fw::Color c) = 0;
  // Shows "STR " and the number on the patch, in message mode.
  virtual void SetMessage(int64_t id) = 0;
  // The message line; nothing when it and the text are both empty.
  virtual void SetMessage(const std::string& text) = 0;
  // The run is complete.
  virtual void CompletedCycle() = 0;
  // Continue allowed; and Continue not allowed, Cancel allowed.
  virtual void EnableButtons() = 0;
  virtual void DisableButtons() = 0;
  // Starts (or restarts the tick count of) the 300 ms dispatch timer; stops
  // it and shows the mouse pointer again.
  virtual void StartRepeating() = 0;
  virtual void StopRepeating() = 0;
  // Hides the mouse pointer over the patch, shows it elsewhere.
  virtual void ShowHideMouse() = 0;
  // Closes the window.
  virtual void Close() = 0;
};

class ClassicSampleWindow : public SampleWindowOperations {
 public:
  // The progress bar, in percent.
  virtual void ProgressBarUpdate(int64_t percent) = 0;
};

class OmbrixSampleWindow : public SampleWindowOperations {
 public:
  // The progress bar at step `step` of `count`.
  virtual void ProgressBarUpdate(int64_t step, int64_t count) = 0;
};
