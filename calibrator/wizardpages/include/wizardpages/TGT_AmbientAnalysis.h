// Page 18 of the classic wizard: the result of the room-light measurement
// of page 34 — "Room light is <level>.", a comment on the level, and the
// recommended brightness and white point — with the choice between keeping
// the settings selected and accepting the recommendation (chosen at first).
// Next with Accept writes the recommendation into the current display's
// target; either way the utility is told the room light (not for a
// projector). Without a measurement in this run Accept changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include <string>

#include "classiccontrols/HelpControls.h"
#include "classiccontrols/StaticTextEX.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "wizardframe/WizardSheet.h"

class TGT_AmbientAnalysis : public WizardPage {
 public:
  // The class of the choice's members. The accessor of the same name hides
  // it inside the page, where it is named `class m_ChangeSettings`. Both
  // constructors set the member's index (0 without one), no caption, and
  // connect the focus to the page's m_ChangeSettings_GotFocus; the page's
  // Add places and registers the member.
  class m_ChangeSettings : public fw::RadioButton {
   public:
    m_ChangeSettings(TGT_AmbientAnalysis& page, int64_t index);
    explicit m_ChangeSettings(TGT_AmbientAnalysis& page) : m_ChangeSettings(page, 0) {}
  };

  TGT_AmbientAnalysis();

  // Fills the level, comment, brightness and white-point labels from the
  // measurement's results; the first time, the level label is placed right
  // after the measured width of its lead-in.
  void OnSetActive() override;

  static std::string GetStr5555(int64_t index);
  static std::string GetStr5566(int64_t index);
  static std::string GetStr5566_Medium(int64_t index);

  // The choice: 0 keep, 1 accept.
  class m_ChangeSettings& m_ChangeSettings(int64_t index) const { return *choices_.at(static_cast<size_t>(index)); }
  // A member that receives the keyboard focus keeps its state: focus alone
  // chooses nothing.
  void m_ChangeSettings_GotFocus(class m_ChangeSettings& member);

  bool fUpdatedLabel = false;

  HelpRectangle& Rectangle2;
  StaticTextEX& StaticTextEX2;
  StaticTextEX& StaticTextEX1;

 private:
  // The two choices, made after their texts and before the labels below.
  std::array<class m_ChangeSettings*, 2> choices_;

 public:
  fw::Label& StaticText5;
  fw::Label& StaticText6;
  fw::Label& StaticText7;
  fw::Label& StaticTextBrightness;
  fw::Label& StaticTextWhitePoint;
  fw::Label& StaticText1;
  fw::Label& StaticTextAmbientLevel;
  fw::Label& StaticTextComment;
  HelpRectangle& Rectangle1;
  fw::Canvas& Canvas2;
  fw::Line& Line1;
  fw::Label& StaticText2;
  fw::Label& m_Instructions1;

 protected:
  void Event_Opening() override;

 private:
  void StaticText2_Open();
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType type);
  // The page's paint, which draws nothing: the first one places the level
  // name right after the lead-in, measured in the paint's graphics; later
  // ones change nothing.
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);
  void AcceptRecommendation();
};
