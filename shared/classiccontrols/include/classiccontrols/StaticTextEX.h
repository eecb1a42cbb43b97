// The classic interface's label: a label that may belong to another control
// of its window (a text field, a pop-up, a check box), named by LinkCtl and,
// within a control set, by LinkCtlIndex. Label fitting moves the linked
// control together with the label. When the linked control is a check box, a
// click on the label (only on its text when MouseDownOnTextOnly is set)
// toggles that box, provided the box is enabled, as a click on the box would;
// a linked radio button that is enabled and not yet on is turned on.
#pragma once

#include <string>

#include "fw/controls.h"

class StaticTextEX : public fw::Label {
 public:
  std::string LinkCtl;    // the linked control's name; "" for none
  int LinkCtlIndex = -1;  // its control-set index; below 0 the name alone identifies it
  bool MouseDownOnTextOnly = false;

  // Whether the point (in the label's coordinates) lies on the laid-out
  // text: within the box of one of its lines, as the label draws them.
  bool PointIsOnText(int x, int y) const;

 protected:
  bool Event_MouseDown(int x, int y) override;
};
