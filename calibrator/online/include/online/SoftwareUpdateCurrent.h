// The up-to-date window: after a check the user asked for found nothing
// newer, it says so and shows the installed version beside the latest one
// the server reported. 659 × 249, movable modal without title-bar buttons,
// centred on the main screen, painted in the classic colours. OK answers
// Escape (not Return) and closes the window. The opener fills mLatest.
#pragma once

#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/window.h"

class SoftwareUpdateCurrent : public fw::Window {
  bool layoutApplied_;

 public:
  SoftwareUpdateCurrent();

  fw::PushButton& PB_OK1;
  fw::Label& ScreenTitle;
  fw::Canvas& Canvas1;
  fw::Label& mLatest;
  fw::Label& mCurrent;
  fw::Label& StaticText2;

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  bool Layout();
  void PB_OK1_Action();
  void mCurrent_Open();
};
