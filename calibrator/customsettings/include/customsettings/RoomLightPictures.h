// The pictures of the room-light sheets, each reached through an accessor
// named after its resource: loaded from the installed resources by the bare
// name on first use and kept; a picture that is not found is looked for
// again at the next call (nil meanwhile). Main thread only. Each has a 2x
// representation.
#pragma once

#include "fw/picture.h"

// The colorimeter lying on the desk, face up (334 × 350 points).
fw::Picture image_calibration_desksensor();
// The light meter at eye level, dome up; in front of the displays, dome
// towards the room; behind the monitor, dome towards the user (376 × 331).
fw::Picture image_calibration_LXM_Up();
fw::Picture image_calibration_LXM_Backwards();
fw::Picture image_calibration_LXM_Back();
