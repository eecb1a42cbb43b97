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
  // The classes of the two radio-button sets. The accessors of the same
  // names hide them inside the dialog, where they are named
  // `class m_ICC_Version` and `class m_AdaptationMode`. A member made
  // without an index is member 0 (its design is its place alone, which the
  // dialog's Add gives, with the set's name).
  class m_ICC_Version : public fw::RadioButton {
   public:
    explicit m_ICC_Version(int64_t index) { SetIndex(static_cast<int>(index)); }
    m_ICC_Version() : m_ICC_Version(0) {}
  };
  class m_AdaptationMode : public fw::RadioButton {
   public:
    explicit m_AdaptationMode(int64_t index) { SetIndex(static_cast<int>(index)); }
    m_AdaptationMode() : m_AdaptationMode(0) {}
  };

  ICC_Settings();

  fw::GroupBox& GroupBox1;
  class m_ICC_Version& m_ICC_Version0;
  class m_ICC_Version& m_ICC_Version1;
  StaticTextEX& StaticTextEX1;
  StaticTextEX& StaticTextEX2;
  fw::GroupBox& m_AdaptationGroup;
  class m_AdaptationMode& m_AdaptationMode0;
  class m_AdaptationMode& m_AdaptationMode1;
  StaticTextEX& StaticTextEX4;
  StaticTextEX& StaticTextEX3;
  fw::PushButton& PB_Help;
  fw::Label& TargetLumValuesGroupText;
  fw::Label& m_AdaptationGroupTitle;
  fw::PushButton& PB_OK;
  fw::PushButton& PB_Cancel;

  // The members of the two sets by index; nullptr for an index none has.
  class m_ICC_Version* m_ICC_Version(int index);
  class m_AdaptationMode* m_AdaptationMode(int index);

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
