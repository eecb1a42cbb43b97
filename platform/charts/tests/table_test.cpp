// MLTable: layout from the font and margins, styles merged by the moment
// they were set, widths set on a column style, rows inserted and appended,
// and the bounds every count is kept within.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/xychart.h"
#include "charts_env.h"

namespace {

using charts::MLTable;
using charts::XYChart;

using charts_env::MLTableTest;

// The margins add 12 + 12 = 24 to a column's width and 2 + 2 = 4 to a row's height, so each
// expected value below is a text size plus one of these sums.
TEST_F(MLTableTest, CellsTakeTheirHeightFromTheFontAndColumnsSumToTheTableWidth) {
  XYChart chart(600, 400);
  MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 3, 3);
  table.getStyle().setMargin(12, 12, 2, 2);
  table.getStyle().setFontSize(10);
  table.setText(0, 0, "Setting");
  table.setText(1, 0, "Black");
  table.setText(2, 1, "two\nlines");
  table.layout();
  // 5 pixels a character at size 10; a line 12.5 high, rounded up.
  EXPECT_EQ(table.getColWidth(0), 7 * 5 + 24);
  EXPECT_EQ(table.getColWidth(1), 5 * 5 + 24);
  // A text of two lines is as wide as its longer line, here "lines" with five characters, so the
  // line break adds nothing to the width.
  EXPECT_EQ(table.getColWidth(2), 5 * 5 + 24);
  EXPECT_EQ(table.getCell(0, 0).getHeight(), 13 + 4);
  // Two lines of 12.5 make exactly 25. Rounding happens once for the whole text: rounding each
  // line would give 13 + 13 = 26 and fail here.
  EXPECT_EQ(table.getRowHeight(1), 25 + 4);
  EXPECT_EQ(table.getRowHeight(2), 4) << "an empty row holds its margins";
  EXPECT_EQ(table.getWidth(), table.getColWidth(0) + table.getColWidth(1) + table.getColWidth(2));
  EXPECT_EQ(table.getHeight(), 17 + 29 + 4);
  EXPECT_EQ(table.getCell(2, 1).getWidth(), table.getColWidth(2));
}

// What decides is the order of the calls, not the level they are made on. The steps below set
// table, column, row, column again and cell, and read the same cell after each.
TEST_F(MLTableTest, TheLatestSetStyleOfTableColumnRowAndCellWins) {
  XYChart chart(600, 400);
  MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 2, 2);
  table.getStyle().setAlignment(charts::kCenter);
  EXPECT_EQ(table.EffectiveStyle(1, 1).alignment.value, charts::kCenter) << "the table's own";
  table.getColStyle(1).setAlignment(charts::kLeft);
  EXPECT_EQ(table.EffectiveStyle(1, 1).alignment.value, charts::kLeft) << "the column after the table";
  table.getRowStyle(1).setAlignment(charts::kRight);
  EXPECT_EQ(table.EffectiveStyle(1, 1).alignment.value, charts::kRight) << "the row after the column";
  // Cell (1, 0) lies in the styled column but outside row 1, so it shows that a row style reaches
  // no further than its own row.
  EXPECT_EQ(table.EffectiveStyle(1, 0).alignment.value, charts::kLeft) << "other rows keep the column's";
  // The column had already lost to the row. Setting it again makes it the latest once more, which
  // a fixed ranking of row over column would not allow.
  table.getColStyle(1).setAlignment(charts::kTopLeft);
  EXPECT_EQ(table.EffectiveStyle(1, 1).alignment.value, charts::kTopLeft) << "the column set again";
  table.setText(1, 1, "x").setAlignment(charts::kBottomCenter);
  EXPECT_EQ(table.EffectiveStyle(1, 1).alignment.value, charts::kBottomCenter) << "the cell last";
  EXPECT_EQ(table.EffectiveStyle(0, 0).alignment.value, charts::kCenter);
  // Properties merge one by one.
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  table.getColStyle(0).setFontStyle("arialbd.ttf");
  // One cell now draws on three sources: its background from row 0, its font from column 0 and its
  // alignment from the table, set long before. A later style replaces just the properties it sets.
  const charts::BoxStyle s = table.EffectiveStyle(0, 0);
  EXPECT_EQ(s.background.value, (charts::Background{0xEEEEEE, charts::kLineColor, 0}));
  EXPECT_EQ(s.font.value, "arialbd.ttf");
  EXPECT_EQ(s.alignment.value, charts::kCenter);
}

