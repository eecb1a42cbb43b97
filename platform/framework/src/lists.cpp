// Pop-up menus and plain lists: rows with texts and tags and one selected
// row. Selecting from code raises the change at once unless the row is
// selected already; a list's change stays quiet while the list is hidden.
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

#include "fw/controls.h"
#include "fw/text.h"
#include "graphics_internal.h"
#include "ui_internal.h"

namespace fw {
namespace {

// Texts in the order of their lower-case forms.
int CompareIgnoringCase(const std::string& a, const std::string& b) {
  // The sign is that of std::string::compare: "Zoo" comes after "apple", though a capital Z has a
  // lower code than a small a.
  return Lowercase(a).compare(Lowercase(b));
}

// Valid rows run from 0 to count - 1. Insert positions are checked by their own methods, since
// there count itself is allowed and means the end.
void CheckRow(int index, int count, const char* what) {
  if (index < 0 || index >= count)
    throw OutOfBoundsException(std::string("fw: ") + what + " row " + std::to_string(index) + " out of range (" +
                               std::to_string(count) + " rows)");
}

// Texts of rows: CR, LF and CR LF each end one.
std::vector<std::string> SplitRows(const std::string& text) {
  std::vector<std::string> rows;
  std::string row;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      rows.push_back(row);
      row.clear();
      // The LF of a CR LF is skipped, or the pair would end two rows.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      row += c;
    }
  }
  // A line end at the very end adds no further row: "a\n" gives just "a", while "a\n\nb" gives
  // "a", "" and "b". Empty text gives one empty row.
  if (!row.empty() || text.empty()) rows.push_back(row);
  return rows;
}

// A pop-up's box. Qt opens its list as wide as its widest row, up to the
// screen's width; with withinWindow it opens no wider than the box's window,
// each row shown cut with "…" to the room the list leaves for text (the
// rows' own texts are kept under kWholeText).
class PopupBox : public QComboBox {
 public:
  // The item data role that keeps a row's full text while its shown text may be cut. Separators
  // carry none.
  static constexpr int kWholeText = Qt::UserRole + 1;
  // Read when the list opens, so a change shows at the next opening.
  bool withinWindow = false;

  void showPopup() override {
    // The rows are cut before Qt measures them to size the list. elided_ lets one more pass run
    // after withinWindow is turned off, to bring the whole texts back.
    if (withinWindow || elided_) ShowRowsFor(window()->width());
    QComboBox::showPopup();
    // The list has its place and size only after QComboBox::showPopup, so it can be measured and
    // moved only from here on.
    QWidget* list = view()->window();
    const int most = window()->width();
    if (!withinWindow || list->width() <= most) return;
    // The style's margins were more than counted: the list is narrowed and
    // kept over the window.
    const QRect frame = window()->geometry();
    QRect place = list->geometry();
    place.setWidth(most);
    // most is the window's own width, so both bounds meet at its left edge: for a window 400 wide
    // at 100, the list is put at 100.
    place.moveLeft(std::clamp(place.left(), frame.left(), frame.left() + frame.width() - most));
    list->setGeometry(place);
  }

 private:
  // Each row's text cut to a list `most` wide while withinWindow holds,
  // else whole again.
  void ShowRowsFor(int most) {
    // What the list takes beside its text: the box's frame and arrow, and a
    // row's margins.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Sizing empty contents gives just what the style adds around them.
    const int beside = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(0, 0), this).width() +
                       2 * style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    for (int i = 0; i < count(); ++i) {
      // The cut starts from the whole text each time. Cutting the shown text again would never
      // give letters back when the window grows.
      const QVariant whole = itemData(i, kWholeText);
      if (!whole.isValid()) continue;
      // With a window 300 wide and 40 taken beside the text, a row has 260 to show itself in; in a
      // very narrow window the room stops at 0.
      const int room = std::max(0, most - beside);
      setItemText(i, withinWindow ? fontMetrics().elidedText(whole.toString(), Qt::ElideRight, room) : whole.toString());
    }
    elided_ = withinWindow;
  }

  // Whether the last pass may have left cut texts in the box.
  bool elided_ = false;
};

}  // namespace

// --- PopupMenu --------------------------------------------------------------------------

