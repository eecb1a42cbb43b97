// MLTable: cells in rows, the styles of the table, its rows and columns,
// and the layout that sizes columns and rows to their cells.
#include "charts/table.h"

#include <algorithm>

namespace charts {
namespace {

// Measure falls back to this when neither the table nor the column, row or cell has set a size;
// XYChart::layout uses the same 8 for free texts.
constexpr double kDefaultFontSize = 8;

int Clamped(int count) { return std::clamp(count, 0, kMaxSide); }

// Cells of one table at most, so that no row or column count allocates without bound.
constexpr int64_t kMostCells = 100'000;

// How far a box of `size` lies before its anchor, by the alignment's column
// (horizontal) or row (vertical) of the keypad layout.
int Before(int alignment, int size, bool horizontal) {
  // The part is 0, 1 or 2 for left, centre, right or for top, middle, bottom. Alignment 6 with a
  // size of 41 gives part 2 across, so 41 before the anchor, and part 1 down, so 41 / 2 = 20.
  // Alignments outside 1 to 9 break the arithmetic, which is why setAnchor clamps them.
  const int part = horizontal ? (alignment - 1) % 3 : (alignment >= 7 ? 0 : alignment >= 4 ? 1 : 2);
  return part == 0 ? 0 : part == 1 ? size / 2 : size;
}

}  // namespace

MLTable::MLTable(int cols, int rows) : cols_(Clamped(cols)) {
  for (int c = 0; c < cols_; ++c) colStyles_.push_back(std::make_unique<TextBox>());
  // With 10 columns at most 100000 / 10 = 10000 rows are made, or kMaxSide if that is less; the
  // max with 1 avoids dividing by zero for a table without columns.
  const int most = static_cast<int>(std::min<int64_t>(kMaxSide, kMostCells / std::max(cols_, 1)));
  for (int r = 0, n = std::min(Clamped(rows), most); r < n; ++r) insertRow(r);
}

void MLTable::Grow(int col, int row) {
  while (cols_ <= col && cols_ < kMaxSide) appendCol();
  while (getRowCount() <= row && getRowCount() < kMaxSide) appendRow();
}

// Asking for a cell beyond the present edge enlarges the table, and a negative index means the
// first row or column. Use textAt to read without that side effect.
TextBox& MLTable::getCell(int col, int row) {
  col = std::clamp(col, 0, kMaxSide - 1);
  row = std::clamp(row, 0, kMaxSide - 1);
  Grow(col, row);
  col = std::min(col, cols_ - 1);
  row = std::min(row, getRowCount() - 1);
  return *rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

TextBox& MLTable::setText(int col, int row, const std::string& text) {
  TextBox& cell = getCell(col, row);
  cell.setText(text);
  return cell;
}

TextBox& MLTable::getRowStyle(int row) {
  row = std::clamp(row, 0, kMaxSide - 1);
  Grow(0, row);
  return *rows_[static_cast<size_t>(std::min(row, getRowCount() - 1))].style;
}

TextBox& MLTable::getColStyle(int col) {
  col = std::clamp(col, 0, kMaxSide - 1);
  // Row -1 asks for no rows, so styling a column leaves the row count alone.
  Grow(col, -1);
  return *colStyles_[static_cast<size_t>(std::min(col, cols_ - 1))];
}

TextBox& MLTable::insertRow(int row) {
  row = std::clamp(row, 0, getRowCount());
  // The product is taken in 64 bits so that it cannot overflow before the comparison. A refused
  // insert is not reported: the caller gets the style of an existing row.
  if (getRowCount() >= kMaxSide || int64_t{getRowCount() + 1} * cols_ > kMostCells)
    return *rows_[static_cast<size_t>(std::min(row, getRowCount() - 1))].style;
  Row fresh;
  fresh.style = std::make_unique<TextBox>();
  for (int c = 0; c < cols_; ++c) {
    fresh.cells.push_back(std::make_unique<TextBox>());
    fresh.cells.back()->BelongTo(this);
  }
  // Taken before the move: the box lives on the heap, so this reference stays valid while fresh is
  // emptied and rows_ reallocates.
  TextBox& style = *fresh.style;
  rows_.insert(rows_.begin() + row, std::move(fresh));
  // Keeps the label range on the same rows. With labels in rows 1 to 3, an insert at 1 moves the
  // range to start at 2, an insert at 3 widens it to four rows, and an insert at 4 changes
  // nothing.
  if (isLabelTable() && row <= firstLabelRow_) ++firstLabelRow_;
  else if (isLabelTable() && row < firstLabelRow_ + labelRows_) ++labelRows_;
  return style;
}

TextBox& MLTable::appendCol() {
  if (cols_ >= kMaxSide || int64_t{cols_ + 1} * getRowCount() > kMostCells) return *colStyles_.back();
  ++cols_;
  colStyles_.push_back(std::make_unique<TextBox>());
  // Each row must hold exactly cols_ cells, since getCell and layout index them without a further
  // check.
  for (Row& r : rows_) {
    r.cells.push_back(std::make_unique<TextBox>());
    r.cells.back()->BelongTo(this);
  }
  return *colStyles_.back();
}

// Merges from the table through column and row to the cell. An index out of range skips its level,
// which is how layout asks for a column or row alone with -1.
BoxStyle MLTable::EffectiveStyle(int col, int row) const {
  BoxStyle s = style_.style();
  if (col >= 0 && col < cols_) s.Merge(colStyles_[static_cast<size_t>(col)]->style());
  if (row >= 0 && row < getRowCount()) {
    const Row& r = rows_[static_cast<size_t>(row)];
    s.Merge(r.style->style());
    if (col >= 0 && col < cols_) s.Merge(r.cells[static_cast<size_t>(col)]->style());
  }
  return s;
}

std::string MLTable::textAt(int col, int row) const {
  if (col < 0 || col >= cols_ || row < 0 || row >= getRowCount()) return "";
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)]->text();
}

