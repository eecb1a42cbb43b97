// Option cards: one choice among a few large panels. Card i is panel i (a
// HelpRectangle holding the card's picture, texts and radio button) with
// radio button i; the index is the card's identity, whatever the cards'
// order on the screen. The radio buttons lie on different panels, so they
// do not clear one another by themselves: the cards keep exactly one of
// them on and give its panel the chosen colour.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "classiccontrols/HelpControls.h"
#include "fw/controls.h"

class OptionCards {
 public:
  // Adds card Count(): a press on the panel (while the radio button is
  // enabled) and the radio button's Action both choose it (SelectRect, then
  // UnselectRects); the press is not consumed.
  void Add(HelpRectangle& panel, fw::RadioButton& radio);

  // Radio button `index` on, panel `index` in the chosen colour (0xC6C6C6).
  void SelectRect(int64_t index);
  // Every other card: panel in the unselected colour (0xD6D6D6), radio off.
  void UnselectRects(int64_t index);
  // What a press on card `index` or on its radio button does.
  void Choose(int64_t index);
  // A press on card `index`'s panel: Choose while its radio button is
  // enabled; never consumes the press (False).
  bool PanelPressed(int64_t index);

  int64_t Count() const { return static_cast<int64_t>(cards_.size()); }
  HelpRectangle& Panel(int64_t index) const { return *cards_.at(static_cast<size_t>(index)).panel; }
  fw::RadioButton& Radio(int64_t index) const { return *cards_.at(static_cast<size_t>(index)).radio; }

 private:
  struct Card {
    HelpRectangle* panel;
    fw::RadioButton* radio;
  };
  std::vector<Card> cards_;
};

// The classic pages' opening: every label of the page in the interface's
// text colour and every card panel (with what lies on it) two pixels to the
// right, so the cards' left edge meets the titles'; on the settings pages
// also `down` pixels down and in the panel colour `panelFill`.
void ApplyClassicPageOpening(fw::ControlHost& page, int down = 0, std::optional<fw::Color> panelFill = std::nullopt);
