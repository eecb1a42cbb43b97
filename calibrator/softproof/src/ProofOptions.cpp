// The soft-proof window's proofing options: each change marks the cached
// transforms it affects and has the canvas render the preview again; a click
// on a box's caption label acts exactly like a click on the box.
#include "softproof/SoftProofDialog.h"

void SoftProofDialog::IntentPopup_Change() {
  fTransformSoftproofDirty = true;
  fTransformNormalDirty = true;
  DoUpdatePreview();
}

void SoftProofDialog::ProofingIntentPopup_Change() {
  fTransformSoftproofDirty = true;
  DoUpdatePreview();
}

void SoftProofDialog::BlackPointBox_Action() {
  fTransformSoftproofDirty = true;
  DoUpdatePreview();
}

void SoftProofDialog::GamutWarningBox_Action() { DoUpdateSoftProofAndPreview(); }

void SoftProofDialog::PreviewBox_Action() {
  GamutWarningLabel()->SetEnabled(true);
  GamutWarningBox()->SetEnabled(true);
  for (fw::Control* c : {static_cast<fw::Control*>(IntentLabel()), static_cast<fw::Control*>(IntentPopup()),
                         static_cast<fw::Control*>(BlackPointLabel()), static_cast<fw::Control*>(BlackPointBox())})
    c->SetEnabled(IsPrinterProfile());
  DoUpdatePreview();
}

// The paper and ink boxes take effect at the next rendering that something
// else causes; their own change redraws nothing.
void SoftProofDialog::SimulatePaperColorBox_Action() {}
void SoftProofDialog::SimulateBlackInkBox_Action() {}

bool SoftProofDialog::BlackPointLabel_MouseDown(int, int) { return CaptionLabel_MouseDown("BlackPointLabel"); }
bool SoftProofDialog::SimulatePaperColorLabel_MouseDown(int, int) {
  return CaptionLabel_MouseDown("SimulatePaperColorLabel");
}
bool SoftProofDialog::SimulateBlackInkLabel_MouseDown(int, int) {
  return CaptionLabel_MouseDown("SimulateBlackInkLabel");
}
bool SoftProofDialog::PreviewLabel_MouseDown(int, int) { return CaptionLabel_MouseDown("PreviewLabel"); }
bool SoftProofDialog::GamutWarningLabel_MouseDown(int, int) { return CaptionLabel_MouseDown("GamutWarningLabel"); }
bool SoftProofDialog::WorkingSpaceConversionLabel_MouseDown(int, int) {
  return CaptionLabel_MouseDown("WorkingSpaceConversionLabel");
}
bool SoftProofDialog::WarnConversionLabel_MouseDown(int, int) {
  return CaptionLabel_MouseDown("WarnConversionLabel");
}
bool SoftProofDialog::WarnAssignLabel_MouseDown(int, int) { return CaptionLabel_MouseDown("WarnAssignLabel"); }

bool SoftProofDialog::CaptionLabel_MouseDown(const std::string& labelName) {
  const std::string suffix = "Label";
  if (labelName.size() <= suffix.size() || labelName.compare(labelName.size() - suffix.size(), suffix.size(), suffix))
    return false;
  fw::CheckBox* box = Find<fw::CheckBox>(labelName.substr(0, labelName.size() - suffix.size()) + "Box");
  if (!box) return false;
  // A disabled box stays as it is, as it would under a click of its own.
  if (box->Enabled()) box->SetValue(!box->Value());  // its action runs as for a click
  return true;
}

void SoftProofDialog::RenderPreview(const fw::Picture& base, fw::Picture& result) {
  const bool paper = SimulatePaperColorBox()->Value();
  const bool proof = PreviewBox()->Value() && fSoftProofProfile;
  int64_t elapsed = 0;
  if (paper && proof)
    DoMakePictureUsingProofingTransform(base, fEmbeddedProfile, result, elapsed, false, false, fDisplayProfile,
                                        fSoftProofProfile);
  else
    DoMakePictureUsingDisplayProfile(base, fEmbeddedProfile, result, elapsed, false, false, fDisplayProfile,
                                     !paper && proof ? fSoftProofProfile : nullptr);
}
