// The standard controls over Qt widgets and their event rules: a change
// made from code raises the same event a user's change does (check box,
// radio button turning on, slider), except where the rule says otherwise,
// and no event runs before the window's openings. Lists are in lists.cpp,
// the text field in text_field.cpp.
#include "fw/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QSignalBlocker>
#include <QSlider>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextLayout>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "fw/dialogs.h"
#include "fw/exceptions.h"
#include "fw/menu.h"
#include "fw/services.h"
#include "fw/window.h"
#include "graphics_internal.h"
#include "ui_internal.h"

namespace fw {
namespace {

// A widget drawn by a function (rectangles and lines).
class DrawnWidget : public QWidget {
 public:
  explicit DrawnWidget(std::function<void(QPainter&, QWidget&)> draw) : draw_(std::move(draw)) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    detail::PaintScope paint;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw_(p, *this);
  }

 private:
  std::function<void(QPainter&, QWidget&)> draw_;
};

// A rectangle's widget: drawn, and taking the drags its rectangle's drop
// types accept.
class RectangleWidget : public DrawnWidget {
 public:
  RectangleWidget(Rectangle& owner, std::function<void(QPainter&, QWidget&)> draw)
      : DrawnWidget(std::move(draw)), owner_(owner) {}

 protected:
  std::vector<FolderItem> Items(const QMimeData* mime) const {
    return detail::DroppedItems(mime, ControlAccess::DropTypes(owner_));
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (!ControlAccess::Live(owner_) || Items(e->mimeData()).empty()) return e->ignore();
    e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (Items(e->mimeData()).empty()) return e->ignore();
    e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    auto items = Items(e->mimeData());
    if (items.empty() || !ControlAccess::Live(owner_)) return e->ignore();
    e->acceptProposedAction();
    detail::Raise([&] { ControlAccess::Drop(owner_, items); });
  }

 private:
  Rectangle& owner_;
};

}  // namespace

// --- Label ------------------------------------------------------------------------------

Label::Label() {
  auto* w = new QLabel;
  w->setTextFormat(Qt::PlainText);
  SetNative(w);
}

namespace {

// The system's texts break lines with CR (or CR LF); the native text widgets
// only break at LF.
std::string LineFeedsOnly(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') shown += text[i];
    else if (i + 1 >= text.size() || text[i + 1] != '\n') shown += '\n';
  }
  return shown;
}

// A plain text as the native label shows it: line feeds only, and its last
// unbrokenEnd bytes joined (a word joiner, which is not drawn, after each of
// their units but the last, and their blanks no-break spaces), so that no
// line breaks among them. `from`, when given, gets for each unit of the
// shown text the unit of the plain text it stands for.
QString ShownPlainText(const std::string& text, size_t unbrokenEnd, std::vector<qsizetype>* from = nullptr) {
  const QString plain = detail::Q(LineFeedsOnly(text));
  const qsizetype end = detail::Q(text.substr(text.size() - std::min(unbrokenEnd, text.size()))).size();
  const qsizetype joined = plain.size() - std::min(end, plain.size());
  QString shown = plain.left(joined);
  if (from)
    for (qsizetype i = 0; i < joined; ++i) from->push_back(i);
  for (qsizetype i = joined; i < plain.size(); ++i) {
    shown += plain[i] == QLatin1Char(' ') ? QChar(QChar::Nbsp) : plain[i];
    if (from) from->push_back(i);
    // Not inside a surrogate pair.
    if (i + 1 < plain.size() && !plain[i].isHighSurrogate()) {
      shown += QChar(0x2060);
      if (from) from->push_back(i + 1);
    }
  }
  if (from) from->push_back(plain.size());
  return shown;
}

// The distance between the tab stops of a plain text.
constexpr int kTabStop = 80;

// A text of tab-separated columns as rows of a table: every part before a
// line's last tab stands in a column one tab stop wide, and the last part
// fills the rest of the line, so its wrapped lines hang under its own start
// rather than at the left margin. A line without a tab spans every column.
QString TabColumns(const std::string& text) {
  const QStringList lines = detail::Q(LineFeedsOnly(text)).split(QLatin1Char('\n'));
  qsizetype columns = 1;
  for (const QString& line : lines) columns = std::max(columns, line.count(QLatin1Char('\t')) + 1);
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%\">");
  for (const QString& line : lines) {
    const QStringList parts = line.split(QLatin1Char('\t'));
    html += QStringLiteral("<tr>");
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
      html += QStringLiteral("<td width=\"%1\" style=\"white-space:pre\">%2</td>").arg(kTabStop).arg(parts[i].toHtmlEscaped());
    const QString last = parts.back().isEmpty() ? QStringLiteral("&nbsp;") : parts.back().toHtmlEscaped();
    html += QStringLiteral("<td colspan=\"%1\" style=\"white-space:pre-wrap\">%2</td></tr>")
                .arg(columns - parts.size() + 1)
                .arg(last);
  }
  return html + QStringLiteral("</table>");
}

}  // namespace

