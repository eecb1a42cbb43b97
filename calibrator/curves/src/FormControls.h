// How the tone-curve windows set up the controls their forms share: the
// rounded group frames, the curve-kind boxes, their linked labels and the
// headings, all anchored to the top and right edges.
#pragma once

#include <string>

#include "classiccontrols/StaticTextEX.h"
#include "fw/controls.h"

namespace curves_form {

constexpr double kCaptionSize = 13;
constexpr fw::Color kFrameWhite = fw::ColorFromHex(0xFFFFFF);

// Controls the designer anchored to the top and right edges. Those inside a
// group box follow the box, which follows the window's right edge: in the
// window's coordinates they take that anchoring too.
template <class T>
T& TopRight(T& control) {
  control.SetLocks(false, true, true, false);
  return control;
}

inline fw::Rectangle& GroupFrame(fw::Rectangle& frame) {
  frame.SetBorderColor(kFrameWhite);
  frame.SetBorderThickness(1);
  frame.SetCornerSize(16, 16);
  return TopRight(frame);
}

inline fw::CheckBox& KindBox(fw::CheckBox& box) {
  box.SetValue(true);
  return TopRight(box);
}

// A multi-line label whose text, and only its text, toggles the box named.
inline StaticTextEX& KindLabel(StaticTextEX& label, const std::string& text, const char* box) {
  label.SetText(text);
  label.SetMultiline(true);
  label.SetSelectable(false);
  label.LinkCtl = box;
  label.LinkCtlIndex = -1;
  label.MouseDownOnTextOnly = true;
  return TopRight(label);
}

inline fw::Label& Caption(fw::Label& label, const std::string& text) {
  label.SetText(text);
  label.SetFontSize(kCaptionSize);
  return TopRight(label);
}


}  // namespace curves_form
