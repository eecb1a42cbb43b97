#pragma once

#include <memory>

#include "fw/services.h"

namespace fw::detail {
std::shared_ptr<MessageBoxService> MakeRealMessageBoxService();
std::shared_ptr<SoundService> MakeRealSoundService();
std::shared_ptr<WorkspaceService> MakeRealWorkspaceService();
std::shared_ptr<InputStateService> MakeRealInputStateService();
std::shared_ptr<DialogService> MakeRealDialogService();    // dialogs_real.cpp
std::shared_ptr<CursorService> MakeRealCursorService();    // cursor.cpp

// The keyboard of the X server named by $DISPLAY (input_x11.cpp).
class X11Keyboard {
 public:
  virtual ~X11Keyboard() = default;
  virtual bool IsKeyDown(int keyCode) = 0;  // framework key codes; 0x39 is the caps-lock state
  virtual Modifiers CurrentModifiers() = 0;
};
// nullptr when no X server is reachable.
std::unique_ptr<X11Keyboard> OpenX11Keyboard();
}  // namespace fw::detail
