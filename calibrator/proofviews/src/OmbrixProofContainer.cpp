#include "proofviews/OmbrixProofContainer.h"

#include <algorithm>
#include <array>

#include "fw/color.h"
#include "fw/graphics.h"

namespace TavrelUI {

void OmbrixProofContainer::SetGammaObject(const plugins::Lumtra& display) {
  gammaObject_ = display;
  RenderProofImage(std::max(1, Width()), std::max(1, Height()));
  Refresh();
}

void OmbrixProofContainer::RenderProofImage(int width, int height) {
  // Seven horizontal bands: grey, then red, green, blue, cyan, magenta and
  // yellow, each ramping from black at the left to full at the right in 16
  // steps, so that a change of the display's tone response shows as a
  // change of the steps.
  static constexpr std::array<std::array<int, 3>, 7> kBands{
      {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}};
  constexpr int kSteps = 16;
  fw::Picture image(width, height);
  fw::Graphics& g = image.GetGraphics();
  const double bandHeight = static_cast<double>(height) / kBands.size();
  const double stepWidth = static_cast<double>(width) / kSteps;
  for (size_t b = 0; b < kBands.size(); ++b) {
    for (int s = 0; s < kSteps; ++s) {
      const int level = s * 255 / (kSteps - 1);
      g.SetDrawingColor(fw::RGB(kBands[b][0] * level, kBands[b][1] * level, kBands[b][2] * level));
      g.FillRectangle(s * stepWidth, b * bandHeight, stepWidth + 1, bandHeight + 1);
    }
  }
  proofImage_ = image;
}

}  // namespace TavrelUI
