// TavrelUI.OmbrixProofCanvas, the newer interface's before-and-after
// canvas: the proof canvas the classic pane paints through (its picture
// from the owning panel, before or after as the gallery shows, Shift held
// flipping the two on every paint, grey 127 with no picture; the
// full-screen window's cached pictures and fading overlay text; quadrant
// clicks on the sample matrix; dropped image files opened and redrawn
// 400 ms later), bound to an OmbrixProofContainer with HookInto.
#pragma once

#include "proofviews/ProofCanvas.h"

namespace TavrelUI {

class OmbrixProofCanvas : public ProofCanvas {
 public:
  explicit OmbrixProofCanvas(bool fullScreen = false) : ProofCanvas(fullScreen) {}
};

}  // namespace TavrelUI