PopupMenu::PopupMenu() {
  auto* w = new PopupBox;
  // Brings the user's choice into index_. Methods that change the box from code block its signals,
  // so their changes do not come back through here.
  QObject::connect(w, &QComboBox::currentIndexChanged, w, [this](int index) { Select(index, true); });
  SetNative(w);
}

void PopupMenu::AddRows(const std::string& text) {
  for (const std::string& row : SplitRows(text)) AddRow(row);
}

void PopupMenu::AddRow(const std::string& text, const Variant& tag) { InsertRow(RowCount(), text, tag); }

// rows_ and the box must keep the same rows in the same order, separators included, as an index is
// used for both. An index equal to RowCount() appends.
void PopupMenu::InsertRow(int index, const std::string& text, const Variant& tag) {
  if (index < 0 || index > RowCount())
    throw OutOfBoundsException("fw: pop-up menu insert position " + std::to_string(index) + " out of range");
  rows_.insert(rows_.begin() + index, Row{text, tag});
  // The selection stays with its row: with row 2 selected, an insert at 2 makes it 3. No selection
  // (-1) is below every index and stays.
  if (index_ >= index) ++index_;
  if (auto* w = detail::NativeOf<QComboBox>(*this)) {
    // An empty combo box selects its first row by itself when one is added. That must not pass for
    // a choice of the user, and setCurrentIndex below puts the real selection back.
    QSignalBlocker block(w);
    // A row "-" is drawn as a separator, which the user cannot choose.
    if (text == "-") {
      w->insertSeparator(index);
    } else {
      w->insertItem(index, detail::Q(text));
      // Kept beside the shown text so that ShowRowsFor can cut the row and restore it.
      w->setItemData(index, detail::Q(text), PopupBox::kWholeText);
    }
    w->setCurrentIndex(index_);
  }
}

void PopupMenu::RemoveRow(int index) {
  CheckRow(index, RowCount(), "pop-up menu");
  rows_.erase(rows_.begin() + index);
  // Removing the selected row leaves nothing selected and raises no Change; a selection further
  // down moves up by one, from 3 to 2 when row 1 goes.
  if (index_ == index) index_ = -1;
  else if (index_ > index) --index_;
  if (auto* w = detail::NativeOf<QComboBox>(*this)) {
    QSignalBlocker block(w);
    w->removeItem(index);
    // Qt picks another current row when the current one is removed; this sets the box back to
    // index_.
    w->setCurrentIndex(index_);
  }
}

// Clears the selection too, without raising Change.
void PopupMenu::RemoveAllRows() {
  rows_.clear();
  index_ = -1;
  if (auto* w = detail::NativeOf<QComboBox>(*this)) {
    QSignalBlocker block(w);
    w->clear();
  }
}

std::string PopupMenu::RowText(int index) const {
  CheckRow(index, RowCount(), "pop-up menu");
  return rows_[index].text;
}

Variant PopupMenu::RowTag(int index) const {
  CheckRow(index, RowCount(), "pop-up menu");
  return rows_[index].tag;
}

void PopupMenu::SetRowTag(int index, const Variant& tag) {
  CheckRow(index, RowCount(), "pop-up menu");
  rows_[index].tag = tag;
}

// -1 takes the selection away. A real change raises Change before this returns.
void PopupMenu::SetListIndex(int index) {
  if (index < -1 || index >= RowCount())
    throw OutOfBoundsException("fw: pop-up menu index " + std::to_string(index) + " out of range");
  Select(index, false);
}

std::string PopupMenu::Text() const { return index_ >= 0 ? rows_[index_].text : std::string(); }

void PopupMenu::SetListWithinWindow(bool on) {
  listWithinWindow_ = on;
  if (auto* w = detail::NativeOf<PopupBox>(*this)) w->withinWindow = on;
}

// Choices from code and from the user both end here. index_ is set before Event_Change, so a
// handler reads the new selection, and choosing the same row again raises nothing.
void PopupMenu::Select(int index, bool) {
  if (index == index_) return;
  index_ = index;
  if (auto* w = detail::NativeOf<QComboBox>(*this)) {
    // After a choice by the user the box already stands at the index; it is moved only when code
    // selects.
    if (w->currentIndex() != index) {
      QSignalBlocker block(w);
      w->setCurrentIndex(index);
    }
  }
  if (HandlersLive()) detail::Raise([this] { Event_Change(); });
}

