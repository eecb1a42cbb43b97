// The sixteen single pictures of the proofer's sample set, drawn from
// nothing but the drawing kit: four themes of four (saturated colours, skin
// tones, landscapes and gradients, black and white), each picture made of
// what a calibration changes: smooth grey and colour ramps, skin-like
// tones in light and shade, saturated and near-neutral gradients, deep
// shadows and bright highlights.
#pragma once

#include <cstdint>

#include "sample_canvas.h"

namespace sample_pictures {

// The single picture of sample index 5 to 20 at this size; a black canvas
// for any other index.
Canvas DrawSingle(int64_t index, int width, int height);

}  // namespace sample_pictures
