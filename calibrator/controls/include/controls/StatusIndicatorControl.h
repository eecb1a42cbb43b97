// The classic wizard's strip of step indicators in least form: a container
// the wizard window places, sizes and hides; it draws nothing yet.
#pragma once

#include "fw/controls.h"

class StatusIndicatorControl : public fw::ContainerControl {
 public:
  StatusIndicatorControl();
};
