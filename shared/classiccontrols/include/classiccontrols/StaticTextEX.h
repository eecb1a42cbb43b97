// The classic interface's label: a label that may belong to another control
// of its window (a text field, a pop-up), named by LinkCtl and, within a
// control set, by LinkCtlIndex. Label fitting moves the linked control
// together with the label.
#pragma once

#include <string>

#include "fw/controls.h"

class StaticTextEX : public fw::Label {
 public:
  std::string LinkCtl;    // the linked control's name; "" for none
  int LinkCtlIndex = -1;  // its control-set index; below 0 the name alone identifies it
};
