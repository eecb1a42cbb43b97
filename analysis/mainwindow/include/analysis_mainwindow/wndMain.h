// The analysis application's main window, in its least form: its title and
// a backlight pop-up and a Quit button on a plain window. Its Quit button
// and its closing end the application (the quit handler it is given:
// App.DoQuit); Return, Enter and Escape follow globals::ProcessKeyDown; the
// backlight pop-up sets globals::gSensorMode to the colorimeter's code of the
// row chosen. While it opens it takes (reads and deletes) the main
// application's start-up file and makes the display it names, by its
// record's name, the current one (globals::gGamma). The wizard's pages and
// the display choice come with the main window itself.
#pragma once

#include <functional>
#include <memory>

#include "fw/controls.h"
#include "fw/window.h"

class wndMain : public fw::Window {
 public:
  explicit wndMain(std::function<void()> quit);

  // The start-up file's display, when a record of that name is in the list.
  static void TakeStartupFile();

  fw::Label& PageTitle;
  fw::PopupMenu& BacklightPopup;
  fw::PushButton& QuitButton;

 protected:
  bool Event_KeyDown(const std::string& key) override;
  void Event_Closing() override;

 private:
  std::function<void()> quit_;
};
