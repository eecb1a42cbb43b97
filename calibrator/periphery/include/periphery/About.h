// The about window: the splash picture with the copyright line and the
// licensed-technology notice, movable modal. Made anew for each showing (its
// creator places it, shows it modally and closes it); a click anywhere in it
// or its close box ends it. Opened with the Control key held, it also shows
// the versions of the libraries below the platform layer.
#pragma once

#include "fw/controls.h"
#include "fw/window.h"

class About : public fw::Window {
  bool settingsApplied_;

 public:
  About();

  fw::Label& m_Copyright;
  fw::Label& m_LSTAR;
  fw::Label& MBS_Version;

 protected:
  void Event_Opening() override;
  bool Event_MouseDown(int x, int y) override;

 private:
  bool ApplySettings();
};
