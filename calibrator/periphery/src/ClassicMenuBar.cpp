#include "periphery/ClassicMenuBar.h"

#include "periphery/MenuBarLargeDunmor.h"
#include "periphery/MenuBarMediumMacDunmor.h"
#include "periphery/MenuBarSmallMacDunmor.h"

fw::MenuItem ClassicMenuBarFor(int64_t programMode) {
  if (programMode == 2) return MenuBarLargeDunmor();
  if (programMode == 1) return MenuBarMediumMacDunmor();
  return MenuBarSmallMacDunmor();
}
