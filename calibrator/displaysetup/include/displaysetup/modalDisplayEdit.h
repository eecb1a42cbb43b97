// modalDisplayEdit: the sheet in which the user sets how the current
// display is referred to: its name (from the record's "DisplayNameUser" of
// Globals::gGamma), manufacturer and model (from the opener's data, "make"
// empty and "model" "Unknown" when absent). It stores nothing and never
// closes itself: OK raises OnAction with {"action": true, "name", "make",
// "model"} (the texts as they stand), Cancel with {"action": false}.
//
// The make is chosen in a pop-up: a prompt entry, the display maker list
// (DisplayNaming::DisplayMakers) in its order, and "Other", under which the
// make is typed in valueMake beside the narrowed pop-up. OK is enabled only
// with a name, a chosen or typed make and a model that are not blank.
// Return in an input or on the sheet presses OK while it is enabled, Escape
// presses Cancel.
//
// The three texts go into the display record, the display pop-up and the
// user's name for the display: each input holds at most kMaxTextLength
// characters and no control characters, whether typed, pasted or set.
#pragma once

#include <string>

#include "fw/json.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/text_input.h"
#include "ui/popup_menu.h"

class modalDisplayEdit : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kWidth = 422, kHeight = 400;
  // The make pop-up's width in the list layout (the full row) and beside
  // the typed make.
  static constexpr int kMenuWideWidth = 362, kMenuNarrowWidth = 195;
  static constexpr int kMaxTextLength = 256;

  // The opener's values; kept as given and never changed.
  explicit modalDisplayEdit(const fw::JSONItem& data);

  TavrelUI::OmbrixLabelContent& Header() const { return *header_; }
  TavrelUI::OmbrixHeaderControl& headerName() const { return *headerName_; }
  TavrelUI::OmbrixTextInputSingleLine& valueName() const { return *valueName_; }
  TavrelUI::OmbrixHeaderControl& headerMake() const { return *headerMake_; }
  TavrelUI::OmbrixPopupMenu& menuMake() const { return *menuMake_; }
  TavrelUI::OmbrixTextInputSingleLine& valueMake() const { return *valueMake_; }
  TavrelUI::OmbrixHeaderControl& headerModel() const { return *headerModel_; }
  TavrelUI::OmbrixTextInputSingleLine& valueModel() const { return *valueModel_; }
  TavrelUI::OmbrixButton& buttonCancel() const { return *buttonCancel_; }
  TavrelUI::OmbrixButton& buttonOK() const { return *buttonOK_; }

  const fw::JSONItem data;

  // valueName from the record's "DisplayNameUser".
  void initName();
  // Fills the pop-up and selects the passed make's entry (the prompt when
  // none is passed, "Other" when it is not listed).
  void initMake();
  // valueModel from the passed model, "Unknown" when none.
  void initModel();
  // Switches the make row between the list layout and the other layout.
  void updateMake();
  // Enables OK only with a make chosen (and typed under "Other"), a name
  // and a model, none of them blank.
  void validateValues();

  void buttonOK_Pressed();
  void buttonCancel_Pressed();
  void menuMake_SelectionChanged();

  // The text an input may hold: without control characters, cut to
  // kMaxTextLength characters.
  static std::string Admitted(const std::string& text);

 protected:
  // Fills the three values, then the focus goes to the name.
  void Event_Shown() override;
  void Event_EnterKeyPressed() override;
  void Event_EscapeKeyPressed() override;

 private:
  std::string passedMake() const;
  bool otherSelected() const;
  // Return: a press of OK while OK is enabled.
  void pressOKIfEnabled();
  // Keeps the input's text to what it may hold, then validates.
  void valueChanged(TavrelUI::OmbrixTextInputSingleLine& input);
  void showTypedMake(bool on);

  TavrelUI::OmbrixLabelContent* header_ = nullptr;
  TavrelUI::OmbrixHeaderControl* headerName_ = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueName_ = nullptr;
  TavrelUI::OmbrixHeaderControl* headerMake_ = nullptr;
  TavrelUI::OmbrixPopupMenu* menuMake_ = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueMake_ = nullptr;
  TavrelUI::OmbrixHeaderControl* headerModel_ = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueModel_ = nullptr;
  TavrelUI::OmbrixButton* buttonCancel_ = nullptr;
  TavrelUI::OmbrixButton* buttonOK_ = nullptr;
};
