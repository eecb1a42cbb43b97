// The classic interface's pop-up menu that asks for mouse-over help when the
// pointer enters it (with the top-level window it lies in), then raises its
// own MouseEnter (onMouseEnter) for the instance. Leaving it raises the
// framework's exit event as any pop-up menu does.
#pragma once

#include "fw/controls.h"

namespace analysis {

class HelpPopupMenu : public fw::PopupMenu {
 protected:
  void Event_MouseEnter() override;
};

}  // namespace analysis
