// The standard controls over Qt widgets and their event rules: a change
// made from code raises the same event a user's change does (pop-up menu,
// check box, radio button turning on, list, slider, text), except where the
// rule says otherwise, and no event runs before the window's openings.
#include "fw/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextBrowser>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "fw/window.h"
#include "graphics_internal.h"
#include "ui_internal.h"

namespace fw {
namespace {

template <class W>
W* Native(const Control& c) {
  return static_cast<W*>(c.native());
}

Qt::Alignment ToQt(TextAlignment a) {
  switch (a) {
    case TextAlignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlignment::Left:
    case TextAlignment::Default: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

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
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      row += c;
    }
  }
  if (!row.empty() || text.empty()) rows.push_back(row);
  return rows;
}

// A widget drawn by a function (rectangles and lines).
class DrawnWidget : public QWidget {
 public:
  explicit DrawnWidget(std::function<void(QPainter&, QWidget&)> draw) : draw_(std::move(draw)) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw_(p, *this);
  }

 private:
  std::function<void(QPainter&, QWidget&)> draw_;
};

}  // namespace

// --- Label ------------------------------------------------------------------------------

Label::Label() {
  auto* w = new QLabel;
  w->setTextFormat(Qt::PlainText);
  SetNative(w);
}

void Label::SetText(const std::string& text) {
  text_ = text;
  if (auto* w = Native<QLabel>(*this)) w->setText(detail::Q(text));
}

void Label::SetMultiline(bool on) {
  multiline_ = on;
  ApplyStyle();
}

void Label::SetAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  ApplyStyle();
}

void Label::SetSelectable(bool on) {
  selectable_ = on;
  ApplyStyle();
}

void Label::ApplyStyle() {
  Control::ApplyStyle();
  auto* w = Native<QLabel>(*this);
  if (!w) return;
  w->setWordWrap(multiline_);
  Qt::Alignment a = ToQt(alignment_);
  if (multiline_) a = (a & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
  w->setAlignment(a);
  w->setTextInteractionFlags(selectable_ ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

// --- PushButton -------------------------------------------------------------------------

PushButton::PushButton() {
  auto* w = new QPushButton;
  w->setAutoDefault(false);
  QObject::connect(w, &QPushButton::clicked, w, [this] {
    if (HandlersLive()) detail::Raise([this] { Event_Action(); });
  });
  SetNative(w);
}

void PushButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* w = Native<QPushButton>(*this)) w->setText(detail::Q(caption));
}

void PushButton::SetDefault(bool on) {
  default_ = on;
  if (auto* w = Native<QPushButton>(*this)) w->setDefault(on);
}

void PushButton::SetCancel(bool on) { cancel_ = on; }

void PushButton::Press() {
  if (!IsEnabledInChain() || !HandlersLive()) return;
  detail::Raise([this] { Event_Action(); });
}

void PushButton::Event_Action() {
  if (onAction) onAction();
}

// --- CheckBox ---------------------------------------------------------------------------

CheckBox::CheckBox() {
  auto* w = new QCheckBox;
  QObject::connect(w, &QCheckBox::toggled, w, [this](bool on) { ChangeValue(on); });
  SetNative(w);
}

void CheckBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* w = Native<QCheckBox>(*this)) w->setText(detail::Q(caption));
}

void CheckBox::SetValue(bool on) { ChangeValue(on); }

void CheckBox::ChangeValue(bool on) {
  if (on == value_) return;
  value_ = on;
  if (auto* w = Native<QCheckBox>(*this)) {
    QSignalBlocker block(w);
    w->setChecked(on);
  }
  if (HandlersLive()) detail::Raise([this] { Event_Action(); });
}

void CheckBox::Event_Action() {
  if (onAction) onAction();
}

// --- RadioButton ------------------------------------------------------------------------

RadioButton::RadioButton() {
  auto* w = new QRadioButton;
  // The group is the framework's (same host and parent), not Qt's.
  w->setAutoExclusive(false);
  QObject::connect(w, &QRadioButton::clicked, w, [this, w](bool checked) {
    if (!checked) {
      // A click on a button that is on leaves it on.
      QSignalBlocker block(w);
      w->setChecked(true);
      return;
    }
    ChangeValue(true);
  });
  SetNative(w);
}

void RadioButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* w = Native<QRadioButton>(*this)) w->setText(detail::Q(caption));
}

void RadioButton::SetValue(bool on) { ChangeValue(on); }

void RadioButton::ChangeValue(bool on) {
  if (on == value_) return;
  value_ = on;
  if (auto* w = Native<QRadioButton>(*this)) {
    QSignalBlocker block(w);
    w->setChecked(on);
  }
  if (!on) return;
  if (ControlHost* host = Host()) {
    for (int i = 0; i < host->ControlCount(); ++i) {
      auto* other = dynamic_cast<RadioButton*>(host->ControlAt(i));
      if (!other || other == this || other->Parent() != Parent() || !other->value_) continue;
      other->value_ = false;
      if (auto* w = Native<QRadioButton>(*other)) {
        QSignalBlocker block(w);
        w->setChecked(false);
      }
    }
  }
  if (HandlersLive()) detail::Raise([this] { Event_Action(); });
}

void RadioButton::Event_Action() {
  if (onAction) onAction();
}

// --- PopupMenu --------------------------------------------------------------------------

PopupMenu::PopupMenu() {
  auto* w = new QComboBox;
  QObject::connect(w, &QComboBox::currentIndexChanged, w, [this](int index) { Select(index, true); });
  SetNative(w);
}

void PopupMenu::AddRows(const std::string& text) {
  for (const std::string& row : SplitRows(text)) AddRow(row);
}

void PopupMenu::AddRow(const std::string& text, const Variant& tag) { InsertRow(RowCount(), text, tag); }

void PopupMenu::InsertRow(int index, const std::string& text, const Variant& tag) {
  if (index < 0 || index > RowCount())
    throw OutOfBoundsException("fw: pop-up menu insert position " + std::to_string(index) + " out of range");
  rows_.insert(rows_.begin() + index, Row{text, tag});
  if (index_ >= index) ++index_;
  if (auto* w = Native<QComboBox>(*this)) {
    QSignalBlocker block(w);
    w->insertItem(index, detail::Q(text));
    w->setCurrentIndex(index_);
  }
}

void PopupMenu::RemoveRow(int index) {
  CheckRow(index, RowCount(), "pop-up menu");
  rows_.erase(rows_.begin() + index);
  if (index_ == index) index_ = -1;
  else if (index_ > index) --index_;
  if (auto* w = Native<QComboBox>(*this)) {
    QSignalBlocker block(w);
    w->removeItem(index);
    w->setCurrentIndex(index_);
  }
}

