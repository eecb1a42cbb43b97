// The classic dialog in which the user sets a custom target white of the
// display being worked on (Globals::gGamma): as a colour temperature
// (Kelvin mode, 3000 ... 13000 K) or as CIE x, y (x/y mode). While the user
// types, the other form follows; in x/y mode the distance of the point from
// the daylight white of its own temperature is shown ("0.190ab").
//
// OK checks the active form and ends the dialog, or names the rule in the
// error window and stays open; DoModal then writes the new target (1) or,
// after Cancel (2), sets again the target found on entry (its XYZ, then its
// kind: native stays native, a daylight D value keeps its number). The x/y
// check takes the newer interface's bounds: 3000 ... 13000 K and a distance
// of at most 1.0, so that a white accepted in one interface is accepted in
// the other. Coordinates are refused unless 0 < x, 0 < y and x + y < 1, so
// no temperature is ever computed from a point without one.
//
// Every activation reloads the fields and the mode from the target, except
// the one that follows the dialog's own messages (the user's typing stays).
// Fields filled by the dialog itself start no conversion. The colorimeter
// check, whose only use is the enabled state of the hidden Measure button,
// runs once per opening and only when the user selects x/y mode.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "classiccontrols/StaticTextEX.h"
#include "dialogs/CopyPasteTextField.h"
#include "dialogs/HackWindow.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "globals/PluginClasses.h"

class CustomColorTemperatureDialog : public HackWindow {
 public:
  // The class of the set m_Radio's members, made with their index. The
  // accessor of the same name hides it inside the dialog, where it is named
  // `class m_Radio`.
  class m_Radio : public fw::RadioButton {
   public:
    explicit m_Radio(int64_t index) { SetIndex(static_cast<int>(index)); }
  };

  CustomColorTemperatureDialog();

  // 1 OK with accepted values, 2 Cancel. OK sets 1 before its checks.
  int64_t mMsg = 2;

  fw::PushButton& PB_OK1() const { return *PB_OK1_; }
  fw::PushButton& PB_Cancel1() const { return *PB_Cancel1_; }
  fw::PushButton& m_Measure() const { return *m_Measure_; }  // hidden; enabled only after a passed colorimeter check
  fw::Canvas& Canvas1() const { return *Canvas1_; }
  fw::GroupBox& GroupBox2() const { return *GroupBox2_; }
  fw::Label& StaticText3() const { return *StaticText3_; }
  fw::Label& StaticText4() const { return *StaticText4_; }
  CopyPasteTextField& m_x() const { return *m_x_; }
  class m_Radio& m_Radio1() const {
    return *m_Radio1_;
  }  // member 1 of the set m_Radio: x/y mode
  CopyPasteTextField& m_y() const { return *m_y_; }
  class m_Radio& m_Radio0() const {
    return *m_Radio0_;
  }  // member 0: Kelvin mode
  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  fw::Line& Separator1() const { return *Separator1_; }
  CopyPasteTextField& m_Kelvin() const { return *m_Kelvin_; }
  fw::Label& m_deltaAB() const { return *m_deltaAB_; }
  StaticTextEX& StaticTextEX1() const { return *StaticTextEX1_; }
  StaticTextEX& StaticTextEX2() const { return *StaticTextEX2_; }

  // The member of m_Radio by index (0 or 1).
  class m_Radio& m_Radio(int index) {
    return index == 1 ? m_Radio1() : m_Radio0();
  }

  // Shows the dialog for gGamma's target white; see the class comment.
  // The window is closed when it returns mMsg.
  int64_t DoModal();

  // Fills the three fields from gGamma's target white, quietly.
  void SetupValues();
  // Applies the mode of member 0 (Kelvin) or 1 (x/y) as the user's choice;
  // other numbers do nothing.
  void m_RadioHit(int index);
  void HandleKelvinRadioButtonHit();
  // checkColorimeter: the user chose the mode (the check runs once per opening).
  void HandleCIERadioButtonHit(bool checkColorimeter);
  // The live conversions of the active mode's fields.
  void HandleKelvinChangedMsg();
  void HandleCIEChangedMsg();
  // Writes the distance ("#0.000ab") while x/y mode is on and `show`, else empties it.
  void UpdateDeltaAB(bool show);
  // The checks of OK; hides the window when they pass.
  void OnOK();

  // How many live conversions ran (for watching that filling the fields
  // starts none).
  int64_t ConversionCount() const { return conversions_; }

  static constexpr int kWidth = 400, kHeight = 195;
  // The accepted target whites, the newer interface's white-point sheet's.
  static constexpr int64_t kLowestKelvin = 3000, kHighestKelvin = 13000;
  static constexpr double kDistanceLimit = 1.0;
  // Temperatures derived from coordinates are shown up to this.
  static constexpr int64_t kKelvinWindow = 25000;

 protected:
  void Open() override;
  void Activate() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void PB_OK1_Action();
  void PB_Cancel1_Action();
  void m_Measure_Action();
  void m_Radio_Action(int index);
  void m_Kelvin_TextChange();
  void m_x_TextChange();
  void m_y_TextChange();

  // Writes a field without starting its conversion.
  void WriteQuietly(fw::TextField& field, const std::string& text);
  // x, y of the fields (user's conventions; empty: 0).
  double X() const;
  double Y() const;
  // Shows a refusal in the error window; the activation after it keeps the texts.
  void Refuse(const std::string& message);
  // Runs what shows messages over the dialog, keeping the activation that
  // follows them from reloading the fields.
  void HoldingReload(const std::function<void()>& showMessages);

  bool filling_ = false;       // the dialog writes its own fields
  bool holdReload_ = false;    // the next activation follows our own message
  bool colorimeterChecked_ = false;
  bool colorimeterReady_ = false;
  int64_t conversions_ = 0;

  fw::PushButton* PB_OK1_ = nullptr;
  fw::PushButton* PB_Cancel1_ = nullptr;
  fw::PushButton* m_Measure_ = nullptr;
  fw::Canvas* Canvas1_ = nullptr;
  fw::GroupBox* GroupBox2_ = nullptr;
  fw::Label* StaticText3_ = nullptr;
  fw::Label* StaticText4_ = nullptr;
  CopyPasteTextField* m_x_ = nullptr;
  class m_Radio* m_Radio1_ = nullptr;
  CopyPasteTextField* m_y_ = nullptr;
  class m_Radio* m_Radio0_ = nullptr;
  fw::Label* ScreenTitle_ = nullptr;
  fw::Line* Separator1_ = nullptr;
  CopyPasteTextField* m_Kelvin_ = nullptr;
  fw::Label* m_deltaAB_ = nullptr;
  StaticTextEX* StaticTextEX1_ = nullptr;
  StaticTextEX* StaticTextEX2_ = nullptr;
};
