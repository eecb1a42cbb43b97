/*
 * Answers where controls lie and how much room a text takes, and makes room for a label whose text
 * does not fit. Required turns a null pointer into a NilObjectException before it is used.
 * ExpandStaticText measures with the graphics object it is given and moves the controls linked to
 * the label, while MeasureText uses the current font metrics and leaves the control as it is.
 */
#include "globals/Geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "classiccontrols/StaticTextEX.h"
#include "fw/controls.h"
#include "fw/exceptions.h"
#include "fw/fontmetrics.h"
#include "fw/graphics.h"

namespace Utils {
namespace {

template <class T>
T& Required(T* object, const char* what) {
  if (!object) throw fw::NilObjectException(what);
  return *object;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int AbsoluteLeft(const fw::Control* control) { return Required(control, "no control").DesktopLeft(); }

int AbsoluteTop(const fw::Control* control) { return Required(control, "no control").DesktopTop(); }

// The edges do not count as inside: a control at left 10 with width 20 holds x from 11 to 29.
bool PointInControl(int x, int y, const fw::Control* control) {
  const fw::Control& c = Required(control, "no control");
  return c.Left() < x && x < c.Left() + c.Width() && c.Top() < y && y < c.Top() + c.Height();
}

// Adds exactly one line of height, and only if the text fits neither on one line nor wrapped into
// the present height. The font set on the graphics object stays set afterwards.
void ExpandStaticText(fw::Graphics* graphics, fw::Label* label, bool option) {
  fw::Graphics& g = Required(graphics, "no graphics");
  fw::Label& l = Required(label, "no label");
  g.SetFontName("System");
  g.SetFontSize(l.FontSize());
  g.SetBold(l.Bold());
  g.SetItalic(l.Italic());
  g.SetUnderline(l.Underline());
  if (g.TextWidth(l.Text()) <= l.Width()) return;
  if (g.TextHeight(l.Text(), l.Width()) <= l.Height()) return;
  l.SetMultiline(true);
  const int line = static_cast<int>(std::trunc(g.TextHeight()));
  // With a line of 16 and a top of 100, option moves the top down to 116; otherwise it goes up to
  // 84 and the bottom edge stays put.
  const int shift = option ? -line : line;
  l.SetHeight(l.Height() + line);
  l.SetTop(l.Top() - shift);

  const auto* linked = dynamic_cast<const StaticTextEX*>(&l);
  if (!linked) return;
  fw::ControlHost& host = Required(l.Host(), "label outside a window");
  const std::string name = Lower(linked->LinkCtl);
  for (int i = 0; i < host.ControlCount(); ++i) {
    fw::Control* c = host.ControlAt(i);
    if (!c || Lower(c->Name()) != name) continue;
    // A negative LinkCtlIndex accepts any index, so all controls of that name move.
    if (linked->LinkCtlIndex >= 0 && c->Index() != linked->LinkCtlIndex) continue;
    if (dynamic_cast<fw::Line*>(c)) continue;  // a line is no rectangular control
    c->SetTop(c->Top() - shift);
  }
}

TextExtent MeasureText(const fw::Control& control, const std::string& text, int wrapWidth) {
  if (text.empty()) return {};
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  const fw::Font& font = control.TextFont();
  const std::vector<std::string> lines = fw::LayOutTextLines(metrics, font, text, wrapWidth, false);
  double widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, metrics.TextWidth(line, font));
  const double height = metrics.LineHeight(font) * static_cast<double>(lines.size());
  return {static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(height))};
}

}  // namespace Utils
