// The small-screen controls window: Back and Next of the classic wizard in a
// small floating window, for displays too small to show the wizard's own
// buttons. Built hidden; shown and hidden by the application
// (App::ShowNetBookWindow, App::HideNetbookWindow). Next and Back run
// onNextPressed and onBackPressed, which the application points at the main
// window's PressNextButton and PressBackButton; unset, they do nothing.
#pragma once

#include <functional>

#include "fw/controls.h"
#include "fw/window.h"

class NetbookControls : public fw::Window {
  bool settingsApplied_;

 public:
  NetbookControls();

  fw::PushButton& PB_Back;
  fw::PushButton& PB_Next;

  std::function<void()> onBackPressed;
  std::function<void()> onNextPressed;

 private:
  bool ApplySettings();
};
