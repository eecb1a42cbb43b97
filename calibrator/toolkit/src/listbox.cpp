/*
 * A list that paints its own cell backgrounds, marks the row under the pointer, and shows rows
 * holding a special text as dividing lines. Mouse events only update hoverIndex and ask for a
 * repaint; both paint handlers take their colours from RowColor, so text and background agree.
 */
#include "toolkit/listbox.h"

#include "fw/window.h"
#include "graffiti/colors.h"

namespace TavrelUI {

namespace {
constexpr const char* kTextFont = "Helvetica-Light";
constexpr double kTextSize = 14;
}  // namespace

OmbrixListbox::OmbrixListbox() = default;

bool OmbrixListbox::IsSeparatorCell(int row, int column) const {
  // The ranges are tested before Cell is asked, so a place outside the list simply counts as no
  // separator.
  return row >= 0 && row < RowCount() && column >= 0 && column < ColumnCount() && Cell(row, column) == kSeparatorText;
}

fw::Color OmbrixListbox::RowColor(int row, bool separator) const {
  fw::Color colour = kRow;
  if (separator) return colour;
  if (row == hoverIndex) colour = kHoveredRow;
  // Tested last, so selection wins over hover on the same row.
  if (row == ListIndex()) colour = kSelectedRow;
  return colour;
}

// The row goes by the list's middle, whatever the pointer's x.
void OmbrixListbox::Event_MouseMove(int, int y) {
  hoverIndex = RowFromXY(Width() / 2, y);
  Refresh();
}

void OmbrixListbox::Event_MouseExit() {
  hoverIndex = -1;
  Refresh();
}

bool OmbrixListbox::Event_CellPressed(int row, int column, int x, int y) {
  // A separator takes the press itself: it is never selected.
  if (IsSeparatorCell(row, 0)) return true;
  return fw::ListBox::Event_CellPressed(row, column, x, y);
}

bool OmbrixListbox::Event_PaintCellBackground(fw::Graphics& g, int row, int column) {
  const bool separator = IsSeparatorCell(row, column);
  g.SetDrawingColor(RowColor(row, separator));
  g.FillRectangle(0, 0, g.Width(), g.Height());
  if (separator) {
    const fw::Window* window = TrueWindow();
    const double s = window ? window->ScaleFactor() : 1;
    // Only the outer ends are inset. Cells between run edge to edge, so the pieces join into one
    // line across the columns.
    const double from = column == 0 ? kSeparatorInsetLeft * s : 0;
    const double to = column == ColumnCount() - 1 ? g.Width() - kSeparatorInsetRight * s : g.Width();
    g.SetDrawingColor(kSeparatorLine);
    g.SetPenSize(1);
    g.DrawLine(from, g.Height() / 2, to, g.Height() / 2);
  }
  return true;
}

bool OmbrixListbox::Event_PaintCellText(fw::Graphics& g, int row, int column, int, int) {
  const bool separator = IsSeparatorCell(row, column);
  g.SetFontName(kTextFont);
  g.SetFontSize(kTextSize);
  g.SetDrawingColor(graffiti::GraffitiColors::ComplementReadable(RowColor(row, separator)));
  // The text is not drawn here. True for a separator keeps its marker text from showing; false
  // leaves the drawing to fw with the font and colour just set.
  return separator;
}

}  // namespace TavrelUI
