// The windows an X server shows, read from the server itself: the panel is
// a program of its own and sees the others' windows only there.
#pragma once

#include <string>
#include <vector>

#include "fw/geometry.h"

namespace simpanel {

// A window the server shows: its frame (the window manager's, else the
// window itself), where the program's own window lies in it, and the
// rectangles of the controls the program publishes on it (the framework's
// _TAVREL_CONTROLS), all on the root window.
struct ShownWindow {
  unsigned long id = 0;  // the program's own window
  fw::Rect frame;
  fw::Rect client;
  bool published = false;  // false: the program tells nothing of its controls
  std::vector<fw::Rect> controls;
  bool modal = false;  // it waits for an answer (_NET_WM_STATE_MODAL): a prompt
  bool operator==(const ShownWindow&) const = default;
};

struct ServerView {
  bool connected = false;           // an X server answers
  fw::Rect root;                    // the whole X screen
  std::vector<fw::Rect> screens;    // its screens (monitors), the primary one first
  std::vector<ShownWindow> windows;  // the windows it shows, bottom to top, but this program's
                                     // window of the title `ownTitle`
  bool ownShown = false;
  unsigned long ownId = 0;          // that window
  fw::Rect ownFrame;                // its frame
  size_t ownAt = 0;                 // how many of `windows` lie below it
  bool managed = false;             // a window manager runs
};

// What the server of $DISPLAY shows now (the connection is kept for the
// process); not connected without one.
ServerView ReadServer(const std::string& ownTitle);

// Keeps this program's window (the view's own) above `window`, another
// program's (0: above none): a window manager is told it belongs over it
// (WM_TRANSIENT_FOR, so that it stacks it above that window in whatever
// layer it puts it, a full-screen one included); without one it is raised
// whenever a window lies above it.
void KeepAbove(const ServerView& view, unsigned long window);

}  // namespace simpanel
