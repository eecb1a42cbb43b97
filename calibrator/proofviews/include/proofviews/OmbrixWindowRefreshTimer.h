// TavrelUI.OmbrixWindowRefreshTimer: the proof windows' refresh timer for
// the newer interface. Made with a full-screen proof window (through its
// overlay side), it runs the present step 150 ms later (the first-use
// instructions, the menu bar hidden, the held opening label) and then one
// fading label sequence at a time; made with a window and a period, it is
// the plain one-shot redraw (the proof canvas's after a drop).
#pragma once

#include <cstdint>

#include "proofcore/ProofTimers.h"

namespace TavrelUI {

class OmbrixWindowRefreshTimer : public proofcore::WindowRefreshTimer {
 public:
  explicit OmbrixWindowRefreshTimer(proofcore::FullScreenOverlayOwner& fullScreenWindow)
      : WindowRefreshTimer(fullScreenWindow) {}
  OmbrixWindowRefreshTimer(fw::Window& window, int64_t period) : WindowRefreshTimer(window, period) {}
};

}  // namespace TavrelUI
