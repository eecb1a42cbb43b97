// Page 4 of the classic wizard: the way the calibration goes on, as three
// option cards: 0 the step-by-step assistant (top), 2 display matching
// (middle), 1 the expert console (bottom). Next hands the choice to the
// routing through m_WorkflowWizard and m_WorkflowStudio.
#pragma once

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/OptionCards.h"

class INF_SelectInterface : public WizardPage, public INF_SelectInterfaceShared {
 public:
  INF_SelectInterface();
  // Every activation starts the track over (normal); the cards keep the
  // choice made before and the focus stays where it is.
  void OnSetActive() override;

  void SelectRect(int64_t index) { cards.SelectRect(index); }
  void UnselectRects(int64_t index) { cards.UnselectRects(index); }
  bool m_WorkflowRect_MouseDown(HelpRectangle& rect, int x, int y);
  void m_WhatNext_Action(fw::RadioButton& radio);

  fw::Label& ScreenTitle;
  fw::Label& StaticText7;
  // Cards by index (the screen shows them in the order 0, 2, 1, which is
  // also the order of creation and of the tab stops).
  HelpRectangle& m_WorkflowRect0;
  fw::RadioButton& m_WhatNext0;
  HelpRectangle& m_WorkflowRect2;
  fw::RadioButton& m_WhatNext2;
  HelpRectangle& m_WorkflowRect1;
  fw::RadioButton& m_WhatNext1;
  OptionCards cards;

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);
};
