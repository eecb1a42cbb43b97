// Page 49 of the classic wizard, the first page of display matching: the
// user chooses which displays of this computer are matched (six rows, for
// the first six displays of the list) and whether displays of other
// computers take part, with the lowest brightness among them. Next, only
// enabled while a display is chosen, records the choice (mMatchMonitor,
// mOtherLuminance), marks the chosen displays' brightness as not measured
// and announces the brightness measurement 250 ms later.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "classiccontrols/HelpControls.h"
#include "classiccontrols/StaticTextEX.h"
#include "dialogs/CopyPasteTextField.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class TGT_Corvasync : public WizardPage, public TGT_CorvasyncPageShared {
 public:
  static constexpr int kRows = 6;

  TGT_Corvasync();

  // Every entry: the matching track, local matching with an empty field,
  // the rows named after the displays (their ticks kept).
  void OnSetActive() override;
  // Records the choice, resets the chosen displays' measured white and
  // schedules the notice; always True.
  bool OnKillActive() override;

  fw::RadioButton& MatchType(int64_t index) const { return *matchType_.at(static_cast<size_t>(index)); }
  fw::CheckBox& Selected(int64_t index) const { return *selected_.at(static_cast<size_t>(index)); }
  StaticTextEX& Name(int64_t index) const { return *names_.at(static_cast<size_t>(index)); }

  bool ignoreUpdates = false;
  bool fExpandedText2 = false;

  fw::Label& ScreenTitle;
  fw::Label& StaticText2;
  HelpRectangle& Rect;
  fw::Label& Title11;
  fw::Label& Title111;
  fw::Line& Line1;
  HelpRectangle& RectangleMessages;
  fw::Label& Title1;
  HelpRectangle& RectangleLowestBrightness;
  fw::Label& StaticText1;
  CopyPasteTextField& m_LuminanceTargetValue;
  fw::Canvas& QuestionHelpLink;

 protected:
  void Event_Opening() override;

 private:
  void UpdateMatchType();
  void UpdateMonitorsSelection();
  void Selected_Action(int64_t index);
  void MatchType_Action(int64_t index);
  bool Title11_MouseDown(int x, int y);
  bool Title111_MouseDown(int x, int y);
  void QuestionHelpLink_MouseEnter();
  void QuestionHelpLink_MouseExit();
  bool QuestionHelpLink_MouseDown(int x, int y);
  void QuestionHelpLink_MouseUp(int x, int y);
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType type);
  // The page's paint, which draws nothing: the first one fits the
  // introduction text to its label in the paint's graphics; later ones do
  // nothing.
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);
  void EnableNext(bool enabled);

  std::array<fw::RadioButton*, 2> matchType_{};
  std::array<fw::CheckBox*, kRows> selected_{};
  std::array<StaticTextEX*, kRows> names_{};
};
