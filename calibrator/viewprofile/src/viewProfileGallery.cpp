/*
 * Runs the picture panel: a menu of standard (0) and custom (1) image, buttons to open a file and
 * go full screen, a dark switch and the canvas. A choice sets fWhichImage, fits the canvas to the
 * picture and repaints; the base container supplies the loading and rendering. Code that moves the
 * menu or the switch under a ScopedLockUpdate does the follow-up work itself, because the change
 * handler is held back. Event_Update takes over the global display and the dark preference. Full
 * screen runs as a modal window, and the view left there is reported through onFullScreenClosed.
 */
#include "viewprofile/viewProfileGallery.h"

#include "fw/application.h"
#include "fw/services.h"
#include "fw/text.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "periphery/Pictures.h"
#include "prefs/XmlPreferences.h"
#include "softproof/ProofImageDecode.h"
#include "toolkit/lock_update.h"
#include "viewprofile/ombrixProofFullScreenWindow.h"

namespace S = TavrelUI::Strings;

viewProfileGallery::viewProfileGallery() {
  menuGallery_ = &Add<TavrelUI::OmbrixPopupMenu>("menuGallery", 9, 11, 150, 38);
  menuGallery_->onOpening = [this] { menuGallery_Opening(); };
  menuGallery_->onSelectionChanged = [this] { menuGallery_SelectionChanged(); };
  buttonOpenCustom_ = &Add<TavrelUI::OmbrixButtonWithIcon>("buttonOpenCustom", 165, 20, 160, 24);
  buttonOpenCustom_->SetIcon(image_view_open());
  buttonOpenCustom_->SetText(S::ProfileView::Gallery::OpenCustomButton());
  buttonOpenCustom_->SetAlignment(fw::TextAlignment::Center);
  buttonOpenCustom_->onPressed = [this] { buttonOpenCustom_Pressed(); };
  separatorOne_ = &Add<TavrelUI::OmbrixSeparator>("separatorOne", 329, 11, 3, 38);
  buttonFullScreen_ = &Add<TavrelUI::OmbrixButtonWithIcon>("buttonFullScreen", 337, 20, 160, 24);
  buttonFullScreen_->SetIcon(image_view_fullscreen());
  buttonFullScreen_->SetText(S::ProfileView::Gallery::FullScreenButton());
  buttonFullScreen_->SetAlignment(fw::TextAlignment::Center);
  buttonFullScreen_->onPressed = [this] { buttonFullScreen_Pressed(); };
  separatorTwo_ = &Add<TavrelUI::OmbrixSeparator>("separatorTwo", 504, 11, 3, 38);
  darkSwitch_ = &Add<TavrelUI::OmbrixSwitch>("switchDark", 513, 20, 48, 24);
  darkSwitch_->onValueChanged = [this] { switchDark_ValueChanged(); };
  darkLabel_ = &Add<TavrelUI::OmbrixLabelContentSmall>("labelDark", 565, 22, 129, 20);
  darkLabel_->SetTextColor(fw::ColorFromHex(0x000000));
  darkLabel_->onOpening = [this] { labelDark_Opening(); };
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
  // The container learns its canvas before the canvas is hooked to the panel, so from then on each
  // can reach the other.
  fCanvas = canvas_;
  canvas_->HookInto(*this);
  // The canvas's shape is its fit's starting point before it has opened.
  canvas_->SaveShape();
  canvas_->SetAspectRatio();
  // A failure here or in the matrix images is only reported; the panel is still built.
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
  // Only the flag changes and the canvas repaints; no rendering is made anew here.
  calibrated_ = calibrated;
  canvas_->Refresh(true);
}

int viewProfileGallery::GalleryIndex() const { return menuGallery_->IndexOf(menuGallery_->SelectedItem()); }

// Selects a menu entry; an index outside the menu is ignored, so with the two entries 0 and 1 a 2
// changes nothing. Quiet holds the lock, which keeps menuGallery_SelectionChanged from running;
// callers use it when the picture needs no further work. Otherwise that handler fits and repaints.
void viewProfileGallery::SetGalleryIndex(int index, bool quiet) {
  if (index < 0 || index > menuGallery_->LastItemIndex()) return;
  if (quiet) {
    TavrelUI::ScopedLockUpdate lock(*menuGallery_);
    menuGallery_->SetSelectedItem(menuGallery_->ItemAt(index));
  } else {
    menuGallery_->SetSelectedItem(menuGallery_->ItemAt(index));
  }
}

// True when the menu moved from standard to custom, whose handler then fits and repaints. With
// custom already selected nothing happens here, and false tells the caller so.
bool viewProfileGallery::ShowUserImageAfterDrop() {
  if (GalleryIndex() != 0) return false;
  SetGalleryIndex(1, false);
  return true;
}

void viewProfileGallery::FitTo(const PictureMBS& picture) {
  // Without a picture the canvas keeps its present fit.
  if (picture) DoSetupInitialScaling(picture->Width(), picture->Height());
}

void viewProfileGallery::menuGallery_Opening() {
  auto entry = [](const std::string& text, int64_t tag) {
    auto item = std::make_shared<TavrelUI::OmbrixPopupMenuItem>(text);
    // UpdateGallery recognises the standard entry by its tag 0, not by its text, which comes from
    // the string table.
    item->SetTag(fw::Variant(tag));
    return item;
  };
  menuGallery_->AddItem(entry(S::ViewProfile::StandardText(), 0));
  menuGallery_->AddItem(entry(S::ViewProfile::CustomText(), 1));
  // Locked, so that the first selection doesn't run the change handler while the panel is still
  // opening.
  TavrelUI::ScopedLockUpdate lock(*menuGallery_);
  menuGallery_->SetSelectedItem(menuGallery_->ItemAt(0));
}

