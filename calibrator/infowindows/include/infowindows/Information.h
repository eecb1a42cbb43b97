// The display-information window (270 × 544): a pop-up of the displays,
// the selected display's calibration results as caption and value labels,
// and a help button. Creating it fills it for the display being worked on
// (Globals::gGamma); it is made hidden. While Globals::gPrinting is set it
// paints a white background and its labels transparent with black text, for
// paper. Closing clears Globals::gInfo when that refers to it.
#pragma once

#include <vector>

#include "dialogs/HackWindow.h"
#include "fw/controls.h"
#include "globals/PluginClasses.h"

class Information : public HackWindow {
  bool settingsApplied_;

 public:
  static constexpr int kWidth = 270, kHeight = 544;

  Information();

  // Refills the labels with the results of `display`, or of the display the
  // pop-up selects when it is nil.
  void SetInfo(const plugins::Lumtra& display);

  fw::PopupMenu& m_Display;
  fw::PushButton& m_Help1;
  const std::vector<fw::Label*>& captions() const { return captions_; }
  const std::vector<fw::Label*>& values() const { return values_; }

 protected:
  void Open() override;
  void Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_Closing() override;

 private:
  bool ApplySettings();
  void applyLook(bool printing);
  plugins::Lumtra selectedDisplay() const;

  std::vector<plugins::Lumtra> displays_;
  std::vector<fw::Label*> captions_, values_;
  bool printingLook_ = false;
};