bool PopupMenu::IsEventImplemented(const std::string& eventName) const {
  // "Change" counts as implemented once onChange is set; other names are left to Control.
  if (EqualsIgnoringCase(eventName, "Change")) return static_cast<bool>(onChange);
  return Control::IsEventImplemented(eventName);
}

void PopupMenu::Event_Change() {
  if (onChange) onChange();
}

// --- ListBox ----------------------------------------------------------------------------

ListBox::ListBox() {
  QTreeWidget* w = detail::NewListWidget(*this);
  w->setRootIsDecorated(false);
  w->setHeaderHidden(true);
  w->setColumnCount(1);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  // Qt may then measure one row and take its height for the rest, which keeps long lists quick.
  w->setUniformRowHeights(true);
  // The selection, not the current item: a list taking the focus makes its
  // first row current without selecting it.
  QObject::connect(w, &QTreeWidget::itemSelectionChanged, w, [this, w] {
    // An empty selection becomes -1. Select returns early if the index is already known.
    const QList<QTreeWidgetItem*> selected = w->selectedItems();
    Select(selected.isEmpty() ? -1 : w->indexOfTopLevelItem(selected.first()), true);
  });
  // A click on a heading sorts through PressHeader where the list asks for
  // it; Qt's own sorting stays off, the rows are ours.
  // Widths the user drags are the ones fitted from then on (not those Qt
  // gives the last column to fill the rest).
  QObject::connect(w->header(), &QHeaderView::sectionResized, w, [this](int, int, int) {
    // A drag replaces the widths as they were given by plain numbers: "50%,*" may become
    // "120,180", and from then on the columns no longer grow with the list.
    if (!fittingColumns_ && QGuiApplication::mouseButtons() != Qt::NoButton) columnWidths_ = ColumnWidths();
  });
  QObject::connect(w->header(), &QHeaderView::sectionClicked, w, [this](int column) {
    if (!headerClickSorts_ || !HandlersLive() || column < 0 || column >= columns_) return;
    detail::Raise([&] { PressHeader(column); });
  });
  QObject::connect(w, &QTreeWidget::itemDoubleClicked, w, [this, w](QTreeWidgetItem* item) {
    // Double clicks go straight to the handler; the selection has its own path.
    if (!onDoublePressed || !HandlersLive()) return;
    int row = w->indexOfTopLevelItem(item);
    detail::Raise([&] { onDoublePressed(row); });
  });
  SetNative(w);
}

void ListBox::SetColumnCount(int count) {
  // A list has at least one column, so 0 or a negative count gives 1.
  columns_ = std::max(1, count);
  // Each row holds exactly columns_ cells, which At and SyncRow rely on. Fewer columns drop the
  // cells beyond them; more add empty ones.
  for (auto& r : rows_) r.cells.resize(columns_);
  alignments_.resize(columns_, TextAlignment::Default);
  directions_.resize(columns_, kAscending);
  if (sortColumn_ >= columns_) sortColumn_ = -1;
  // The widget must have its columns before SyncRow writes into them.
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) w->setColumnCount(columns_);
  for (int i = 0; i < RowCount(); ++i) SyncRow(i);
}

void ListBox::SetColumnWidths(const std::string& widths) {
  columnWidths_ = widths;
  // Tells an empty text that was set from widths never set: after SetColumnWidths("") the columns
  // share the width evenly.
  columnWidthsSet_ = true;
  FitColumns();
}

