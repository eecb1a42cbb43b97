/*
 * The help request goes out before onMouseEnter, which may be unset.
 */
#include "analysis_controls/HelpRectangle.h"

#include "analysis_controls/InteractiveHelp.h"

void analysis::HelpRectangle::Event_MouseEnter() {
  InteractiveHelp::DisplayControlHelp(TrueWindow(), *this);
  if (onMouseEnter) onMouseEnter();
}
