// The classic maintenance window, which start-up opens when the Control key
// is held down as it begins. So far it holds only OK, which closes it; the
// maintenance commands come with the information windows.
#pragma once

#include "dialogs/HackWindow.h"
#include "fw/controls.h"

class Utility : public HackWindow {
  bool settingsApplied_;

 public:
  Utility();

  fw::PushButton& PB_OK;

 protected:
  bool Event_KeyDown(const std::string& key) override;

 private:
  bool ApplySettings();
};