// Turns columnWidths_ into column sizes. Parts are points, a percentage of the list's width, or
// "*"; columns with "*" or no part share what is left. For a width of 400 and "100,25%,*" the
// sizes are 100, 100 and 200. ListWidget calls this again after a resize.
void ListBox::FitColumns() {
  auto* w = detail::NativeOf<QTreeWidget>(*this);
  if (!w || fittingColumns_) return;
  // Widths never set nor dragged stay Qt's.
  if (columnWidths_.empty() && !columnWidthsSet_) return;
  std::vector<std::string> parts;
  std::string part;
  for (char c : columnWidths_) {
    // Commas and spaces both separate, and a run of them counts as one: "100, *" has two parts.
    if (c == ',' || c == ' ') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  const double total = Width();
  double used = 0;
  int stars = 0;
  // -1 marks a column whose size is still open, as no width has been read for it.
  std::vector<double> sizes(columns_, -1);
  for (int i = 0; i < columns_ && i < static_cast<int>(parts.size()); ++i) {
    const std::string& p = parts[i];
    if (p == "*") {
      ++stars;
      continue;
    }
    // atof gives 0 for text that is no number, so such a column gets no width.
    double v = std::atof(p.c_str());
    sizes[i] = p.back() == '%' ? total * v / 100 : v;
    used += sizes[i];
  }
  int unset = 0;
  for (double s : sizes) unset += s < 0;
  // When the fixed widths already exceed the list, the open columns get 0 rather than a negative
  // share.
  const double share = unset ? std::max(0.0, total - used) / unset : 0;
  std::vector<int> points(columns_);
  int sum = 0;
  // Sizes are cut to whole points: three equal shares of 100 become 33 each and leave one point
  // over.
  for (int i = 0; i < columns_; ++i) sum += points[i] = static_cast<int>(sizes[i] < 0 ? share : sizes[i]);
  // In a list without a horizontal bar, where a vertical one shows, the
  // columns end at its edge: the last column with room gives up what would
  // lie under the bar (the sort arrow at its right end stays in sight).
  const QScrollBar* bar = w->verticalScrollBar();
  if (!horizontalBar_ && w->isVisible() && bar && bar->isVisible()) {
    const int room = w->viewport()->width();
    // With sizes 100, 200, 100 and room for 385, the last column drops to 85 and the loop ends.
    // Had it been only 10 wide, it would go to 0 and the column before it would give up the rest.
    for (int i = columns_ - 1; i >= 0 && sum > room; --i) {
      const int take = std::min(points[i], sum - room);
      points[i] -= take;
      sum -= take;
      if (points[i] > 0) break;
    }
  }
  // While this is set, the sectionResized handler does not take these sizes for a drag, and a
  // nested FitColumns returns at once.
  fittingColumns_ = true;
  for (int i = 0; i < columns_; ++i) w->header()->resizeSection(i, points[i]);
  fittingColumns_ = false;
}

// Gives the sizes now on screen, such as "120,80", in a form SetColumnWidths takes back. Without a
// widget each one is 0.
std::string ListBox::ColumnWidths() const {
  auto* w = detail::NativeOf<QTreeWidget>(*this);
  std::string text;
  for (int i = 0; i < columns_; ++i) {
    if (i) text += ',';
    text += std::to_string(w ? w->header()->sectionSize(i) : 0);
  }
  return text;
}

void ListBox::SetHasHeader(bool on) {
  header_ = on;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) w->setHeaderHidden(!on);
}

void ListBox::SetHeading(int column, const std::string& text) {
  if (column < 0 || column >= columns_)
    throw OutOfBoundsException("fw: list column " + std::to_string(column) + " out of range");
  // The heading is stored in the widget's header item alone, not among the list's own data.
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) {
    QTreeWidgetItem* h = w->headerItem();
    h->setText(column, detail::Q(text));
  }
}

TextAlignment ListBox::ColumnAlignment(int column) const {
  if (column < 0 || column >= columns_)
    throw OutOfBoundsException("fw: list column " + std::to_string(column) + " out of range");
  return alignments_[column];
}

void ListBox::SetColumnAlignment(int column, TextAlignment alignment) {
  if (column < 0 || column >= columns_)
    throw OutOfBoundsException("fw: list column " + std::to_string(column) + " out of range");
  alignments_[column] = alignment;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) {
    w->headerItem()->setTextAlignment(column, detail::ToQtAlignment(alignment));
    // The header item is told directly; the cells ask for ColumnAlignment as they are painted, so
    // a repaint is enough for them.
    w->viewport()->update();
  }
}

void ListBox::AddRow(const std::vector<std::string>& cells) { InsertRow(RowCount(), cells); }

