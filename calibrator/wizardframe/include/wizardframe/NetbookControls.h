// The small-screen controls window: Back and Next of the classic wizard in a
// small floating window, for displays too small to show the wizard's own
// buttons. Built hidden; shown and hidden by the application
// (App::ShowNetBookWindow, App::HideNetbookWindow). The buttons step the
// wizard once the classic wizard window is built; until then they do
// nothing.
#pragma once

#include "fw/controls.h"
#include "fw/window.h"

class NetbookControls : public fw::Window {
  bool settingsApplied_;

 public:
  NetbookControls();

  fw::PushButton& PB_Back;
  fw::PushButton& PB_Next;

 private:
  bool ApplySettings();
};
