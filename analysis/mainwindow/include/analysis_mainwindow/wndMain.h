// The analysis application's main window, in its least form: its title and
// a Quit button on a plain window. Its Quit button and its closing end the
// application (the quit handler it is given: App.DoQuit); Return, Enter and
// Escape follow globals::ProcessKeyDown. The wizard's pages, the display
// choice and the start-up hand-off file come with the main window itself.
#pragma once

#include <functional>
#include <memory>

#include "fw/controls.h"
#include "fw/window.h"

class wndMain : public fw::Window {
 public:
  explicit wndMain(std::function<void()> quit);

  fw::Label& PageTitle;
  fw::PushButton& QuitButton;

 protected:
  bool Event_KeyDown(const std::string& key) override;
  void Event_Closing() override;

 private:
  std::function<void()> quit_;
};
