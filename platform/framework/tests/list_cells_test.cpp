// The list box's cell hooks through Qt's paint and mouse paths: backgrounds
// and texts painted by the hooks (also below the last row), the list's own
// text in the colour a hook chose and at its column's alignment, presses a
// hook takes, the row at a point and the scroll position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fw/controls.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "temp_dir.h"
#include "ui_env.h"

namespace {

using fw::testing::ProcessEvents;

constexpr fw::Color kRowColor = fw::ColorFromHex(0x3060C0);
constexpr fw::Color kBelowColor = fw::ColorFromHex(0x20A040);
constexpr fw::Color kTextColor = fw::ColorFromHex(0xD01010);

class Sheet : public fw::Window {
 public:
  Sheet() {
    SetBounds({50, 50, 320, 260});
    list = &Add<fw::ListBox>("list", 10, 10, 300, 240);
    list->SetColumnCount(2);
    for (const char* row : {"zero\tA", "one\tB", "two\tC"}) list->AddRow(row);
    list->onChange = [this] { log.push_back("change " + std::to_string(list->ListIndex())); };
  }
  fw::ListBox* list;
  std::vector<std::string> log;
};

class ListCellsTest : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    sheet = fw::NewWindow<Sheet>();
    sheet->Show();
    ProcessEvents();
  }
  QTreeWidget& Tree() const { return *static_cast<QTreeWidget*>(sheet->list->native()); }
  // The centre of a cell in the list's coordinates.
  std::pair<int, int> CellCentre(int row, int column) const {
    QTreeWidget& tree = Tree();
    const QRect r = tree.visualRect(tree.model()->index(row, column));
    const QPoint p = tree.viewport()->mapTo(&tree, r.center());
    return {p.x(), p.y()};
  }
  fw::Color At(int x, int y) const {  // in the list's coordinates
    return fw::testing::PixelAt(*sheet, sheet->list->Left() + x, sheet->list->Top() + y);
  }
  std::shared_ptr<Sheet> sheet;
};

TEST_F(ListCellsTest, TheBackgroundHookPaintsEveryCellAndTheRowsBelowTheLast) {
  std::set<std::pair<int, int>> painted;
  sheet->list->onPaintCellBackground = [&](fw::Graphics& g, int row, int column) {
    painted.insert({row, column});
    g.SetDrawingColor(row < 3 ? kRowColor : kBelowColor);
    g.FillRectangle(0, 0, g.Width(), g.Height());
    return true;
  };
  sheet->list->onPaintCellText = [](fw::Graphics&, int, int, int, int) { return true; };
  fw::Picture whole = sheet->BitmapForCaching(sheet->Width(), sheet->Height());
  sheet->DrawInto(whole.GetGraphics(), 0, 0);
  const auto [x1, y1] = CellCentre(1, 1);
  EXPECT_EQ(At(x1, y1), kRowColor);
  EXPECT_EQ(At(x1, 230), kBelowColor);
  EXPECT_EQ(At(20, 230), kBelowColor);
  EXPECT_TRUE(painted.count({2, 0}) && painted.count({2, 1}));
  EXPECT_TRUE(painted.count({3, 0}) && painted.count({3, 1}));  // the first row that does not exist
}

TEST_F(ListCellsTest, GridLinesRunUnderTheRowsAndRightOfTheColumnsOnlyWhenAsked) {
  sheet->list->onPaintCellBackground = [](fw::Graphics& g, int, int) {
    g.SetDrawingColor(fw::ColorFromHex(0xFFFFFF));
    g.FillRectangle(0, 0, g.Width(), g.Height());
    return true;
  };
  sheet->list->onPaintCellText = [](fw::Graphics&, int, int, int, int) { return true; };
  QTreeWidget& tree = Tree();
  const QRect cell = tree.visualRect(tree.model()->index(0, 0));
  const QPoint bottom = tree.viewport()->mapTo(&tree, QPoint(cell.center().x(), cell.bottom()));
  const QPoint right = tree.viewport()->mapTo(&tree, QPoint(cell.right(), cell.center().y()));
  constexpr fw::Color kWhite = fw::ColorFromHex(0xFFFFFF), kGrid = fw::ColorFromHex(0xD0D0D0);
  const struct {
    bool horizontal, vertical;
    fw::Color underRow, rightOfColumn;
  } cases[] = {{false, false, kWhite, kWhite}, {true, false, kGrid, kWhite}, {false, true, kWhite, kGrid},
               {true, true, kGrid, kGrid}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.horizontal) + std::to_string(c.vertical));
    sheet->list->SetGridLinesHorizontal(c.horizontal);
    sheet->list->SetGridLinesVertical(c.vertical);
    ProcessEvents();
    EXPECT_EQ(At(bottom.x(), bottom.y()), c.underRow);
    EXPECT_EQ(At(right.x(), right.y()), c.rightOfColumn);
  }
}

