/*
 * Offers three workflows as cards, each made of a panel, an icon, two texts and a radio button. A
 * press on a card or a click on its button goes by index to the shared cards object, and Next
 * turns the button that is on into the flags m_WorkflowWizard and m_WorkflowStudio. The index is
 * not the position on the page: card 2 lies between card 0 and card 1.
 */
#include "wizardpages/INF_SelectInterface.h"

#include "PageParts.h"
#include "globals/AppInterface.h"
#include "texts/Vask3_10_Strings.h"

using namespace wizardpages;

namespace {

constexpr fw::Color kFormFill = fw::ColorFromHex(0x4D4D4D);
constexpr fw::Color kBorder = fw::ColorFromHex(0x2F2F2F);

// The tops are page coordinates, not offsets within the panel: the icon of card 0 is at 184 in a
// panel that starts at 170.
struct CardForm {
  int top;  // the panel's
  double border;
  const char* icon;
  int iconTop, iconWidth;
  const char* picture;
  const char* title;
  const char* description;
  int textTop, radioTop;
};

// By card index.
constexpr CardForm kCards[3] = {
    {170, 1, "AssistantIcon", 184, 213, "Backdrop_WorkflowWizard", "AssistantTitle", "AssistantDescription", 200, 238},
    {470, 1, "ExpertIcon", 483, 182, "Backdrop_WorkflowExpert", "ExpertTitle", "ExpertDescription", 499, 536},
    {320, 0, "CorvasyncIcon", 333, 195, "Backdrop_WorkflowCorvasync", "AssistantTitle1", "AssistantDescription1", 351,
     387},
};

// The panel is made first because the icon and labels take it as their parent. With a height of
// 150 the cards at 170, 320 and 470 meet without a gap, and the middle one, whose border is 0,
// leaves the dividing lines to its neighbours.
INF_SelectInterface::m_WorkflowRect& AddCard(WizardPage& page, int index, const std::string& title,
                                             const std::string& description) {
  const CardForm& f = kCards[index];
  auto& panel = AddFormPanel<INF_SelectInterface::m_WorkflowRect>(page, "m_WorkflowRect", 172, f.top, 800, 150,
                                                                  kFormFill, kBorder, f.border, nullptr, index);
  fw::Canvas& icon = AddFormPicture(page, &panel, f.icon, 231, f.iconTop, f.iconWidth, 121, f.picture);
  // The picture is set again through WorkflowArtwork, which receives the canvas size, 213 by 121
  // for card 0.
  icon.SetBackdrop(WorkflowArtwork(f.picture, icon.Width(), icon.Height()));
  AddFormLabel(page, &panel, f.title, 498, f.textTop, 440, 24, title, 16, true);
  AddFormLabel(page, &panel, f.description, 498, f.textTop + 24, 456, 75, description, 14, true);
  return panel;
}

INF_SelectInterface::m_WhatNext& AddCardRadio(WizardPage& page, HelpRectangle& panel, int index) {
  const CardForm& f = kCards[index];
  auto& radio = page.Add<INF_SelectInterface::m_WhatNext>("m_WhatNext", 193, f.radioTop, 17, 16, index);
  radio.SetParent(&panel);
  return radio;
}

}  // namespace

INF_SelectInterface::m_WorkflowRect::m_WorkflowRect(INF_SelectInterface& page) {
  MakeMemberZeroPanel(*this, page, &INF_SelectInterface::m_WorkflowRect_MouseDown, kFormFill, kBorder,
                      kCards[0].border);
}

INF_SelectInterface::m_WhatNext::m_WhatNext(INF_SelectInterface& page) {
  SetValue(true);
  MakeMemberZeroButton(*this, page, &INF_SelectInterface::m_WhatNext_Action);
}

