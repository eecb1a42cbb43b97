// The steps the two before-and-after panes (the classic wizard's proofer
// pane and the newer interface's proofing panel) and their full-screen
// windows take alike: which file a load reads (the dark twin of a sample
// included), the load itself (release, decode, file kind, conversion into
// the working space, display match, fit), the display-matched copy, the
// overlay text's layout and drawing, and the full-screen window's cache,
// frame and view label. What differs comes in as small hooks: the dark
// flag, the decoder, the display object, the load's two strict checks.
//
// The pane templates read the members both panes carry under the same
// names (fMatrixFiles, fEmbeddedProfile, fIsTIFF, ...). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/controls.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "globals/PluginClasses.h"
#include "image/large_picture.h"
#include "proofcore/ColourTransforms.h"
#include "proofcore/ProofCanvasOwner.h"
#include "proofcore/ProofPane.h"
#include "proofviews/ProofServices.h"

class ProofCanvas;

namespace proofviews {

using PictureRef = std::shared_ptr<image::LargePicture>;

// --- choosing and loading ------------------------------------------------------------------

// The item names a file that is there.
bool ItemExists(const std::optional<fw::FolderItem>& item);

// The file a load reads: for a sample the entry at `index` of `samples`
// (the first when out of range; none for an empty list), its dark twin
// instead when `dark` and the twin is there; for the user's image `file`.
std::optional<fw::FolderItem> ChooseImageFile(const std::vector<std::optional<fw::FolderItem>>& samples, bool sample,
                                              int64_t index, const std::optional<fw::FolderItem>& file, bool dark);

// The working space's profile opened (nil for none or one that does not open).
proofcore::ProfileRef OpenWorkingSpace(const std::optional<fw::FolderItem>& space);

// The display profile file of a display object: "" when it has none or the
// file is not there.
std::string DisplayProfilePath(const plugins::Lumtra& display);

// What the two panes' loads do differently.
struct LoadChecks {
  // A read that left no picture fails like a read that failed, and a failed
  // read drops what the decoder left.
  bool pictureRequired = false;
  // A header that gave no size takes the decoded picture's.
  bool sizeFromPicture = false;
};

// The load of a pane: the file chosen (a beep when it is not there), the
// slot's pictures released, the file decoded by `decode(file, target)`
// into the sample slot (source 0) or the user's, the file-kind flags set,
// an unknown kind alerted with `unknownKindMessage`, the conversion into
// the working space made from the embedded profile, the after picture
// matched for `gamma` and the canvas fitted. True when the match was made.
template <class Pane, class Decode>
bool LoadPaneImage(Pane& pane, const plugins::Lumtra& gamma, int64_t source, int64_t index,
                   const std::optional<fw::FolderItem>& file, bool dark, Decode&& decode,
                   const std::string& unknownKindMessage, LoadChecks checks) {
  const bool sample = source == 0;
  const std::optional<fw::FolderItem> chosen = ChooseImageFile(Pane::fMatrixFiles(), sample, index, file, dark);
  if (!ItemExists(chosen)) {
    pane.Beep();
    return false;
  }

  if (sample)
    pane.DoUnloadPreviews();
  else
    pane.DoUnloadUserPreviews();
  pane.fTransformConversion.reset();
  pane.fEmbeddedProfile.clear();

  PictureRef& target = sample ? pane.fPrintPreviewPictureMBS : pane.fUserPictureMBS;
  const auto decoded = decode(*chosen, target);
  if (decoded.kind == proofcore::ImageKind::kUnknown) {
    pane.Beep();
    pane.Alert(unknownKindMessage);
    return false;
  }
  pane.fIsTIFF = decoded.read && decoded.kind == proofcore::ImageKind::kTIFF;
  pane.fIsJPEG = decoded.read && decoded.kind == proofcore::ImageKind::kJPEG;
  pane.fIsPNG = decoded.read && decoded.kind == proofcore::ImageKind::kPNG;
  pane.fIsCoreImage = decoded.read && decoded.kind == proofcore::ImageKind::kSystem;
  if (!decoded.read || (checks.pictureRequired && !target)) {
    if (checks.pictureRequired) target.reset();
    pane.Beep();
    return false;
  }

  pane.fTransformConversion.reset();
  // Only an RGB profile of another name than the working space's converts:
  // the readers hand over RGB pixels whatever the file held.
  if (!pane.fEmbeddedProfile.empty())
    pane.fTransformConversion =
        proofcore::ConversionIntoWorkingSpace(pane.fEmbeddedProfile, OpenWorkingSpace(pane.GetWorkingSpaceProfile()));
  const bool result = pane.DoMatchPreviewPictureMBS(gamma, source);
  int64_t width = decoded.width, height = decoded.height;
  if (checks.sizeFromPicture && (width <= 0 || height <= 0) && target) {
    width = target->Width();
    height = target->Height();
  }
  pane.DoSetupInitialScaling(width, height);
  return result;
}

// --- the display match ---------------------------------------------------------------------

// A full copy of the picture, or nullptr when its pixels cannot be had.
PictureRef ClonePicture(const image::LargePicture& source);

// The pane's display-profile state the match reads and keeps.
struct DisplayMatchState {
  proofcore::TransformRef& transformNormal;
  bool& transformNormalDirty;
  proofcore::DisplayTransformCache& cache;
  const proofcore::ProfileFileKey& displayFile;
};

// The after picture of `source` in `target`: a copy converted by
// `conversion` (when there is one) and on to the display through the
// working space → display transform, kept per display profile file. Each
// failure is alerted through the pane and leaves what was done so far.
void MatchPictureToDisplay(proofcore::ProofCanvasOwner& pane, const PictureRef& source, PictureRef& target,
                           const proofcore::TransformRef& conversion, DisplayMatchState state,
                           const proofcore::ProfileRef& workingSpace, const proofcore::ProfileRef& displayProfile);

// A pane's after picture for the display object: the display's and the
// working space's profiles opened, the canvas's colour space set, and the
// sample's (source 0) or the user's (source 1) after picture made. Nothing
// without a profile file or when a profile does not open. Always true.
template <class Pane>
bool MatchPanePreview(Pane& pane, const plugins::Lumtra& display, int64_t source) {
  const std::string path = DisplayProfilePath(display);
  if (path.empty()) return true;
  pane.fDisplayProfileFile = proofcore::ProfileFileKey::Of(path);
  const proofcore::ProfileRef displayProfile = proofcore::Profile::FromFile(pane.fDisplayProfileFile.path);
  const proofcore::ProfileRef workingSpace = OpenWorkingSpace(pane.GetWorkingSpaceProfile());
  // A file that is no profile leaves the canvas without a colour space of
  // the display and the source without an after picture.
  pane.fDisplayProfileColorSpace = displayProfile;
  if (!displayProfile || !workingSpace) return true;
  if (source == 0)
    pane.DoMakePictureMBSUsingDisplayProfile(pane.fPrintPreviewPictureMBS, pane.fMatchedPictureMBS, workingSpace,
                                             displayProfile);
  else if (source == 1)
    pane.DoMakePictureMBSUsingDisplayProfile(pane.fUserPictureMBS, pane.fUserMatchedPictureMBS, workingSpace,
                                             displayProfile);
  return true;
}

// --- overlay text --------------------------------------------------------------------------

// Where the overlay text goes on one picture: its size and offsets.
struct OverlayLayout {
  double& size;
  int64_t& left;
  int64_t& top;
};

// Fits the text to 80 % of the picture's width and centres it; nothing on
// a nil picture.
void FitOverlay(fw::Picture& picture, const std::string& text, double transparency, OverlayLayout layout);
// Centres the text at the size fitted last; nothing on a nil picture.
void CentreOverlay(fw::Picture& picture, const std::string& text, double transparency, OverlayLayout layout);
// Draws the text where it was laid out; nothing on a nil picture.
void DrawOverlay(fw::Picture& picture, const std::string& text, double transparency, OverlayLayout layout);

// --- the full-screen window ----------------------------------------------------------------

// The picture resampled to width × height; nullptr for none.
PictureRef ResampledPicture(const PictureRef& picture, int64_t width, int64_t height);

// The four grey lines of the full-screen window's frame.
struct FrameLineSet {
  fw::Line& top;
  fw::Line& bottom;
  fw::Line& left;
  fw::Line& right;
};

// The full-screen canvas over the whole window of width × height, that
// shape saved as the one each fit starts from.
void CoverWindow(ProofCanvas& canvas, int width, int height);
// The frame's lines 4 pixels wide in grey 127, and no drops on the canvas:
// the full-screen view only shows.
void ReadyFrameAndNoDrops(ProofCanvas& canvas, FrameLineSet lines);

// The full-screen canvas back at its saved shape (the whole window) and
// fitted to an image of width × height inside it; the image's aspect ratio
// (0, the canvas left whole, for a size with none).
double FitFullScreenCanvas(ProofCanvas& canvas, int64_t width, int64_t height);

// The two renderings resampled to the canvas's pixels at the backing scale
// (1 when the window reports none); a rendering that does not resample
// leaves its cache as it was.
void CacheForCanvas(const ProofCanvas& canvas, double scaleFactor, const PictureRef& calibrated,
                    const PictureRef& uncalibrated, PictureRef& cachedCalibrated, PictureRef& cachedUncalibrated);

// The grey frame around the canvas for the user's own image: the lines 2
// pixels inside the canvas, the canvas shrunk inside them, the lines shown.
void RevealFrameAround(ProofCanvas& canvas, FrameLineSet lines);
void HideFrame(FrameLineSet lines);

// The label naming the view: the one word (short) or the sentence.
std::string ViewLabel(bool calibrated, bool shortLabel);

// The menu bar hidden while a full-screen view is up, and back after.
void HideMenuBar();
void ShowMenuBar();

}  // namespace proofviews
