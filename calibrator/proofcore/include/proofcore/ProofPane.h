// What the two before-and-after panes share (the classic wizard's proofer
// pane and the newer interface's proofing panel): the sample matrix and its
// navigation, the kinds of image file and the dark twin of a sample, the
// conversions into the working space and on to the display with the display
// transform cached by the profile file's identity, and the best fit of an
// image into the canvas. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "image/large_picture.h"
#include "proofcore/ColourTransforms.h"
#include "proofcore/SampleSet.h"

namespace proofcore {

// --- the sample matrix ---------------------------------------------------------------------

// The samples and their file names are SampleSet.h's.
// The grid level of a single image on show.
constexpr int64_t kSingleImageGrid = 999;

// One click on quadrant q (1 top left, 2 top right, 3 bottom left, 4 bottom
// right) moves the selection one level: from the whole matrix (grid 0) to
// the quadrant image q (grid q, index q); from quadrant g to its part q
// (grid 999, index 4g + q); from a single image, or any other grid value,
// back to the whole matrix (grid 0, index 0). No range test is made.
void NextMatrixSelection(int64_t& grid, int64_t& index, int64_t quadrant);

// The quadrant of a point of a canvas of this size: 1 left of the middle,
// 2 from the middle on, plus 2 below the middle.
int64_t QuadrantAt(double x, double y, double width, double height);

// --- loading -------------------------------------------------------------------------------

// The kinds of image the panes read, tested in this order by the file name's
// extension (any letter case).
enum class ImageKind { kUnknown, kTIFF, kJPEG, kPNG, kSystem };
ImageKind KindOfImageFile(std::string_view fileName);

// --- colour --------------------------------------------------------------------------------

// The transform from the profile embedded in a file into the working space
// (perceptual), or nil when the file needs none: no profile, one that does
// not open, one that is not RGB (the readers hand over RGB pixels whatever
// the file held: grey or CMYK input formats would read past them), a
// working space that is not RGB, or a profile named as the working space.
TransformRef ConversionIntoWorkingSpace(const std::string& embeddedProfile, const ProfileRef& workingSpace);

// Converts the picture's pixels in place, row by row. False (nothing
// changed) when the transform is not 8-bit RGB on both sides.
bool ConvertPicture(const Transform& transform, image::LargePicture& picture);

// Which display profile file a transform was made for: its path, size and
// modification time. Two keys are equal only when the file is the same and
// unchanged.
struct ProfileFileKey {
  std::string path;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  bool exists = false;

  static ProfileFileKey Of(const std::string& path);
  friend bool operator==(const ProfileFileKey&, const ProfileFileKey&) = default;
};

// The working space → display transform (relative colorimetric), kept while
// the display profile file, the working space and the dirty flag stay as
// they were: another display, or the display's profile replaced, makes it
// anew.
class DisplayTransformCache {
 public:
  // The cached transform when it was made for this display file and working
  // space and `dirty` is false; else a new one (nil when Little CMS refuses
  // or a profile is nil).
  TransformRef Get(const ProfileFileKey& display, const ProfileRef& displayProfile, const std::string& workingSpacePath,
                   const ProfileRef& workingSpace, bool dirty);
  void Clear();

 private:
  TransformRef transform_;
  ProfileFileKey key_;
  std::string workingSpacePath_;
};

// --- geometry ------------------------------------------------------------------------------

// A canvas rectangle in whole pixels.
struct Frame {
  int64_t left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Frame&, const Frame&) = default;
};

// The largest rectangle of the given aspect ratio (width / height) inside
// the frame, centred up to whole pixels: with ratio at most the frame's own,
// the width shrinks; otherwise the height.
Frame BestFitToShape(const Frame& frame, double ratio);

// The best fit of an image of width × height into the saved canvas frame:
// the canvas's new frame, the viewport (the rectangle of the image shown,
// from 0, 0) and image pixels per canvas pixel.
struct BestFit {
  Frame canvas;
  int64_t viewWidth = 0, viewHeight = 0;
  double imageToCanvas = 0;
};
BestFit FitImageToCanvas(const Frame& saved, int64_t width, int64_t height);

// --- zoom ----------------------------------------------------------------------------------

// The part of the image a canvas shows, in image pixels, and its zoom
// relative to the best fit (1 at the best fit).
struct Crop {
  int64_t x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Crop&, const Crop&) = default;
};

// One zoom request of `steps` (in when positive): each step takes 10 image
// pixels off the left and right and 10 / canvasRatio (rounded) off the top
// and bottom, or adds them when negative. Refused (false, nothing changed)
// for no steps, when the crop would leave the image of maxX × maxY, or when
// it would be less than one pixel wide or high; otherwise the zoom grows by
// the old width over the new.
bool ScaleCrop(Crop& crop, double& zoomScale, int64_t steps, double canvasRatio, int64_t maxX, int64_t maxY);

// The crop of a zoom rectangle dragged on a canvas of canvasWidth ×
// canvasHeight points: the rectangle's extent (dx, dy) and start (startX,
// startY) in canvas points, `bestFitScale` image pixels per canvas point at
// the best fit. False when the new crop would leave the image or the extent
// is empty; the crop then returns to `bestFit` at zoom 1.
bool ScaleCropToRect(Crop& crop, double& zoomScale, double canvasWidth, double canvasHeight, int64_t dx, int64_t dy,
                     int64_t startX, int64_t startY, double bestFitScale, const Crop& bestFit, int64_t maxX,
                     int64_t maxY);

// The extent of a zoom rectangle dragged up and to the left of its start
// (dx, dy ≤ 0): its height follows its width through the canvas's ratio and
// its far corner stays 3 points inside the canvas. False (0, 0) for a drag
// that goes right or down.
bool ConstrainZoomExtent(int64_t& dx, int64_t& dy, int64_t startX, int64_t startY, double canvasRatio,
                         double canvasWidth, double canvasHeight);

// The grey frame around the canvas while a user's own image is shown: four
// lines of width 4 running 2 pixels inside the canvas's edges, and the
// canvas shrunk by the 4-pixel band on each side.
struct FrameLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  friend bool operator==(const FrameLine&, const FrameLine&) = default;
};
struct CustomFrame {
  FrameLine top, bottom, left, right;
  Frame canvas;
};
CustomFrame CustomFrameAround(const Frame& canvas);

// --- overlay text --------------------------------------------------------------------------

// How the overlay text is measured on a picture: its width on one line at a
// size, and its height at a size wrapped at a width.
struct TextMeasure {
  std::function<double(double size)> width;
  std::function<double(double size, double wrapWidth)> wrappedHeight;
};

constexpr double kOverlayStartSize = 22, kOverlayLargestSize = 512, kOverlaySmallestSize = 2;

// The whole-point size at which the text fills `fraction` of the picture's
// width (truncated to whole pixels), starting at `startSize`: with `grow`
// and a target wider than the text, one point more until the width reaches
// the target or the size 512; otherwise one point less until the width is
// at most the target or the size 2.
double FitOverlayTextSize(const TextMeasure& measure, double pictureWidth, double fraction, bool grow,
                          double startSize = kOverlayStartSize);

// The text at `size` centred across the picture, its baseline half a text
// height below the middle and then a tenth of the way back to the top.
struct OverlayPlacement {
  int64_t left = 0, baseline = 0;
};
OverlayPlacement CentreOverlayText(const TextMeasure& measure, double size, double pictureWidth,
                                   double pictureHeight);

}  // namespace proofcore
