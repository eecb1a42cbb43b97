#include "gallery_softproof.h"

#include "fw/events.h"
#include "gallery_render.h"
#include "softproof/SoftProofDialog.h"
#include "test_world/world.h"

namespace gallery {

int WriteSoftProofPictures(const fw::FolderItem& folder) {
  test_world::World page({.application = false, .services = false, .runningApp = true});
  auto window = fw::NewWindow<SoftProofDialog>();
  window->Show();
  fw::DoEvents();
  Render(*window).SaveAsPNG(folder.Child("softproof-window.png"));
  window->Close();
  fw::DoEvents();
  return 1;
}

}  // namespace gallery
