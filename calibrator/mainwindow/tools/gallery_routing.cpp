// The gallery's page of the main window's routing: a proof window on
// another display, at rest and asking about its unsaved tuning.
#include "gallery_routing.h"

#include "gallery_render.h"

#include <memory>

#include "fw/events.h"
#include "fw/picture.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "stages/stageViewProfile.h"
#include "toolkit/modal.h"
#include "viewprofile/ombrixProofDialog.h"

namespace gallery {

int WriteRoutingPictures(const fw::FolderItem& folder) {
  auto proof = fw::NewWindow<ombrixProofDialog>(Globals::gGamma);
  proof->Show();
  fw::DoEvents();
  Render(*proof).SaveAsPNG(folder.Child("routing-proof.png"));

  proof->containerProofTune()->containerProofTune().tuneTab().slider(viewProfileTuneModel::kGamma).SetValue(40);
  proof->showDirtyModal();
  fw::Thread::Sleep(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
  fw::DoEvents();
  Render(*proof).SaveAsPNG(folder.Child("routing-proof-sheet.png"));
  proof->Close();
  fw::DoEvents();
  return 2;
}

}  // namespace gallery
