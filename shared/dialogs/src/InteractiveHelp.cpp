#include "dialogs/InteractiveHelp.h"

#include "dialogs/HelpViewerWindow.h"
#include "fw/controls.h"
#include "globals/AppInterface.h"
#include "globals/HelpPages.h"

void InteractiveHelp::Dock() {
  if (wizardHook) Viewer = wizardHook(kDockedWidth);
  HelpViewerWindow::Instance()->Hide();
  if (mBlank) {
    SetToBlank();
  } else if (CurrentFile) {
    Load(*CurrentFile);
  }
  Docked = true;
}

void InteractiveHelp::SetToBlank() {
  mBlank = true;
  const std::optional<fw::FolderItem> folder = HasRunningApp() ? RunningApp().HelpFolder() : std::nullopt;
  if (!folder) return;
  const fw::FolderItem blank = folder->Child(kBlankPageName);
  if (blank.Exists()) Load(blank);
}

void InteractiveHelp::Load(const fw::FolderItem& page) {
  // No viewer before the first Dock: the page waits for it (mBlank, CurrentFile).
  if (!Viewer) return;
  loaded_ = page;
  Utils::Load5orXHelp(*Viewer, page);
}

void InteractiveHelp::ResetForTesting() {
  mEnabled = true;
  Viewer = nullptr;
  CurrentFile.reset();
  mBlank = false;
  Docked = false;
  loaded_.reset();
}
