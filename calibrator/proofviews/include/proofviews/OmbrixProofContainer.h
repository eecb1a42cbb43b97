// TavrelUI.OmbrixProofContainer, the panel that shows a proof image for one
// display: setting its display object stores it and renders the proof image
// for that display at once. The image here is the proofing panel's sample
// chart (a grey ramp and the six primary and secondary ramps), drawn for the
// panel's size; panels that derive from it draw it where they like.
#pragma once

#include "fw/picture.h"
#include "globals/PluginClasses.h"
#include "toolkit/containers.h"

namespace TavrelUI {

class OmbrixProofContainer : public OmbrixContainer {
 public:
  const plugins::Lumtra& GammaObject() const { return gammaObject_; }
  // Stores the display object and renders the proof image for it.
  void SetGammaObject(const plugins::Lumtra& display);

  // The last rendered proof image; nil before the first rendering.
  const fw::Picture& ProofImage() const { return proofImage_; }

 protected:
  // Renders the sample chart at width × height points.
  void RenderProofImage(int width, int height);

 private:
  plugins::Lumtra gammaObject_;
  fw::Picture proofImage_;
};

}  // namespace TavrelUI