TEST_F(ListCellsTest, TheListDrawsTheTextInTheColourTheTextHookSetUnlessTheHookDrewIt) {
  sheet->list->onPaintCellBackground = [](fw::Graphics& g, int, int) {
    g.SetDrawingColor(fw::ColorFromHex(0xFFFFFF));
    g.FillRectangle(0, 0, g.Width(), g.Height());
    return true;
  };
  std::vector<std::pair<int, int>> origins;
  sheet->list->onPaintCellText = [&](fw::Graphics& g, int row, int column, int x, int y) {
    origins.push_back({x, y});
    g.SetDrawingColor(kTextColor);
    return row == 1 && column == 0;  // "one" is left undrawn
  };
  const fw::Picture picture = [&] {
    fw::Picture p = sheet->BitmapForCaching(sheet->Width(), sheet->Height());
    sheet->DrawInto(p.GetGraphics(), 0, 0);
    return p;
  }();
  auto inkIn = [&](int row, int column) {
    QTreeWidget& tree = Tree();
    const QRect r = tree.visualRect(tree.model()->index(row, column));
    const QPoint origin = tree.viewport()->mapTo(&tree, r.topLeft());
    int reddest = 0;
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x) {
        const fw::Color c = picture.Pixel(sheet->list->Left() + origin.x() + x, sheet->list->Top() + origin.y() + y);
        reddest = std::max(reddest, c.red - c.green);
      }
    return reddest;
  };
  EXPECT_GT(inkIn(0, 0), 150);  // "zero" in the hook's red
  EXPECT_EQ(inkIn(1, 0), 0);    // drawn by nobody
  EXPECT_GT(inkIn(1, 1), 150);
  ASSERT_FALSE(origins.empty());
  EXPECT_GT(origins[0].first, 0);
  EXPECT_GT(origins[0].second, 0);
}

TEST_F(ListCellsTest, EachColumnPlacesItsTextsAndHeadingByItsAlignment) {
  fw::ListBox& list = *sheet->list;
  list.SetHasHeader(true);
  list.SetHeading(0, "Name");
  list.SetCell(0, 0, "a wider text");
  ProcessEvents();
  struct Drawn {
    int x = -1;
    double width = 0, cell = 0;
  };
  const struct {
    fw::TextAlignment alignment;
    Qt::Alignment heading;
  } cases[] = {{fw::TextAlignment::Default, Qt::AlignLeft},
               {fw::TextAlignment::Left, Qt::AlignLeft},
               {fw::TextAlignment::Center, Qt::AlignHCenter},
               {fw::TextAlignment::Right, Qt::AlignRight}};
  int margin = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    list.SetColumnAlignment(0, c.alignment);
    EXPECT_EQ(list.ColumnAlignment(0), c.alignment);
    EXPECT_EQ(list.ColumnAlignment(1), fw::TextAlignment::Default);
    EXPECT_TRUE(Tree().headerItem()->textAlignment(0) & c.heading);
    std::vector<Drawn> drawn(3);
    list.onPaintCellText = [&](fw::Graphics& g, int row, int column, int x, int) {
      if (column == 0) drawn[row] = {x, g.TextWidth(list.Cell(row, 0)), g.Width()};
      return false;
    };
    fw::Picture picture = sheet->BitmapForCaching(sheet->Width(), sheet->Height());
    sheet->DrawInto(picture.GetGraphics(), 0, 0);
    if (margin < 0) margin = drawn[0].x;
    ASSERT_GT(margin, 0);
    for (const Drawn& d : drawn) {
      ASSERT_GE(d.x, 0);
      const double expected = c.alignment == fw::TextAlignment::Right    ? d.cell - margin - d.width
                              : c.alignment == fw::TextAlignment::Center ? margin + (d.cell - 2 * margin - d.width) / 2
                                                                         : margin;
      EXPECT_NEAR(d.x, expected, 1.0);
    }
    if (c.alignment == fw::TextAlignment::Right) {
      // The ink of "one" ends at the cell's right margin.
      QTreeWidget& tree = Tree();
      const QRect r = tree.visualRect(tree.model()->index(1, 0));
      const QPoint origin = tree.viewport()->mapTo(&tree, r.topLeft());
      int rightmost = -1;
      for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
          const fw::Color p = picture.Pixel(list.Left() + origin.x() + x, list.Top() + origin.y() + y);
          if (p.red + p.green + p.blue < 300) rightmost = std::max(rightmost, x);
        }
      EXPECT_GT(rightmost, r.width() - margin - 4);
    }
  }
  list.SetColumnCount(3);
  EXPECT_EQ(list.ColumnAlignment(0), fw::TextAlignment::Right);
  EXPECT_EQ(list.ColumnAlignment(2), fw::TextAlignment::Default);
  EXPECT_THROW(list.ColumnAlignment(3), fw::OutOfBoundsException);
  EXPECT_THROW(list.SetColumnAlignment(-1, fw::TextAlignment::Right), fw::OutOfBoundsException);
}

