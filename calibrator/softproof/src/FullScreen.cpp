// The soft-proof window's full-screen proof and what the view asks of it:
// the crop, the picture, the rendering choice, the display profile and the
// two renderings of a screen-size copy; and the redraw after a change of
// the backing scale.

#include <cstring>

#include "fw/events.h"
#include "fw/services.h"
#include "globals/AppInterface.h"
#include "softproof/SoftProofDialog.h"

void SoftProofDialog::DoFullScreen() {
  if (fLastIndex == -1) {
    if (HasRunningApp()) RunningApp().DoBeep();
    else fw::Beep();
    return;
  }
  fFullScreenWindow = fw::NewWindow<ProofFullScreenWindowV2>(*this, OurSoftProofCanvas());
  fFullScreenWindow->ShowModal();
  fFullScreenWindow->Close();
  fFullScreenWindow.reset();
}

void SoftProofDialog::FullScreenB_Action() { DoFullScreen(); }

// The canvas returns to the whole image; the stored crop stays.
void SoftProofDialog::ResetCropButton_Action() {
  // During a load the reset is of the picture on its way: its decode starts
  // again for the row selected now, at the best fit.
  if (fRefreshingUI) return RefreshUIFromSelection(false);
  OurSoftProofCanvas()->ResetWindow();
}

bool SoftProofDialog::FullScreenPreviewChecked() const { return PreviewBox()->Value(); }

bool SoftProofDialog::FullScreenSimulatePaperChecked() const { return SimulatePaperColorBox()->Value(); }

std::string SoftProofDialog::FullScreenDisplayProfileName() const {
  return fDisplayProfile ? GetNameFromDesc(fDisplayProfile) : std::string();
}

std::vector<uint8_t> SoftProofDialog::FullScreenDisplayProfileData() const {
  if (!fDisplayProfile) return {};
  const std::string bytes = fDisplayProfile->Bytes();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void SoftProofDialog::FullScreenRender(fw::Picture& picture, Rendering rendering, const std::string& embeddedProfile,
                                       const proofcore::ProfileRef& displayProfile) {
  int64_t elapsed = 0;
  fw::Picture result;
  switch (rendering) {
    case Rendering::kDisplay:
      DoMakePictureUsingDisplayProfile(picture, embeddedProfile, result, elapsed, true, true, displayProfile, nullptr);
      break;
    case Rendering::kDisplayWithDevice:
      DoMakePictureUsingDisplayProfile(picture, embeddedProfile, result, elapsed, true, true, displayProfile,
                                       fSoftProofProfile);
      break;
    case Rendering::kProofing:
      DoMakePictureUsingProofingTransform(picture, embeddedProfile, result, elapsed, true, true, displayProfile,
                                          fSoftProofProfile);
      break;
  }
  if (result) picture = result;
}

void SoftProofDialog::Event_ScaleFactorChanged() {
  SoftProofCanvas& canvas = *OurSoftProofCanvas();
  canvas.Refresh(false);
  canvas.SetDirty(true);
  canvas.Refresh(true);  // rebuilt at the new backing scale
}