TEST_F(MLTableTest, AWidthSetOnAColumnStyleWidensThatColumnAtOnce) {
  XYChart chart(600, 400);
  MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 3, 2);
  table.getStyle().setMargin(12, 12, 2, 2);
  // The texts "w", "ww" and "www" give the three columns different natural widths, so a mix-up
  // between columns would show.
  for (int c = 0; c < 3; ++c) table.setText(c, 1, std::string(static_cast<size_t>(c + 1), 'w'));
  table.layout();
  const int before = table.getWidth();
  // The widths are copied as numbers before the change, so they still hold the old layout when
  // they are compared after the second one.
  const std::vector<int> widths = {table.getColWidth(0), table.getColWidth(1), table.getColWidth(2)};
  // Widening by a single pixel is what a loop needs that grows columns until the table fills a
  // given width: it reads getWidth after each step without a layout between.
  table.getColStyle(1).setWidth(widths[1] + 1);
  EXPECT_EQ(table.getWidth(), before + 1) << "read before the next layout";
  table.layout();
  EXPECT_EQ(table.getColWidth(0), widths[0]);
  EXPECT_EQ(table.getColWidth(1), widths[1] + 1);
  EXPECT_EQ(table.getColWidth(2), widths[2]);
}

TEST_F(MLTableTest, ALabelTableGrowsAroundTheAxisLabels) {
  XYChart chart(600, 900);
  chart.swapXY(true);
  chart.xAxis().setLabels({"Red", "Green", "Blue", "Grey"});
  MLTable& table = chart.xAxis().makeLabelTable();
  for (int i = 0; i < 3; ++i) table.appendRow();
  for (int i = 0; i < 3; ++i) table.appendCol();
  // The table starts with one column and four rows, one for each label. The new row goes in front
  // of them, so "Red" moves from row 0 to row 1 and the first label row with it.
  table.insertRow(0);
  EXPECT_EQ(table.getRowCount(), 1 + 4 + 3);
  EXPECT_EQ(table.getColCount(), 4);
  EXPECT_EQ(table.firstLabelRow(), 1);
  EXPECT_EQ(table.labelRows(), 4);
  const std::vector<std::string> labels = {"", "Red", "Green", "Blue", "Grey", "", "", ""};
  for (int r = 0; r < table.getRowCount(); ++r) EXPECT_EQ(table.textAt(0, r), labels[static_cast<size_t>(r)]) << r;
  // With 1 + 4 + 3 rows the last index is 7, so the text lands in the last appended row and not in
  // a label row.
  table.setText(2, table.getRowCount() - 1, "Average:");
  EXPECT_EQ(table.textAt(2, 7), "Average:");
}

TEST_F(MLTableTest, RowsOfAFixedHeightKeepItAndAnInsertedHeaderKeepsItsOwn) {
  XYChart chart(600, 900);
  chart.swapXY(true);
  chart.xAxis().setLabels({"Gamut", "Tone Response", "White Point"});
  MLTable& table = chart.xAxis().makeLabelTable();
  table.getStyle().setMargin(12, 12, 2, 2);
  table.getStyle().setFontSize(10);
  table.appendCol();
  table.appendCol();
  // The heights are set while the label rows are still 0 to 2. The insertion below shifts them to
  // 1 to 3, and the heights have to move along instead of staying with the old indices.
  for (int r = 0; r < 3; ++r) table.getRowStyle(r).setHeight(40);
  table.insertRow(0);
  table.setText(0, 0, "Category");
  EXPECT_EQ(table.getCell(0, 0).getHeight(), 13 + 4) << "the header's natural height";
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(table.getCell(1, r).getHeight(), 40) << r;
  EXPECT_EQ(table.getHeight(), 17 + 3 * 40);
}

// Sizes out of range are cut to the nearest bound, not refused: a height of -5 becomes 1 and a
// width of 100000 becomes kMaxSide.
TEST_F(MLTableTest, CountsAndSidesStayWithinBounds) {
  XYChart chart(100000, -5);
  EXPECT_EQ(chart.getWidth(), charts::kMaxSide);
  EXPECT_EQ(chart.getHeight(), 1);
  chart.setSize(1 << 30, 1 << 30);
  EXPECT_EQ(chart.getWidth(), charts::kMaxSide);
  EXPECT_EQ(chart.getHeight(), charts::kMaxSide);
  MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 100000, 100000);
  EXPECT_EQ(table.getColCount(), charts::kMaxSide);
  // Columns are cut to kMaxSide and rows so that the cells number at most 100000. The product is
  // formed in 64 bits, so the check itself can't overflow.
  EXPECT_LE(int64_t{table.getRowCount()} * table.getColCount(), 100'000);
  table.setText(0, 0, "x").setWidth(1 << 30);
  EXPECT_EQ(table.getColWidth(0), charts::kMaxSide);
}

}  // namespace
