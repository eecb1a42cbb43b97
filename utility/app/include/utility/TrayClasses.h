// The tray classes of the Windows build of the utility: a system-tray icon
// whose mouse events become action codes, and a tray item. Both are compiled
// in and never created on this system, where the status item
// (UtilityApp::fNSStatusItem) is the utility's one place in the status area;
// UtilityApp::fWindowsSystemTray and fTrayItem stay empty.
#pragma once

#include <cstdint>
#include <string>

#include "fw/menu.h"
#include "fw/status_item.h"
#include "fw/variant.h"

namespace utility {

// The Windows system-tray icon. Its mouse events map to action codes: 100 a
// left button down, 101 a right button down, 102 a double click of any
// button; a click on its balloon does nothing.
class MyWindowsSystemTray {
 public:
  static constexpr int64_t kLeftButtonDown = 100;
  static constexpr int64_t kRightButtonDown = 101;
  static constexpr int64_t kDoubleClick = 102;

  virtual ~MyWindowsSystemTray() = default;

  std::string fAboutName;
  fw::MenuItem fMenu;
  fw::Dictionary fTapwiseCalibrationCommandIDs;
  fw::Dictionary fTapwiseRecalCommandIDs;

  void Event_MouseLeftButtonDown() { DoAction(kLeftButtonDown); }
  void Event_MouseRightButtonDown() { DoAction(kRightButtonDown); }
  void Event_MouseLeftButtonDoubleClick() { DoAction(kDoubleClick); }
  void Event_MouseMiddleButtonDoubleClick() { DoAction(kDoubleClick); }
  void Event_MouseRightButtonDoubleClick() { DoAction(kDoubleClick); }
  void Event_BalloonUserClick() {}
  // Takes the code and does nothing with it.
  virtual void DoAction(int64_t code);
};

// The tray item: its help tag "TavrelUtility", its action ignored.
class MyTrayItem : public fw::StatusItem {
 public:
  MyTrayItem();

  std::string fAboutName;
  fw::MenuItem fMenu;
  fw::Dictionary fTapwiseCalibrationCommandIDs;
  fw::Dictionary fTapwiseRecalCommandIDs;

  void Event_Action(int64_t cause);
};

}  // namespace utility
