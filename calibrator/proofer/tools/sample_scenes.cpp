/*
 * Maps a sample index to its painter and returns the finished canvas by value. Each painter draws
 * in colour values, and the black-and-white group is converted in one place afterwards.
 */
#include "sample_scenes.h"

#include "scenes.h"

namespace sample_pictures {

Canvas DrawSingle(int64_t index, int width, int height) {
  Canvas canvas(width, height);
  switch (index) {
    case 5:
      DrawColors(canvas);
      break;
    case 6:
      DrawPottery(canvas);
      break;
    case 7:
      DrawNightShot(canvas);
      break;
    case 8:
      DrawFabric(canvas);
      break;
    case 9:
      DrawPortrait(canvas, PortraitColorSitter());
      break;
    case 10:
      DrawGirlWithOrchids(canvas);
      break;
    case 11:
      DrawCuba(canvas);
      break;
    case 12:
      DrawReflections(canvas);
      break;
    case 13:
      DrawStoneUrn(canvas);
      break;
    case 14:
      DrawAdobeChurch(canvas);
      break;
    case 15:
      DrawSunrise(canvas);
      break;
    case 16:
      DrawLandscape(canvas);
      break;
    case 17:
      DrawPortrait(canvas, BlackAndWhiteSitter());
      break;
    case 18:
      DrawInfinity(canvas);
      break;
    case 19:
      DrawScooter(canvas);
      break;
    case 20:
      DrawTestChart(canvas);
      break;
    // Nothing is painted here, so the canvas keeps its zero-initialised pixels, which are black.
    default:
      break;
  }
  // Must follow the painting, since it replaces the stored pixels. Index 17 uses the same portrait
  // painter as 9.
  if (index >= 17 && index <= 20) canvas.MakeGrey();
  return canvas;
}

}  // namespace sample_pictures
