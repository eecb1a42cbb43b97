// The colorimeter tool window (Tools > Colorimeter): a large colour patch
// that the user sets by typing R, G and B or with the colour picker, and
// single readings of that patch shown as XYZ, xyY, Lab, Luv, colour
// temperature with its distance from the daylight locus, and luminance.
//
// The patch is filled with the typed values as they are, with no colour
// management, so the display receives exactly those drive levels; the
// window keeps the colour space of the display that shows it, read when it
// opens and again once a move has ended. A reading uses the display type
// chosen in the pop-up, which the window takes from the record of the
// display under it when it opens.
//
// There is at most one window, held in Globals::gColorimeter while it is
// open (the application's Colorimeter command makes and shows it); closing
// clears the global, so the next command builds a fresh window.
//
// The building, the RGB entry, the patch, the picker and the tracking of
// the display are in Colorimeter.cpp; the opening, the display type, the
// readings and the button states in ColorimeterReadings.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colorsync/color_space.h"
#include "dialogs/CopyPasteTextField.h"
#include "dialogs/HackWindow.h"
#include "dialogs/WindowMovedTimer.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "globals/PluginClasses.h"

class Colorimeter : public HackWindow, public WindowMovedTimer::Receiver {
 public:
  // Builds the window hidden, on the display being worked on (so that its
  // opening reads the display type of the display it will show on).
  Colorimeter();
  ~Colorimeter() override;

  // The window's size and limits, in points.
  static constexpr int kWidth = 801, kHeight = 576;
  static constexpr int kMinimumWidth = 500, kMinimumHeight = 400;
  static constexpr int kMaximumSize = 3200;

  // The last selected row of the display-type pop-up.
  int64_t fLastSelectedItem = 0;
  // Set to False when the window opens; nothing reads it.
  bool fShowDisplayProfileName = false;
  // The watcher of a move in progress; nil otherwise.
  std::unique_ptr<WindowMovedTimer> fWindowMovedTimer;
  // The colour space of the display that shows the window.
  colorsync::ColorSpace m_colorspace;
  // True from the opening's colorimeter check until it succeeds.
  bool fSensorNotReady = false;

  // The controls, in creation order.
  fw::GroupBox& GroupBox1() const { return *GroupBox1_; }
  CopyPasteTextField& m_RGB_R() const { return *m_RGB_R_; }
  CopyPasteTextField& m_RGB_G() const { return *m_RGB_G_; }
  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  CopyPasteTextField& m_RGB_B() const { return *m_RGB_B_; }
  fw::Label& StaticText2() const { return *StaticText2_; }
  fw::Label& StaticText3() const { return *StaticText3_; }
  fw::GroupBox& GroupBox3() const { return *GroupBox3_; }
  fw::Label& m_xyY() const { return *m_xyY_; }
  fw::PushButton& Initialize() const { return *Initialize_; }
  fw::PushButton& TakeReading() const { return *TakeReading_; }
  fw::GroupBox& GroupBox2() const { return *GroupBox2_; }
  fw::Label& m_XYZ() const { return *m_XYZ_; }
  fw::Label& StaticText4() const { return *StaticText4_; }
  fw::Canvas& m_Patch() const { return *m_Patch_; }
  fw::GroupBox& GroupBox4() const { return *GroupBox4_; }
  fw::Label& m_Lab() const { return *m_Lab_; }
  fw::GroupBox& GroupBox5() const { return *GroupBox5_; }
  fw::Label& m_Luv() const { return *m_Luv_; }
  fw::GroupBox& GroupBox6() const { return *GroupBox6_; }
  fw::Label& m_Kelvin() const { return *m_Kelvin_; }
  fw::GroupBox& GroupBox7() const { return *GroupBox7_; }
  fw::Label& m_fL() const { return *m_fL_; }
  fw::PopupMenu& m_DisplayType() const { return *m_DisplayType_; }
  fw::Label& m_DisplayType_Label() const { return *m_DisplayType_Label_; }
  fw::Label& TargetLumValuesGroupText() const { return *TargetLumValuesGroupText_; }
  fw::Label& TargetLumValuesGroupText1() const { return *TargetLumValuesGroupText1_; }
  fw::Label& TargetLumValuesGroupText11() const { return *TargetLumValuesGroupText11_; }
  fw::Label& TargetLumValuesGroupText12() const { return *TargetLumValuesGroupText12_; }
  fw::Label& TargetLumValuesGroupText111() const { return *TargetLumValuesGroupText111_; }
  fw::Label& TargetLumValuesGroupText121() const { return *TargetLumValuesGroupText121_; }
  fw::Label& TargetLumValuesGroupText1111() const { return *TargetLumValuesGroupText1111_; }
  fw::PopupMenu& m_Speed() const { return *m_Speed_; }
  fw::Label& m_SpeedLabel() const { return *m_SpeedLabel_; }

