// The classic interface's rectangle that asks for mouse-over help: when the
// pointer enters it asks InteractiveHelp for help about itself (with the
// top-level window it lies in), then raises its own MouseEnter for the
// instance; when the pointer leaves it raises MouseExit, as the framework's
// rectangle does. The instance's MouseEnter and MouseExit are its
// onMouseEnter and onMouseExit; whether it handles them is the framework's
// query, IsEventImplemented("MouseEnter").
#pragma once

#include "fw/controls.h"

namespace analysis {

class HelpRectangle : public fw::Rectangle {
 protected:
  void Event_MouseEnter() override;
};

}  // namespace analysis
