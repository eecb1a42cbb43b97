// Mouse-over help of the analysis application's controls. The application
// has no help content, so showing it does nothing; the help-aware controls
// still ask, each time the pointer enters them, as the main application's do.
#pragma once

#include <functional>

#include "fw/control.h"
#include "fw/window.h"

namespace analysis::InteractiveHelp {

// Would show the help about `control`, which lies in `window` (its
// top-level window; nullptr for a control in no window). Returns at once.
void DisplayControlHelp(fw::Window* window, fw::Control& control);

// Tests watch the requests; an empty function stops watching.
void SetObserverForTesting(std::function<void(fw::Window*, fw::Control&)> observer);

}  // namespace analysis::InteractiveHelp
