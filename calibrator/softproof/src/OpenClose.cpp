// The soft-proof window's life: its opening (preferences, layout, display,
// hooks, texts, the backing file, pop-ups, tools, placement), the default
// content, the redraws on activation, the Close button, the closing, the
// settings dialog and the help page.

#include <memory>
#include <string>

#include "fw/services.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "softproof/AdvancedSoftProofSettings.h"
#include "softproof/PictureBuffers.h"
#include "softproof/SoftProofDialog.h"
#include "texts/DunmorStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr const char* kNoContent = "e-mpty";
constexpr int64_t kCentred = 1;

// The six soft-proof keys as the opening reads them. Without a preference
// file (tools that show the window alone) the defaults stand.
struct SoftProofPrefs {
  std::string workingSpace = "Adobe RGB";
  bool includeSubfolders = true;
  std::string contentPath;  // "" for none
  int64_t red = 127, green = 127, blue = 127;
};

SoftProofPrefs ReadSoftProofPrefs() {
  SoftProofPrefs p;
  const std::shared_ptr<XmlPreferences> prefs = Globals::gNewPrefs;
  if (!prefs) return p;
  p.workingSpace = prefs->GetValue("SoftProofWorkingSpaceName");
  if (p.workingSpace.empty()) {
    // The defaults into memory (nothing is written), then read again: a key
    // the file lacks reads its default, one it holds reads as stored.
    prefs->SetDefaultDunmorValues();
    p.workingSpace = prefs->GetValue("SoftProofWorkingSpaceName");
  }
  p.includeSubfolders = prefs->GetValueBoolean("SoftProofIncludeSubfolders");
  const std::string path = prefs->GetValue("defaultSPContentPath");
  p.contentPath = fw::EqualsIgnoringCase(path, kNoContent) ? std::string() : path;
  p.red = prefs->GetValueInteger("GamutWarningColorRed");
  p.green = prefs->GetValueInteger("GamutWarningColorGreen");
  p.blue = prefs->GetValueInteger("GamutWarningColorBlue");
  return p;
}

uint8_t Component(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

fw::FolderItem SoftProofDialog::PreferencesFolder() {
  return PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder());
}

void SoftProofDialog::Open() {
  fStopImports = std::make_shared<bool>(false);
  // The classic look (background painted by the window, labels in the
  // classic text colour) is HackWindow's opening, which ran first.
  fAllowShiftTimers = true;
  IconCanvas()->SetBackdrop(HasRunningApp() ? RunningApp().GetTavrelIcon() : fw::Picture());
  ShiftTimer()->SetEnabled(false);

  DoChooseLayout();
  ProgressBar1()->SetTop(ImageName()->Top());
  ProgressLabel()->SetTop(ImageName()->Top());
  fIgnoreConversionTransform = false;

  const SoftProofPrefs prefs = ReadSoftProofPrefs();
  fDefaultWorkingSpaceName = prefs.workingSpace;

  fApplyDisplayProfileToPreviews24 = true;
  fSampleSizeIndex = 2;
  SampleSizePopup()->SetListIndex(static_cast<int>(fSampleSizeIndex));

  fShowDisplayProfileName = false;
  fDisplayProfile.reset();
  fMyScreen = 0;
  DoFindMyScreen(true);
  DoUpdateTitle();

  fIncludeSubfolders = prefs.includeSubfolders;
  fDragAndDropRefreshTimer = std::make_unique<proofcore::WindowRefreshTimer>(*this, 400);
  FileListBox()->HookInto(*this);
  OurSoftProofCanvas()->HookInto(*this);
  OurSoftProofCanvas()->SaveShape();
  OurSoftProofCanvas()->SetAspectRatio();
  // The tool buttons' pictures are set when the controls are made.

  // The drop area takes the canvas's place, its top included, so that it is
  // in view while the list is empty.
  AlignEmptyRect();
  PromptText()->SetText(DunmorStrings::kSoftProofPromptNoHelp());
  // The list keeps its rows in the order they are added: the framework's
  // list sorts only when asked to.

  // A backing file left from an earlier run goes; a failure is not told.
  const fw::FolderItem vmFolder = fHost.vmFolder.IsValid() ? fHost.vmFolder : PreferencesFolder();
  fOriginalImageVMFile = vmFolder.IsValid() ? vmFolder.Child(kVMFileName) : fw::FolderItem();
  if (fOriginalImageVMFile.IsValid() && fOriginalImageVMFile.Exists() && !fOriginalImageVMFile.IsFolder())
    softproof::DiscardBackingFile(fOriginalImageVMFile);
  softproof::DiscardLeftoverBackingFiles(vmFolder, kVMFileName);

  fRefreshingUI = false;
  fIsBlackingOutPreviews = false;
  DoClearMouseListTracking();
  // The name filter reports each change as it is typed (its TextChange).
  DoFillProfilesPopup();
  SourceButton()->SetCaption(DunmorStrings::kAddImages());
  AdvancedSettingsButton()->SetCaption(AdvancedSettingsButton()->Caption() + "...");

  fRefreshingUI = false;
  fIsMagnifierTool = true;
  fIsHandTool = false;
  fMagnifyMode = 0;
  HandButton()->DoUnselect();
  MagnifierButton()->DoSelect();

  fIsTIFF = false;
  fIsJPEG = false;
  ImageName()->SetText("");
  ShowImageControls(false);
  fIsSaving = false;
  DoClearFileListDisplay();
  DoFillWorkingSpacePopup();
  fDefaultContentPath = prefs.contentPath;
  fGamutWarningColor = fw::RGB(Component(prefs.red), Component(prefs.green), Component(prefs.blue));
  if (kIsBigSurOrLater) DoFillProfilesPopup();

  // Placed centred on the display being calibrated.
  if (!Globals::gGamma.IsNil()) Utils::PositionWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), kCentred);
}

