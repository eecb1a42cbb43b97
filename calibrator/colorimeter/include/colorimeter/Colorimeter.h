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
  bool settingsApplied_;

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
  fw::GroupBox& GroupBox1;
  CopyPasteTextField& m_RGB_R;
  CopyPasteTextField& m_RGB_G;
  fw::Label& ScreenTitle;
  CopyPasteTextField& m_RGB_B;
  fw::Label& StaticText2;
  fw::Label& StaticText3;
  fw::GroupBox& GroupBox3;
  fw::Label& m_xyY;
  fw::PushButton& Initialize;
  fw::PushButton& TakeReading;
  fw::GroupBox& GroupBox2;
  fw::Label& m_XYZ;
  fw::Label& StaticText4;
  fw::Canvas& m_Patch;
  fw::GroupBox& GroupBox4;
  fw::Label& m_Lab;
  fw::GroupBox& GroupBox5;
  fw::Label& m_Luv;
  fw::GroupBox& GroupBox6;
  fw::Label& m_Kelvin;
  fw::GroupBox& GroupBox7;
  fw::Label& m_fL;
  fw::PopupMenu& m_DisplayType;
  fw::Label& m_DisplayType_Label;
  fw::Label& TargetLumValuesGroupText;
  fw::Label& TargetLumValuesGroupText1;
  fw::Label& TargetLumValuesGroupText11;
  fw::Label& TargetLumValuesGroupText12;
  fw::Label& TargetLumValuesGroupText111;
  fw::Label& TargetLumValuesGroupText121;
  fw::Label& TargetLumValuesGroupText1111;
  fw::PopupMenu& m_Speed;
  fw::Label& m_SpeedLabel;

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
  bool ApplySettings();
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
};