TEST_F(ListCellsTest, AListTakingTheFocusAsItsWindowOpensSelectsNothing) {
  ASSERT_TRUE(sheet->list->HasFocus());
  EXPECT_EQ(sheet->list->ListIndex(), -1);
  EXPECT_EQ(sheet->log, std::vector<std::string>{});
}

TEST_F(ListCellsTest, APressTheHookTakesSelectsNothingAndTheKeyboardStillSelects) {
  std::vector<std::string> presses;
  sheet->list->onCellPressed = [&](int row, int column, int x, int y) {
    presses.push_back(std::to_string(row) + "," + std::to_string(column));
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    return row == 1;
  };
  const auto [x1, y1] = CellCentre(1, 0);
  fw::testing::Click(*sheet->list, x1, y1);
  EXPECT_EQ(sheet->list->ListIndex(), -1);
  const auto [x2, y2] = CellCentre(2, 1);
  fw::testing::Click(*sheet->list, x2, y2);
  EXPECT_EQ(sheet->list->ListIndex(), 2);
  // Dragging from a taken press onto another row selects nothing either.
  fw::testing::MousePress(*sheet->list, x1, y1);
  fw::testing::MouseMoveTo(*sheet->list, CellCentre(0, 0).first, CellCentre(0, 0).second);
  fw::testing::MouseRelease(*sheet->list, CellCentre(0, 0).first, CellCentre(0, 0).second);
  EXPECT_EQ(sheet->list->ListIndex(), 2);
  sheet->list->SetFocus();
  fw::testing::PressKey(*sheet, "\x1e");  // up, onto the row presses cannot select
  EXPECT_EQ(sheet->list->ListIndex(), 1);
  EXPECT_EQ(presses, (std::vector<std::string>{"1,0", "2,1", "1,0"}));
  EXPECT_EQ(sheet->log, (std::vector<std::string>{"change 2", "change 1"}));
}

TEST_F(ListCellsTest, RowFromXYAndTheScrollPositionFollowTheRowsShown) {
  fw::ListBox& list = *sheet->list;
  for (int i = 3; i < 40; ++i) list.AddRow("row " + std::to_string(i));
  ProcessEvents();
  EXPECT_EQ(list.ScrollPosition(), 0);
  const auto [x, y] = CellCentre(0, 0);
  EXPECT_EQ(list.RowFromXY(x, y), 0);
  list.SetScrollPosition(10);
  ProcessEvents();
  EXPECT_EQ(list.ScrollPosition(), 10);
  EXPECT_EQ(list.RowFromXY(x, y), 10);
  list.SetScrollPosition(500);  // as far as the rows go
  ProcessEvents();
  EXPECT_GT(list.ScrollPosition(), 10);
  EXPECT_LT(list.ScrollPosition(), 40);
  EXPECT_EQ(list.RowFromXY(x, 10000), -1);
}

TEST_F(ListCellsTest, AFixedRowHeightPlacesEveryRowAndABorderlessListDrawsItsCellsFromItsEdge) {
  fw::ListBox& list = *sheet->list;
  list.SetDefaultRowHeight(32);
  list.SetHasBorder(false);
  ProcessEvents();
  QTreeWidget& tree = Tree();
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const QRect r = tree.visualRect(tree.model()->index(row, 0));
    EXPECT_EQ(r.top(), 32 * row);
    EXPECT_EQ(r.height(), 32);
  }
  EXPECT_EQ(tree.viewport()->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(list.RowFromXY(5, 32 * 2 + 1), 2);
  EXPECT_THROW(list.SetDefaultRowHeight(-1), fw::InvalidArgumentException);
}

