// The classic help-aware push button and pop-up menu in least form: a push
// button (caption, default and cancel flags, Press) and a pop-up menu (rows,
// placing, hiding) as the framework has them. The help they show when the
// mouse enters them is left to the interactive help.
#pragma once

#include "fw/controls.h"

class HelpPushButton : public fw::PushButton {};

class HelpPopupMenu : public fw::PopupMenu {};