void Label::SetText(const std::string& text, size_t unbrokenEnd) {
  text_ = text;
  unbrokenEnd_ = unbrokenEnd;
  ShowText();
}

void Label::ShowText() {
  auto* w = detail::NativeOf<QLabel>(*this);
  if (!w) return;
  // Only a wrapped text needs its columns kept: one line shows tabs as they are.
  const bool columns = multiline_ && text_.find('\t') != std::string::npos;
  w->setTextFormat(columns ? Qt::RichText : Qt::PlainText);
  w->setText(columns ? TabColumns(text_) : ShownPlainText(text_, unbrokenEnd_));
}

std::vector<std::string> Label::WrappedLines(const std::string& text, size_t unbrokenEnd) const {
  auto* w = detail::NativeOf<QLabel>(*this);
  if (!w) return {LineFeedsOnly(text)};
  // Laid out as the label draws a plain wrapped text: broken at word
  // boundaries at the width of its contents, each line feed a line
  // separator of the layout; the lines are cut from the text as given.
  std::vector<qsizetype> from;
  QString laid = ShownPlainText(text, unbrokenEnd, &from);
  const QString given = detail::Q(LineFeedsOnly(text));
  laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(laid, w->font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  std::vector<std::string> lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(w->contentsRect().width());
    const qsizetype start = from[line.textStart()], stop = from[line.textStart() + line.textLength()];
    lines.push_back(given.mid(start, stop - start).toStdString());
  }
  layout.endLayout();
  return lines;
}

