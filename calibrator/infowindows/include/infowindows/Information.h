// The display information window (Tools > Information): a small floating
// window of the classic interface with the uncalibrated, target and
// calibrated values of one display's calibration — black and white
// luminance, white point, primaries, the colour differences of white and
// mid-grey, and gamma. With several displays a pop-up at its top chooses the
// display shown; with one, its name stands there.
//
// The user's window is held in Globals::gInfo while it is open; whatever
// changes the current display's calibration, target or curves calls
// SetInfo(nil) on it. The print commands build a hidden window of their own
// (not in gInfo) and draw it into the page while Globals::gPrinting is set,
// which makes it paint black on white.
//
// The window and its handlers are in Information.cpp, the content routine
// SetInfo in InformationContent.cpp.
#pragma once

#include <string>
#include <vector>

#include "dialogs/HackWindow.h"
#include "fw/controls.h"
#include "globals/PluginClasses.h"

class Information : public HackWindow {
  // The window's own settings, made before its controls.
  bool settingsApplied_;

 public:
  Information();

  static constexpr int kWidth = 270, kHeight = 544;
  // The width in Russian and Japanese, whose numbers need wider columns.
  static constexpr int kWideWidth = 307;

  // The controls, in creation order.
  fw::Label& m_TxtInfoLuminance;
  fw::Label& StaticText3;
  fw::Label& StaticText4;
  fw::Label& StaticText5;
  fw::Label& StaticText6;
  fw::Label& StaticText9;
  fw::Label& StaticText12;
  fw::Label& StaticText15;
  fw::Label& m_TxtDisplayName;
  fw::Line& Line1;
  fw::Label& StaticText18;
  fw::Label& StaticText19;
  fw::Label& m_TxtBlackLevel;
  fw::Label& m_TxtLuminance;
  fw::Line& Line2;
  fw::Line& Line3;
  fw::Line& Line4;
  fw::Label& m_TxtWhitePointXCtl;
  fw::Line& Line5;
  fw::Label& m_TxtWhitePointYCtl;
  fw::Label& m_TxtPhosphorsXCtl;
  fw::Label& m_TxtPhosphorsYCtl;
  fw::Label& m_TxtColorTempDeltaCtl;
  fw::Line& Line6;
  fw::Label& m_TxtGammaCtl;
  fw::Label& StaticText20;
  fw::Label& StaticText10;
  fw::PushButton& m_Help1;
  fw::PopupMenu& m_selectMonitorControl;

  // Fills the value labels, the name and the pop-up's visibility from the
  // display given, or from the current display when it is nil. Called with
  // nil while the pop-up shows another display than the current one, it
  // changes nothing (the user is looking at that display).
  void SetInfo(const plugins::Lumtra& display);
  // The text size a label's text needs in the interface language: 12 points
  // in Russian, unchanged otherwise.
  void FitTextIntoArea(fw::Label& label);

  // The pop-up's handlers: filling it with the displays (the current one
  // selected), and showing the display of the chosen row.
  void m_selectMonitorControl_Open();
  void m_selectMonitorControl_Change();
  void m_Help1_Action() {}

 protected:
  // HackWindow's Open and Paint.
  void Open() override;
  void Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_Closing() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  bool ApplySettings();
  void SetUpControls();
  // The interface language's code in upper case ("ENG", "RUS", ...).
  static std::string InterfaceLanguage();
};