// Tabs part the cells and empty ones count: "a\t\tb" gives "a", "" and "b".
void ListBox::AddRow(const std::string& text) {
  std::vector<std::string> cells;
  std::string cell;
  for (char c : text) {
    if (c == '\t') {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  cells.push_back(cell);
  AddRow(cells);
}

void ListBox::InsertRow(int index, const std::vector<std::string>& cells) {
  if (index < 0 || index > RowCount())
    throw OutOfBoundsException("fw: list insert position " + std::to_string(index) + " out of range");
  Row row;
  row.cells.resize(columns_);
  // Missing cells stay empty and surplus ones are dropped, so the row fits columns_ whatever was
  // passed.
  for (int i = 0; i < columns_ && i < static_cast<int>(cells.size()); ++i) row.cells[i].text = cells[i];
  rows_.insert(rows_.begin() + index, row);
  // As in the pop-up menu, a selection at or below the new row moves down with its row.
  if (index_ >= index) ++index_;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) {
    QSignalBlocker block(w);
    w->insertTopLevelItem(index, new QTreeWidgetItem);
  }
  // Needs the row in rows_ and in the widget, so it comes after both inserts.
  SyncRow(index);
}

void ListBox::RemoveRow(int index) {
  CheckRow(index, RowCount(), "list");
  rows_.erase(rows_.begin() + index);
  const bool wasSelected = index_ == index;
  if (wasSelected) index_ = -1;
  else if (index_ > index) --index_;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) {
    QSignalBlocker block(w);
    // takeTopLevelItem hands the item over to the caller, which has to delete it.
    delete w->takeTopLevelItem(index);
    // Qt may have made a neighbour current; the selection kept in index_ is put back while signals
    // are blocked.
    w->setCurrentItem(index_ >= 0 ? w->topLevelItem(index_) : nullptr);
  }
  // Raised last, when rows, index and widget agree again, so a handler may look at the list or
  // change it.
  if (wasSelected && IsShown() && HandlersLive()) detail::Raise([this] { Event_Change(); });
}

void ListBox::RemoveAllRows() {
  // Remembered before index_ is reset: clearing a list with no selection raises no Change.
  const bool hadSelection = index_ >= 0;
  rows_.clear();
  index_ = -1;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) {
    QSignalBlocker block(w);
    w->clear();
  }
  if (hadSelection && IsShown() && HandlersLive()) detail::Raise([this] { Event_Change(); });
}

// Checks row and column for the cell getters and setters, so they throw before anything is
// changed.
ListBox::CellData& ListBox::At(int row, int column) {
  CheckRow(row, RowCount(), "list");
  if (column < 0 || column >= columns_)
    throw OutOfBoundsException("fw: list column " + std::to_string(column) + " out of range");
  return rows_[row].cells[column];
}

const ListBox::CellData& ListBox::At(int row, int column) const {
  // The cast lets both forms share one set of checks; the result is const again for the caller.
  return const_cast<ListBox*>(this)->At(row, column);
}

// Copies a row's texts and fonts from rows_ into its widget item. Changes to a cell's text or
// style must be followed by this call, or Qt goes on measuring the row by the old ones.
void ListBox::SyncRow(int row) {
  auto* w = detail::NativeOf<QTreeWidget>(*this);
  if (!w) return;
  QTreeWidgetItem* item = w->topLevelItem(row);
  if (!item) return;
  for (int c = 0; c < columns_; ++c) {
    const CellData& cell = rows_[row].cells[c];
    item->setText(c, detail::Q(cell.text));
    Font f = TextFont();
    // A cell can add bold or italic to the list's font but cannot take it away.
    f.bold = f.bold || cell.bold;
    f.italic = f.italic || cell.italic;
    item->setFont(c, detail::ToQFont(f, w));
  }
}

std::string ListBox::Cell(int row, int column) const { return At(row, column).text; }

void ListBox::SetCell(int row, int column, const std::string& text) {
  At(row, column).text = text;
  SyncRow(row);
}

Variant ListBox::RowTag(int row) const {
  CheckRow(row, RowCount(), "list");
  return rows_[row].tag;
}

void ListBox::SetRowTag(int row, const Variant& tag) {
  CheckRow(row, RowCount(), "list");
  rows_[row].tag = tag;
}

