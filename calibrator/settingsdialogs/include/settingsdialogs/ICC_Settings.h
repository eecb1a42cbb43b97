// The classic dialog of the two choices the calibration library reads each
// time it writes a display profile: the ICC version ("ICC_FileVersion": 0
// "2.0", 1 "4.0") and the chromatic adaptation ("CAM_Mode": 0 "Bradford",
// 1 "XYZ Scaling"). 618 × 327, movable modal; each radio group in its group
// box, captioned by linked labels. OK stores both selections, Cancel
// nothing; Return, Enter and Escape close nothing. A stored value that is
// no row (a hand-edited file) shows row 0, which OK then stores.
#pragma once

#include <string>

#include "classiccontrols/StaticTextEX.h"
#include "dialogs/HackWindow.h"
#include "fw/controls.h"

class ICC_Settings : public HackWindow {
  bool settingsApplied_;

 public:
  ICC_Settings();

  fw::GroupBox& GroupBox1;
  fw::RadioButton& m_ICC_Version0;
  fw::RadioButton& m_ICC_Version1;
  StaticTextEX& StaticTextEX1;
  StaticTextEX& StaticTextEX2;
  fw::GroupBox& m_AdaptationGroup;
  fw::RadioButton& m_AdaptationMode0;
  fw::RadioButton& m_AdaptationMode1;
  StaticTextEX& StaticTextEX4;
  StaticTextEX& StaticTextEX3;
  fw::PushButton& PB_Help;
  fw::Label& TargetLumValuesGroupText;
  fw::Label& m_AdaptationGroupTitle;
  fw::PushButton& PB_OK;
  fw::PushButton& PB_Cancel;

  // The members of the two sets by index; nullptr for an index none has.
  fw::RadioButton* m_ICC_Version(int index);
  fw::RadioButton* m_AdaptationMode(int index);

  static constexpr int kWidth = 618, kHeight = 327;

 protected:
  void Open() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  bool ApplySettings();
  void PB_OK_Action();
  void PB_Cancel_Action();
  void PB_Help_Action();
};
