#include "viewprofile/viewProfileGallery.h"

#include "fw/services.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/XmlPreferences.h"
#include "softproof/ProofImageDecode.h"
#include "toolkit/lock_update.h"

namespace S = TavrelUI::Strings;

viewProfileGallery::viewProfileGallery() {
  menuGallery_ = &Add<TavrelUI::OmbrixPopupMenu>("menuGallery", 9, 11, 150, 38);
  menuGallery_->AddItem(std::make_shared<TavrelUI::OmbrixPopupMenuItem>(S::ViewProfile::StandardText()));
  menuGallery_->AddItem(std::make_shared<TavrelUI::OmbrixPopupMenuItem>(S::ViewProfile::CustomText()));
  {
    TavrelUI::ScopedLockUpdate lock(*menuGallery_);
    menuGallery_->SetSelectedItem(menuGallery_->ItemAt(0));
  }
  menuGallery_->onSelectionChanged = [this] { menuGallery_SelectionChanged(); };
  buttonFullScreen_ = &Add<TavrelUI::OmbrixButton>("buttonFullScreen", 337, 20, 160, 24);
  buttonFullScreen_->SetText(S::ProfileView::Gallery::FullScreenButton());
  buttonFullScreen_->SetType(TavrelUI::OmbrixButton::Types::Outlined);
  buttonFullScreen_->onPressed = [this] { buttonFullScreen_Pressed(); };
  darkSwitch_ = &Add<TavrelUI::OmbrixSwitch>("switchDark", 513, 20, 48, 24);
  darkSwitch_->onValueChanged = [this] {
    SetIsDark(darkSwitch_->Value());
    showDarkLabel();
    if (GalleryIndex() == 0) DoReloadImage();
  };
  darkLabel_ = &Add<TavrelUI::OmbrixLabelContent>("labelDark", 565, 22, 129, 20);
  showDarkLabel();
  canvas_ = &Add<TavrelUI::OmbrixProofCanvas>("BeforeAfterCanvas", 89, 63, 524, 406);
  lineT_ = &Add<fw::Line>("LineT", 0, 0, 1, 1);
  lineB_ = &Add<fw::Line>("LineB", 0, 0, 1, 1);
  lineL_ = &Add<fw::Line>("LineL", 0, 0, 1, 1);
  lineR_ = &Add<fw::Line>("LineR", 0, 0, 1, 1);
  for (fw::Line* line : {lineT_, lineB_, lineL_, lineR_}) line->SetVisible(false);

  // The panel's preparation, in its order.
  DoUnloadPreviews();
  fTransformNormalDirty = true;
  fEmbeddedProfile.clear();
  fTransformNormal.reset();
  fTransformConversion.reset();
  fDisplayTransformCache.Clear();
  DoUnloadUserPreviews();
  fWhichImage = 0;
  fCanvas = canvas_;
  canvas_->HookInto(*this);
  // The canvas's shape is its fit's starting point before it has opened.
  canvas_->SaveShape();
  canvas_->SetAspectRatio();
  if (!DoInitWorkingSpaces()) fw::MsgBox("Couldn't init working spaces!");
  if (!DoBuildMatrixArray()) fw::MsgBox("Couldn't load a matrix image!");
  for (fw::Line* line : {lineT_, lineB_, lineL_, lineR_}) {
    line->SetThickness(kFrameLineWidth);
    line->SetLineColor(kFrameLineColour);
  }
  fFullScreenWindow = nullptr;
}

viewProfileGallery::~viewProfileGallery() {
  DoUnloadPreviews();
  DoUnloadUserPreviews();
  fTransformNormalDirty = true;
  fTransformNormal.reset();
  fTransformConversion.reset();
  fDisplayTransformCache.Clear();
}

void viewProfileGallery::SetIsCalibrated(bool calibrated) {
  calibrated_ = calibrated;
  canvas_->Refresh(true);
}

int viewProfileGallery::GalleryIndex() const { return menuGallery_->IndexOf(menuGallery_->SelectedItem()); }

void viewProfileGallery::SetGalleryIndex(int index, bool quiet) {
  if (index < 0 || index > menuGallery_->LastItemIndex()) return;
  if (quiet) {
    TavrelUI::ScopedLockUpdate lock(*menuGallery_);
    menuGallery_->SetSelectedItem(menuGallery_->ItemAt(index));
  } else {
    menuGallery_->SetSelectedItem(menuGallery_->ItemAt(index));
  }
}

bool viewProfileGallery::ShowUserImageAfterDrop() {
  if (GalleryIndex() != 0) return false;
  SetGalleryIndex(1, false);
  return true;
}

void viewProfileGallery::menuGallery_SelectionChanged() {
  if (GalleryIndex() == 1) {
    // The custom entry asks for a file while there is no image to show (or
    // its file is gone); cancelled, the standard entry comes back.
    if (!HasCustomImage() && !DoOpenImageFileDialog()) {
      SetGalleryIndex(0, true);
      return;
    }
    fWhichImage = 1;
    DoSetupInitialScaling(fUserPictureMBS ? fUserPictureMBS->Width() : 0,
                          fUserPictureMBS ? fUserPictureMBS->Height() : 0);
  } else {
    fWhichImage = 0;
    DoSetupInitialScaling(fPrintPreviewPictureMBS ? fPrintPreviewPictureMBS->Width() : 0,
                          fPrintPreviewPictureMBS ? fPrintPreviewPictureMBS->Height() : 0);
  }
  canvas_->Refresh(true);
}

void viewProfileGallery::Event_Update() {
  if (GammaObject().IsNil()) SetGammaObject(Globals::gGamma);
  const bool dark = Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("Dark_Mode");
  {
    TavrelUI::ScopedLockUpdate lock(*darkSwitch_);
    darkSwitch_->SetValue(dark);
  }
  SetIsDark(dark);
  showDarkLabel();
  if (GalleryIndex() == 0) DoReloadImage();
  OmbrixProofContainer::Event_Update();
}

viewProfileGallery::Decoded viewProfileGallery::DecodeImage(const fw::FolderItem& file, PictureMBS& target) {
  softproof::ImportHost host;
  host.alert = fHost.alert;
  softproof::JPEGImporterMBS jpeg;
  softproof::PNGReaderMBS png;
  const softproof::DecodedProofImage decoded =
      softproof::DecodeProofImage(file, target, fEmbeddedProfile, jpeg, png, host);
  return {decoded.kind, decoded.read, decoded.width, decoded.height};
}

viewProfileGallery::Origin viewProfileGallery::StageOrigin() const {
  const fw::Control* stage = Parent();
  return stage ? Origin{stage->Left(), stage->Top()} : Origin{};
}

void viewProfileGallery::buttonFullScreen_Pressed() {
  // The full-screen proof window belongs to the proofing screens; until it
  // opens from here the press ends as its closing does.
  if (fw::Window* window = TrueWindow()) window->SetMenuBarVisible(true);
  if (onFullScreenClosed) onFullScreenClosed(calibrated_);
}

void viewProfileGallery::showDarkLabel() {
  // "#1" in the label stands for the switch's state.
  std::string text = S::ProfileView::Gallery::DarkModeLabel();
  const size_t at = text.find("#1");
  if (at != std::string::npos) text.replace(at, 2, darkSwitch_->Value() ? S::Common::OnText() : S::Common::OffText());
  darkLabel_->SetText(text);
}
