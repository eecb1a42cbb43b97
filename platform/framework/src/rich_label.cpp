// The rich label: runs laid out by Qt's text document, which is filled run
// by run through a cursor with character formats. No markup is ever parsed,
// so pushed or outside text can never turn into an image, a link or a tag.
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QWheelEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "fw/controls.h"
#include "graphics_internal.h"
#include "ui_internal.h"

namespace fw {
namespace {

class RichLabelWidget : public QWidget {
 public:
  RichLabelWidget() : bar_(new QScrollBar(Qt::Vertical, this)) {
    document_.setDocumentMargin(0);
    document_.setUndoRedoEnabled(false);
    setAttribute(Qt::WA_TranslucentBackground, true);
    bar_->hide();
    QObject::connect(bar_, &QScrollBar::valueChanged, this, [this] { update(); });
  }
  QTextDocument& document() { return document_; }
  QScrollBar& bar() { return *bar_; }
  // The bar fitted to the label's present size (a hidden widget hears of
  // its resizes only when it is shown).
  bool Scrolls() {
    FitBar();
    return scrolls_;
  }

  void Fill(const std::vector<TextRun>& runs) {
    document_.clear();
    heights_.clear();
    // Laid out at the label's width, as the bar is fitted first.
    document_.setTextWidth(width());
    document_.setDefaultFont(detail::ToQFont(Font{}, this));
    QTextCursor cursor(&document_);
    // One edit for all the runs: the document is laid out once at its end,
    // not again after each run (a line of many runs would be laid out anew
    // for each, its time growing with the square of their number).
    cursor.beginEditBlock();
    for (const TextRun& run : runs) {
      QTextCharFormat format;
      format.setFont(detail::ToQFont(run.font.value_or(Font{}), this));
      format.setFontStrikeOut(run.strikethrough);
      // Line feeds become paragraphs; other text goes in as characters.
      const QStringList lines = QString::fromStdString(run.text).split(QLatin1Char('\n'));
      for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        if (!lines[i].isEmpty()) cursor.insertText(lines[i], format);
      }
    }
    cursor.endEditBlock();
    FitBar();
  }

  // The text's height at a width, each width laid out once for the same
  // runs: a long text's layout is not quick.
  double HeightAt(double width) {
    if (document_.isEmpty()) return 0;
    for (const auto& [at, height] : heights_)
      if (at == width) return height;
    document_.setTextWidth(width);
    const double height = document_.size().height();
    heights_.emplace_back(width, height);
    return height;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int top = scrolls_ ? bar_->value() : 0;
    document_.setTextWidth(TextWidth());
    p.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    context.clip = QRectF(0, top, width(), height());
    document_.documentLayout()->draw(&p, context);
  }
  void resizeEvent(QResizeEvent*) override { FitBar(); }
  void wheelEvent(QWheelEvent* e) override {
    if (!scrolls_) return e->ignore();
    QCoreApplication::sendEvent(bar_, e);
  }

 private:
  // Text taller than the label scrolls: a vertical bar at the right edge,
  // the text beside it.
  void FitBar() {
    const int barWidth = bar_->sizeHint().width();
    scrolls_ = std::ceil(HeightAt(width())) > height();
    bar_->setVisible(scrolls_);
    if (!scrolls_) {
      bar_->setValue(0);
      return;
    }
    bar_->setGeometry(width() - barWidth, 0, barWidth, height());
    const int full = static_cast<int>(std::ceil(HeightAt(TextWidth())));
    bar_->setRange(0, std::max(0, full - height()));
    bar_->setPageStep(height());
    bar_->setSingleStep(std::max(1, QFontMetrics(document_.defaultFont()).lineSpacing()));
  }
  int TextWidth() const { return scrolls_ ? std::max(0, width() - bar_->sizeHint().width()) : width(); }

  QTextDocument document_;
  std::vector<std::pair<double, double>> heights_;  // (width, height) measured since the last fill
  QScrollBar* bar_;
  bool scrolls_ = false;
};

}  // namespace

RichLabel::RichLabel() {
  auto* w = new RichLabelWidget;
  w->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  SetNative(w);
}

RichLabel::~RichLabel() = default;

void RichLabel::SetRuns(std::vector<TextRun> runs) {
  runs_ = std::move(runs);
  if (auto* w = detail::NativeOf<RichLabelWidget>(*this)) {
    w->Fill(runs_);
    w->update();
  }
}

std::string RichLabel::Text() const {
  std::string text;
  for (const TextRun& run : runs_) text += run.text;
  return text;
}

int RichLabel::ScrollPosition() const {
  auto* w = detail::NativeOf<RichLabelWidget>(*this);
  return w && w->Scrolls() ? w->bar().value() : 0;
}

void RichLabel::SetScrollPosition(int points) {
  auto* w = detail::NativeOf<RichLabelWidget>(*this);
  if (w && w->Scrolls()) w->bar().setValue(points);
}

bool RichLabel::Scrolls() const {
  auto* w = detail::NativeOf<RichLabelWidget>(*this);
  return w && w->Scrolls();
}

double RichLabel::HeightForWidth(double width) const {
  auto* w = detail::NativeOf<RichLabelWidget>(*this);
  return w ? w->HeightAt(width) : 0;
}

void RichLabel::ApplyStyle() {
  Control::ApplyStyle();
  if (auto* w = detail::NativeOf<RichLabelWidget>(*this)) {
    if (!TextColor()) {
      // Black text, as a label's, whatever the platform's palette.
      QPalette p = w->palette();
      p.setColor(QPalette::WindowText, Qt::black);
      w->setPalette(p);
    }
    w->Fill(runs_);
  }
}

}  // namespace fw
