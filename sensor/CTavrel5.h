// Driver of the older colorimeter, reached through the device library in
// sensor/mvcmtr. That library is not part of this build yet, so a CTavrel5
// object answers every operation as the base class does (no device).
#pragma once

#include "Vomerix.h"

class CTavrel5 : public Vomerix {
 public:
  CTavrel5() = default;
};