void Label::SetMultiline(bool on) {
  multiline_ = on;
  ApplyStyle();
  ShowText();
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
  auto* w = detail::NativeOf<QLabel>(*this);
  if (!w) return;
  w->setWordWrap(multiline_);
  Qt::Alignment a = detail::ToQtAlignment(alignment_);
  if (multiline_) a = (a & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
  w->setAlignment(a);
  w->setTextInteractionFlags(selectable_ ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

// --- TextArea ---------------------------------------------------------------------------

TextArea::TextArea() {
  auto* w = new QPlainTextEdit;
  w->setReadOnly(true);
  w->setFrameShape(QFrame::NoFrame);
  w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  w->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  w->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  w->setAttribute(Qt::WA_MacShowFocusRect, false);
  SetNative(w);
}

void TextArea::SetText(const std::string& text) {
  text_ = text;
  if (auto* w = detail::NativeOf<QPlainTextEdit>(*this)) w->setPlainText(detail::Q(LineFeedsOnly(text)));
}

int TextArea::ScrollPosition() const {
  auto* w = detail::NativeOf<QPlainTextEdit>(*this);
  return w ? w->verticalScrollBar()->value() : 0;
}

void TextArea::SetScrollPosition(int line) {
  if (auto* w = detail::NativeOf<QPlainTextEdit>(*this)) w->verticalScrollBar()->setValue(line);
}

int TextArea::MaximumScrollPosition() const {
  auto* w = detail::NativeOf<QPlainTextEdit>(*this);
  return w ? w->verticalScrollBar()->maximum() : 0;
}

void TextArea::ApplyStyle() {
  Control::ApplyStyle();
  auto* w = detail::NativeOf<QPlainTextEdit>(*this);
  if (!w) return;
  // Black on white unless a colour is set, whatever the platform's palette.
  QPalette p = w->palette();
  p.setColor(QPalette::Base, Qt::white);
  if (!TextColor()) p.setColor(QPalette::Text, Qt::black);
  w->setPalette(p);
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
  if (auto* w = detail::NativeOf<QPushButton>(*this)) w->setText(detail::Q(caption));
}

void PushButton::SetDefault(bool on) {
  default_ = on;
  if (auto* w = detail::NativeOf<QPushButton>(*this)) w->setDefault(on);
}

void PushButton::SetCancel(bool on) { cancel_ = on; }

void PushButton::Press() {
  if (!IsEnabledInChain() || !HandlersLive()) return;
  detail::Raise([this] { Event_Action(); });
}

void PushButton::Event_Action() {
  if (onAction) onAction();
}

void PushButton::ApplyStyle() {
  Control::ApplyStyle();
  auto* w = detail::NativeOf<QPushButton>(*this);
  if (!w) return;
  // The control's colours are set for every state; the disabled state keeps
  // the platform's, so a disabled button looks disabled.
  const QPalette base = QApplication::palette(w);
  QPalette p = w->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    p.setColor(QPalette::Disabled, role, base.color(QPalette::Disabled, role));
  w->setPalette(p);
}

// --- BevelButton ------------------------------------------------------------------------

BevelButton::BevelButton() {
  SetNative(new DrawnWidget([this](QPainter& p, QWidget& w) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor face = hasBackColor_ ? detail::ToQColor(backColor_) : QColor(221, 221, 221);
    const QRect r(0, 0, w.width(), w.height());
    // Raised: light top and left edges, dark bottom and right ones. Pressed: the face darker and the bevel turned in.
    p.fillRect(r, value_ ? face.darker(150) : face);
    const QColor light = value_ ? face.darker(220) : face.lighter(150);
    const QColor dark = value_ ? face.lighter(130) : face.darker(200);
    p.setPen(light);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(dark);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    if (!icon_.IsNil()) {
      const QImage& image = detail::ImageOf(icon_);
      const double scale = icon_.ScaleFactor() > 0 ? icon_.ScaleFactor() : 1.0;
      const QSizeF size(icon_.Width() / scale, icon_.Height() / scale);  // points
      const QRectF target((w.width() - size.width()) / 2.0 + (value_ ? 1 : 0),
                          (w.height() - size.height()) / 2.0 + (value_ ? 1 : 0), size.width(), size.height());
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      if (!w.isEnabled()) p.setOpacity(0.4);
      p.drawImage(target, image);
    }
    if (!caption_.empty()) {
      p.setFont(w.font());
      p.setPen(w.isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128));
      const int inset = icon_.IsNil() ? 6 : static_cast<int>(icon_.Width() / std::max(1.0, icon_.ScaleFactor())) + 8;
      const QRect text = r.adjusted(inset + (value_ ? 1 : 0), value_ ? 1 : 0, -6, 0);
      p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                 p.fontMetrics().elidedText(QString::fromStdString(caption_), Qt::ElideRight, text.width()));
    }
  }));
}

void BevelButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  Refresh();
}

void BevelButton::SetIcon(const Picture& icon) {
  icon_ = icon;
  Refresh();
}

void BevelButton::SetHasBackColor(bool on) {
  hasBackColor_ = on;
  Refresh();
}

void BevelButton::SetBackColor(Color color) {
  backColor_ = color;
  Refresh();
}

void BevelButton::SetValue(bool pressed) {
  if (value_ == pressed) return;
  value_ = pressed;
  Refresh();
}

void BevelButton::Press() {
  if (!IsEnabledInChain() || !HandlersLive()) return;
  if (!menuRows_.empty()) {
    ShowMenu();
    return;
  }
  detail::Raise([this] { Event_Action(); });
}

void BevelButton::AddMenuRow(const std::string& text, const Variant& tag) { menuRows_.push_back({text, tag}); }

const BevelButton::MenuRow& BevelButton::Row(int index) const {
  if (index < 0 || index >= MenuRowCount())
    throw OutOfBoundsException("fw: bevel button menu row " + std::to_string(index) + " out of range");
  return menuRows_[static_cast<size_t>(index)];
}

std::string BevelButton::MenuRowText(int index) const { return Row(index).text; }
Variant BevelButton::MenuRowTag(int index) const { return Row(index).tag; }

void BevelButton::RemoveAllMenuRows() {
  menuRows_.clear();
  menuValue_ = -1;
}

void BevelButton::SetMenuValue(int row) {
  if (row != -1) Row(row);
  menuValue_ = row;
}

