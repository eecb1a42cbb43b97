// The list box's Qt widget and its cell hooks: every cell is painted in two
// steps, background then text, each offered first to the list's hook on a
// Graphics of the cell; the area below the last row is painted as cells of
// rows that do not exist, so that a list that colours its rows colours all
// of it. A press on a cell is offered to CellPressed before Qt selects.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

#include "fw/controls.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "graphics_internal.h"
#include "ui_internal.h"

namespace fw::detail {
namespace {

Color FromQColor(const QColor& c) {
  return Color{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()),
               static_cast<uint8_t>(255 - c.alpha())};
}

double ScaleOf(const QWidget* w) { return w ? w->devicePixelRatioF() : 1.0; }

// Runs `draw` with a Graphics of the cell `r` (in the painter's coordinates),
// clipped to it; the painter is left as it was found.
template <class Draw>
bool WithCellGraphics(QPainter& painter, const QRect& r, double scale, Draw draw) {
  painter.save();
  painter.translate(r.topLeft());
  painter.setClipRect(QRect(0, 0, r.width(), r.height()), Qt::IntersectClip);
  bool used;
  {
    std::unique_ptr<Graphics> g = MakeGraphics(painter, r.width(), r.height(), scale);
    used = draw(*g);
  }
  painter.restore();
  return used;
}

// Where the list's own text of a cell starts, as Qt's item views place it.
int TextMargin(const QWidget* w) {
  const QStyle* style = w ? w->style() : QApplication::style();
  return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
}

// Where a cell's text starts: after the margin, or as far right (or as
// central) as leaves it whole; a text too wide for the cell starts after the
// margin and is shortened.
int TextStart(const Graphics& g, const std::string& text, TextAlignment alignment, int width, int margin) {
  if (alignment != TextAlignment::Right && alignment != TextAlignment::Center) return margin;
  const double room = width - 2 * margin - g.TextWidth(text);
  if (room <= 0) return margin;
  return margin + static_cast<int>(alignment == TextAlignment::Right ? room : room / 2);
}

// The grid lines of a cell: along its bottom and its right edge.
void PaintGridLines(QPainter& painter, const ListBox& list, const QRect& r) {
  if (!list.GridLinesHorizontal() && !list.GridLinesVertical()) return;
  painter.save();
  painter.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 0));
  if (list.GridLinesHorizontal()) painter.drawLine(r.bottomLeft(), r.bottomRight());
  if (list.GridLinesVertical()) painter.drawLine(r.topRight(), r.bottomRight());
  painter.restore();
}

class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(ListBox& owner, QObject* parent) : QStyledItemDelegate(parent), owner_(owner) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (owner_.DefaultRowHeight() > 0) size.setHeight(owner_.DefaultRowHeight());
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row(), column = index.column();
    const QWidget* view = option.widget;
    const double scale = ScaleOf(view);
    const bool live = ControlAccess::Live(owner_);
    const QRect r = option.rect;

    const bool background = live && WithCellGraphics(*painter, r, scale, [&](Graphics& g) {
      return RaiseBool([&] { return ControlAccess::PaintCellBackground(owner_, g, row, column); });
    });
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (!background) {
      opt.text.clear();  // the text comes below, through the hook
      const QStyle* style = view ? view->style() : QApplication::style();
      style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
    }
    if (row < 0 || row >= owner_.RowCount() || column >= owner_.ColumnCount()) return;

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    const Color color = FromQColor(option.palette.color(group, selected && !background ? QPalette::HighlightedText
                                                                                          : QPalette::Text));
    Font font = owner_.TextFont();
    font.bold = font.bold || owner_.CellBold(row, column);
    font.italic = font.italic || owner_.CellItalic(row, column);
    const std::string text = owner_.Cell(row, column);
    const TextAlignment alignment = owner_.ColumnAlignment(column);
    WithCellGraphics(*painter, r, scale, [&](Graphics& g) {
      g.SetTextFont(font);
      g.SetDrawingColor(color);
      const int margin = TextMargin(view);
      const int y = static_cast<int>((r.height() - g.TextHeight()) / 2 + g.FontAscent());
      const int x = TextStart(g, text, alignment, r.width(), margin);
      if (live && RaiseBool([&] { return ControlAccess::PaintCellText(owner_, g, row, column, x, y); })) return true;
      // The hook may have changed the font and colour: the text takes them,
      // and its place follows the font it is drawn in.
      const int start = TextStart(g, text, alignment, r.width(), margin);
      g.DrawText(text, start, y, std::max(1, r.width() - start - margin), true);
      return false;
    });
    PaintGridLines(*painter, owner_, r);
  }

 private:
  ListBox& owner_;
};

class ListWidget : public QTreeWidget {
 public:
  explicit ListWidget(ListBox& owner) : owner_(owner) { setItemDelegate(new CellDelegate(owner, this)); }

 protected:
  // The rows below the last one, each as high as the last (or a line of
  // the list's font when it has none), painted through the background hook.
  void paintEvent(QPaintEvent* e) override {
    // The cells' paint hooks run inside it, from the delegate.
    PaintScope paint;
    QTreeWidget::paintEvent(e);
    if (!ControlAccess::Live(owner_)) return;
    QWidget* port = viewport();
    int top = 0, height = fontMetrics().height() + 2 * TextMargin(this);
    if (QTreeWidgetItem* last = topLevelItemCount() ? topLevelItem(topLevelItemCount() - 1) : nullptr) {
      const QRect r = visualItemRect(last);
      top = r.bottom() + 1;
      if (r.height() > 0) height = r.height();
    }
    if (top >= port->height()) return;
    QPainter painter(port);
    const double scale = ScaleOf(this);
    const int columns = header()->count();
    for (int row = owner_.RowCount() + std::max(0, -top / height); top < port->height(); ++row, top += height) {
      if (top + height <= 0) continue;
      for (int column = 0; column < columns; ++column) {
        const QRect cell(header()->sectionViewportPosition(column), top, header()->sectionSize(column), height);
        if (cell.width() <= 0) continue;
        WithCellGraphics(painter, cell, scale, [&](Graphics& g) {
          return RaiseBool([&] { return ControlAccess::PaintCellBackground(owner_, g, row, column); });
        });
      }
    }
  }

