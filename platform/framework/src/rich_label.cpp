// The rich label: runs laid out by Qt's text document, which is filled run
// by run through a cursor with character formats. No markup is ever parsed,
// so pushed or outside text can never turn into an image, a link or a tag.
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

#include "fw/controls.h"
#include "graphics_internal.h"
#include "ui_internal.h"

namespace fw {
namespace {

class RichLabelWidget : public QWidget {
 public:
  RichLabelWidget() {
    document_.setDocumentMargin(0);
    document_.setUndoRedoEnabled(false);
    setAttribute(Qt::WA_TranslucentBackground, true);
  }
  QTextDocument& document() { return document_; }

  void Fill(const std::vector<TextRun>& runs) {
    document_.clear();
    document_.setDefaultFont(detail::ToQFont(Font{}, this));
    QTextCursor cursor(&document_);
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
  }

  double HeightAt(double width) {
    if (document_.isEmpty()) return 0;
    document_.setTextWidth(width);
    return document_.size().height();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    document_.setTextWidth(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    context.clip = QRectF(rect());
    document_.documentLayout()->draw(&p, context);
  }

 private:
  QTextDocument document_;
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
