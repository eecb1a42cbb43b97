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
 public:
  SoftwareUpdateCurrent();

  fw::PushButton& PB_OK1() const { return *PB_OK1_; }
  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  fw::Canvas& Canvas1() const { return *Canvas1_; }
  fw::Label& mLatest() const { return *mLatest_; }
  fw::Label& mCurrent() const { return *mCurrent_; }
  fw::Label& StaticText2() const { return *StaticText2_; }

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void PB_OK1_Action();
  void mCurrent_Open();

 private:
  // The controls, set as they are created.
  fw::PushButton* PB_OK1_ = nullptr;
  fw::Label* ScreenTitle_ = nullptr;
  fw::Canvas* Canvas1_ = nullptr;
  fw::Label* mLatest_ = nullptr;
  fw::Label* mCurrent_ = nullptr;
  fw::Label* StaticText2_ = nullptr;
};
