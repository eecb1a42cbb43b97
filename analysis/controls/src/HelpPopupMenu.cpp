#include "analysis_controls/HelpPopupMenu.h"

#include "analysis_controls/InteractiveHelp.h"

void HelpPopupMenu::Event_MouseEnter() {
  InteractiveHelp::DisplayControlHelp(TrueWindow(), *this);
  if (onMouseEnter) onMouseEnter();
}
