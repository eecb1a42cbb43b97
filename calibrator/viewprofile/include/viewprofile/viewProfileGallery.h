// The view-profile gallery: the proofing panel of the view-profile stage.
// Its before-and-after canvas shows the sample matrix (or the user's own
// image) rendered for the viewed display, after or before calibration as
// isCalibrated says; a pop-up chooses the standard samples or the custom
// image, "Open Custom" opens one, "Full Screen" shows the proof over the
// whole display, and a switch gives the card its dark look. The four frame
// lines surround a custom image. The proof/tune panel beside it
// (proofTune) is handed to the full-screen proof window.
#pragma once

#include <functional>
#include <memory>

#include "fw/controls.h"
#include "proofviews/OmbrixProofCanvas.h"
#include "proofviews/OmbrixProofContainer.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/labels.h"
#include "toolkit/separator.h"
#include "toolkit/switch.h"
#include "ui/popup_menu.h"

class viewProfileProofTuneParent;

class viewProfileGallery : public TavrelUI::OmbrixProofContainer {
 public:
  static constexpr int kWidth = 707, kHeight = 480;
  static constexpr int kFrameLineWidth = 4;
  static constexpr fw::Color kFrameLineColour = fw::ColorFromHex(0x7F7F7F);

  // Prepares the panel: pictures and transforms released, the canvas bound,
  // the working spaces scanned and the sample matrix built (a message for
  // each that fails), the frame lines styled. Nothing is loaded yet.
  viewProfileGallery();
  ~viewProfileGallery() override;

  // Setting stores and redraws the before/after canvas at once, erasing.
  bool isCalibrated() const { return calibrated_; }
  void SetIsCalibrated(bool calibrated);

  viewProfileProofTuneParent* proofTune() const { return proofTune_; }
  void SetProofTune(viewProfileProofTuneParent* panel) { proofTune_ = panel; }

  // The pop-up's entry: 0 the standard samples, 1 the custom image.
  int GalleryIndex() const;
  // Selects the entry; nothing for an index outside the entries. Quiet:
  // the pop-up's change handling is held off; otherwise the gallery reacts
  // as to the user's choice.
  void SetGalleryIndex(int index, bool quiet);

  TavrelUI::OmbrixProofCanvas& BeforeAfterCanvas() const { return *canvas_; }
  fw::Line& LineT() const { return *lineT_; }
  fw::Line& LineB() const { return *lineB_; }
  fw::Line& LineL() const { return *lineL_; }
  fw::Line& LineR() const { return *lineR_; }
  TavrelUI::OmbrixPopupMenu& menuGallery() const { return *menuGallery_; }
  TavrelUI::OmbrixButtonWithIcon& buttonOpenCustom() const { return *buttonOpenCustom_; }
  TavrelUI::OmbrixButtonWithIcon& buttonFullScreen() const { return *buttonFullScreen_; }
  TavrelUI::OmbrixSwitch& darkSwitch() const { return *darkSwitch_; }
  TavrelUI::OmbrixLabelContentSmall& labelDark() const { return *darkLabel_; }

  // Sample set: the sample rendered again for the display object and the
  // canvas redrawn; nothing while the custom image is chosen.
  void UpdateGallery();

  // The full-screen proof window closed, with the gallery's isCalibrated:
  // the stage that holds the gallery sets its calibrated switch to it.
  std::function<void(bool isCalibrated)> onFullScreenClosed;

  bool AfterCalibration() const override { return calibrated_; }
  // A drop while the standard samples are shown switches to the custom
  // image as a user's choice would.
  bool ShowUserImageAfterDrop() override;

 protected:
  // The stage's refresh: the current display when none is set, the dark
  // background from the preference "Dark_Mode", the sample reloaded while
  // the standard set is chosen.
  void Event_Update() override;

  Decoded DecodeImage(const fw::FolderItem& file, PictureMBS& target) override;
  std::optional<FrameLines> CustomFrameLines() const override { return FrameLines{lineT_, lineB_, lineL_, lineR_}; }
  Origin StageOrigin() const override;

 private:
  // The pop-up gets its two entries, "Standard Set" selected, when it opens.
  void menuGallery_Opening();
  void labelDark_Opening();
  void menuGallery_SelectionChanged();
  void buttonOpenCustom_Pressed();
  void buttonFullScreen_Pressed();
  void switchDark_ValueChanged();
  void showDarkLabel();
  // DoSetupInitialScaling for the picture, ignoring a missing one.
  void FitTo(const PictureMBS& picture);

  bool calibrated_ = false;
  viewProfileProofTuneParent* proofTune_ = nullptr;
  TavrelUI::OmbrixProofCanvas* canvas_ = nullptr;
  fw::Line *lineT_ = nullptr, *lineB_ = nullptr, *lineL_ = nullptr, *lineR_ = nullptr;
  TavrelUI::OmbrixPopupMenu* menuGallery_ = nullptr;
  TavrelUI::OmbrixButtonWithIcon *buttonOpenCustom_ = nullptr, *buttonFullScreen_ = nullptr;
  TavrelUI::OmbrixSeparator *separatorOne_ = nullptr, *separatorTwo_ = nullptr;
  TavrelUI::OmbrixLabelContentSmall* darkLabel_ = nullptr;
  TavrelUI::OmbrixSwitch* darkSwitch_ = nullptr;
};
