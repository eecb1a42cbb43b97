/*
 * Keeps a set of cards, each a panel paired with a radio button, in step so that choosing one
 * highlights it and clears the others, and gives a page's labels and panels their classic look on
 * opening.
 */
#include "wizardpages/OptionCards.h"

#include "globals/ClassicColours.h"

void OptionCards::Add(HelpRectangle& panel, fw::RadioButton& radio) {
  const int64_t index = Count();
  panel.SetIndex(static_cast<int>(index));
  radio.SetIndex(static_cast<int>(index));
  cards_.push_back({&panel, &radio});
  // Both handlers hold `this`, so the set must stay at the same address for as long as the
  // controls can fire.
  panel.onMouseDown = [this, index](int, int) { return PanelPressed(index); };
  radio.onAction = [this, index] { Choose(index); };
}

void OptionCards::SelectRect(int64_t index) {
  if (index < 0 || index >= Count()) return;
  Radio(index).SetValue(true);
  Panel(index).SetFillColor(ClassicColours::kRect);
}

void OptionCards::UnselectRects(int64_t index) {
  for (int64_t j = 0; j < Count(); ++j) {
    if (j == index) continue;
    Panel(j).SetFillColor(ClassicColours::kLighterRect);
    Radio(j).SetValue(false);
  }
}

bool OptionCards::PanelPressed(int64_t index) {
  // A card whose radio button is disabled cannot be chosen.
  if (Radio(index).Enabled()) Choose(index);
  return false;
}

// An index outside the set selects nothing but still clears every card, because only SelectRect
// checks the range.
void OptionCards::Choose(int64_t index) {
  SelectRect(index);
  UnselectRects(index);
}

// The shift adds up over repeated calls, so a page should run this once. Without `panelFill` the
// panels keep their fill.
void ApplyClassicPageOpening(fw::ControlHost& page, int down, std::optional<fw::Color> panelFill) {
  for (int i = 0; i < page.ControlCount(); ++i) {
    fw::Control* control = page.ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) control->SetTextColor(ClassicColours::kText);
    if (auto* panel = dynamic_cast<HelpRectangle*>(control)) {
      if (panelFill) panel->SetFillColor(*panelFill);
      panel->MoveBy(2, down);
    }
  }
}