void PopupMenu::RemoveAllRows() {
  rows_.clear();
  index_ = -1;
  if (auto* w = Native<QComboBox>(*this)) {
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

void PopupMenu::SetListIndex(int index) {
  if (index < -1 || index >= RowCount())
    throw OutOfBoundsException("fw: pop-up menu index " + std::to_string(index) + " out of range");
  Select(index, false);
}

std::string PopupMenu::Text() const { return index_ >= 0 ? rows_[index_].text : std::string(); }

void PopupMenu::Select(int index, bool) {
  if (index == index_) return;
  index_ = index;
  if (auto* w = Native<QComboBox>(*this)) {
    if (w->currentIndex() != index) {
      QSignalBlocker block(w);
      w->setCurrentIndex(index);
    }
  }
  if (HandlersLive()) detail::Raise([this] { Event_Change(); });
}

void PopupMenu::Event_Change() {
  if (onChange) onChange();
}

// --- ListBox ----------------------------------------------------------------------------

ListBox::ListBox() {
  auto* w = new QTreeWidget;
  w->setRootIsDecorated(false);
  w->setHeaderHidden(true);
  w->setColumnCount(1);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  w->setUniformRowHeights(true);
  QObject::connect(w, &QTreeWidget::currentItemChanged, w, [this, w](QTreeWidgetItem* item) {
    Select(item ? w->indexOfTopLevelItem(item) : -1, true);
  });
  QObject::connect(w, &QTreeWidget::itemDoubleClicked, w, [this, w](QTreeWidgetItem* item) {
    if (!onDoublePressed || !HandlersLive()) return;
    int row = w->indexOfTopLevelItem(item);
    detail::Raise([&] { onDoublePressed(row); });
  });
  SetNative(w);
}

void ListBox::SetColumnCount(int count) {
  columns_ = std::max(1, count);
  for (auto& r : rows_) r.cells.resize(columns_);
  if (auto* w = Native<QTreeWidget>(*this)) w->setColumnCount(columns_);
  for (int i = 0; i < RowCount(); ++i) SyncRow(i);
}

void ListBox::SetColumnWidths(const std::string& widths) {
  auto* w = Native<QTreeWidget>(*this);
  if (!w) return;
  std::vector<std::string> parts;
  std::string part;
  for (char c : widths) {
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
  std::vector<double> sizes(columns_, -1);
  for (int i = 0; i < columns_ && i < static_cast<int>(parts.size()); ++i) {
    const std::string& p = parts[i];
    if (p == "*") {
      ++stars;
      continue;
    }
    double v = std::atof(p.c_str());
    sizes[i] = p.back() == '%' ? total * v / 100 : v;
    used += sizes[i];
  }
  int unset = 0;
  for (double s : sizes) unset += s < 0;
  const double share = unset ? std::max(0.0, total - used) / unset : 0;
  for (int i = 0; i < columns_; ++i) w->header()->resizeSection(i, static_cast<int>(sizes[i] < 0 ? share : sizes[i]));
}

void ListBox::SetHasHeader(bool on) {
  header_ = on;
  if (auto* w = Native<QTreeWidget>(*this)) w->setHeaderHidden(!on);
}

void ListBox::SetHeading(int column, const std::string& text) {
  if (column < 0 || column >= columns_)
    throw OutOfBoundsException("fw: list column " + std::to_string(column) + " out of range");
  if (auto* w = Native<QTreeWidget>(*this)) {
    QTreeWidgetItem* h = w->headerItem();
    h->setText(column, detail::Q(text));
  }
}

void ListBox::AddRow(const std::vector<std::string>& cells) { InsertRow(RowCount(), cells); }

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
  for (int i = 0; i < columns_ && i < static_cast<int>(cells.size()); ++i) row.cells[i].text = cells[i];
  rows_.insert(rows_.begin() + index, row);
  if (index_ >= index) ++index_;
  if (auto* w = Native<QTreeWidget>(*this)) {
    QSignalBlocker block(w);
    w->insertTopLevelItem(index, new QTreeWidgetItem);
  }
  SyncRow(index);
}

void ListBox::RemoveRow(int index) {
  CheckRow(index, RowCount(), "list");
  rows_.erase(rows_.begin() + index);
  const bool wasSelected = index_ == index;
  if (wasSelected) index_ = -1;
  else if (index_ > index) --index_;
  if (auto* w = Native<QTreeWidget>(*this)) {
    QSignalBlocker block(w);
    delete w->takeTopLevelItem(index);
    w->setCurrentItem(index_ >= 0 ? w->topLevelItem(index_) : nullptr);
  }
  if (wasSelected && IsShown() && HandlersLive()) detail::Raise([this] { Event_Change(); });
}

void ListBox::RemoveAllRows() {
  const bool hadSelection = index_ >= 0;
  rows_.clear();
  index_ = -1;
  if (auto* w = Native<QTreeWidget>(*this)) {
    QSignalBlocker block(w);
    w->clear();
  }
  if (hadSelection && IsShown() && HandlersLive()) detail::Raise([this] { Event_Change(); });
}

ListBox::CellData& ListBox::At(int row, int column) {
  CheckRow(row, RowCount(), "list");
  if (column < 0 || column >= columns_)
    throw OutOfBoundsException("fw: list column " + std::to_string(column) + " out of range");
  return rows_[row].cells[column];
}

const ListBox::CellData& ListBox::At(int row, int column) const {
  return const_cast<ListBox*>(this)->At(row, column);
}

void ListBox::SyncRow(int row) {
  auto* w = Native<QTreeWidget>(*this);
  if (!w) return;
  QTreeWidgetItem* item = w->topLevelItem(row);
  if (!item) return;
  for (int c = 0; c < columns_; ++c) {
    const CellData& cell = rows_[row].cells[c];
    item->setText(c, detail::Q(cell.text));
    Font f = TextFont();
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

int ListBox::RowFromPoint(int x, int y) const {
  auto* w = Native<QTreeWidget>(*this);
  if (!w) return -1;
  QPoint p = w->viewport()->mapFrom(w, QPoint(x, y));
  QTreeWidgetItem* item = w->itemAt(p);
  return item ? w->indexOfTopLevelItem(item) : -1;
}

void ListBox::Select(int index, bool) {
  if (index == index_) return;
  index_ = index;
  if (auto* w = Native<QTreeWidget>(*this)) {
    QTreeWidgetItem* item = index >= 0 ? w->topLevelItem(index) : nullptr;
    if (w->currentItem() != item) {
      QSignalBlocker block(w);
      w->setCurrentItem(item);
      if (!item) w->clearSelection();
    }
  }
  // Filling a hidden list stays quiet.
  if (IsShown() && HandlersLive()) detail::Raise([this] { Event_Change(); });
}

void ListBox::Event_Change() {
  if (onChange) onChange();
}

// --- TextField --------------------------------------------------------------------------

namespace {

// The framework's mask in Qt's input-mask syntax.
QString ToQtMask(const std::string& mask) {
  if (mask.empty()) return QString();
  const QLocale locale = QLocale::system();
  const QString meta = "AaNnXx90Dd#HhBb><!;[]{}\\";
  QString out;
  auto literal = [&](QString text) {
    for (QChar c : text) {
      if (meta.contains(c)) out += '\\';
      out += c;
    }
  };
  for (size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    switch (c) {
      case '9':
      case '0': out += '9'; break;
      case '#': out += '0'; break;
      case 'A': out += 'N'; break;
      case 'a': out += 'n'; break;
      case '&': out += 'X'; break;
      case 'C': out += 'x'; break;
      case '?': out += 'A'; break;
      case '>':
      case '<': out += c; break;
      case '.': literal(locale.decimalPoint()); break;
      case ',': literal(locale.groupSeparator()); break;
      case '\\':
        if (i + 1 < mask.size()) literal(QString(QChar(mask[++i])));
        break;
      default: literal(QString(QChar(c))); break;
    }
  }
  return out;
}

}  // namespace

TextField::TextField() {
  auto* w = new QLineEdit;
  QObject::connect(w, &QLineEdit::textEdited, w, [this](const QString& text) {
    // A key a mask refuses is reported by Qt as an edit that changed nothing.
    if (detail::S(text) == text_) return;
    text_ = detail::S(text);
    if (!everyKeystroke_) {
      editedSinceReport_ = true;
      return;
    }
    if (HandlersLive()) detail::Raise([this] { Event_TextChange(); });
  });
  QObject::connect(w, &QLineEdit::editingFinished, w, [this] { ReportPendingEdit(); });
  SetNative(w);
}

void TextField::ReportPendingEdit() {
  if (!editedSinceReport_) return;
  editedSinceReport_ = false;
  if (HandlersLive()) detail::Raise([this] { Event_TextChange(); });
}

std::string TextField::Text() const {
  if (auto* w = Native<QLineEdit>(*this)) return detail::S(w->text());
  return text_;
}

void TextField::SetText(const std::string& text) {
  const std::string before = Text();
  text_ = text;
  if (auto* w = Native<QLineEdit>(*this)) {
    QSignalBlocker block(w);
    w->setText(detail::Q(text));
    text_ = detail::S(w->text());
  }
  if (Text() != before && HandlersLive()) detail::Raise([this] { Event_TextChange(); });
}

void TextField::SetMask(const std::string& mask) {
  mask_ = mask;
  if (auto* w = Native<QLineEdit>(*this)) {
    QSignalBlocker block(w);
    w->setInputMask(ToQtMask(mask));
  }
}

void TextField::SetReportEveryKeystroke(bool on) { everyKeystroke_ = on; }

void TextField::SetReadOnly(bool on) {
  readOnly_ = on;
  if (auto* w = Native<QLineEdit>(*this)) w->setReadOnly(on);
}

void TextField::SetPassword(bool on) {
  password_ = on;
  if (auto* w = Native<QLineEdit>(*this)) w->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::SetAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  ApplyStyle();
}

void TextField::SetBackgroundColor(std::optional<Color> color) {
  background_ = color;
  ApplyStyle();
}

void TextField::ApplyStyle() {
  Control::ApplyStyle();
  auto* w = Native<QLineEdit>(*this);
  if (!w) return;
  w->setAlignment(ToQt(alignment_));
  QPalette p = w->palette();
  p.setColor(QPalette::Base, background_ ? detail::ToQColor(*background_) : QApplication::palette(w).color(QPalette::Base));
  w->setPalette(p);
}

std::string TextField::SelectedText() const {
  auto* w = Native<QLineEdit>(*this);
  return w ? detail::S(w->selectedText()) : std::string();
}

void TextField::SelectAll() {
  if (auto* w = Native<QLineEdit>(*this)) w->selectAll();
}
void TextField::Copy() {
  if (auto* w = Native<QLineEdit>(*this)) w->copy();
}
void TextField::Cut() {
  if (auto* w = Native<QLineEdit>(*this)) {
    w->cut();
    text_ = detail::S(w->text());
    if (HandlersLive()) detail::Raise([this] { Event_TextChange(); });
  }
}
void TextField::Paste() {
  if (auto* w = Native<QLineEdit>(*this)) {
    const std::string before = Text();
    w->paste();
    text_ = detail::S(w->text());
    if (text_ != before && HandlersLive()) detail::Raise([this] { Event_TextChange(); });
  }
}

void TextField::Event_TextChange() {
  if (onTextChange) onTextChange();
}

bool TextField::Event_KeyDown(const std::string& key) { return onKeyDown ? onKeyDown(key) : false; }

// --- ProgressBar ------------------------------------------------------------------------

ProgressBar::ProgressBar() {
  auto* w = new QProgressBar;
  w->setTextVisible(false);
  SetNative(w);
  Sync();
}

void ProgressBar::SetValue(int value) {
  value_ = maximum_ > 0 ? std::clamp(value, 0, maximum_) : std::max(0, value);
  Sync();
}

void ProgressBar::SetMaximum(int maximum) {
  maximum_ = std::max(0, maximum);
  if (maximum_ > 0) value_ = std::clamp(value_, 0, maximum_);
  Sync();
}

void ProgressBar::Sync() {
  auto* w = Native<QProgressBar>(*this);
  if (!w) return;
  w->setRange(0, maximum_);  // 0 ... 0 is Qt's busy indicator
  if (maximum_ > 0) w->setValue(value_);
}

// --- Slider -----------------------------------------------------------------------------

Slider::Slider() {
  auto* w = new QSlider(Qt::Horizontal);
  w->setRange(minimum_, maximum_);
  QObject::connect(w, &QSlider::valueChanged, w, [this](int v) { ChangeValue(v); });
  SetNative(w);
}

void Slider::SetValue(int value) { ChangeValue(std::clamp(value, minimum_, maximum_)); }

void Slider::SetRange(int minimum, int maximum) {
  if (minimum > maximum)
    throw InvalidArgumentException("fw: slider minimum " + std::to_string(minimum) + " above its maximum " +
                                   std::to_string(maximum));
  minimum_ = minimum;
  maximum_ = maximum;
  if (auto* w = Native<QSlider>(*this)) {
    QSignalBlocker block(w);
    w->setRange(minimum, maximum);
  }
  ChangeValue(std::clamp(value_, minimum_, maximum_));
}

void Slider::ChangeValue(int value) {
  if (value == value_) return;
  value_ = value;
  if (auto* w = Native<QSlider>(*this)) {
    if (w->value() != value) {
      QSignalBlocker block(w);
      w->setValue(value);
    }
  }
  if (HandlersLive()) detail::Raise([this] { Event_ValueChanged(); });
}

void Slider::Event_ValueChanged() {
  if (onValueChanged) onValueChanged();
}

// --- Rectangle and Line -----------------------------------------------------------------

Rectangle::Rectangle() {
  SetNative(new DrawnWidget([this](QPainter& p, QWidget& w) {
    QRectF r(0, 0, w.width(), w.height());
    const double t = thickness_;
    QRectF inner = r.adjusted(t / 2, t / 2, -t / 2, -t / 2);
    p.setPen(t > 0 ? QPen(detail::ToQColor(border_), t) : Qt::NoPen);
    p.setBrush(detail::ToQColor(fill_));
    if (arcWidth_ > 0 || arcHeight_ > 0) p.drawRoundedRect(inner, arcWidth_ / 2, arcHeight_ / 2);
    else p.drawRect(inner);
  }));
}

void Rectangle::SetFillColor(Color color) {
  fill_ = color;
  Refresh();
}
void Rectangle::SetBorderColor(Color color) {
  border_ = color;
  Refresh();
}
void Rectangle::SetBorderThickness(double points) {
  thickness_ = std::max(0.0, points);
  Refresh();
}
void Rectangle::SetCornerSize(double arcWidth, double arcHeight) {
  arcWidth_ = std::max(0.0, arcWidth);
  arcHeight_ = std::max(0.0, arcHeight);
  Refresh();
}

Line::Line() {
  auto* w = new DrawnWidget([this](QPainter& p, QWidget&) {
    p.setPen(QPen(detail::ToQColor(color_), thickness_));
    p.drawLine(QPointF(x1_ - Left(), y1_ - Top()), QPointF(x2_ - Left(), y2_ - Top()));
  });
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetNative(w);
}

void Line::SetPoints(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  const int pad = static_cast<int>(std::ceil(thickness_ / 2));
  SetBounds(Rect{std::min(x1, x2) - pad, std::min(y1, y2) - pad, std::abs(x2 - x1) + 2 * pad,
                 std::abs(y2 - y1) + 2 * pad});
  Refresh();
}

void Line::SetLineColor(Color color) {
  color_ = color;
  Refresh();
}

void Line::SetThickness(double points) {
  thickness_ = std::max(0.0, points);
  SetPoints(x1_, y1_, x2_, y2_);
}

// --- GroupBox ---------------------------------------------------------------------------

GroupBox::GroupBox() { SetNative(new QGroupBox); }

void GroupBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* w = Native<QGroupBox>(*this)) w->setTitle(detail::Q(caption));
}

// --- ContainerControl -------------------------------------------------------------------

ContainerControl::ContainerControl() {
  auto* w = new QWidget;
  SetNative(w);
  hostData().widget = w;
}

ContainerControl::~ContainerControl() = default;

void ContainerControl::Attached() {
  // Embedded into an open window: its openings run now.
  if (HandlersLive() && !data().opened) {
    data().opened = true;
    OpenControls();
    detail::Raise([this] { Event_Opening(); });
  }
}

ContainerControl& EmbedWithin(std::unique_ptr<ContainerControl> container, ControlHost& host, const std::string& name,
                              int left, int top, int width, int height) {
  if (!container) throw NilObjectException("fw: EmbedWithin needs a container");
  return static_cast<ContainerControl&>(host.AddControl(std::move(container), name, Rect{left, top, width, height}));
}

// --- HTMLViewer -------------------------------------------------------------------------

HTMLViewer::HTMLViewer() {
  auto* w = new QTextBrowser;
  w->setOpenLinks(false);
  QObject::connect(w, &QTextBrowser::anchorClicked, w, [this](const QUrl& url) {
    if (onLinkActivated && HandlersLive()) detail::Raise([&] { onLinkActivated(detail::S(url.toString())); });
  });
  SetNative(w);
}

void HTMLViewer::LoadPage(const std::string& html) {
  source_ = html;
  if (auto* w = Native<QTextBrowser>(*this)) w->setHtml(detail::Q(html));
}

void HTMLViewer::LoadPage(const FolderItem& file) {
  QFile f(detail::Q(file.Path()));
  if (!f.open(QIODevice::ReadOnly)) throw IOException("fw: cannot read the page " + file.Path());
  const QByteArray bytes = f.readAll();
  source_ = bytes.toStdString();
  if (auto* w = Native<QTextBrowser>(*this)) {
    w->setSearchPaths({QFileInfo(f).absolutePath()});
    w->setHtml(QString::fromUtf8(bytes));
  }
}

std::string HTMLViewer::Text() const {
  auto* w = Native<QTextBrowser>(*this);
  return w ? detail::S(w->toPlainText()) : std::string();
}

}  // namespace fw
