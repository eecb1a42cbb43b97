// The mouse pointer: its shape over a window or control, and hiding it or
// showing the wait cursor for the whole application. Both go through a
// service: the real one sets an override cursor (empty, or the wait
// cursor), the scripted one only records the state.
#pragma once

#include <memory>

namespace fw {

enum class MouseCursor {
  Standard,  // whatever the widget under the pointer shows by itself
  Arrow,
  FingerPointer,
  IBeam,
  Cross,
  Wait,
  OpenHand,
  ClosedHand,
  SplitterEastWest,
  SplitterNorthSouth,
  Invisible,
  // A loupe with a plus or a minus: the zoom-in and zoom-out pointers of
  // image views, drawn by the framework (the toolkit has no such shape).
  MagnifierPlus,
  MagnifierMinus,
};

class CursorService {
 public:
  virtual ~CursorService() = default;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual bool Hidden() = 0;
  // The wait cursor over every window, above the cursor any window or
  // control shows of its own; a hidden pointer stays hidden.
  virtual void SetWaiting(bool waiting) = 0;
  virtual bool Waiting() = 0;
};

// The service in use: chosen like the other services (scripted under a
// simulation description, else real).
CursorService& Cursors();
void SetCursorService(std::shared_ptr<CursorService> s);  // nullptr: the automatic choice

// Hides the pointer over every window until ShowCursor. Hides and shows do
// not count: one ShowCursor undoes any number of hides.
void HideCursor();
void ShowCursor();
bool CursorHidden();

// Shows the wait cursor over every window of the application while work on
// the program's thread keeps it busy (the windows' events may still run),
// whatever cursor the window or control under the pointer shows, until the
// matching EndWaitCursor: calls nest, the last end takes it away.
void ShowWaitCursor();
void EndWaitCursor();
bool WaitCursorShown();

}  // namespace fw
