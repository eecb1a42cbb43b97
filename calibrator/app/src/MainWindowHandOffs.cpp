// What the application object does for the main window's routing: the
// soft-proof window with the sample profiles it offers and the image prompt
// of the before/after views, the classic wizard window that display
// matching runs in, and the display-analysis launcher.

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "colorsync/folders.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/exceptions.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "mainwindow/AppDialog.h"
#include "periphery/PXR_Timer.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "proofcore/ProofTimers.h"
#include "proofviews/MyOpenDialogMBS.h"
#include "softproof/SoftProofDialog.h"
#include "texts/DialogStrings.h"
#include "texts/DunmorStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

// The classic wizard's soft-proof start page, which the soft-proof window
// leaves for the page before it.
constexpr int64_t kSoftProofStartPage = 55;
constexpr int64_t kCentred = 1;
constexpr const char* kInstallSamplesKey = "dontShowAgain_Softproof_InstallSampleProfiles";

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
  fw::ReplaceAll(text, what, with);
  return text;
}

bool IsSampleProfile(const fw::FolderItem& item) {
  if (!item.IsValid() || !item.Exists() || item.IsFolder()) return false;
  const std::string name = item.Name();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = fw::Lowercase(name.substr(dot + 1));
  return extension == "icc" || extension == "icm";
}

// A copy into the folder that never replaces a file: written under a
// temporary name beside the target and renamed only while the name is free.
bool CopyWithoutReplacing(const fw::FolderItem& file, const fw::FolderItem& folder) {
  const std::string name = file.Name();
  const fw::FolderItem temporary = folder.Child("." + name + ".installing");
  if (temporary.Exists()) temporary.Delete();
  if (!file.CopyTo(temporary)) return false;
  fw::FolderItem moved = temporary;
  if (!moved.RenameWithoutReplacing(name)) {
    temporary.Delete();
    return false;
  }
  return true;
}

uint32_t CurrentDisplayID() { return Globals::gGamma.IsNil() ? 0 : Globals::gGamma.GetMonitorHandle(); }

}  // namespace

void App::DoTestAndInstallDefaultSoftProofProfiles() {
  // Counted as an offer unless the user ticked "don't show again" for it
  // (the missing samples are then copied without asking).
  const bool asked = !(Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean(kInstallSamplesKey));
  if (asked) ++fSoftProofInstallOffers;
  if (!fSampleProfilesFolder || !fSampleProfilesFolder->Exists() || !fSampleProfilesFolder->IsFolder()) return;
  // The user's profile folder often does not exist yet: every sample is then
  // missing there, and the folder is made when the user agrees.
  const fw::FolderItem destination(colorsync::ProfileFolder(colorsync::Domain::kUser));
  std::vector<fw::FolderItem> toInstall;
  for (const fw::FolderItem& item : fSampleProfilesFolder->Children()) {
    if (!IsSampleProfile(item)) continue;
    const fw::FolderItem there = destination.Child(item.Name());
    if (!there.Exists()) toInstall.push_back(item);
  }
  if (toInstall.empty()) return;

  std::string question = DunmorStrings::kDSAInstallSampleProfiles();
  fw::ReplaceAll(question, "#1", std::to_string(toInstall.size()));
  fw::ReplaceAll(question, "#2", Utils::GetApplicationName(false));
  const int64_t answer = OKCancelDialog::DoModal(question, true, DialogStrings::IDS_Cancel(), DialogStrings::IDS_OK(),
                                                 true, kInstallSamplesKey, 1, CurrentDisplayID(), kCentred);
  if (answer != 1) return;

  if (!colorsync::EnsureUserProfileFolder() || !destination.IsFolder()) {
    DoAlert("The profile folder \"" + destination.Path() +
                "\" could not be created, so the sample profiles were not installed.",
            false, false, true);
    return;
  }
  int64_t copied = 0;
  for (const fw::FolderItem& file : toInstall)
    if (CopyWithoutReplacing(file, destination)) ++copied;
  OKCancelDialog::DoModal(
      Replaced(DunmorStrings::kSampleProfilesInstallationComplete(), "#", std::to_string(copied)), false,
      DialogStrings::IDS_Cancel(), DialogStrings::IDS_OK(), false, "", 1, CurrentDisplayID(), kCentred);
}

