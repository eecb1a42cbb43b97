#include "controls/StatusIndicatorControl.h"

StatusIndicatorControl::StatusIndicatorControl() {
  SetTransparent(true);
  SetAllowFocus(false);
}
