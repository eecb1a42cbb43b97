// The classic interface's label: a label that may belong to another control
// of its window (a text field, a pop-up, a check box), named by LinkCtl
// (without regard to case) and, within a control set, by LinkCtlIndex; -1
// names every element of the set. Label fitting moves the linked control
// together with the label. A press on a linked label (only on its text when
// MouseDownOnTextOnly is set) toggles every enabled linked check box and
// turns on every enabled linked radio button that is off, each raising its
// own Action, as a click on its caption would; the press is taken whether or
// not anything changed. A label without a link passes its presses on.
// It opens in the classic text colour, whatever colour it was given before.
#pragma once

#include <string>

#include "fw/controls.h"

class StaticTextEX : public fw::Label {
 public:
  std::string LinkCtl;    // the linked control's name; "" for none
  int LinkCtlIndex = -1;  // its control-set index; below 0 the name alone identifies it
  bool MouseDownOnTextOnly = false;  // when set, a press off the text is taken and does nothing

  // Whether a press at x (in the label's coordinates) lies within the width
  // of the label's whole text, that width cut to whole points. Only x counts:
  // a press above or below the text, anywhere on the label, is on it.
  bool PressIsOnText(int x) const;

 protected:
  void Event_Opening() override;
  bool Event_MouseDown(int x, int y) override;
};