SoftProofDialog::Host App::SoftProofHost() {
  SoftProofDialog::Host host;
  host.alert = [this](const std::string& message) { DoAlert(message, false, false, true); };
  host.systemProfilesFolder = [](int64_t domain) {
    switch (domain) {
      case -32766: return fw::FolderItem(colorsync::ProfileFolder(colorsync::Domain::kSystem));
      case -32765: return fw::FolderItem(colorsync::ProfileFolder(colorsync::Domain::kLocal));
      case -32763: return fw::FolderItem(colorsync::ProfileFolder(colorsync::Domain::kUser));
      default: return fw::FolderItem();
    }
  };
  if (fWorkingSpacesFolder) host.workingSpacesFolder = *fWorkingSpacesFolder;
  if (fVMFolder) host.vmFolder = *fVMFolder;
  if (fSoftProofFolderItem) host.defaultContent = *fSoftProofFolderItem;
  return host;
}

void App::DoViewSoftProof(bool) {
  ++fSoftProofViews;
  auto window = fw::NewWindow<SoftProofDialog>(SoftProofHost());
  fSoftProofDialog = window.get();
  proofcore::SetOpenSoftProofWindowFinder(
      [this]() -> proofcore::SkippedFilesWarner* { return dynamic_cast<SoftProofDialog*>(fSoftProofDialog); });
  // Whatever ends the run (an error passes on to the caller), the window is
  // closed and the application forgets it.
  struct Forget {
    App& app;
    std::shared_ptr<SoftProofDialog> window;
    ~Forget() {
      proofcore::SetOpenSoftProofWindowFinder(nullptr);
      if (app.fSoftProofDialog == window.get()) app.fSoftProofDialog = nullptr;
      window->Close();
    }
  };
  {
    Forget forget{*this, window};
    window->DoInitialLoad();
    window->ShowModal();
  }

  // Back from the classic wizard's soft-proof start page; a wizard that is
  // not open is not made just to ask it.
  if (!ClassicWizardExists()) return;
  auto* wizard = dynamic_cast<::AppDialog*>(AppDialog ? AppDialog : mMainAppWindow);
  if (!wizard || wizard->PagePanel1().CurrentIndex() != kSoftProofStartPage) return;
  if (WizardPage* page = wizard->PagePanel1().CurrentPage()) page->WP_Back();
}

fw::FolderItem App::DoPromptGetImageFile() {
  MyOpenDialogMBS dialog;
  dialog.SetKind(MyOpenDialogMBS::kImages);
  dialog.showsHiddenFiles = false;
  dialog.allowsMultipleSelection = false;
  dialog.canChooseDirectories = false;
  dialog.canChooseFiles = true;
  dialog.actionButtonLabel = Vask3_10_Strings::IDS_Continue();
  dialog.cancelButtonLabel = QVN_21_Strings::kCancel();
  dialog.title = DunmorStrings::kSelectImageFile();
  if (dialog.ShowDialog() && dialog.FileCount() > 0) return dialog.Files(0);
  return fw::FolderItem();
}

::AppDialog* App::ClassicWizard() const { return dynamic_cast<::AppDialog*>(mMainAppWindow); }

::AppDialog* App::NewClassicWizard() {
  std::shared_ptr<::AppDialog> wizard = ::AppDialog::Instance();
  mMainAppWindow = wizard.get();
  return wizard.get();
}

void App::ClassicWizardClosed(::AppDialog& wizard) {
  if (mMainAppWindow == &wizard) mMainAppWindow = nullptr;
  if (!Globals::gGammaTracker.IsNil()) plugins::LoadAllLUTs(Globals::gGammaTracker);
  AppDialogExists = false;
  if (AppDialogOmbrix) AppDialogOmbrix->Show();
}

void App::GoDisplayAnalysis(fw::Window& mainWindow) {
  PXR_Timer::New(mainWindow, [this] { DoActivate(); })->GoDisplayAnalysis();
}
