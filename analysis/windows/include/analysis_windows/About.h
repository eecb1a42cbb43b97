// The analysis application's about window, one per opening, shown modally:
// the splash artwork as backdrop, the main application's name and short
// version in the title ("TavrelX" written "Tavrel X2 "), the copyright and
// licensed-technology notices, and, while the Control key (the framework's
// meta modifier) is held as it opens, the versions of the libraries the
// program stands on. Placed a quarter down the main screen; a click
// anywhere in it closes it.
#pragma once

#include <string>

#include "fw/controls.h"
#include "fw/window.h"

class About : public fw::Window {
 public:
  About();

  // The title of an application name and version: name, a blank, version,
  // every "TavrelX" (any case) replaced by "Tavrel X2 ".
  static std::string TitleFor(const std::string& name, const std::string& version);
  // "Qt …, lcms2 …, libusb …, libzip …".
  static std::string LibraryVersions();

 private:
  bool settingsApplied_;  // the window's settings, made before its controls

 public:
  fw::Label& MBS_Version;
  fw::Label& m_Copyright;
  fw::Label& m_LSTAR;

 protected:
  void Event_Opening() override;
  bool Event_MouseDown(int x, int y) override;

 private:
  bool ApplySettings();
};