Variant ListBox::CellTag(int row, int column) const { return At(row, column).tag; }
// Tags are not shown, so the widget needs no update.
void ListBox::SetCellTag(int row, int column, const Variant& tag) { At(row, column).tag = tag; }
bool ListBox::CellBold(int row, int column) const { return At(row, column).bold; }
void ListBox::SetCellBold(int row, int column, bool on) {
  At(row, column).bold = on;
  SyncRow(row);
}
bool ListBox::CellItalic(int row, int column) const { return At(row, column).italic; }
void ListBox::SetCellItalic(int row, int column, bool on) {
  At(row, column).italic = on;
  SyncRow(row);
}

void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= RowCount())
    throw OutOfBoundsException("fw: list index " + std::to_string(index) + " out of range");
  Select(index, false);
}

int ListBox::RowFromXY(int x, int y) const {
  auto* w = detail::NativeOf<QTreeWidget>(*this);
  if (!w) return -1;
  // The point is given in the list's coordinates, while itemAt expects those of the viewport,
  // which starts inside the frame and below the header.
  QPoint p = w->viewport()->mapFrom(w, QPoint(x, y));
  QTreeWidgetItem* item = w->itemAt(p);
  return item ? w->indexOfTopLevelItem(item) : -1;
}

// The row at the top edge of the viewport, or 0 when there is none.
int ListBox::ScrollPosition() const {
  auto* w = detail::NativeOf<QTreeWidget>(*this);
  if (!w) return 0;
  QTreeWidgetItem* top = w->itemAt(QPoint(0, 0));
  return top ? w->indexOfTopLevelItem(top) : 0;
}

void ListBox::SetScrollPosition(int row) {
  auto* w = detail::NativeOf<QTreeWidget>(*this);
  // An empty list has to stop here, since clamp needs an upper bound that is not below the lower
  // one.
  if (!w || RowCount() == 0) return;
  // Rows out of range go to the nearest end: 500 in a list of 20 scrolls to row 19.
  QTreeWidgetItem* item = w->topLevelItem(std::clamp(row, 0, RowCount() - 1));
  w->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void ListBox::Select(int index, bool) {
  if (index == index_) return;
  index_ = index;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) {
    QTreeWidgetItem* item = index >= 0 ? w->topLevelItem(index) : nullptr;
    if (w->currentItem() != item) {
      // Keeps itemSelectionChanged from calling Select again in the middle of this change.
      QSignalBlocker block(w);
      w->setCurrentItem(item);
      if (!item) w->clearSelection();
    }
  }
  // Filling a hidden list stays quiet.
  if (IsShown() && HandlersLive()) detail::Raise([this] { Event_Change(); });
}

void ListBox::CheckColumn(int column) const {
  if (column < 0 || column >= columns_)
    throw OutOfBoundsException("fw: list column " + std::to_string(column) + " out of range");
}

void ListBox::SetHeaderClickSorts(bool on) {
  headerClickSorts_ = on;
  // Qt reports clicks on a heading only while the sections are clickable, so this also switches
  // PressHeader on and off for the user.
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) w->header()->setSectionsClickable(on);
}

// Marks the column and shows its arrow, or hides it for -1; the rows stay as they are until Sort
// is called.
void ListBox::SetSortedColumn(int column) {
  if (column != -1) CheckColumn(column);
  sortColumn_ = column;
  ShowSortIndicator();
}

int ListBox::ColumnSortDirection(int column) const {
  CheckColumn(column);
  return directions_[column];
}

void ListBox::SetColumnSortDirection(int column, int direction) {
  CheckColumn(column);
  // The sign alone counts: -5 means descending, 0 ascending. The rows are not sorted again here.
  directions_[column] = direction < 0 ? kDescending : kAscending;
  ShowSortIndicator();
}

