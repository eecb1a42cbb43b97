// The default places of the shared dialogs, set when a dialog is built: the
// framework centres a window on the main screen only while nothing has set
// its bounds, and every dialog here sets its size.
#pragma once

#include "fw/window.h"

namespace dialogs_internal {

// Centred in the working area of the main screen.
void CentreOnMainScreen(fw::Window& window);
// Centred in the working area of the screen of the front window (the
// dialog's parent), else of the main screen.
void CentreOnParentScreen(fw::Window& window);
// Centred over the front window (the dialog's parent), else in the working
// area of the main screen.
void CentreOverParent(fw::Window& window);

}  // namespace dialogs_internal
