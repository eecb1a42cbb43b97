// The instructions for calibrating a projector: the colorimeter goes on a
// tripod in front of the projection instead of onto a screen. An
// illustration with "Place Tavrel here" over the middle of the projection,
// and the instruction text. Shown modally on the display being calibrated;
// only OK closes it (Return, Enter and Escape push nothing).
//
// 842 × 498, movable modal without title-bar buttons, fixed size, in the
// classic colours. Its title is the newer interface's sensor-placement
// header, which the application hands over when it creates the window.
#pragma once

#include <string>

#include "dialogs/HackWindow.h"
#include "fw/canvas.h"
#include "fw/controls.h"

class ProjectorCalibrationInstructions : public HackWindow {
  bool settingsApplied_;

 public:
  explicit ProjectorCalibrationInstructions(const std::string& title);

  fw::Canvas& Canvas1;
  fw::Canvas& Canvas2;
  fw::Label& Message;
  fw::Label& m_Message1;
  fw::Label& m_Message;
  fw::PushButton& m_OK;

 protected:
  void Open() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  bool ApplySettings(const std::string& title);
  void m_OK_Action() { Close(); }
};
