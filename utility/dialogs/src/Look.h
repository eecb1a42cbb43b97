// The look the utility's windows ask the running application object for:
// its background colour and program icon, the utility's own values while no
// application object runs (a window shown before the opening or after it).
#pragma once

#include "dialogs/ShellPictures.h"
#include "fw/color.h"
#include "fw/picture.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"

namespace utility::look {

inline fw::Color BackColor() { return HasRunningApp() ? RunningApp().GetCustomBackColor() : ClassicColours::kBack; }
inline fw::Picture ProgramIcon() { return HasRunningApp() ? RunningApp().GetTavrelIcon() : TavrelXIcon(); }

}  // namespace utility::look
