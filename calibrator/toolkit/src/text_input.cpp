/*
 * Wraps a native text field in a control that paints the frame and fill around it and turns the
 * field's callbacks into its own events. Until the opening the control owns the field through
 * ownedInput; then the host takes it over and input remains as a plain pointer to it. Most
 * properties pass straight to the field, so they work before the opening too. A non-null
 * ownedInput means the field is not placed yet, and both positioning and deferred focus do nothing
 * until then.
 */
#include "toolkit/text_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "fw/events.h"
#include "fw/services.h"

namespace TavrelUI {

namespace {

constexpr fw::Color kTransparent{0, 0, 0, 255};
constexpr fw::Color kBlack{};

// Gives '\0' for an empty key or one of several bytes, which matches no shortcut. The cast to
// unsigned char is needed because tolower is undefined for negative values other than EOF.
char LowerFirst(const std::string& key) {
  return key.size() == 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))) : '\0';
}

}  // namespace

// The field may outlive the control in its window or container: its
// handlers ask first whether the control is still there.
OmbrixTextInputSingleLine::OmbrixTextInputSingleLine() : ownedInput(std::make_unique<fw::TextField>()) {
  input = ownedInput.get();
  // TextSize reads the field, so a control not yet opened answers 14 too.
  input->SetFontSize(kDefaultTextSize);
  std::weak_ptr<bool> alive = alive_;
  auto here = [alive] { return !alive.expired(); };
  input->onTextChange = [this, here] {
    if (here()) onFieldTextChanged();
  };
  input->onFocusReceived = [this, here] {
    if (here()) onFieldFocusReceived();
  };
  input->onFocusLost = [this, here] {
    if (here()) onFieldFocusLost();
  };
  // Once the control is gone, a key is answered with false, as one not handled here.
  input->onKeyDown = [this, here](const std::string& key) { return here() && onFieldKeyDown(key); };
}

OmbrixTextInputSingleLine::~OmbrixTextInputSingleLine() = default;

// --- properties ------------------------------------------------------------------------------

void OmbrixTextInputSingleLine::SetBackgroundColor(fw::Color color) {
  mBackgroundColor = color;
  Refresh();
}

bool OmbrixTextInputSingleLine::Enabled() const { return input->Enabled(); }
void OmbrixTextInputSingleLine::SetEnabled(bool on) { input->SetEnabled(on); }

void OmbrixTextInputSingleLine::SetFieldPadding(int padding) {
  mFieldPadding = padding;
  positionField();
}

std::string OmbrixTextInputSingleLine::Format() const { return input->Format(); }
void OmbrixTextInputSingleLine::SetFormat(const std::string& pattern) { input->SetFormat(pattern); }
std::string OmbrixTextInputSingleLine::ValidationMask() const { return input->Mask(); }
void OmbrixTextInputSingleLine::SetValidationMask(const std::string& mask) { input->SetMask(mask); }
std::string OmbrixTextInputSingleLine::Text() const { return input->Text(); }
void OmbrixTextInputSingleLine::SetText(const std::string& text) { input->SetText(text); }
fw::TextAlignment OmbrixTextInputSingleLine::TextAlignment() const { return input->Alignment(); }
void OmbrixTextInputSingleLine::SetTextAlignment(fw::TextAlignment alignment) { input->SetAlignment(alignment); }

int OmbrixTextInputSingleLine::TextSize() const { return static_cast<int>(std::trunc(input->FontSize())); }
// -1 asks for the default size.
void OmbrixTextInputSingleLine::SetTextSize(int size) { input->SetFontSize(size == -1 ? kDefaultTextSize : size); }

fw::Color OmbrixTextInputSingleLine::TextColor() const { return input->TextColor().value_or(kBlack); }

void OmbrixTextInputSingleLine::SetTextColor(fw::Color color) {
  // Black stands for no choice and is replaced by kText. The colour is kept even while custom
  // colours are off, and SetUseCustomColors applies it when they are switched on.
  mTextColor = color == kBlack ? kText : color;
  if (mUseCustomColors) input->SetTextColor(mTextColor);
}

void OmbrixTextInputSingleLine::SetUseCustomColors(bool on) {
  mUseCustomColors = on;
  if (on) {
    if (mTextColor == kBlack) mTextColor = kText;
    input->SetTextColor(mTextColor);
  }
  Refresh();
}

std::string OmbrixTextInputSingleLine::FormattedText() const { return input->FormattedText(); }

void OmbrixTextInputSingleLine::SelectAll() { input->SelectAll(); }

// --- opening and placing ---------------------------------------------------------------------

void OmbrixTextInputSingleLine::Event_Opening() {
  // Done once the host has taken the field and ownedInput is null, so a later opening only raises
  // the event. Without a host the control keeps the field and it stays unplaced.
  if (ownedInput) {
    const bool disabled = !input->Enabled();
    // In the window or container that holds the control, above it and
    // shown and enabled with it.
    if (fw::ControlHost* host = Host()) host->AddControl(std::move(ownedInput), Name() + "_input", Bounds());
    if (!ownedInput) input->SetParent(this);
    input->SetFontName(kFieldFont);
    input->SetFontSize(kDefaultTextSize);
    input->SetAllowFocusRing(false);
    input->SetAllowFocus(true);
    // The field lies above the control, so the fill drawn in Event_Paint has to show through it.
    input->SetBackgroundColor(kTransparent);
    input->SetTextColor(disabled ? kTextDisabled : kText);
    positionField();
  }
  // Comes after the field's font, size and colours are set, so what an onOpening handler changes
  // is not overwritten here.
  Opening();
}

