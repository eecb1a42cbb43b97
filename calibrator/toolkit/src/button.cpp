#include "toolkit/button.h"

#include <cmath>

#include "fw/cursor.h"
#include "graffiti/colors.h"

namespace TavrelUI {

namespace {

using graffiti::GraffitiColors::Brighten;
using graffiti::GraffitiColors::Darken;

constexpr const char* kCaptionFont = "Helvetica";
constexpr double kCaptionSize = 14;

// The key texts the button answers to: keypad Enter, Return and Space.
bool IsKey(const std::string& key, char code) { return !key.empty() && key[0] == code; }
bool IsReturnOrSpace(const std::string& key) { return IsKey(key, 13) || IsKey(key, 32); }

}  // namespace

OmbrixButton::OmbrixButton()
    : pulse_(PulseShape{kPulsePeak, kPulseLengthMs, graffiti::Easings::easeCubicOut, graffiti::Easings::easeCubicOut,
                        true},
             [this] { return mIsPulsing; }, [this](double value) { pulseProgress(value); }) {}

void OmbrixButton::SetText(const std::string& text) {
  mText = text;
  Refresh();
}

void OmbrixButton::SetType(Types type) {
  mType = type;
  Refresh();
}

void OmbrixButton::SetIsPulsing(bool on) {
  if (graffiti::GraffitiColors::MacOS::IsReducedMotion()) on = false;
  mIsPulsing = on;
  if (!on) {
    pulse_.Stop();
    return;
  }
  if (!Enabled()) backgroundColor = kDisabledFill;
  else backgroundColor = mType == Types::GreyFill ? kGrey : kRed;
  pulseColor = backgroundColor;
  pulse_.Start();
}

void OmbrixButton::pulseProgress(double value) {
  pulseColor = Brighten(backgroundColor, std::trunc(value));
  Refresh();
}

OmbrixButton::Look OmbrixButton::CurrentLook() const {
  const bool outlined = mType == Types::Outlined;
  Look look;
  if (mIsPulsing && !isMouseOver && !outlined) {
    look.fill = pulseColor;
  } else if (Enabled()) {
    const fw::Color base = outlined ? kSurface : mType == Types::GreyFill ? kGrey : kRed;
    look.fill = !isMouseOver ? base : isMouseDown ? Darken(base, kHoverAmount) : Brighten(base, kHoverAmount);
  } else {
    look.fill = outlined ? kSurface : kDisabledFill;
  }
  if (!Enabled()) look.caption = kDisabledCaption;
  else if (outlined) look.caption = mIsPulsing ? pulseColor : kRed;
  else look.caption = kSurface;
  if (outlined) look.outline = !Enabled() ? kDisabledCaption : mIsPulsing ? pulseColor : kRed;
  return look;
}

void OmbrixButton::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const Look look = CurrentLook();
  const double width = Width(), height = Height();
  g.SetDrawingColor(look.fill);
  g.FillRoundRectangle(0, 0, width, height, 0, 0);

  // Centred on the control, on one line: a caption wider than the button
  // runs past both edges and is cut there.
  g.SetFontName(kCaptionFont);
  g.SetFontSize(kCaptionSize);
  g.SetBold(false);
  g.SetDrawingColor(look.caption);
  const double captionWidth = g.TextWidth(mText);
  g.DrawText(mText, (width - captionWidth) / 2, (height - g.TextHeight()) / 2 + g.FontAscent());

  if (look.outline) {
    g.SetDrawingColor(*look.outline);
    g.SetPenSize(1);
    g.DrawRectangle(0, 0, width, height);
  }
}

void OmbrixButton::Event_Closing() {
  PressControl::Event_Closing();
  pulse_.Release();
}

void OmbrixButton::Event_MouseEnter() {
  isMouseOver = true;
  if (!Enabled()) return;
  SetCursor(fw::MouseCursor::FingerPointer);
  Refresh();
  PressControl::Event_MouseEnter();
}

void OmbrixButton::Event_MouseExit() {
  isMouseOver = false;
  SetCursor(fw::MouseCursor::Arrow);
  Refresh();
  PressControl::Event_MouseExit();
}

bool OmbrixButton::Event_MouseDown(int, int) {
  if (!Enabled()) return false;
  isMouseDown = true;
  Refresh();
  return true;
}

// fw reports the pointer's leaving and coming back during a press only once
// the button is released; the drag keeps isMouseOver as those events would,
// so that a release away from the button presses nothing and the look turns
// back from pressed while the pointer is away.
void OmbrixButton::Event_MouseDrag(int x, int y) {
  const bool over = x >= 0 && y >= 0 && x < Width() && y < Height();
  if (over == isMouseOver) return;
  isMouseOver = over;
  Refresh();
}

void OmbrixButton::Event_MouseUp(int, int) {
  if (!Enabled() || !isMouseDown || !isMouseOver) return;
  isMouseDown = false;
  Refresh();
  Event_Pressed();
}

void OmbrixButton::Event_DoublePressed(int, int) {
  if (!isMouseDown || !isMouseOver) return;
  isMouseDown = false;
  Refresh();
  Event_Pressed();
}

bool OmbrixButton::Event_KeyDown(const std::string& key) { return Enabled() && IsReturnOrSpace(key); }

void OmbrixButton::Event_KeyUp(const std::string& key) {
  if (Enabled() && (IsKey(key, 3) || IsReturnOrSpace(key))) Event_Pressed();
}

}  // namespace TavrelUI