void BevelButton::ShowMenu() {
  // Rows are named by their index, so equal texts stay apart.
  MenuItem menu("BevelButtonMenu");
  for (size_t i = 0; i < menuRows_.size(); ++i) menu.Append(MenuItem("row" + std::to_string(i), menuRows_[i].text));
  // Below the button, in desktop coordinates.
  int x = 0, y = Height();
  if (auto* w = static_cast<QWidget*>(native())) {
    const QPoint at = w->mapToGlobal(QPoint(0, w->height()));
    x = at.x();
    y = at.y();
  }
  const std::string chosen = Dialogs().PopUpMenu(menu, x, y);
  if (chosen.size() <= 3 || chosen.compare(0, 3, "row") != 0) return;
  const int row = std::stoi(chosen.substr(3));
  if (row < 0 || row >= MenuRowCount()) return;
  menuValue_ = row;
  if (onMenuAction) detail::Raise([this, row] { onMenuAction(row); });
}

void BevelButton::Event_Action() {
  if (onAction) onAction();
}

bool BevelButton::Event_MouseDown(int x, int y) {
  Control::Event_MouseDown(x, y);
  return true;  // keeps the mouse until the release
}

void BevelButton::Event_MouseUp(int x, int y) {
  Control::Event_MouseUp(x, y);
  // A click ends over the button; a press dragged off it does nothing.
  if (x >= 0 && y >= 0 && x < Width() && y < Height()) Press();
}

// --- CheckBox ---------------------------------------------------------------------------

CheckBox::CheckBox() {
  auto* w = new QCheckBox;
  QObject::connect(w, &QCheckBox::toggled, w, [this](bool on) { ChangeValue(on); });
  SetNative(w);
}

void CheckBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* w = detail::NativeOf<QCheckBox>(*this)) w->setText(detail::Q(caption));
}

void CheckBox::SetValue(bool on) { ChangeValue(on); }