void SoftProofDialog::DoInitialLoad() {
  ShiftTimer()->SetEnabled(fAllowShiftTimers);
  if (!DoLoadFromDefaultPath()) Alert(DunmorStrings::kErrNoDefaultSoftProofContent());
}

bool SoftProofDialog::DoLoadFromDefaultPath() {
  DeSelect();
  if (fDefaultContentPath.empty()) {
    ShowNumImages();
    return false;
  }
  // The stored path is outside input: only an absolute path names an item,
  // and the walk below enters each folder once.
  fw::FolderItem item;
  try {
    if (fDefaultContentPath.front() != '/') return false;
    item = fw::FolderItem(fDefaultContentPath);
  } catch (const std::exception&) {
    return false;
  }
  bool result = false;
  if (item.Exists()) {
    AddFolderItem(item);  // refused images are counted, not told
    DoFilterFileList("");
    if (FileListBox()->RowCount() > 0) FileListBox()->SetListIndex(0);
    result = true;
  }
  ShowNumImages();
  return result;
}

void SoftProofDialog::Activate() {
  if (fRefreshingUI || fIsSaving) return;
  // The canvas is marked for repainting; it paints with the window's next
  // update, not inside the activation.
  OurSoftProofCanvas()->Refresh(false);
}

void SoftProofDialog::DoFinished() {
  *fStopImports = true;
  EndDecodeUnderWay();
  DoClearFileListDisplay();
  ImageName()->SetText("");
  ShiftTimer()->SetEnabled(false);
  fOriginalImageMBS.reset();  // the backing file's name is kept
  fJPEGImporter.reset();
  fPNGReader.reset();
  Hide();
}

void SoftProofDialog::Event_Closing() {
  *fStopImports = true;
  EndDecodeUnderWay();
  fOriginalImageMBS.reset();
  DoFreeImageCrop();
  // The backing file can hold gigabytes of a picture no one shows any more:
  // it goes with the window rather than at the next opening, without making
  // the closing (or the program's end) wait for the file system to free them.
  if (fOriginalImageVMFile.IsValid() && fOriginalImageVMFile.Exists() && !fOriginalImageVMFile.IsFolder())
    softproof::DiscardBackingFile(fOriginalImageVMFile);
  ShiftTimer()->SetEnabled(false);
  if (fWindowMovedTimer) fWindowMovedTimer->Stop();
}

void SoftProofDialog::AdvancedSettingsButton_Action() {
  auto settings = fw::NewWindow<AdvancedSoftProofSettings>();
  settings->FinishInit(*this);
  settings->ShowModal();
  settings->Close();
}

std::string SoftProofDialog::HelpAddress() {
  // The scheme and host of the built help address; the path is fixed.
  const std::string help = Vask3_10_Strings::IDS_URL_HelpX2();
  const size_t scheme = help.find("://");
  const size_t path = scheme == std::string::npos ? std::string::npos : help.find('/', scheme + 3);
  const std::string site = path == std::string::npos ? help : help.substr(0, path);
  return site + "/learnabouttavrel24-device-preview";
}

void SoftProofDialog::HelpButton_Action() {
  const std::string address = HelpAddress();
  // Only a web address reaches the desktop's URL service.
  if (fw::BeginsWithIgnoringCase(address, "https://") || fw::BeginsWithIgnoringCase(address, "http://"))
    fw::Workspace().OpenURL(address);
}
