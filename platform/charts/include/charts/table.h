// MLTable: the kit's multi-line table of text cells, placed on a chart (or
// beside an axis as its label table). Cells, rows, columns and the table
// each have a style; a cell draws with the latest-set value of each
// property among the four. Layout sizes every column to its widest cell
// (or the width a style sets) and every row to its tallest, in whole
// pixels; the table is exactly as wide and tall as its columns and rows.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "charts/textbox.h"

namespace charts {

// A cell's margins unless a style sets them.
inline constexpr Margins kCellMargins{3, 3, 1, 1};

class MLTable {
 public:
  MLTable(int cols, int rows);
  MLTable(const MLTable&) = delete;
  MLTable& operator=(const MLTable&) = delete;

  // Sets the text of a cell and gives the cell; out of range: the table
  // grows to hold it (up to kMaxSide rows and columns).
  TextBox& setText(int col, int row, const std::string& text);
  TextBox& getCell(int col, int row);
  TextBox& getStyle() { return style_; }
  TextBox& getRowStyle(int row);
  TextBox& getColStyle(int col);
  // A new empty row before `row` (at the end when past it); its style.
  TextBox& insertRow(int row);
  TextBox& appendRow() { return insertRow(getRowCount()); }
  TextBox& appendCol();
  int getRowCount() const { return static_cast<int>(rows_.size()); }
  int getColCount() const { return cols_; }

  void layout();
  int getWidth();
  int getHeight();
  int getColWidth(int col);
  int getRowHeight(int row);

  // --- the model ---------------------------------------------------------------
  // The style a cell draws with: table, column, row and cell merged.
  BoxStyle EffectiveStyle(int col, int row) const;
  std::string textAt(int col, int row) const;
  // Left and top of a column and a row inside the table (after layout).
  int colLeft(int col);
  int rowTop(int row);
  // The anchor the table is placed by (addTable) and where it lies.
  void setAnchor(int x, int y, int alignment);
  int left() { return Left(); }
  int top() { return Top(); }
  // The geometry of the last layout, read without laying out again (for
  // drawing, which lays out once).
  const std::vector<int>& laidOutColWidths() const { return colWidths_; }
  const std::vector<int>& laidOutRowHeights() const { return rowHeights_; }
  int laidOutLeft() const { return laidOutLeft_; }
  int laidOutTop() const { return laidOutTop_; }
  int laidOutRowTop(int row) const;
  // Rows holding an axis's labels (a label table): the first such row and how many.
  bool isLabelTable() const { return labelRows_ >= 0; }
  int firstLabelRow() const { return firstLabelRow_; }
  int labelRows() const { return std::max(labelRows_, 0); }
  void MarkLabelRows(int first, int count);
  // The font of cells whose styles name none (the chart's font 0).
  void setDefaultFont(const std::string& font) { defaultFont_ = font; }
  const std::string& defaultFont() const { return defaultFont_; }
  // Moves the table so that its top-left corner is at (x, y).
  void MoveTo(int x, int y);

 private:
  struct Row {
    std::unique_ptr<TextBox> style;
    std::vector<std::unique_ptr<TextBox>> cells;
  };
  void Grow(int col, int row);
  TextSize Measure(const BoxStyle& style);
  int Left();
  int Top();

  int cols_;
  std::vector<Row> rows_;
  std::vector<std::unique_ptr<TextBox>> colStyles_;
  TextBox style_;
  std::vector<int> colWidths_, rowHeights_;
  std::map<std::tuple<std::string, double, std::string>, TextSize> measured_;  // (font, size, text) -> size
  int laidOutLeft_ = 0, laidOutTop_ = 0;
  int anchorX_ = 0, anchorY_ = 0, anchorAlignment_ = kTopLeft;
  int firstLabelRow_ = 0, labelRows_ = -1;  // -1: no label table
  std::string defaultFont_;
};

}  // namespace charts
