// The about window: the application's name and version and OK, movable
// modal. Made anew for each showing (its creator places it, shows it
// modally and closes it); OK and Return end it by hiding the window.
#pragma once

#include "fw/controls.h"
#include "fw/window.h"

class About : public fw::Window {
  bool settingsApplied_;

 public:
  About();

  fw::Label& AppName;
  fw::Label& Version;
  fw::PushButton& OKButton;

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  bool ApplySettings();
};