TEST_F(ListCellsTest, AListThatRequiresASelectionKeepsItsRowAgainstACtrlPressOnIt) {
  fw::ListBox& list = *sheet->list;
  const auto [x, y] = CellCentre(1, 0);
  fw::testing::Click(list, x, y);
  ASSERT_EQ(list.ListIndex(), 1);
  QWidget* port = Tree().viewport();
  auto ctrlClick = [&] {
    const QPointF at = port->mapFrom(&Tree(), QPoint(x, y));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, at, port->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::ControlModifier);
      QApplication::sendEvent(port, &e);
    }
    ProcessEvents();
  };
  list.SetRequiresSelection(true);
  ctrlClick();
  EXPECT_EQ(list.ListIndex(), 1);
  list.SetRequiresSelection(false);
  ctrlClick();
  EXPECT_EQ(list.ListIndex(), -1);
}

}  // namespace

namespace {

// File drops on the list: the accepted types and folders reach DropObject in
// the order dragged; a drag of nothing accepted is refused.
TEST_F(ListCellsTest, DroppedFilesAndFoldersOfTheAcceptedTypesReachDropObjectInOrder) {
  TempDir dir;
  for (const char* name : {"a.jpg", "b.TIF", "c.txt"}) {
    auto out = fw::TextOutputStream::Create(fw::FolderItem(dir.File(name)));
    out->Write("x");
    out->Close();
  }
  fw::FolderItem(dir.File("sub")).CreateFolder();
  std::vector<std::vector<std::string>> drops;
  sheet->list->onDropObject = [&](const std::vector<fw::FolderItem>& items) {
    std::vector<std::string> names;
    for (const fw::FolderItem& item : items) names.push_back(item.Name());
    drops.push_back(names);
  };
  fw::testing::DropFiles(*sheet->list, {dir.File("a.jpg")});
  EXPECT_TRUE(drops.empty());  // no type accepted yet
  sheet->list->AcceptFileDrop("jpg");
  sheet->list->AcceptFileDrop(".tif");
  fw::testing::DropFiles(*sheet->list, {dir.File("b.TIF"), dir.File("sub"), dir.File("c.txt"), dir.File("a.jpg")});
  sheet->list->AcceptFolderDrop();
  fw::testing::DropFiles(*sheet->list, {dir.File("b.TIF"), dir.File("sub"), dir.File("c.txt"), dir.File("a.jpg")});
  fw::testing::DropFiles(*sheet->list, {dir.File("c.txt")});
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0], (std::vector<std::string>{"b.TIF", "a.jpg"}));
  EXPECT_EQ(drops[1], (std::vector<std::string>{"b.TIF", "sub", "a.jpg"}));
  EXPECT_EQ(sheet->list->RowCount(), 3);  // a drop adds no rows by itself
}

}  // namespace

namespace {

// The texts of one column, top to bottom.
std::vector<std::string> Column(const fw::ListBox& list, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < list.RowCount(); ++row) texts.push_back(list.Cell(row, column));
  return texts;
}

