/*
 * Does the arithmetic behind the proof panes: which sample a click selects, how a picture enters
 * the working space, how image and canvas are fitted and zoomed, and where overlay text goes.
 * Almost everything works on values passed in; only the display transform cache keeps state
 * between calls. Frames are in canvas pixels and crops in image pixels, with the best-fit scale
 * and the zoom leading from one to the other. The zoom functions change their arguments in place
 * and report by their result whether the change was accepted.
 */
#include "proofcore/ProofPane.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "fw/text.h"
#include "prefs/FileTypes.h"

namespace proofcore {

// Three clicks make a round. From the whole matrix, quadrant 3 gives grid 3, index 3; then
// quadrant 2 gives index 2 + 4 × 3 = 14 as a single image; the next click returns to 0, whatever
// the quadrant.
void NextMatrixSelection(int64_t& grid, int64_t& index, int64_t quadrant) {
  if (grid == 0) {
    grid = quadrant;
    index = quadrant;
  } else if (grid >= 1 && grid <= 4) {
    // The index needs the old grid, so it is worked out before the grid is overwritten. Quadrants
    // 1 to 4 give 5 to 20.
    index = quadrant + 4 * grid;
    grid = kSingleImageGrid;
  } else {
    grid = 0;
    index = 0;
  }
}

// Numbered by rows: 1 and 2 for the smaller y, 3 and 4 for the larger. A point on the vertical
// midline counts as right and one on the horizontal midline as the first row, so the exact centre
// gives 2.
int64_t QuadrantAt(double x, double y, double width, double height) {
  int64_t quadrant = (x >= 0 && x < width / 2) ? 1 : 2;
  if (y > height / 2) quadrant += 2;
  return quadrant;
}

// Judged by the name alone, not the contents. The tests run in order, so a name accepted by two
// types takes the earlier kind.
ImageKind KindOfImageFile(std::string_view fileName) {
  if (FileTypeImages::ImageTiff().Accepts(fileName)) return ImageKind::kTIFF;
  if (FileTypeImages::ImageJpeg().Accepts(fileName)) return ImageKind::kJPEG;
  if (FileTypeImages::ImagePNG().Accepts(fileName)) return ImageKind::kPNG;
  if (FileTypeImages::ImageHEIC().Accepts(fileName) || FileTypeImages::ImageRAW().Accepts(fileName))
    return ImageKind::kSystem;
  return ImageKind::kUnknown;
}

namespace {
bool IsRGB(const ProfileRef& p) { return p && p->ColourSpace() == cmsSigRgbData; }
}  // namespace

// Null means that the picture is to be left as it is, for several reasons the caller cannot tell
// apart: no embedded profile, an unreadable one, a profile that is not RGB, a name equal to the
// working space's, or a refused transform.
TransformRef ConversionIntoWorkingSpace(const std::string& embeddedProfile, const ProfileRef& workingSpace) {
  if (embeddedProfile.empty()) return nullptr;
  const ProfileRef embedded = Profile::FromBytes(embeddedProfile);
  if (!IsRGB(embedded) || !IsRGB(workingSpace)) return nullptr;
  // Profile names match as texts do here, whatever their letter case.
  if (fw::EqualsIgnoringCase(embedded->Name(), workingSpace->Name())) return nullptr;
  return Transform::Multiprofile({embedded, workingSpace}, embedded->Formatter8(), workingSpace->Formatter8(),
                                 INTENT_PERCEPTUAL, 0);
}

bool ConvertPicture(const Transform& transform, image::LargePicture& picture) {
  if (!picture.IsOpen() || picture.Width() <= 0 || picture.Height() <= 0) return false;
  const int width = static_cast<int>(picture.Width());
  // Rows are read, converted and written back one at a time, so a large picture is never held
  // whole here. If a later row fails, the rows before it stay converted.
  for (int64_t row = 0; row < picture.Height(); ++row) {
    std::string pixels = picture.RowInFormat(row, image::kFormatRGB);
    if (pixels.size() != static_cast<size_t>(width) * 3) return false;
    if (!transform.ApplyRGB8(reinterpret_cast<uint8_t*>(pixels.data()), width, 1, pixels.size())) return false;
    picture.SetRowInFormat(row, image::kFormatRGB, reinterpret_cast<const uint8_t*>(pixels.data()));
  }
  return true;
}

ProfileFileKey ProfileFileKey::Of(const std::string& path) {
  ProfileFileKey key;
  key.path = path;
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return key;
  key.size = std::filesystem::file_size(path, error);
  if (error) return key;
  key.modified = std::filesystem::last_write_time(path, error);
  // Set last, once size and time were both read without error. A key that stopped early keeps its
  // path but not this flag, and the cache never reuses a transform for it.
  key.exists = !error;
  return key;
}

TransformRef DisplayTransformCache::Get(const ProfileFileKey& display, const ProfileRef& displayProfile,
                                        const std::string& workingSpacePath, const ProfileRef& workingSpace,
                                        bool dirty) {
  // The working space is compared by path alone, so `dirty` is what forces a rebuild when its
  // contents changed under the same path.
  if (transform_ && !dirty && display.exists && display == key_ && workingSpacePath == workingSpacePath_)
    return transform_;
  // Dropped before the rebuild, so a missing profile gives null and not the transform of the
  // previous display. The keys are stored even then, but with no transform held the next call
  // tries again.
  transform_.reset();
  if (displayProfile && workingSpace)
    transform_ = Transform::Multiprofile({workingSpace, displayProfile}, workingSpace->Formatter8(),
                                         displayProfile->Formatter8(), INTENT_RELATIVE_COLORIMETRIC, 0);
  key_ = display;
  workingSpacePath_ = workingSpacePath;
  return transform_;
}

void DisplayTransformCache::Clear() {
  transform_.reset();
  key_ = {};
  workingSpacePath_.clear();
}

// The largest centred part of the frame with the given width-to-height ratio. In 800 × 600, ratio
// 1 gives 600 × 600 moved right by 100; ratio 2 gives 800 × 400 moved down by 100. A ratio that is
// zero, negative or not a number returns the frame unchanged.
Frame BestFitToShape(const Frame& frame, double ratio) {
  Frame result = frame;
  if (frame.width <= 0 || frame.height <= 0 || !(ratio > 0)) return result;
  const double own = static_cast<double>(frame.width) / static_cast<double>(frame.height);
  if (ratio <= own) {
    result.width = static_cast<int64_t>(static_cast<double>(frame.height) * ratio);
    result.left = frame.left + (frame.width - result.width) / 2;
  } else {
    result.height = static_cast<int64_t>(static_cast<double>(frame.width) / ratio);
    result.top = frame.top + (frame.height - result.height) / 2;
  }
  return result;
}

BestFit FitImageToCanvas(const Frame& saved, int64_t width, int64_t height) {
  BestFit fit;
  fit.canvas = saved;
  if (width <= 0 || height <= 0 || saved.width <= 0 || saved.height <= 0) return fit;
  const double imageRatio = static_cast<double>(width) / static_cast<double>(height);
  const double canvasRatio = static_cast<double>(saved.width) / static_cast<double>(saved.height);
  fit.canvas = BestFitToShape(saved, imageRatio);
  // A very narrow or flat image can truncate one side to 0, which would be divided by below; the
  // saved canvas is used instead.
  if (fit.canvas.width <= 0 || fit.canvas.height <= 0) {
    fit.canvas = saved;
    return fit;
  }
  // The ratio is taken from the whole-pixel frame, not from the image, so the view has the shape
  // of the canvas really drawn on.
  const double fitted = static_cast<double>(fit.canvas.width) / static_cast<double>(fit.canvas.height);
  if (canvasRatio >= imageRatio) {
    fit.viewHeight = height;
    fit.viewWidth = static_cast<int64_t>(fitted * static_cast<double>(height));
    fit.imageToCanvas = static_cast<double>(fit.viewHeight) / static_cast<double>(fit.canvas.height);
  } else {
    fit.viewWidth = width;
    fit.viewHeight = static_cast<int64_t>(static_cast<double>(width) / fitted);
    // Image pixels per canvas pixel. A 4000 × 2000 image on an 800 × 600 canvas is fitted to 800 ×
    // 400, viewed whole, with a scale of 4000 / 800 = 5.
    fit.imageToCanvas = static_cast<double>(fit.viewWidth) / static_cast<double>(fit.canvas.width);
  }
  return fit;
}

bool ScaleCrop(Crop& crop, double& zoomScale, int64_t steps, double canvasRatio, int64_t maxX, int64_t maxY) {
  if (steps == 0 || !(canvasRatio > 0)) return false;
  // Rounded before multiplying by the steps, so that as many steps out as in bring back exactly
  // the same crop.
  const int64_t dy1 = std::llround(10 / canvasRatio);
  const int64_t dx = 10 * steps, dy = dy1 * steps;
  // Each step takes 10 pixels off left and right and a proportional amount off top and bottom;
  // negative steps widen the crop. With canvas ratio 2, one step turns 400 × 200 at (0, 0) into
  // 380 × 190 at (10, 5), and the zoom grows by 400 / 380.
  const Crop next{crop.x + dx, crop.y + dy, crop.width - 2 * dx, crop.height - 2 * dy};
  // A crop of no pixels would divide the zoom by zero and show nothing.
  if (next.width < 1 || next.height < 1) return false;
  // A crop that would leave the picture is refused, not clipped, and crop and zoom stay as they
  // were.
  if (next.x < 0 || next.x + next.width > maxX || next.y < 0 || next.y + next.height > maxY) return false;
  zoomScale *= static_cast<double>(crop.width) / static_cast<double>(next.width);
  crop = next;
  return true;
}

bool ScaleCropToRect(Crop& crop, double& zoomScale, double canvasWidth, double canvasHeight, int64_t dx, int64_t dy,
                     int64_t startX, int64_t startY, double bestFitScale, const Crop& bestFit, int64_t maxX,
                     int64_t maxY) {
  // Unlike ScaleCrop, a refusal here does not keep the current view: it goes back to the best fit
  // at zoom 1.
  auto reset = [&] {
    crop = bestFit;
    zoomScale = 1;
    return false;
  };
  // An empty extent would give an infinite ratio: taken as refused.
  if (dx == 0 || dy == 0 || !(zoomScale > 0)) return reset();
  const double rx = canvasWidth / static_cast<double>(std::llabs(dx));
  const double ry = canvasHeight / static_cast<double>(std::llabs(dy));
  const int64_t ax = std::llabs(startX), ay = std::llabs(startY);
  Crop next;
  if (ay < ax) {
    // Both sides are divided by the same ratio, so the crop keeps its shape: a drag 200 wide on a
    // canvas of 800 gives 4, and 4000 × 2000 becomes 1000 × 500.
    next.width = static_cast<int64_t>(static_cast<double>(crop.width) / rx);
    next.height = static_cast<int64_t>(static_cast<double>(crop.height) / rx);
  } else {
    next.height = static_cast<int64_t>(static_cast<double>(crop.height) / ry);
    next.width = static_cast<int64_t>(static_cast<double>(crop.width) / ry);
  }
  // Turns the start point from canvas into image pixels, which needs the zoom the user saw while
  // dragging, so the zoom is updated only afterwards. With a best-fit scale of 5 and zoom 2, a
  // start of 100 lies 250 image pixels into the crop.
  next.x = crop.x + static_cast<int64_t>(bestFitScale * static_cast<double>(ax) / zoomScale);
  next.y = crop.y + static_cast<int64_t>(bestFitScale * static_cast<double>(ay) / zoomScale);
  if (next.width < 1 || next.height < 1 || next.x < 0 || next.y < 0 || next.x + next.width > maxX ||
      next.y + next.height > maxY)
    return reset();
  crop = next;
  zoomScale *= rx;
  return true;
}

// Extents are start minus end, so a drag right and down is negative; one with a positive part is
// zeroed and refused. The height always follows from the width, and the `dy` passed in matters
// only for its sign.
bool ConstrainZoomExtent(int64_t& dx, int64_t& dy, int64_t startX, int64_t startY, double canvasRatio,
                         double canvasWidth, double canvasHeight) {
  if (dx > 0 || dy > 0 || !(canvasRatio > 0)) {
    dx = dy = 0;
    return false;
  }
  double x = static_cast<double>(dx);
  double y = x / canvasRatio;
  const double limitX = static_cast<double>(static_cast<int64_t>(canvasWidth - 3));
  const double limitY = static_cast<double>(static_cast<int64_t>(canvasHeight - 3));
  if (static_cast<double>(startX) - std::round(x) > limitX || static_cast<double>(startY) - std::round(y) > limitY) {
    // Pulled back to the right limit first, then to the lower one if the height still passes it.
    // On an 800 × 400 canvas, a start of (600, 100) with `dx` -300 would reach 900, beyond 797, so
    // the result is -197 and, rounded, -99.
    x = static_cast<double>(startX) - limitX;
    y = x / canvasRatio;
    if (static_cast<double>(startY) - y > limitY) {
      y = static_cast<double>(startY) - limitY;
      x = y * canvasRatio;
    }
  }
  dx = std::llround(x);
  dy = std::llround(y);
  return true;
}

CustomFrame CustomFrameAround(const Frame& c) {
  CustomFrame f;
  const double l = static_cast<double>(c.left), t = static_cast<double>(c.top);
  const double w = static_cast<double>(c.width), h = static_cast<double>(c.height);
  f.top = {l + 2, t + 2, l + w - 2, t + 2};
  f.bottom = {f.top.x1, t + h - 2, f.top.x2, t + h - 2};
  f.left = {l + 2, t + 2, l + 2, t + h - 2};
  f.right = {l + w - 2, f.left.y1, l + w - 2, f.left.y2};
  // The border lines lie 2 pixels inside the frame and the canvas 4, so 100 × 80 leaves 92 × 72.
  // Both sides of the frame must exceed 8 for anything to remain.
  f.canvas = {c.left + 4, c.top + 4, c.width - 8, c.height - 8};
  return f;
}

double FitOverlayTextSize(const TextMeasure& measure, double pictureWidth, double fraction, bool grow,
                          double startSize) {
  double size = startSize;
  double width = measure.width(size);
  const double target = static_cast<double>(static_cast<int64_t>(pictureWidth * fraction));
  // Growing stops at the first size that reaches the target, so the text may end slightly wider
  // than it. Shrinking, which also happens with `grow` set when the start is too wide, stops at
  // the first size that fits or at the smallest allowed.
  if (grow && target > width) {
    while (size < kOverlayLargestSize && target > width) width = measure.width(++size);
  } else {
    while (size > kOverlaySmallestSize && width > target) width = measure.width(--size);
  }
  return size;
}

OverlayPlacement CentreOverlayText(const TextMeasure& measure, double size, double pictureWidth,
                                   double pictureHeight) {
  const double w = measure.width(size);
  const double h = measure.wrappedHeight(size, pictureWidth);
  OverlayPlacement placement;
  placement.left = static_cast<int64_t>((pictureWidth - w) / 2);
  // Half the text height below the middle, then raised by a tenth: a text 100 high in a picture
  // 800 high gets (400 + 50) × 0.9 = 405.
  placement.baseline = static_cast<int64_t>((pictureHeight / 2 + h / 2) * 0.9);
  return placement;
}

}  // namespace proofcore
