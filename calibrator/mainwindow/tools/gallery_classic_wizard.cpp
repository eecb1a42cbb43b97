// The gallery's page of the classic wizard window: at rest on page 54.
#include "gallery_classic_wizard.h"

#include "gallery_render.h"

#include "fw/events.h"
#include "fw/picture.h"
#include "mainwindow/AppDialog.h"

namespace gallery {

int WriteClassicWizardPictures(const fw::FolderItem& folder) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  fw::DoEvents();
  Render(*wizard).SaveAsPNG(folder.Child("classic-wizard.png"));
  wizard->Close();
  fw::DoEvents();
  return 1;
}

}  // namespace gallery