void OmbrixTextInputSingleLine::Opening() {
  if (onOpening) onOpening();
}

// A padding of half the control's size or more leaves the field no room:
// it keeps one point each way, at the padding's place.
void OmbrixTextInputSingleLine::positionField() {
  if (ownedInput) return;  // not placed before the opening
  // -1 picks the default padding. With a padding of 3, a control of 200 by 22 at (10, 10) gives a
  // field of 194 by 16 at (13, 13); with 11 the height would be 0 and is raised to 1.
  const int p = mFieldPadding == -1 ? kDefaultPadding : mFieldPadding;
  input->SetBounds(fw::Rect{Left() + p, Top() + p, std::max(1, Width() - 2 * p), std::max(1, Height() - 2 * p)});
  if (hasFocus) input->SetFocus();
}

// --- drawing ---------------------------------------------------------------------------------

void OmbrixTextInputSingleLine::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const double w = g.Width(), h = g.Height();
  const bool enabled = Enabled();
  // The disabled fill wins over a custom background.
  g.SetDrawingColor(!enabled ? kFillDisabled : mUseCustomColors ? mBackgroundColor : kFill);
  g.FillRectangle(0, 0, w, h);
  g.SetDrawingColor(enabled ? kBorder : kBorderDisabled);
  g.DrawRectangle(0, 0, w, h);
}

// --- keys ------------------------------------------------------------------------------------

bool OmbrixTextInputSingleLine::onFieldKeyDown(const std::string& key) {
  // Return and Escape raise their own events and count as handled, so onKeyPressed does not hear
  // of them.
  if (key == "\r") {
    Event_EnterKeyPressed();
    return true;
  }
  if (key == "\x1b") {
    Event_EscapeKeyPressed();
    return true;
  }
  // With Control held, these four letters act on the field in either case, since "C" is lowered to
  // 'c', and are not reported. Any other key falls through to Event_KeyPressed and is answered
  // with false.
  if (fw::InputState().CurrentModifiers().control) {
    switch (LowerFirst(key)) {
      case 'a': input->SelectAll(); return true;
      case 'x': input->Cut(); return true;
      case 'c': input->Copy(); return true;
      case 'v': input->Paste(); return true;
      default: break;
    }
  }
  Event_KeyPressed(key);
  return false;
}

void OmbrixTextInputSingleLine::Event_EnterKeyPressed() {
  if (onEnterKeyPressed) onEnterKeyPressed();
}
void OmbrixTextInputSingleLine::Event_EscapeKeyPressed() {
  if (onEscapeKeyPressed) onEscapeKeyPressed();
}
void OmbrixTextInputSingleLine::Event_KeyPressed(const std::string& key) {
  if (onKeyPressed) onKeyPressed(key);
}

// --- text and focus --------------------------------------------------------------------------

void OmbrixTextInputSingleLine::onFieldTextChanged() {
  // While mLockUpdate is set the field's text still changes, but no event is raised.
  if (!mLockUpdate) Event_TextChanged();
}

void OmbrixTextInputSingleLine::Event_TextChanged() {
  if (onTextChanged) onTextChanged();
}

void OmbrixTextInputSingleLine::onFieldFocusReceived() {
  // The selection is made before the event, so a handler can still replace it.
  input->SelectAll();
  FocusReceived();
}

void OmbrixTextInputSingleLine::onFieldFocusLost() { FocusLost(); }

void OmbrixTextInputSingleLine::FocusReceived() {
  if (onFocusReceived) onFocusReceived();
}

void OmbrixTextInputSingleLine::FocusLost() {
  if (onFocusLost) onFocusLost();
}

void OmbrixTextInputSingleLine::FocusFieldLater() {
  if (ownedInput) return;
  std::weak_ptr<bool> alive = alive_;
  // The control may be destroyed during the delay, so the callback checks the weak reference
  // before it touches input. hasFocus is set at once by the callers, so a positionField in the
  // meantime already focuses the field.
  fw::CallLater(kDeferredFocusMs, [this, alive] {
    if (!alive.expired()) input->SetFocus();
  });
}

void OmbrixTextInputSingleLine::Event_Activated() {
  hasFocus = true;
  FocusFieldLater();
}

void OmbrixTextInputSingleLine::Event_FocusReceived() {
  hasFocus = true;
  FocusFieldLater();
}

void OmbrixTextInputSingleLine::Event_Deactivated() { hasFocus = false; }
void OmbrixTextInputSingleLine::Event_FocusLost() { hasFocus = false; }

// A click on the frame around the field: the field takes the focus now.
bool OmbrixTextInputSingleLine::Event_MouseDown(int, int) {
  input->SetFocus();
  return false;
}

}  // namespace TavrelUI