// Each radio button takes its panel as an argument, so the panel has to exist first. Members are
// initialised in the order the class declares them, whatever the order written here, so each
// m_WorkflowRect must be declared ahead of its m_WhatNext.
INF_SelectInterface::INF_SelectInterface()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28,
                               Vask3_10_Strings::IDS_SelectInterface_1(), 20, false)),
      StaticText7(AddFormLabel(*this, nullptr, "StaticText7", 182, 135, 790, 24,
                               Vask3_10_Strings::IDS_TEXT_SelectInterface(), 16, true)),
      m_WorkflowRect0(AddCard(*this, 0, Vask3_10_Strings::IDS_SelectInterface_3(),
                              Vask3_10_Strings::IDS_SelectInterface_4())),
      m_WhatNext0(AddCardRadio(*this, m_WorkflowRect0, 0)),
      m_WorkflowRect2(AddCard(*this, 2, Vask3_10_Strings::IDS_SelectInterface_7(),
                              Vask3_10_Strings::IDS_SelectInterface_8())),
      m_WhatNext2(AddCardRadio(*this, m_WorkflowRect2, 2)),
      m_WorkflowRect1(AddCard(*this, 1, Vask3_10_Strings::IDS_SelectInterface_5(),
                              Vask3_10_Strings::IDS_SelectInterface_6())),
      m_WhatNext1(AddCardRadio(*this, m_WorkflowRect1, 1)) {
  // The form sets the assistant's radio button.
  m_WhatNext0.SetValue(true);
  // The cards are built in the order 0, 2, 1 but added as 0, 1, 2, because the handlers pass
  // Index() and a card's place in the set must equal its index.
  cards.Add(m_WorkflowRect0, m_WhatNext0);
  cards.Add(m_WorkflowRect1, m_WhatNext1);
  cards.Add(m_WorkflowRect2, m_WhatNext2);
  for (int64_t i = 0; i < cards.Count(); ++i) {
    HelpRectangle& rect = cards.Panel(i);
    fw::RadioButton& radio = cards.Radio(i);
    // The captured references are bound to the controls themselves, not to the loop's local names,
    // so they stay usable after the loop.
    rect.onMouseDown = [this, &rect](int x, int y) { return m_WorkflowRect_MouseDown(rect, x, y); };
    radio.onAction = [this, &radio] { m_WhatNext_Action(radio); };
  }
  // The Tab key follows the cards from top to bottom: card 0 at 170, card 2 at 320, card 1 at 470.
  m_WhatNext0.SetTabIndex(0);
  m_WhatNext2.SetTabIndex(1);
  m_WhatNext1.SetTabIndex(2);
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };
}

void INF_SelectInterface::Event_Opening() {
  WizardPage::Event_Opening();
  ApplyClassicPageOpening(*this);
  // The assistant is the default choice. Its radio button is on already,
  // so only its card is recoloured: the other two keep the form's fill
  // until the user's first choice.
  cards.SelectRect(0);
}

void INF_SelectInterface::OnSetActive() {
  WizardSheet::mTrack = 0;
  if (onSetActive) onSetActive();
}

bool INF_SelectInterface::m_WorkflowRect_MouseDown(HelpRectangle& rect, int, int) {
  return cards.PanelPressed(rect.Index());
}

void INF_SelectInterface::m_WhatNext_Action(fw::RadioButton& radio) { cards.Choose(radio.Index()); }

// Card 0 sets wizard true and studio false, card 1 sets both false, card 2 sets wizard false and
// studio true, so the two are never true together after a choice. With no button on, the flags
// keep their values, the application beeps and the click is cancelled.
void INF_SelectInterface::Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type) {
  if (type != Enums::ButtonClickType::Next) return;
  if (m_WhatNext0.Value()) {
    m_WorkflowWizard = true;
    m_WorkflowStudio = false;
  } else if (m_WhatNext1.Value()) {
    m_WorkflowWizard = false;
    m_WorkflowStudio = false;
  } else if (m_WhatNext2.Value()) {
    m_WorkflowWizard = false;
    m_WorkflowStudio = true;
  } else {
    RunningApp().DoBeep();
    cancel = true;
  }
}