void ListBox::ShowSortIndicator() {
  auto* w = detail::NativeOf<QTreeWidget>(*this);
  if (!w) return;
  w->header()->setSortIndicatorShown(sortColumn_ >= 0);
  if (sortColumn_ >= 0)
    w->header()->setSortIndicator(sortColumn_,
                                  directions_[sortColumn_] < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Sorts by the marked column and direction. onCompareRows gets row numbers as they were before the
// sort and must not add or remove rows, since order holds indices into rows_.
void ListBox::Sort() {
  if (sortColumn_ < 0 || rows_.size() < 2) return;
  const int column = sortColumn_;
  const bool descending = directions_[column] < 0;
  // The hook sees the rows where they stand: sort their indices, then move
  // the rows once.
  std::vector<int> order(rows_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    int result = 0;
    if (!Event_CompareRows(a, b, column, result))
      result = CompareIgnoringCase(rows_[a].cells[column].text, rows_[b].cells[column].text);
    // Descending asks for the opposite result instead of reversing the list, so equal rows keep
    // their order both ways: "b", "A", "a" becomes "A", "a", "b" ascending and stays "b", "A", "a"
    // descending.
    return descending ? result > 0 : result < 0;
  });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  int selected = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    // Finds where the selected row went. The same row stays selected, so no Change is raised.
    if (order[i] == index_) selected = static_cast<int>(i);
    sorted.push_back(std::move(rows_[order[i]]));
  }
  rows_ = std::move(sorted);
  index_ = selected;
  // The widget's items stay in place and take the texts of the rows that now belong there.
  for (int i = 0; i < RowCount(); ++i) SyncRow(i);
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) {
    QSignalBlocker block(w);
    // The current item still marks the old position and has to follow index_.
    w->setCurrentItem(index_ >= 0 ? w->topLevelItem(index_) : nullptr);
    if (index_ < 0) w->clearSelection();
    w->viewport()->update();
  }
}

void ListBox::PressHeader(int column) {
  CheckColumn(column);
  // A handler that returns true uses up the press: direction, arrow and rows stay as they were.
  if (Event_HeaderPressed(column)) return;
  // Pressing the sorted column again turns its direction round; another column starts with the
  // direction it had last.
  if (sortColumn_ == column) directions_[column] = -directions_[column];
  sortColumn_ = column;
  ShowSortIndicator();
  // By now arrow and direction are set, so a handler can sort the rows itself and return true to
  // skip Sort.
  if (Event_SortColumn(column)) return;
  Sort();
}

// Asks for a repaint of one cell, or of the whole row when column is -1. Positions outside the
// list are ignored rather than thrown on.
void ListBox::InvalidateCell(int row, int column) {
  auto* w = detail::NativeOf<QTreeWidget>(*this);
  if (!w || row < 0 || row >= RowCount() || column < -1 || column >= columns_) return;
  QTreeWidgetItem* item = w->topLevelItem(row);
  if (!item) return;
  QRect r = w->visualItemRect(item);
  if (column >= 0) {
    // The left edge goes first: setLeft keeps the right edge and so changes the width, which
    // setWidth then sets for good.
    r.setLeft(w->header()->sectionViewportPosition(column));
    r.setWidth(w->header()->sectionSize(column));
  }
  w->viewport()->update(r);
}

// False, also without a handler, lets Sort compare the texts; true means that result holds the
// answer.
bool ListBox::Event_CompareRows(int row1, int row2, int column, int& result) {
  return onCompareRows ? onCompareRows(row1, row2, column, result) : false;
}
bool ListBox::Event_HeaderPressed(int column) { return onHeaderPressed ? onHeaderPressed(column) : false; }
bool ListBox::Event_SortColumn(int column) { return onSortColumn ? onSortColumn(column) : false; }

void ListBox::Event_Change() {
  if (onChange) onChange();
}
// True tells the delegate that the background is done; false leaves it to the style's own drawing.
bool ListBox::Event_PaintCellBackground(Graphics& g, int row, int column) {
  return onPaintCellBackground ? onPaintCellBackground(g, row, column) : false;
}
bool ListBox::Event_PaintCellText(Graphics& g, int row, int column, int x, int y) {
  return onPaintCellText ? onPaintCellText(g, row, column, x, y) : false;
}
// True uses up the press, so Qt neither selects the row nor starts a drag selection from it.
bool ListBox::Event_CellPressed(int row, int column, int x, int y) {
  return onCellPressed ? onCellPressed(row, column, x, y) : false;
}

}  // namespace fw