  // The value of an RGB field wherever one is read (the patch, the picker,
  // the colorimeter): its leading number truncated to a whole number and
  // kept within 0 ... 255, 0 for an empty field. The entry rule lets a
  // partly selected field end up above 255; no such value leaves the field.
  static int64_t ChannelValue(const fw::TextField& field);

  // Asks for a repaint of the patch after the event being handled.
  void SetColor();

  // The button actions: frequency detection when the colorimeter wants it,
  // and one reading of the patch.
  void Initialize_Action();
  void TakeReading_Action();
  // The six result labels for a reading (X, Y, Z in cd/m²).
  void ShowReading(const plugins::XYZColor& xyz);
  // Chooses the display-type row from the record of the display under the
  // window's top-left corner.
  void SetDisplayTypeForThisDisplay();
  // Enables the buttons by the colorimeter's presence and the opening's
  // check; Take Reading is the default button.
  void UpdateControls();

  // The end of a move: re-reads the colour space, then drops the watcher.
  void DoWindowsWindowMovedMouseUp() override;
  // Reads the colour space of the window's display and repaints the patch.
  virtual void DoMovedEvent();

 protected:
  // HackWindow's Open and Activate.
  void Open() override;
  void Activate() override;
  void Event_Closing() override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_Moved() override;
  // Tells the colorimeter which colour it is about to measure.
  virtual void TellColorimeter(int64_t red, int64_t green, int64_t blue);

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void _CreateControls1();
  // The controls' form settings and handlers, once all are made.
  void SetUpControls();
  // The entry rule of the three RGB fields; true when the key is consumed.
  bool m_RGB_KeyDown(CopyPasteTextField& field, const std::string& key);
  void m_RGB_GotFocus(CopyPasteTextField& field);
  bool m_RGB_R_KeyDown(const std::string& key);
  bool m_RGB_G_KeyDown(const std::string& key);
  bool m_RGB_B_KeyDown(const std::string& key);
  void m_RGB_R_GotFocus();
  void m_RGB_G_GotFocus();
  void m_RGB_B_GotFocus();
  void m_Speed_Open();
  void m_Speed_Change();
  void m_Patch_Paint(fw::Graphics& g);
  void m_Patch_DoubleClick();
  void m_DisplayType_Open();
  void m_DisplayType_Change();
  // Where Tab leaves the blue field and Shift-Tab the red one.
  fw::Control& ButtonAfterFields();

 private:
  // The controls, set as they are created.
  fw::GroupBox* GroupBox1_ = nullptr;
  CopyPasteTextField* m_RGB_R_ = nullptr;
  CopyPasteTextField* m_RGB_G_ = nullptr;
  fw::Label* ScreenTitle_ = nullptr;
  CopyPasteTextField* m_RGB_B_ = nullptr;
  fw::Label* StaticText2_ = nullptr;
  fw::Label* StaticText3_ = nullptr;
  fw::GroupBox* GroupBox3_ = nullptr;
  fw::Label* m_xyY_ = nullptr;
  fw::PushButton* Initialize_ = nullptr;
  fw::PushButton* TakeReading_ = nullptr;
  fw::GroupBox* GroupBox2_ = nullptr;
  fw::Label* m_XYZ_ = nullptr;
  fw::Label* StaticText4_ = nullptr;
  fw::Canvas* m_Patch_ = nullptr;
  fw::GroupBox* GroupBox4_ = nullptr;
  fw::Label* m_Lab_ = nullptr;
  fw::GroupBox* GroupBox5_ = nullptr;
  fw::Label* m_Luv_ = nullptr;
  fw::GroupBox* GroupBox6_ = nullptr;
  fw::Label* m_Kelvin_ = nullptr;
  fw::GroupBox* GroupBox7_ = nullptr;
  fw::Label* m_fL_ = nullptr;
  fw::PopupMenu* m_DisplayType_ = nullptr;
  fw::Label* m_DisplayType_Label_ = nullptr;
  fw::Label* TargetLumValuesGroupText_ = nullptr;
  fw::Label* TargetLumValuesGroupText1_ = nullptr;
  fw::Label* TargetLumValuesGroupText11_ = nullptr;
  fw::Label* TargetLumValuesGroupText12_ = nullptr;
  fw::Label* TargetLumValuesGroupText111_ = nullptr;
  fw::Label* TargetLumValuesGroupText121_ = nullptr;
  fw::Label* TargetLumValuesGroupText1111_ = nullptr;
  fw::PopupMenu* m_Speed_ = nullptr;
  fw::Label* m_SpeedLabel_ = nullptr;
};
