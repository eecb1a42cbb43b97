// The check results window: after a check run, the colour difference ΔE of
// the display's white and of its 50 % grey from their targets, one decimal
// each, computed once from the current display's calibration object when
// the window opens. OK closes it; no key does.
#pragma once

#include <memory>
#include <string>

#include "dialogs/HackWindow.h"
#include "fw/canvas.h"
#include "fw/controls.h"

class ValidationResultsDialog : public HackWindow {
 public:
  ValidationResultsDialog();

  // The open window of this class, else a new one (hidden, opened, with its
  // values computed).
  static std::shared_ptr<ValidationResultsDialog> Instance();

  // The two result lines: "White Point: #1", a line end and "50% Gray: #2",
  // each value as "#0.0"; a value that is no number shows "na", and so does
  // the grey when `greyNeutral` is not 1.
  static std::string ResultText(double whiteDelta, double greyDelta, int64_t greyNeutral);

  fw::PushButton& PB_OK1;
  fw::GroupBox& GroupBox1;
  fw::Label& m_DeltaE;
  fw::Label& TargetLumValuesGroupText1;
  fw::Canvas& Canvas1;

  void PB_OK1_Action();

 protected:
  void Open() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  bool ApplySettings();
  bool settingsApplied_;
};