// Sorting: the header hook runs first and may take the press; the sort hook
// runs with the column and direction already set and may sort itself; the
// comparison hook orders the rows (here by the number in the row tag, not
// by the text); a second press reverses; rows keep their tags, styles and
// selection.
TEST_F(ListCellsTest, AHeaderPressRunsTheHooksBeforeSortingAndASecondPressReverses) {
  fw::ListBox& list = *sheet->list;
  list.SetHasHeader(true);
  const int keys[] = {3, 1, 2};
  for (int row = 0; row < 3; ++row) list.SetCellTag(row, 1, keys[row]);
  list.SetCellBold(1, 0, true);
  list.SetListIndex(2);  // "two"
  std::vector<std::string> hooks;
  bool takeHeader = false, sortMyself = false;
  list.onHeaderPressed = [&](int column) {
    hooks.push_back("header " + std::to_string(column) + " sorted " + std::to_string(list.SortedColumn()));
    return takeHeader;
  };
  list.onSortColumn = [&](int column) {
    hooks.push_back("sort " + std::to_string(column) + " direction " +
                    std::to_string(list.ColumnSortDirection(column)));
    return sortMyself;
  };
  list.onCompareRows = [&](int a, int b, int column, int& result) {
    if (column != 1) return false;
    result = list.CellTag(a, 1).IntegerValue() - list.CellTag(b, 1).IntegerValue();
    return true;
  };
  sheet->log.clear();

  list.PressHeader(1);
  EXPECT_EQ(hooks, (std::vector<std::string>{"header 1 sorted -1", "sort 1 direction 1"}));
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"one", "two", "zero"}));
  EXPECT_TRUE(list.CellBold(0, 0));
  EXPECT_EQ(list.CellTag(2, 1).IntegerValue(), 3);
  EXPECT_EQ(list.ListIndex(), 1);  // "two" still selected
  EXPECT_EQ(Tree().indexOfTopLevelItem(Tree().currentItem()), 1);
  EXPECT_TRUE(sheet->log.empty());  // sorting is no change of the selection

  hooks.clear();
  list.PressHeader(1);
  EXPECT_EQ(list.ColumnSortDirection(1), fw::ListBox::kDescending);
  EXPECT_EQ(hooks.back(), "sort 1 direction -1");
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"zero", "two", "one"}));

  // Column 0 has no comparison of the hook: by text, ascending (its own
  // direction), and column 1 keeps its reversed direction.
  list.PressHeader(0);
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"one", "two", "zero"}));
  EXPECT_EQ(list.ColumnSortDirection(1), fw::ListBox::kDescending);

  // Taken by the header hook: nothing changes. Sorted by the sort hook: the
  // list leaves the order alone.
  takeHeader = true;
  list.PressHeader(1);
  EXPECT_EQ(list.SortedColumn(), 0);
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"one", "two", "zero"}));
  takeHeader = false;
  sortMyself = true;
  list.PressHeader(1);
  EXPECT_EQ(list.SortedColumn(), 1);
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"one", "two", "zero"}));
  EXPECT_THROW(list.PressHeader(2), fw::OutOfBoundsException);

  // Texts compare without regard to case.
  list.onCompareRows = nullptr;
  sortMyself = false;
  list.SetCell(0, 0, "Bravo");
  list.SetCell(1, 0, "alpha");
  list.SetCell(2, 0, "Charlie");
  list.SetSortedColumn(-1);
  list.PressHeader(0);
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"alpha", "Bravo", "Charlie"}));
}

// A click on a heading does what PressHeader does.
TEST_F(ListCellsTest, AClickOnAHeadingSortsLikePressHeader) {
  fw::ListBox& list = *sheet->list;
  list.SetHasHeader(true);
  list.SetColumnCount(2);
  list.SetColumnSortDirection(0, fw::ListBox::kDescending);
  int pressed = -1;
  list.onHeaderPressed = [&](int column) {
    pressed = column;
    return false;
  };
  ProcessEvents();
  QHeaderView& header = *Tree().header();
  auto click = [&] {
    const QPoint at(header.sectionViewportPosition(0) + header.sectionSize(0) / 2, header.height() / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, at, header.viewport()->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(header.viewport(), &e);
    }
  };
  // Off by default: the rows keep their order.
  EXPECT_FALSE(list.HeaderClickSorts());
  click();
  EXPECT_EQ(pressed, -1);
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"zero", "one", "two"}));
  list.SetHeaderClickSorts(true);
  click();
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(list.SortedColumn(), 0);
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"zero", "two", "one"}));
  EXPECT_EQ(header.sortIndicatorSection(), 0);
  EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
}

