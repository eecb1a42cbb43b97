/*
 * Steps that a proof pane strings together: choosing the image file, matching a picture to the
 * display, laying out overlay text, resampling pictures to the canvas size, and placing the canvas
 * and its frame lines. They keep no state of their own; results leave through return values,
 * reference parameters and the canvases or structs passed in. Picture functions answer failure
 * with null, so their callers test before use. For overlays, FitOverlay or CentreOverlay runs
 * first to fill the layout that DrawOverlay reads.
 */
#include "proofviews/ProofPaneSteps.h"

#include <new>

#include "fw/application.h"
#include "icc/CMSSupport.h"
#include "proofviews/ProofCanvas.h"
#include "proofviews/SoftProofCanvas.h"
#include "texts/Vask3_10_Strings.h"

namespace proofviews {

bool ItemExists(const std::optional<fw::FolderItem>& item) { return item && item->IsValid() && item->Exists(); }

// Outside sample mode the caller's file is returned as it is, existing or not; index and dark play
// no part then.
std::optional<fw::FolderItem> ChooseImageFile(const std::vector<std::optional<fw::FolderItem>>& samples, bool sample,
                                              int64_t index, const std::optional<fw::FolderItem>& file, bool dark) {
  if (!sample) return file;
  // An index outside the list falls back to the first sample: with 3 samples, both -1 and 5 give
  // entry 0. An empty list gets 0 too, so the empty test has to stay ahead of the lookup.
  if (index < 0 || index >= static_cast<int64_t>(samples.size())) index = 0;
  // An empty sample list has no entry to fall back on: the missing file's beep.
  if (samples.empty()) return std::nullopt;
  std::optional<fw::FolderItem> chosen = samples[static_cast<size_t>(index)];
  if (chosen && dark) {
    // Only the file name's ".jpg" becomes "_dark.jpg"; folders keep theirs.
    const std::string twin = proofcore::DarkTwinPath(chosen->Path());
    // The dark file replaces the sample only if it is on disk; otherwise the light one stays
    // chosen.
    if (!twin.empty() && fw::FolderItem(twin).Exists()) chosen = fw::FolderItem(twin);
  }
  return chosen;
}

// Null stands for "no working space". MatchPictureToDisplay accepts it and then gives the cache an
// empty path.
proofcore::ProfileRef OpenWorkingSpace(const std::optional<fw::FolderItem>& space) {
  return space ? proofcore::Profile::FromFile(space->Path()) : nullptr;
}

std::string DisplayProfilePath(const plugins::Lumtra& display) {
  // A display without a profile has nothing to match to, and no message.
  const std::string path = CMSSupport::ProfilePathIfAny(display);
  if (path.empty() || !fw::FolderItem(path).Exists()) return "";
  return fw::FolderItem(path).Path();
}

// Copies row by row in RGB, so one row at a time is buffered beside the two pictures. Running out
// of memory becomes null, which MatchPictureToDisplay reports; other exceptions pass through.
PictureRef ClonePicture(const image::LargePicture& source) {
  try {
    auto copy = image::NewLargePicture(source.Width(), source.Height());
    for (int64_t row = 0; row < source.Height(); ++row) {
      const std::string pixels = source.RowInFormat(row, image::kFormatRGB);
      copy->SetRowInFormat(row, image::kFormatRGB, reinterpret_cast<const uint8_t*>(pixels.data()));
    }
    return copy;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Converts a clone in place, first with the optional conversion, then with the display transform,
// and leaves source untouched. Source and target must be different variables, because target is
// reset before source is cloned.
void MatchPictureToDisplay(proofcore::ProofCanvasOwner& pane, const PictureRef& source, PictureRef& target,
                           const proofcore::TransformRef& conversion, DisplayMatchState state,
                           const proofcore::ProfileRef& workingSpace, const proofcore::ProfileRef& displayProfile) {
  if (!source) return;
  // Dropping the old result first means that a missing profile or failed clone leaves target null,
  // not showing an outdated picture. A null source returns earlier and keeps the old target.
  target.reset();
  if (!displayProfile) {
    pane.Alert("Not being given a display profile!");
    return;
  }
  target = ClonePicture(*source);
  if (!target) {
    pane.Alert("Unexpected error cloning a copy of the original image!");
    return;
  }
  // The display transform is made anew for another display profile file, or
  // the same file changed, not only when it is missing or dirty.
  state.transformNormal =
      state.cache.Get(state.displayFile, displayProfile, workingSpace ? workingSpace->Path() : "", workingSpace,
                      state.transformNormalDirty || !state.transformNormal);
  // With neither transform there is nothing to apply, and target stays a plain copy of the source.
  if (!conversion && !state.transformNormal) return;
  // A failed conversion raises an alert but does not stop the display transform below from running
  // on the same clone.
  if (conversion && !proofcore::ConvertPicture(*conversion, *target))
    pane.Alert("Unexpected error applying the conversion transform!");
  if (state.transformNormal) {
    // The dirty flag is cleared on success alone, so after a failure the next call asks the cache
    // for a fresh transform again.
    if (proofcore::ConvertPicture(*state.transformNormal, *target))
      state.transformNormalDirty = false;
    else
      pane.Alert("Unexpected error applying the display profile transform!");
  }
}

void FitOverlay(fw::Picture& picture, const std::string& text, double transparency, OverlayLayout layout) {
  if (picture.IsNil()) return;
  // The start size must be set before fitting, because FitOverlayOnPicture takes the graphics'
  // current font size as its starting point.
  SetOverlayAttributes(picture.GetGraphics(), proofcore::kOverlayStartSize, transparency);
  layout.size = FitOverlayOnPicture(picture, text, 0.8, true);
  CentreOverlayOnPicture(picture, text, layout.size, layout.left, layout.top);
}

// Places the text anew at the size already in the layout, for a picture that should keep the size
// FitOverlay found.
void CentreOverlay(fw::Picture& picture, const std::string& text, double transparency, OverlayLayout layout) {
  if (picture.IsNil()) return;
  SetOverlayAttributes(picture.GetGraphics(), layout.size, transparency);
  CentreOverlayOnPicture(picture, text, layout.size, layout.left, layout.top);
}

void DrawOverlay(fw::Picture& picture, const std::string& text, double transparency, OverlayLayout layout) {
  if (!picture.IsNil()) DrawOverlayOnPicture(picture, text, layout.size, transparency, layout.left, layout.top);
}

// Scales the whole picture to exactly width by height, without keeping its proportions; the caller
// picks a matching size.
PictureRef ResampledPicture(const PictureRef& picture, int64_t width, int64_t height) {
  if (!picture || width <= 0 || height <= 0) return nullptr;
  const std::vector<uint8_t> rgb = SoftProofCanvas::ResampleCrop(*picture, 0, 0, picture->Width(), picture->Height(),
                                                                 static_cast<int>(width), static_cast<int>(height));
  auto cached = image::NewLargePicture(width, height);
  // The buffer is packed at 3 bytes a pixel without row padding: at width 100, row 2 starts at
  // byte 600.
  for (int64_t row = 0; row < height; ++row)
    cached->SetRowInFormat(row, image::kFormatRGB, rgb.data() + row * width * 3);
  return cached;
}

void CoverWindow(ProofCanvas& canvas, int width, int height) {
  canvas.SetBounds({0, 0, width, height});
  // The bounds are set before SaveShape so that the shape it is asked to save is the full window,
  // not the earlier one.
  canvas.fIsFullScreen = true;
  canvas.SaveShape();
}

void ReadyFrameAndNoDrops(ProofCanvas& canvas, FrameLineSet lines) {
  for (fw::Line* line : {&lines.top, &lines.bottom, &lines.left, &lines.right}) {
    line->SetThickness(4);
    line->SetLineColor(fw::RGB(127, 127, 127));
  }
  canvas.EnableDragAndDrop(false);
}

// Calls RestoreShape before fitting, so that one picture's fit is not the starting shape for the
// next. A 3000 by 2000 picture gives ratio 1.5; a height of zero or less gives 0, which skips the
// fit and is returned to the caller.
double FitFullScreenCanvas(ProofCanvas& canvas, int64_t width, int64_t height) {
  canvas.RestoreShape();
  const double ratio = height > 0 ? static_cast<double>(width) / static_cast<double>(height) : 0;
  if (ratio > 0) canvas.BestFitToShape(ratio);
  return ratio;
}

void CacheForCanvas(const ProofCanvas& canvas, double scaleFactor, const PictureRef& calibrated,
                    const PictureRef& uncalibrated, PictureRef& cachedCalibrated, PictureRef& cachedUncalibrated) {
  const double scale = scaleFactor > 0 ? scaleFactor : 1.0;
  // Sizes are in device pixels and truncated: a canvas 801 wide at scale 1.5 gives 1201.
  const auto width = static_cast<int64_t>(canvas.Width() * scale);
  const auto height = static_cast<int64_t>(canvas.Height() * scale);
  // A null result leaves the cached picture as it was, so a missing source or zero-sized canvas
  // does not clear the cache.
  if (PictureRef p = ResampledPicture(calibrated, width, height)) cachedCalibrated = p;
  if (PictureRef p = ResampledPicture(uncalibrated, width, height)) cachedUncalibrated = p;
}

// The frame is worked out from the canvas's current shape, which is then replaced by the frame's
// inner canvas. The lines are shown last, once they are in position.
void RevealFrameAround(ProofCanvas& canvas, FrameLineSet lines) {
  const proofcore::CustomFrame frame = proofcore::CustomFrameAround(canvas.Shape());
  auto place = [](fw::Line& line, const proofcore::FrameLine& l) {
    line.SetPoints(static_cast<int>(l.x1), static_cast<int>(l.y1), static_cast<int>(l.x2), static_cast<int>(l.y2));
  };
  place(lines.top, frame.top);
  place(lines.bottom, frame.bottom);
  place(lines.left, frame.left);
  place(lines.right, frame.right);
  canvas.SetShape(frame.canvas);
  for (fw::Line* line : {&lines.top, &lines.bottom, &lines.left, &lines.right}) line->SetVisible(true);
}

void HideFrame(FrameLineSet lines) {
  for (fw::Line* line : {&lines.top, &lines.bottom, &lines.left, &lines.right}) line->SetVisible(false);
}

std::string ViewLabel(bool calibrated, bool shortLabel) {
  if (calibrated)
    return shortLabel ? Vask3_10_Strings::IDS_Calibrated() : Vask3_10_Strings::IDS_Looking_At_Calibrated_View();
  return shortLabel ? Vask3_10_Strings::IDS_Uncalibrated() : Vask3_10_Strings::IDS_Looking_At_UnCalibrated_View();
}

void HideMenuBar() {
  if (fw::Application* app = fw::Application::Current(); app && app->MenuBarVisible()) app->SetMenuBarVisible(false);
}

void ShowMenuBar() {
  if (fw::Application* app = fw::Application::Current(); app && !app->MenuBarVisible()) app->SetMenuBarVisible(true);
}

}  // namespace proofviews
