// Control geometry for the classic windows: the desktop position of a
// control's edges, hit-testing a point against a control, fitting a label
// whose text is too long for its one-line size, and the room a text takes
// in a control's font.
//
// None of these catches errors: a nil control, label or graphics throws
// fw::NilObjectException, and changes made before an error stay.
#pragma once

#include <string>

namespace fw {
class Control;
class Graphics;
class Label;
}  // namespace fw

namespace Utils {

// The control's left plus the left of every container it lies in plus its
// window's desktop left (AbsoluteTop likewise).
int AbsoluteLeft(const fw::Control* control);
int AbsoluteTop(const fw::Control* control);

// True exactly when left < x < left + width and top < y < top + height, in
// the control's own (parent) coordinates: every edge is outside.
bool PointInControl(int x, int y, const fw::Control* control);

// Sets the graphics' font to "System" in the label's size and style (the
// settings stay), and when the label's text is wider than the label and,
// wrapped to its width, taller than it: makes the label multi-line and one
// text line taller, growing upward (option False) or moving down by the line
// (option True). The controls a StaticTextEX links to move with its top.
void ExpandStaticText(fw::Graphics* g, fw::Label* label, bool option);

// The room the text takes laid out as a label in the control's font draws
// it: its line breaks kept and its lines wrapped at blanks to no more than
// wrapWidth (no wrapping for 0 or less). The widest line and the lines'
// height (lines × line height), each rounded up to whole points; 0 × 0 for
// an empty text.
struct TextExtent {
  int width = 0;
  int height = 0;
};
TextExtent MeasureText(const fw::Control& control, const std::string& text, int wrapWidth);

}  // namespace Utils
