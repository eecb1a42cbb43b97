/*
 * Sends the help request first, then calls onMouseEnter if one is set.
 */
#include "analysis_controls/HelpPopupMenu.h"

#include "analysis_controls/InteractiveHelp.h"

void analysis::HelpPopupMenu::Event_MouseEnter() {
  InteractiveHelp::DisplayControlHelp(TrueWindow(), *this);
  if (onMouseEnter) onMouseEnter();
}
