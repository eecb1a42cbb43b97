// The one-line text field that handles Ctrl-X, Ctrl-C and Ctrl-V (cut, copy
// and paste of the selection) itself and passes every other key on, so that
// Return still reaches the window's default button. The framework's text
// field already behaves so on Linux; this class names the kind the dialogs
// place, for its owner to extend.
#pragma once

#include "fw/controls.h"

class CopyPasteTextField : public fw::TextField {};
