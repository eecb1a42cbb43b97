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
  // The cards' panels, members of the set m_WorkflowRect.
  class m_WorkflowRect : public HelpRectangle {
   public:
    // A member made by the page, which then gives it its place and handler.
    explicit m_WorkflowRect(int64_t index) { SetIndex(static_cast<int>(index)); }
    // Member 0 whole: the form's design of card 0 and the page's MouseDown
    // handler. Its place and name come with the page's Add, which registers
    // it as "m_WorkflowRect" at the form's 172, 170, 800 x 150.
    explicit m_WorkflowRect(INF_SelectInterface& page);
  };
  // The cards' radio buttons, members of the set m_WhatNext (no captions).
  class m_WhatNext : public fw::RadioButton {
   public:
    explicit m_WhatNext(int64_t index) { SetIndex(static_cast<int>(index)); }
    // Member 0 whole: set, as the form has it, with the page's Action
    // handler; registered by the page's Add as "m_WhatNext" at 193, 238,
    // 17 x 16.
    explicit m_WhatNext(INF_SelectInterface& page);
  };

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
  m_WorkflowRect& m_WorkflowRect0;
  m_WhatNext& m_WhatNext0;
  m_WorkflowRect& m_WorkflowRect2;
  m_WhatNext& m_WhatNext2;
  m_WorkflowRect& m_WorkflowRect1;
  m_WhatNext& m_WhatNext1;
  OptionCards cards;

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);
};