TextSize MLTable::Measure(const BoxStyle& style) {
  const std::string text = style.text.value.value_or("");
  if (text.empty()) return {};
  const std::string font = style.font.value.value_or(defaultFont_);
  const double size = style.fontSize.value.value_or(kDefaultFontSize);
  // The default font is already filled in here, so changing it leads to new keys and old entries
  // need no flushing. The cache matters because each size getter runs a whole layout.
  auto key = std::make_tuple(font, size, text);
  auto found = measured_.find(key);
  if (found != measured_.end()) return found->second;
  return measured_[key] = MeasureText(text, ResolveFont(font, size));
}

void MLTable::layout() {
  const int rows = getRowCount();
  colWidths_.assign(static_cast<size_t>(cols_), 0);
  rowHeights_.assign(static_cast<size_t>(rows), 0);
  for (int c = 0; c < cols_; ++c)
    if (rows == 0) colWidths_[static_cast<size_t>(c)] = EffectiveStyle(c, -1).width.value.value_or(0);
  for (int r = 0; r < rows; ++r)
    if (cols_ == 0) rowHeights_[static_cast<size_t>(r)] = EffectiveStyle(-1, r).height.value.value_or(0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols_; ++c) {
      const BoxStyle s = EffectiveStyle(c, r);
      const Margins m = s.margins.value.value_or(kCellMargins);
      // Text is measured only if at least one side has to come from it.
      const TextSize t = (s.width.value && s.height.value) ? TextSize{} : Measure(s);
      // A set width replaces text and margins together: 50 stays 50 even if the text needs 70. The
      // column then takes the widest of its cells.
      const int w = s.width.value.value_or(t.width + m.left + m.right);
      const int h = s.height.value.value_or(t.height + m.top + m.bottom);
      int& cw = colWidths_[static_cast<size_t>(c)];
      int& rh = rowHeights_[static_cast<size_t>(r)];
      cw = std::min(std::max(cw, w), kMaxSide);
      rh = std::min(std::max(rh, h), kMaxSide);
    }
  // Must follow the sizing loops, as a centred or right-aligned table starts at an offset computed
  // from its total size.
  const int left = Left(), top = Top();
  laidOutLeft_ = left;
  // Remembered for XYChart::bandOf and pixelOf, which are const and cannot run a layout
  // themselves.
  laidOutTop_ = top;
  for (int r = 0, y = top; r < rows; y += rowHeights_[static_cast<size_t>(r)], ++r)
    for (int c = 0, x = left; c < cols_; x += colWidths_[static_cast<size_t>(c)], ++c)
      rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)]->Place(x, y, colWidths_[static_cast<size_t>(c)],
                                                                          rowHeights_[static_cast<size_t>(r)]);
}

namespace {
// A count past the end stops at the last entry, so widths 40 and 60 with a count of 5 give 100.
int Sum(const std::vector<int>& v, size_t count) {
  int64_t total = 0;
  for (size_t i = 0; i < count && i < v.size(); ++i) total += v[i];
  return static_cast<int>(std::min<int64_t>(total, int64_t{kMaxSide} * kMaxSide));
}
}  // namespace

// Sizes are read afresh: a width just set on a style shows at once.
int MLTable::getWidth() {
  layout();
  return Sum(colWidths_, colWidths_.size());
}

int MLTable::getHeight() {
  layout();
  return Sum(rowHeights_, rowHeights_.size());
}

int MLTable::getColWidth(int col) {
  layout();
  return col >= 0 && col < cols_ ? colWidths_[static_cast<size_t>(col)] : 0;
}

int MLTable::getRowHeight(int row) {
  layout();
  return row >= 0 && row < getRowCount() ? rowHeights_[static_cast<size_t>(row)] : 0;
}

// An offset from the table's left edge, not a position in the chart.
int MLTable::colLeft(int col) {
  layout();
  return Sum(colWidths_, static_cast<size_t>(std::max(col, 0)));
}

int MLTable::rowTop(int row) {
  layout();
  return Sum(rowHeights_, static_cast<size_t>(std::max(row, 0)));
}

// Reads the heights of the last layout() without running a new one; before the first layout it
// gives 0.
int MLTable::laidOutRowTop(int row) const { return Sum(rowHeights_, static_cast<size_t>(std::max(row, 0))); }

void MLTable::setAnchor(int x, int y, int alignment) {
  anchorX_ = x;
  anchorY_ = y;
  anchorAlignment_ = std::clamp(alignment, 1, 9);
}

// Drops any earlier alignment, because PlaceLabelTable works out the top left corner itself.
void MLTable::MoveTo(int x, int y) { setAnchor(x, y, kTopLeft); }

void MLTable::MarkLabelRows(int first, int count) {
  firstLabelRow_ = first;
  labelRows_ = count;
}

// The anchor's alignment needs the table's size, which the layout has
// just computed (the cells are placed after it).
int MLTable::Left() { return anchorX_ - Before(anchorAlignment_, Sum(colWidths_, colWidths_.size()), true); }
int MLTable::Top() { return anchorY_ - Before(anchorAlignment_, Sum(rowHeights_, rowHeights_.size()), false); }

}  // namespace charts
