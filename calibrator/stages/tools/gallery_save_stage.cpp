// The save stage's page of the toolkit gallery.
#include "gallery_save_stage.h"

#include <memory>

#include "fw/events.h"
#include "fw/picture.h"
#include "stages/stageSaveProfile.h"
#include "toolkit/window.h"

namespace gallery {

int WriteSaveStagePictures(const fw::FolderItem& folder) {
  auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetTitle("Save stage");
  window->SetBounds(fw::Rect{40, 40, 1216, 551});
  window->Show();
  fw::AllowEventsFor(1);
  // Shown needs the running application; the picture is of the stage as
  // it opens, with the name a display record would propose.
  auto& stage = dynamic_cast<stageSaveProfile&>(
      fw::EmbedWithin(std::make_unique<stageSaveProfile>(fw::JSONItem()), *window, "stage", 0, 0, 1216, 551));
  fw::DoEvents();
  stage.valueName().SetText(stageSaveProfile::ProposedName("Studio Display.icc"));
  stage.reminderSelector().SetLockUpdate(true);
  stage.reminderSelector().SetSelectedItem(stage.reminderSelector().ItemAt(3));
  stage.reminderSelector().SetLockUpdate(false);
  fw::AllowEventsFor(30);
  fw::DoEvents();
  fw::Picture whole = window->BitmapForCaching(window->Width(), window->Height());
  window->DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(folder.Child("stages-save.png"));
  window->Close();
  fw::DoEvents();
  return 1;
}

}  // namespace gallery
