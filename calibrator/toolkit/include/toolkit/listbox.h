// TavrelUI.OmbrixListbox, the framework's list box in the toolkit's look:
// #FEFEFE rows (and the empty area below them), the row under the pointer in
// #FCDFE4, the selected row in #D7172F, texts in "Helvetica-Light" 14 in
// black or white, whichever reads on the row. A cell whose text is "-" is a
// separator: a #97999B line across it (5 x scale in from the left of the
// first column, 10 x scale short of the right of the last), never hovered or
// selected in colour; a row whose first cell is "-" cannot be pressed. It is
// filled and read through the list box's own interface; SelectionChanged
// (onChange) and the list's other events reach its users.
#pragma once

#include "fw/color.h"
#include "fw/controls.h"
#include "fw/graphics.h"

namespace TavrelUI {

class OmbrixListbox : public fw::ListBox {
 public:
  static constexpr fw::Color kRow = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kHoveredRow = fw::ColorFromHex(0xFCDFE4);
  static constexpr fw::Color kSelectedRow = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kSeparatorLine = fw::ColorFromHex(0x97999B);
  static constexpr double kSeparatorInsetLeft = 5;    // points at scale 1
  static constexpr double kSeparatorInsetRight = 10;  // points at scale 1
  static constexpr const char* kSeparatorText = "-";

  OmbrixListbox();

  // The row under the pointer, -1 for none.
  int HoverIndex() const { return hoverIndex; }

 protected:
  bool Event_CellPressed(int row, int column, int x, int y) override;
  void Event_MouseExit() override;
  void Event_MouseMove(int x, int y) override;
  bool Event_PaintCellBackground(fw::Graphics& g, int row, int column) override;
  bool Event_PaintCellText(fw::Graphics& g, int row, int column, int x, int y) override;

 private:
  bool IsSeparatorCell(int row, int column) const;
  // The row's colour: hovered, then selected (which wins); separators stay #FEFEFE.
  fw::Color RowColor(int row, bool separator) const;

  int hoverIndex = -1;
};

}  // namespace TavrelUI
