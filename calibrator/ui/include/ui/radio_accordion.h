// TavrelUI.OmbrixRadioAccordion: a list of choices whose selected item
// expands to show its description. Only its class identity exists so far:
// a drawn control that a modal sheet disables while it covers the window.
#pragma once

#include "toolkit/custom_control.h"

namespace TavrelUI {

class OmbrixRadioAccordion : public OmbrixCustomControl {
 public:
  OmbrixRadioAccordion();

  bool DisabledUnderModalSheet() const override { return true; }
};

}  // namespace TavrelUI