void viewProfileGallery::labelDark_Opening() { showDarkLabel(); }

void viewProfileGallery::menuGallery_SelectionChanged() {
  const int index = GalleryIndex();
  if (index < 0) return;
  if (index == 1) {
    // The custom entry asks for a file while there is no image to show (or
    // its file is gone); cancelled, the standard entry comes back.
    if (!HasCustomImage() && !DoOpenImageFileDialog()) {
      // Quiet, because neither fWhichImage nor the fit has been touched yet: only the menu has to
      // go back.
      SetGalleryIndex(0, true);
      return;
    }
    fWhichImage = 1;
    FitTo(fUserPictureMBS);
  } else {
    fWhichImage = index;
    FitTo(fPrintPreviewPictureMBS);
  }
  canvas_->Refresh(true);
}

void viewProfileGallery::buttonOpenCustom_Pressed() {
  // Cancelling leaves the image, the menu and the fit as they were.
  if (!DoOpenImageFileDialog()) return;
  fWhichImage = 1;
  if (GalleryIndex() != 0) {
    canvas_->Refresh(true);
    return;
  }
  FitTo(fUserPictureMBS);
  // Quiet, as the picture has just been fitted here and the menu only has to catch up.
  SetGalleryIndex(1, true);
}

// Carries the switch's value to the container, the label and the two buttons, then brings the
// picture up to date. Event_Update also calls it directly, so it reads the switch and takes no
// argument.
void viewProfileGallery::switchDark_ValueChanged() {
  const bool dark = darkSwitch_->Value();
  SetIsDark(dark);
  showDarkLabel();
  darkLabel_->SetTextColor(fw::ColorFromHex(dark ? 0xFEFEFE : 0x010101));
  for (TavrelUI::OmbrixButtonWithIcon* button : {buttonFullScreen_, buttonOpenCustom_}) {
    // The light text colour is set only for the dark look; in the light one the custom colour is
    // switched off below, so the old value can stay.
    if (dark) button->SetTextColor(fw::ColorFromHex(0xFCDFE4));
    button->SetHasCustomColor(dark);
  }
  UpdateGallery();
}

// Reloads the picture only while the standard entry is selected. A custom image, or a menu with no
// selection, is left alone.
void viewProfileGallery::UpdateGallery() {
  const TavrelUI::OmbrixPopupMenu::Item selected = menuGallery_->SelectedItem();
  if (selected && selected->Tag() == fw::Variant(int64_t{0})) DoReloadImage();
}

void viewProfileGallery::Event_Update() {
  // A display set earlier is kept; the global one only fills a gap.
  if (GammaObject().IsNil()) SetGammaObject(Globals::gGamma);
  // A changed value brings the dark look with it (the switch's handler);
  // an unchanged one changes nothing.
  const bool dark = Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("Dark_Mode");
  if (darkSwitch_->Value() != dark) {
    TavrelUI::ScopedLockUpdate lock(*darkSwitch_);
    darkSwitch_->SetValue(dark);
  }
  // Compares the container's own state, since the locked switch did not run its handler. Example:
  // preference on, panel light: the switch is set quietly, IsDark is still false, and the handler
  // runs once, ending in UpdateGallery. When both agree, UpdateGallery is called directly, so
  // either way it runs once.
  if (IsDark() != dark) switchDark_ValueChanged();
  else UpdateGallery();
  OmbrixProofContainer::Event_Update();
}

// Decodes a file into target, with fEmbeddedProfile handed along for the profile. The two readers
// live for this one call, and alerts go through the panel's host.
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
  // However the view ends (a key, a click, an exception), the menu bar is
  // shown again and the stage's switch takes the view the user left.
  struct Back {
    // Declared first, so it is destroyed last: the window has finished and closed before the
    // pointer is cleared and the callback runs. It also runs on the early return below, so
    // onFullScreenClosed is called even when no window was shown.
    viewProfileGallery* gallery;
    ~Back() {
      gallery->fFullScreenWindow = nullptr;
      if (fw::Application* app = fw::Application::Current(); app && !app->MenuBarVisible())
        app->SetMenuBarVisible(true);
      if (gallery->onFullScreenClosed) gallery->onFullScreenClosed(gallery->calibrated_);
    }
  } back{this};
  // Without a calibrated rendering there is nothing to show full screen.
  std::shared_ptr<ombrixProofFullScreenWindow> window;
  if (PictureToDrawMBS(true)) window = fw::NewWindow<ombrixProofFullScreenWindow>(*this, GammaObject(), canvas_, proofTune_);
  if (!window) {
    Beep();
    return;
  }
  // A plain pointer that owns nothing; the shared pointers in this method keep the window alive,
  // and Back clears it.
  fFullScreenWindow = window.get();
  struct Finish {
    // Its own shared pointer keeps the window alive until DoFinish and Close have run, also when
    // ShowModal throws.
    std::shared_ptr<ombrixProofFullScreenWindow> window;
    ~Finish() {
      window->DoFinish();
      window->Close();
    }
  } finish{window};
  // Has to come before ShowModal, which holds this method until the view ends: the label's timer
  // must exist when the first key arrives.
  window->DoPresent();
  window->ShowModal();
}

// Used at the label's opening and after each change of the switch. It starts from the string table
// each time, because the text already shown no longer has the marker to replace.
void viewProfileGallery::showDarkLabel() {
  // Every "#1" in the label stands for the switch's state.
  std::string text = S::ProfileView::Gallery::DarkModeLabel();
  fw::ReplaceAll(text, "#1", darkSwitch_->Value() ? S::Common::OnText() : S::Common::OffText());
  darkLabel_->SetText(text);
}
