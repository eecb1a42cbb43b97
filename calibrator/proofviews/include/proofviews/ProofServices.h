// What the before-and-after panes (the classic wizard's proofer pane and
// the newer interface's proofing panel) take from the application: its
// beep and alerts, the image-file prompt, the sample and working-space
// folders. The application fills the one set at start-up; tools and tests
// fill their own. Also the pictures the panes hand the framework.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fw/files.h"
#include "fw/picture.h"
#include "globals/PluginClasses.h"
#include "image/large_picture.h"

// The application services of a pane.
struct ProoferHost {
  // App.DoBeep; unset: the running application's beep.
  std::function<void()> beep;
  // App.DoAlert with an OK button only, keeping its place; unset: nothing.
  std::function<void(const std::string& message)> alert;
  // App.DoScreenCenteredAlert with the "Don't show this again" box and no
  // Cancel, centred on the display; the box's state (App.fDSA). Unset:
  // nothing is shown and the box counts as left.
  std::function<bool(const std::string& message, const plugins::Lumtra& display)> screenCenteredAlert;
  // App.DoPromptGetImageFile; unset: the open dialog over the image types.
  std::function<std::optional<fw::FolderItem>()> promptImageFile;
  // App.fProofFolder ("Data/Proof") and App.fWorkingSpacesFolder
  // ("Support/Resources/Defs"); nullopt when the application has none.
  std::optional<fw::FolderItem> proofFolder;
  std::optional<fw::FolderItem> workingSpacesFolder;
  // ombrixMainWindow.JumpIntoTavrelProof of App.AppDialogOmbrix; unset:
  // nothing (no main window).
  std::function<void()> jumpIntoTavrelProof;
};

// What a pane reads of its full-screen window while it is up: the two
// pictures resampled to the window's canvas (nullptr when there is none).
class ProofFullScreenPictures {
 public:
  virtual ~ProofFullScreenPictures() = default;
  virtual std::shared_ptr<image::LargePicture> CachedPicture(bool calibrated) const = 0;
  // The overlay text is being painted.
  virtual bool IsUpdatingOverlay() const = 0;
};

// The services a new pane starts with; empty until the application fills it.
ProoferHost& ApplicationProoferHost();

// "Select an image file:", one image file of the kinds the proof panes read,
// or nullopt when cancelled.
std::optional<fw::FolderItem> PromptGetImageFile();

// A framework picture of the whole picture's pixels (nil for none).
fw::Picture CopyPicture(const std::shared_ptr<image::LargePicture>& picture);

namespace fw {
class Graphics;
}

// The overlay text of the full-screen proofs on a picture: white
// "Helvetica", not bold, at the given transparency.
namespace proofviews {
void SetOverlayAttributes(fw::Graphics& g, double size, double transparency);
// Fits the text to `fraction` of the picture's width from the graphics'
// current size (growing only with `grow`); the size, also left set.
double FitOverlayOnPicture(fw::Picture& picture, const std::string& text, double fraction, bool grow);
// The left offset and baseline of the text at `size`, centred.
void CentreOverlayOnPicture(fw::Picture& picture, const std::string& text, double size, int64_t& left,
                            int64_t& top);
void DrawOverlayOnPicture(fw::Picture& picture, const std::string& text, double size, double transparency,
                          int64_t left, int64_t top);
}  // namespace proofviews
