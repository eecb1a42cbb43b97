#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/services.h"

namespace fw::detail {
std::shared_ptr<MessageBoxService> MakeRealMessageBoxService();
std::shared_ptr<SoundService> MakeRealSoundService();
std::shared_ptr<InputStateService> MakeRealInputStateService();
std::shared_ptr<DialogService> MakeRealDialogService();    // dialogs_real.cpp
std::shared_ptr<CursorService> MakeRealCursorService();    // cursor.cpp

// The processes of this user (services_real.cpp), those whose /proc folder
// `wanted` accepts (all without it).
std::vector<ProcessInfo> UserProcesses(const std::function<bool(const std::string& procDir)>& wanted);
// The file name of the program the process of that /proc folder runs; ""
// where it cannot be read.
std::string ExecutableName(const std::string& procDir);
// The processes of this user that hold a lock on the file at `lockPath`
// (lock_holder.cpp).
std::vector<ProcessInfo> ProcessesHoldingLock(const std::string& lockPath);

// The keyboard of the X server named by $DISPLAY (input_x11.cpp).
class X11Keyboard {
 public:
  virtual ~X11Keyboard() = default;
  virtual bool IsKeyDown(int keyCode) = 0;  // framework key codes; 0x39 is the caps-lock state
  virtual Modifiers CurrentModifiers() = 0;
  // Whether a button of the pointer (left, middle or right) is held, as the
  // server sees it, also while the window manager moves a window.
  virtual bool PointerButtonDown() = 0;
};
// nullptr when no X server is reachable.
std::unique_ptr<X11Keyboard> OpenX11Keyboard();
// The X window that has the keyboard focus on the X server named by
// $DISPLAY, as the server sees it now (a program's own record of its
// activation follows late); 0 where no window or the pointer's window
// (PointerRoot) has it, or no server is reachable.
unsigned long X11FocusWindow();

// Notes that the window system moved a window (the user drags it): where no
// pointer can be asked, the button counts as held until this long of the
// clock has passed after the last such move.
constexpr int64_t kMoveQuietMicroseconds = 250'000;
void NoteWindowMovedByUser();
// The clock's microseconds of the last such move; nullopt before the first.
std::optional<int64_t> LastWindowMoveByUser();
}  // namespace fw::detail