  void mousePressEvent(QMouseEvent* e) override {
    taken_ = false;
    const QModelIndex index = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && index.isValid() && ControlAccess::Live(owner_)) {
      const QRect cell = visualRect(index);
      const QPoint at = e->position().toPoint() - cell.topLeft();
      taken_ = RaiseBool([&] { return ControlAccess::CellPressed(owner_, index.row(), index.column(), at.x(), at.y()); });
    }
    // A press that would take the selection away is used up.
    if (!taken_ && owner_.RequiresSelection() && owner_.ListIndex() >= 0 &&
        index.isValid() && index.row() == owner_.ListIndex() && (e->modifiers() & Qt::ControlModifier))
      taken_ = true;
    if (taken_) {
      e->accept();
      return;
    }
    QTreeWidget::mousePressEvent(e);
  }

  // A taken press selects nothing by dragging either.
  void mouseMoveEvent(QMouseEvent* e) override {
    if (taken_ && (e->buttons() & Qt::LeftButton)) return e->accept();
    QTreeWidget::mouseMoveEvent(e);
  }

  // File drags go to DropObject, never to the rows: the list has no row moves.
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (!ControlAccess::Live(owner_) || DroppedItems(e->mimeData(), ControlAccess::DropTypes(owner_)).empty())
      return e->ignore();
    e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (DroppedItems(e->mimeData(), ControlAccess::DropTypes(owner_)).empty()) return e->ignore();
    e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    auto items = DroppedItems(e->mimeData(), ControlAccess::DropTypes(owner_));
    if (items.empty() || !ControlAccess::Live(owner_)) return e->ignore();
    e->acceptProposedAction();
    Raise([&] { ControlAccess::Drop(owner_, items); });
  }

  // The room of the rows changes with the list's size and with the
  // vertical scroll bar coming or going: the columns are fitted again.
  bool viewportEvent(QEvent* e) override {
    const bool handled = QTreeWidget::viewportEvent(e);
    // Once the scroll area has laid out its bars (the resize comes in the
    // middle of that), and only while the list still owns this widget.
    if (e->type() == QEvent::Resize)
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (auto* list = dynamic_cast<ListBox*>(ControlOfWidget(this)); list == &owner_)
              ControlAccess::FitColumns(owner_);
          },
          Qt::QueuedConnection);
    return handled;
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    if (taken_) {
      taken_ = false;
      return e->accept();
    }
    QTreeWidget::mouseReleaseEvent(e);
  }

 private:
  ListBox& owner_;
  bool taken_ = false;
};

}  // namespace

QTreeWidget* NewListWidget(ListBox& owner) { return new ListWidget(owner); }

}  // namespace fw::detail

namespace fw {

void ListBox::SetDefaultRowHeight(int points) {
  if (points < 0) throw InvalidArgumentException("fw: a list's row height cannot be negative");
  rowHeight_ = points;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) w->doItemsLayout();
}

void ListBox::AcceptFileDrop(const std::string& extension) {
  const std::string e = detail::DropType(extension);
  if (e.empty()) return;
  dropTypes_.push_back(e);
  EnableDrops();
}

void ListBox::AcceptFolderDrop() {
  dropTypes_.push_back(detail::kFolderDropType);
  EnableDrops();
}

void ListBox::EnableDrops() {
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) {
    w->setAcceptDrops(true);
    w->viewport()->setAcceptDrops(true);
    w->setDragDropMode(QAbstractItemView::DropOnly);
  }
}

void ListBox::Event_DropObject(const std::vector<FolderItem>& items) {
  if (onDropObject) onDropObject(items);
}

void ListBox::SetHasBorder(bool on) {
  border_ = on;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) w->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
}

void ListBox::SetGridLinesHorizontal(bool on) {
  gridHorizontal_ = on;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) w->viewport()->update();
}

void ListBox::SetGridLinesVertical(bool on) {
  gridVertical_ = on;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this)) w->viewport()->update();
}

void ListBox::SetVerticalScrollBarAlwaysShown(bool on) {
  verticalBarAlways_ = on;
  if (auto* w = detail::NativeOf<QTreeWidget>(*this))
    w->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void ListBox::SetColumnsResizable(bool on) {
  columnsResizable_ = on;
  // The mode holds for every column, also those added later.
  if (auto* w = detail::NativeOf<QTreeWidget>(*this))
    w->header()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void ListBox::SetHasHorizontalScrollBar(bool on) {
  horizontalBar_ = on;
  auto* w = detail::NativeOf<QTreeWidget>(*this);
  if (!w) return;
  w->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Without its bar the list never scrolls sideways: a press on a cell that
  // the edge cuts would otherwise shift every column to show it.
  QScrollBar* bar = w->horizontalScrollBar();
  if (!on && !w->property("fwPinnedLeft").toBool()) {
    w->setProperty("fwPinnedLeft", true);
    QObject::connect(bar, &QScrollBar::valueChanged, w, [w, bar](int value) {
      if (value != 0 && w->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) bar->setValue(0);
    });
  }
  if (!on) bar->setValue(0);
  FitColumns();
}

}  // namespace fw
