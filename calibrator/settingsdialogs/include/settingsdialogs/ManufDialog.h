// The classic dialog in which the user types the name of a display maker
// that the make-and-model page does not list: 350 × 175, movable modal, the
// program icon, "Enter other display Manufacturer", the name field, OK and
// Cancel (neither the default nor the cancel button, so Return, Enter and
// Escape close nothing). OK ends with 1 when the field holds any text (the
// name as typed, blanks included), else with 2; Cancel ends with 2.
//
// DoModal leaves the window hidden so that the caller can read GetValue;
// the caller then closes it (Ask does all three).
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/CopyPasteTextField.h"
#include "dialogs/HackWindow.h"
#include "fw/canvas.h"
#include "fw/controls.h"

class ManufDialog : public HackWindow {
 public:
  ManufDialog();

  int64_t mMsg = 2;  // 1 OK with a name, 2 Cancel or OK with an empty field

  fw::Canvas& Canvas1() const { return *canvas1_; }
  fw::Label& lblManuf() const { return *lblManuf_; }
  CopyPasteTextField& m_Value() const { return *value_; }
  fw::PushButton& PB_OK1() const { return *ok_; }
  fw::PushButton& PB_Cancel1() const { return *cancel_; }

  // Fills the field with `name`, shows the dialog modally and answers mMsg.
  int64_t DoModal(const std::string& name);
  // The field's text, unchanged.
  std::string GetValue() const;
  // Puts `name` into the field and the keyboard focus there.
  void SetValue(const std::string& name);

  // A whole use: a new dialog starting from `name`; on 1 the typed name
  // comes back in it. The window is closed before it returns.
  static int64_t Ask(std::string& name);

  static constexpr int kWidth = 350, kHeight = 175;

 protected:
  void Open() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void PB_OK1_Action();
  void PB_Cancel1_Action();

  fw::Canvas* canvas1_ = nullptr;
  fw::Label* lblManuf_ = nullptr;
  CopyPasteTextField* value_ = nullptr;
  fw::PushButton* ok_ = nullptr;
  fw::PushButton* cancel_ = nullptr;
};