// The widths read back as a text that sets them again; a whole row repaints.
TEST_F(ListCellsTest, ColumnWidthsReadBackAsAWidthsText) {
  fw::ListBox& list = *sheet->list;
  list.SetColumnCount(3);
  list.SetColumnWidths("72%,28%");
  EXPECT_EQ(list.ColumnWidths(), "216,84,0");
  list.SetColumnWidths("100,*,50");
  EXPECT_EQ(list.ColumnWidths(), "100,150,50");
  Tree().header()->resizeSection(0, 120);  // the user drags a divider
  const std::string dragged = list.ColumnWidths();
  EXPECT_EQ(dragged.substr(0, 4), "120,");
  list.SetColumnWidths("10,10,10");
  list.SetColumnWidths(dragged);
  EXPECT_EQ(list.ColumnWidths(), dragged);
  EXPECT_THROW(list.SetSortedColumn(3), fw::OutOfBoundsException);
  list.InvalidateCell(0, -1);
  list.InvalidateCell(9, -1);  // outside: nothing
  ProcessEvents();
  list.SetColumnWidths("400,400,400");
  ProcessEvents();
  EXPECT_TRUE(list.HasHorizontalScrollBar());
  EXPECT_EQ(Tree().horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  list.SetHasHorizontalScrollBar(false);
  EXPECT_EQ(Tree().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// A list whose vertical bar is always shown shows it with a single row; one
// whose columns are not resizable keeps its widths under a drag of an edge.
TEST_F(ListCellsTest, TheVerticalBarCanStayShownAndTheColumnsFixed) {
  fw::ListBox& list = *sheet->list;
  list.AddRow("row\t0");
  ProcessEvents();
  EXPECT_FALSE(Tree().verticalScrollBar()->isVisible()) << "one row fits";
  list.SetVerticalScrollBarAlwaysShown(true);
  ProcessEvents();
  EXPECT_TRUE(list.VerticalScrollBarAlwaysShown());
  EXPECT_TRUE(Tree().verticalScrollBar()->isVisible());
  EXPECT_TRUE(list.ColumnsResizable());
  EXPECT_EQ(Tree().header()->sectionResizeMode(0), QHeaderView::Interactive);
  list.SetColumnsResizable(false);
  EXPECT_FALSE(list.ColumnsResizable());
  for (int i = 0; i < Tree().columnCount(); ++i) EXPECT_EQ(Tree().header()->sectionResizeMode(i), QHeaderView::Fixed);
  list.SetColumnWidths("100,100");
  ProcessEvents();
  EXPECT_EQ(Tree().header()->sectionSize(0), 100) << "widths set from code still apply";
}

// Without a horizontal bar a press on the last column, which a vertical bar
// and the frame could cut, shifts nothing.
TEST_F(ListCellsTest, WithoutAHorizontalBarAPressOnACutColumnDoesNotScrollSideways) {
  fw::ListBox& list = *sheet->list;
  for (int i = 0; i < 40; ++i) list.AddRow("row\t" + std::to_string(i));  // the vertical bar shows
  list.SetHasHorizontalScrollBar(false);
  list.SetColumnWidths("72%,28%");
  ProcessEvents();
  const int left = CellCentre(0, 0).first;
  const auto [x, y] = CellCentre(1, 1);
  fw::testing::Click(list, std::min(x, list.Width() - 30), y);
  ProcessEvents();
  EXPECT_EQ(list.ListIndex(), 1);
  // What the view does a moment after a click (its delayed auto-scroll):
  // bring the pressed cell fully into view.
  Tree().scrollTo(Tree().model()->index(1, 1));
  ProcessEvents();
  EXPECT_EQ(Tree().horizontalScrollBar()->value(), 0);
  EXPECT_EQ(CellCentre(0, 0).first, left);
}

// In a list without a horizontal bar the columns end where the vertical bar
// begins while it shows, and take their widths back when it goes; a list
// that scrolls sideways keeps its widths.
TEST_F(ListCellsTest, TheLastColumnEndsWhereTheVerticalBarBegins) {
  fw::ListBox& list = *sheet->list;
  // The profile manager's shape: a third column without room.
  list.SetColumnCount(3);
  list.SetHasHorizontalScrollBar(false);
  list.SetColumnWidths("72%,28%");
  ProcessEvents();
  EXPECT_EQ(list.ColumnWidths(), "216,84,0");
  for (int i = 0; i < 40; ++i) list.AddRow("row\t" + std::to_string(i));
  ProcessEvents();
  QTreeWidget& tree = Tree();
  ASSERT_TRUE(tree.verticalScrollBar()->isVisible());
  QHeaderView& header = *tree.header();
  EXPECT_EQ(header.sectionSize(0), 216);
  EXPECT_EQ(header.sectionPosition(1) + header.sectionSize(1), tree.viewport()->width());
  list.RemoveAllRows();
  ProcessEvents();
  EXPECT_EQ(list.ColumnWidths(), "216,84,0");
  // Sideways scrolling: the columns keep their widths under the bar.
  list.SetHasHorizontalScrollBar(true);
  for (int i = 0; i < 40; ++i) list.AddRow("row\t" + std::to_string(i));
  list.SetColumnWidths("216,84,0");
  ProcessEvents();
  EXPECT_EQ(list.ColumnWidths(), "216,84,0");
}

}  // namespace