void CheckBox::ChangeValue(bool on) {
  if (on == value_) return;
  value_ = on;
  if (auto* w = detail::NativeOf<QCheckBox>(*this)) {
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
  if (auto* w = detail::NativeOf<QRadioButton>(*this)) w->setText(detail::Q(caption));
}

void RadioButton::SetValue(bool on) { ChangeValue(on); }

void RadioButton::ChangeValue(bool on) {
  if (on == value_) return;
  value_ = on;
  if (auto* w = detail::NativeOf<QRadioButton>(*this)) {
    QSignalBlocker block(w);
    w->setChecked(on);
  }
  if (!on) return;
  if (ControlHost* host = Host()) {
    for (int i = 0; i < host->ControlCount(); ++i) {
      auto* other = dynamic_cast<RadioButton*>(host->ControlAt(i));
      if (!other || other == this || other->Parent() != Parent() || !other->value_) continue;
      other->value_ = false;
      if (auto* w = detail::NativeOf<QRadioButton>(*other)) {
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
  auto* w = detail::NativeOf<QProgressBar>(*this);
  if (!w) return;
  w->setRange(0, maximum_);  // 0 ... 0 is Qt's busy indicator
  if (maximum_ > 0) w->setValue(value_);
}

// --- Slider -----------------------------------------------------------------------------

Slider::Slider() {
  auto* w = new QSlider(Qt::Horizontal);
  w->setRange(minimum_, maximum_);
  w->setSingleStep(lineStep_);
  w->setPageStep(pageStep_);
  QObject::connect(w, &QSlider::valueChanged, w, [this](int v) { ChangeValue(v); });
  SetNative(w);
}

void Slider::SetValue(int value) { ChangeValue(std::clamp(value, minimum_, maximum_)); }

void Slider::SetLineStep(int step) {
  if (step < 1) throw InvalidArgumentException("fw: a slider's line step must be at least 1");
  lineStep_ = step;
  if (auto* w = detail::NativeOf<QSlider>(*this)) w->setSingleStep(step);
}

void Slider::SetPageStep(int step) {
  if (step < 1) throw InvalidArgumentException("fw: a slider's page step must be at least 1");
  pageStep_ = step;
  if (auto* w = detail::NativeOf<QSlider>(*this)) w->setPageStep(step);
}

void Slider::SetRange(int minimum, int maximum) {
  if (minimum > maximum)
    throw InvalidArgumentException("fw: slider minimum " + std::to_string(minimum) + " above its maximum " +
                                   std::to_string(maximum));
  minimum_ = minimum;
  maximum_ = maximum;
  if (auto* w = detail::NativeOf<QSlider>(*this)) {
    QSignalBlocker block(w);
    w->setRange(minimum, maximum);
  }
  ChangeValue(std::clamp(value_, minimum_, maximum_));
}

void Slider::ChangeValue(int value) {
  if (value == value_) return;
  value_ = value;
  if (auto* w = detail::NativeOf<QSlider>(*this)) {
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

// --- ScrollBar --------------------------------------------------------------------------

ScrollBar::ScrollBar(bool horizontal) : horizontal_(horizontal) {
  auto* w = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical);
  w->setRange(minimum_, maximum_);
  w->setSingleStep(lineStep_);
  w->setPageStep(pageStep_);
  w->setTracking(true);
  QObject::connect(w, &QScrollBar::valueChanged, w, [this](int v) { ChangeValue(v); });
  SetNative(w);
}

void ScrollBar::SetValue(int value) { ChangeValue(std::clamp(value, minimum_, maximum_)); }

void ScrollBar::SetRange(int minimum, int maximum) {
  if (minimum > maximum)
    throw InvalidArgumentException("fw: scroll bar minimum " + std::to_string(minimum) + " above its maximum " +
                                   std::to_string(maximum));
  minimum_ = minimum;
  maximum_ = maximum;
  if (auto* w = detail::NativeOf<QScrollBar>(*this)) {
    QSignalBlocker block(w);
    w->setRange(minimum, maximum);
  }
  ChangeValue(std::clamp(value_, minimum_, maximum_));
}

void ScrollBar::SetLineStep(int step) {
  if (step < 1) throw InvalidArgumentException("fw: a scroll bar's line step must be at least 1");
  lineStep_ = step;
  if (auto* w = detail::NativeOf<QScrollBar>(*this)) w->setSingleStep(step);
}

void ScrollBar::SetPageStep(int step) {
  if (step < 1) throw InvalidArgumentException("fw: a scroll bar's page step must be at least 1");
  pageStep_ = step;
  if (auto* w = detail::NativeOf<QScrollBar>(*this)) w->setPageStep(step);
}

void ScrollBar::ChangeValue(int value) {
  if (value == value_) return;
  value_ = value;
  if (auto* w = detail::NativeOf<QScrollBar>(*this)) {
    if (w->value() != value) {
      QSignalBlocker block(w);
      w->setValue(value);
    }
  }
  if (HandlersLive()) detail::Raise([this] { Event_ValueChanged(); });
}

void ScrollBar::Event_ValueChanged() {
  if (onValueChanged) onValueChanged();
}

// --- Rectangle and Line -----------------------------------------------------------------

Rectangle::Rectangle() {
  SetNative(new RectangleWidget(*this, [this](QPainter& p, QWidget& w) {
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

void Rectangle::AcceptFileDrop(const std::string& extension) {
  const std::string type = detail::DropType(extension);
  if (type.empty()) return;
  dropTypes_.push_back(type);
  EnableDrops();
}

void Rectangle::AcceptFolderDrop() {
  dropTypes_.push_back(detail::kFolderDropType);
  EnableDrops();
}

void Rectangle::EnableDrops() {
  if (auto* w = static_cast<QWidget*>(native())) w->setAcceptDrops(true);
}

void Rectangle::Event_DropObject(const std::vector<FolderItem>& items) {
  if (onDropObject) onDropObject(items);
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
  if (auto* w = detail::NativeOf<QGroupBox>(*this)) w->setTitle(detail::Q(caption));
}

// --- ContainerControl -------------------------------------------------------------------

ContainerControl::ContainerControl() {
  auto* w = new QWidget;
  SetNative(w);
  hostData().widget = w;
}

ContainerControl::~ContainerControl() = default;

void ContainerControl::SetShownArea(std::optional<Rect> area) {
  shownArea_ = area;
  auto* w = static_cast<QWidget*>(native());
  if (!w) return;
  if (!area) {
    w->clearMask();
    return;
  }
  // Qt takes an empty mask for no mask at all: nothing shown is a mask of
  // one point outside the widget.
  const bool some = area->width > 0 && area->height > 0;
  w->setMask(QRegion(some ? QRect(area->left, area->top, area->width, area->height) : QRect(-1, -1, 1, 1)));
}

void ContainerControl::Event_Activate() {
  if (onActivate) onActivate();
}

void ContainerControl::Event_Deactivate() {
  if (onDeactivate) onDeactivate();
}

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

namespace {

// The page of an HTMLViewer. A link opens when the button is released
// anywhere over the page after a press on the link (the browser's own rule
// wants the release on the same link); links reached by the keyboard still
// open through the browser. Links are reported by their href text as
// written, not as a URL would rewrite it.
class ViewerBrowser : public QTextBrowser {
 public:
  std::function<void(const QString&)> activated, hovered;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    Press(e);
    QTextBrowser::mousePressEvent(e);
  }
  // A second press soon after the first arrives as a double click.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    Press(e);
    QTextBrowser::mouseDoubleClickEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QTextBrowser::mouseMoveEvent(e);
    Hover(anchorAt(e->position().toPoint()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    byMouse_ = true;
    QTextBrowser::mouseReleaseEvent(e);
    byMouse_ = false;
    if (e->button() != Qt::LeftButton) return;
    const QString link = std::exchange(pressed_, QString());
    const QPoint at = e->position().toPoint();
    const QRect page = viewport()->rect();
    if (!link.isEmpty() && at.x() > 0 && at.y() > 0 && at.x() < page.width() && at.y() < page.height() && activated)
      activated(link);
  }
  void leaveEvent(QEvent* e) override {
    QTextBrowser::leaveEvent(e);
    Hover(QString());
  }

 public:
  // The browser's own activation, which a mouse release leaves to the
  // rule above.
  bool ByMouse() const { return byMouse_; }

 private:
  void Press(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton ? anchorAt(e->position().toPoint()) : QString();
  }
  void Hover(const QString& link) {
    if (link == hovering_) return;
    hovering_ = link;
    if (hovered) hovered(link);
  }

  QString pressed_, hovering_;
  bool byMouse_ = false;
};

}  // namespace

HTMLViewer::HTMLViewer() {
  auto* w = new ViewerBrowser;
  w->setOpenLinks(false);
  w->activated = [this](const QString& link) {
    if (onLinkActivated && HandlersLive()) detail::Raise([&] { onLinkActivated(detail::S(link)); });
  };
  w->hovered = [this](const QString& link) {
    if (onLinkHovered && HandlersLive()) detail::Raise([&] { onLinkHovered(detail::S(link)); });
  };
  QObject::connect(w, &QTextBrowser::anchorClicked, w, [this, w](const QUrl& url) {
    if (w->ByMouse()) return;
    if (onLinkActivated && HandlersLive()) detail::Raise([&] { onLinkActivated(detail::S(url.toString())); });
  });
  SetNative(w);
}

void HTMLViewer::SetHasBorder(bool on) {
  border_ = on;
  if (auto* w = detail::NativeOf<QTextBrowser>(*this)) w->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
}

int HTMLViewer::ScrollPosition() const {
  auto* w = detail::NativeOf<QTextBrowser>(*this);
  return w ? w->verticalScrollBar()->value() : 0;
}

void HTMLViewer::SetScrollPosition(int points) {
  if (auto* w = detail::NativeOf<QTextBrowser>(*this)) w->verticalScrollBar()->setValue(points);
}

void HTMLViewer::LoadPage(const std::string& html) {
  source_ = html;
  if (auto* w = detail::NativeOf<QTextBrowser>(*this)) w->setHtml(detail::Q(html));
}

void HTMLViewer::LoadPage(const FolderItem& file) {
  QFile f(detail::Q(file.Path()));
  if (!f.open(QIODevice::ReadOnly)) throw IOException("fw: cannot read the page " + file.Path());
  const QByteArray bytes = f.readAll();
  source_ = bytes.toStdString();
  if (auto* w = detail::NativeOf<QTextBrowser>(*this)) {
    w->setSearchPaths({QFileInfo(f).absolutePath()});
    w->setHtml(QString::fromUtf8(bytes));
  }
}

std::string HTMLViewer::SelectedText() const {
  auto* w = detail::NativeOf<QTextBrowser>(*this);
  if (!w) return {};
  // The widget separates paragraphs with U+2029; a copied text has line feeds.
  return detail::S(w->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void HTMLViewer::Copy() {
  const std::string selected = SelectedText();
  if (!selected.empty()) InputState().SetClipboardText(selected);
}

void HTMLViewer::SelectAll() {
  if (auto* w = detail::NativeOf<QTextBrowser>(*this)) w->selectAll();
}

std::string HTMLViewer::Text() const {
  auto* w = detail::NativeOf<QTextBrowser>(*this);
  return w ? detail::S(w->toPlainText()) : std::string();
}

}  // namespace fw
