/*
 * Gives a new tray item its tool tip and an empty id list; both action handlers do nothing.
 */
#include "utility/TrayClasses.h"

namespace utility {

void MyWindowsSystemTray::DoAction(int64_t) {}

MyTrayItem::MyTrayItem() {
  SetToolTip("TavrelUtility");
  fTapwiseCalibrationCommandIDs.Clear();
}

void MyTrayItem::Event_Action(int64_t) {}

}  // namespace utility
