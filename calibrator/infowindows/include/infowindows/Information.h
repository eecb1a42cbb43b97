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
 public:
  Information();

  static constexpr int kWidth = 270, kHeight = 544;
  // The width in Russian and Japanese, whose numbers need wider columns.
  static constexpr int kWideWidth = 307;

  // The controls, in creation order.
  fw::Label& m_TxtInfoLuminance() const { return *m_TxtInfoLuminance_; }
  fw::Label& StaticText3() const { return *StaticText3_; }
  fw::Label& StaticText4() const { return *StaticText4_; }
  fw::Label& StaticText5() const { return *StaticText5_; }
  fw::Label& StaticText6() const { return *StaticText6_; }
  fw::Label& StaticText9() const { return *StaticText9_; }
  fw::Label& StaticText12() const { return *StaticText12_; }
  fw::Label& StaticText15() const { return *StaticText15_; }
  fw::Label& m_TxtDisplayName() const { return *m_TxtDisplayName_; }
  fw::Line& Line1() const { return *Line1_; }
  fw::Label& StaticText18() const { return *StaticText18_; }
  fw::Label& StaticText19() const { return *StaticText19_; }
  fw::Label& m_TxtBlackLevel() const { return *m_TxtBlackLevel_; }
  fw::Label& m_TxtLuminance() const { return *m_TxtLuminance_; }
  fw::Line& Line2() const { return *Line2_; }
  fw::Line& Line3() const { return *Line3_; }
  fw::Line& Line4() const { return *Line4_; }
  fw::Label& m_TxtWhitePointXCtl() const { return *m_TxtWhitePointXCtl_; }
  fw::Line& Line5() const { return *Line5_; }
  fw::Label& m_TxtWhitePointYCtl() const { return *m_TxtWhitePointYCtl_; }
  fw::Label& m_TxtPhosphorsXCtl() const { return *m_TxtPhosphorsXCtl_; }
  fw::Label& m_TxtPhosphorsYCtl() const { return *m_TxtPhosphorsYCtl_; }
  fw::Label& m_TxtColorTempDeltaCtl() const { return *m_TxtColorTempDeltaCtl_; }
  fw::Line& Line6() const { return *Line6_; }
  fw::Label& m_TxtGammaCtl() const { return *m_TxtGammaCtl_; }
  fw::Label& StaticText20() const { return *StaticText20_; }
  fw::Label& StaticText10() const { return *StaticText10_; }
  fw::PushButton& m_Help1() const { return *m_Help1_; }
  fw::PopupMenu& m_selectMonitorControl() const { return *m_selectMonitorControl_; }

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
  void Layout();
  void CreateControls();
  void _CreateControls0();
  // The interface language's code in upper case ("ENG", "RUS", ...).
  static std::string InterfaceLanguage();

  fw::Label* m_TxtInfoLuminance_ = nullptr;
  fw::Label* StaticText3_ = nullptr;
  fw::Label* StaticText4_ = nullptr;
  fw::Label* StaticText5_ = nullptr;
  fw::Label* StaticText6_ = nullptr;
  fw::Label* StaticText9_ = nullptr;
  fw::Label* StaticText12_ = nullptr;
  fw::Label* StaticText15_ = nullptr;
  fw::Label* m_TxtDisplayName_ = nullptr;
  fw::Line* Line1_ = nullptr;
  fw::Label* StaticText18_ = nullptr;
  fw::Label* StaticText19_ = nullptr;
  fw::Label* m_TxtBlackLevel_ = nullptr;
  fw::Label* m_TxtLuminance_ = nullptr;
  fw::Line* Line2_ = nullptr;
  fw::Line* Line3_ = nullptr;
  fw::Line* Line4_ = nullptr;
  fw::Label* m_TxtWhitePointXCtl_ = nullptr;
  fw::Line* Line5_ = nullptr;
  fw::Label* m_TxtWhitePointYCtl_ = nullptr;
  fw::Label* m_TxtPhosphorsXCtl_ = nullptr;
  fw::Label* m_TxtPhosphorsYCtl_ = nullptr;
  fw::Label* m_TxtColorTempDeltaCtl_ = nullptr;
  fw::Line* Line6_ = nullptr;
  fw::Label* m_TxtGammaCtl_ = nullptr;
  fw::Label* StaticText20_ = nullptr;
  fw::Label* StaticText10_ = nullptr;
  fw::PushButton* m_Help1_ = nullptr;
  fw::PopupMenu* m_selectMonitorControl_ = nullptr;
};
