#include "gallery_intro_pages.h"

#include "fw/events.h"
#include "fw/picture.h"
#include "gallery_render.h"
#include "mainwindow/AppDialog.h"
#include "wizardpages/INF_Introduction.h"
#include "wizardpages/CAL_ProfileOverview.h"
#include "wizardpages/INF_SelectInterface.h"

namespace gallery {

namespace {

void Save(AppDialog& wizard, const fw::FolderItem& folder, const std::string& name) {
  fw::DoEvents();
  Render(wizard).SaveAsPNG(folder.Child(name));
}

}  // namespace

int WriteIntroPagePictures(const fw::FolderItem& folder) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  WizardSheet& sheet = wizard->PagePanel1;
  int written = 0;
  // The window opens on page 54.
  Save(*wizard, folder, "classic-page-54.png");
  ++written;
  sheet.SetValue(12);
  if (auto* welcome = dynamic_cast<INF_Introduction*>(sheet.CurrentPage())) {
    welcome->OnSetActive();
    welcome->CheckBox1(0).SetValue(true);
    welcome->CheckBox1(1).SetValue(true);
    Save(*wizard, folder, "classic-page-12.png");
    ++written;
  }
  sheet.SetValue(4);
  if (auto* workflow = dynamic_cast<INF_SelectInterface*>(sheet.CurrentPage())) {
    workflow->OnSetActive();
    workflow->cards.Choose(1);
    Save(*wizard, folder, "classic-page-4.png");
    ++written;
  }
  sheet.SetValue(23);
  if (auto* overview = dynamic_cast<CAL_ProfileOverview*>(sheet.CurrentPage())) {
    overview->OnSetActive();
    Save(*wizard, folder, "classic-page-23.png");
    ++written;
  }
  wizard->Close();
  fw::DoEvents();
  return written;
}

}  // namespace gallery
