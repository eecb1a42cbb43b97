// The view-profile gallery: the proof image of the viewed display on a
// before/after canvas, captioned with its state, a dark-background switch
// and the full-screen button. isCalibrated says which state the canvas
// shows; the proof/tune panel beside it (proofTune) is handed to the
// full-screen proof window.
#pragma once

#include <functional>

#include "fw/canvas.h"
#include "proofviews/OmbrixProofContainer.h"
#include "toolkit/button.h"
#include "toolkit/labels.h"
#include "toolkit/switch.h"

class viewProfileProofTuneParent;

class viewProfileGallery : public TavrelUI::OmbrixProofContainer {
 public:
  static constexpr int kWidth = 707, kHeight = 480;

  viewProfileGallery();

  // Setting stores and redraws the before/after canvas at once.
  bool isCalibrated() const { return calibrated_; }
  void SetIsCalibrated(bool calibrated);

  viewProfileProofTuneParent* proofTune() const { return proofTune_; }
  void SetProofTune(viewProfileProofTuneParent* panel) { proofTune_ = panel; }

  fw::Canvas& beforeAfter() const { return *canvas_; }
  TavrelUI::OmbrixButton& buttonFullScreen() const { return *buttonFullScreen_; }
  TavrelUI::OmbrixSwitch& darkSwitch() const { return *darkSwitch_; }

  // The full-screen proof window closed, with the gallery's isCalibrated:
  // the stage that holds the gallery sets its calibrated switch to it.
  std::function<void(bool isCalibrated)> onFullScreenClosed;

 protected:
  // The stage's refresh: the current display when none is set, the dark
  // background from the preference "Dark_Mode", the images rebuilt.
  void Event_Update() override;

 private:
  void buttonFullScreen_Pressed();
  void paintBeforeAfter(fw::Graphics& g);
  void showDarkLabel();

  bool calibrated_ = true;
  viewProfileProofTuneParent* proofTune_ = nullptr;
  fw::Canvas* canvas_ = nullptr;
  TavrelUI::OmbrixLabelContent* darkLabel_ = nullptr;
  TavrelUI::OmbrixSwitch* darkSwitch_ = nullptr;
  TavrelUI::OmbrixButton* buttonFullScreen_ = nullptr;
};
