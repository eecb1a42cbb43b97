// The windows an X server shows, read from the server itself: the panel is
// a program of its own and sees the others' windows only there.
#pragma once

#include <string>
#include <vector>

#include "fw/geometry.h"

namespace simpanel {

struct ServerView {
  bool connected = false;           // an X server answers
  std::vector<fw::Rect> screens;    // its screens (monitors), the primary one first
  std::vector<fw::Rect> windows;    // the frames of the windows it shows, bottom to top, but this program's
                                    // window of the title `ownTitle`
  bool ownShown = false;
  fw::Rect ownFrame;                // that window's frame
};

// What the server of $DISPLAY shows now (the connection is kept for the
// process); not connected without one.
ServerView ReadServer(const std::string& ownTitle);

}  // namespace simpanel
