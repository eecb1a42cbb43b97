// TavrelUI.OmbrixTextInputSingleLine, the toolkit's one-line entry field: a
// drawn square frame (#FEFEFE or a custom colour, border #97999B; #C8C9C7
// and #53565A while disabled) with a framework text field laid inside it
// that does the editing, the format and the input mask. The field is made
// with the control and handed to the control's window or container when the
// control opens, named after the control with "_input", transparent and
// without a focus ring, and placed FieldPadding points inside the frame
// (not again when the control is resized).
//
// Return and Escape in the field raise EnterKeyPressed and EscapeKeyPressed
// and go no further; Command-A, -X, -C and -V select, cut, copy and paste
// through the framework's clipboard; every other key raises KeyPressed first
// and then reaches the field. TextChanged follows every change of the text
// unless LockUpdate is on. When the control's window becomes active, or the
// frame takes the focus, the field takes it 10 ms later.
//
// Events of the control: EnterKeyPressed, EscapeKeyPressed, KeyPressed,
// TextChanged, and FocusReceived (onFocusReceived: the field got the focus,
// its text selected), FocusLost (onFocusLost: the field lost it) and
// Opening (onOpening: the control's opening is done). None of the canvas's
// own events reaches the window that places it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "toolkit/inert_control.h"

namespace TavrelUI {

class OmbrixTextInputSingleLine : public InertControl {
 public:
  static constexpr fw::Color kFill = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kFillDisabled = fw::ColorFromHex(0xC8C9C7);
  static constexpr fw::Color kBorder = fw::ColorFromHex(0x97999B);
  static constexpr fw::Color kBorderDisabled = fw::ColorFromHex(0x53565A);
  static constexpr fw::Color kText = fw::ColorFromHex(0x010101);
  static constexpr fw::Color kTextDisabled = fw::ColorFromHex(0x53565A);
  static constexpr const char* kFieldFont = "Helvetica";
  static constexpr int kDefaultPadding = 10;    // FieldPadding -1
  static constexpr int kDefaultTextSize = 14;   // TextSize -1, and at opening
  static constexpr int64_t kDeferredFocusMs = 10;

  OmbrixTextInputSingleLine();
  ~OmbrixTextInputSingleLine() override;

  // The frame's fill while UseCustomColors is on (black at first); redraws.
  fw::Color BackgroundColor() const { return mBackgroundColor; }
  void SetBackgroundColor(fw::Color color);
  // The embedded field's enabled state, nothing else: the frame shows it at
  // its next redraw. (The canvas itself stays enabled.)
  bool Enabled() const;
  void SetEnabled(bool on);
  // Inset of the field in the frame, in points; -1 means 10. Places the
  // field again. The field keeps at least 1 x 1 point.
  int FieldPadding() const { return mFieldPadding; }
  void SetFieldPadding(int padding);
  // Passed through to the field.
  std::string Format() const;
  void SetFormat(const std::string& pattern);
  std::string ValidationMask() const;
  void SetValidationMask(const std::string& mask);
  std::string Text() const;
  void SetText(const std::string& text);
  fw::TextAlignment TextAlignment() const;
  void SetTextAlignment(fw::TextAlignment alignment);
  // The field's font size truncated; setting -1 means 14.
  int TextSize() const;
  void SetTextSize(int size);
  // Reads the field's present text colour. Setting stores the colour (black
  // as #010101) and hands it to the field only while UseCustomColors is on.
  fw::Color TextColor() const;
  void SetTextColor(fw::Color color);
  // On: the frame takes BackgroundColor and the field the stored text
  // colour. Off: the frame's own fill again; the field keeps its colour.
  bool UseCustomColors() const { return mUseCustomColors; }
  void SetUseCustomColors(bool on);
  // While true, TextChanged is not raised.
  bool LockUpdate() const { return mLockUpdate; }
  void SetLockUpdate(bool on) { mLockUpdate = on; }

  // The field's text as its Format shapes it.
  virtual std::string FormattedText() const;
  virtual void SelectAll();

  // The embedded field (for its owner's layout and for tests).
  fw::TextField& Field() const { return *input; }

  std::function<void()> onEnterKeyPressed, onEscapeKeyPressed, onTextChanged;
  std::function<void(const std::string& key)> onKeyPressed;

 protected:
  virtual void Event_EnterKeyPressed();
  virtual void Event_EscapeKeyPressed();
  virtual void Event_KeyPressed(const std::string& key);
  virtual void Event_TextChanged();
  // The control's own FocusReceived, FocusLost and Opening; the defaults call
  // onFocusReceived, onFocusLost and onOpening.
  virtual void FocusReceived();
  virtual void FocusLost();
  virtual void Opening();

  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_Activated() override;
  void Event_Closing() override {}
  void Event_Deactivated() override;
  void Event_FocusLost() override;
  void Event_FocusReceived() override;
  bool Event_KeyDown(const std::string&) override { return true; }
  bool Event_MouseDown(int x, int y) override;

 private:
  void Event_Opening() final;
  void positionField();
  // Gives the field the focus after kDeferredFocusMs, once it is placed.
  void FocusFieldLater();
  // Handlers of the field's events.
  bool onFieldKeyDown(const std::string& key);
  void onFieldTextChanged();
  void onFieldFocusReceived();
  void onFieldFocusLost();

  fw::Color mBackgroundColor{};
  int mFieldPadding = -1;
  bool mUseCustomColors = false;
  bool mLockUpdate = false;
  fw::Color mTextColor{};
  bool hasFocus = false;
  // Owned here until the opening hands it to the window or container.
  std::unique_ptr<fw::TextField> ownedInput;
  fw::TextField* input = nullptr;
  // Expires with the control: the field's handlers and the deferred focus
  // ask it whether the control is still there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace TavrelUI
