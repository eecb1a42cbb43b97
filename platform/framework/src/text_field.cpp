// The one-line text field: the framework's masks in Qt's input-mask
// syntax (with the user's decimal mark), TextChange for every change or
// once per edit, its own key handler, the clipboard of the input-state
// service and a number format for FormattedText.
//
// A number mask, digit places with at most one decimal mark ("999",
// "#####", "99.9", "9999.99"), edits as an unmasked field does: a digit
// goes in at the caret and the others move aside, up to as many digits as
// the mask has places on each side of the mark, and the field shows what
// was typed or set, "2.2" or "159", with no gap for a place left empty. Qt's
// input masks would write over the digit at the caret, keep a blank place
// the caret cannot pass and show it ("2 .2", "159."), so such a mask becomes
// a validator and a length limit instead.
#include <algorithm>
#include <utility>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "fw/controls.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/text.h"
#include "graphics_internal.h"
#include "locale_internal.h"
#include "ui_internal.h"

namespace fw {

// --- TextField --------------------------------------------------------------------------

namespace {

// The framework's mask in Qt's input-mask syntax.
QString ToQtMask(const std::string& mask) {
  if (mask.empty()) return QString();
  const QLocale locale = detail::UserLocale();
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

// Characters (code points) of a text: a surrogate pair is one.
int CodePoints(const QString& text) {
  int n = 0;
  for (int i = 0; i < text.size(); ++i)
    if (!text[i].isLowSurrogate() || i == 0 || !text[i - 1].isHighSurrogate()) ++n;
  return n;
}

// The first `count` characters of a text, never half of a surrogate pair.
QString FirstCodePoints(const QString& text, int count) {
  int i = 0;
  for (int n = 0; i < text.size() && n < count; ++n)
    i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
  return text.left(i);
}

// An edit that took `before` to `after`, held to `limit` characters: the
// inserted part (between the common beginning and end) keeps as many whole
// characters as fit. Answers the text and where the caret goes.
std::pair<QString, int> WithinLimit(const QString& before, const QString& after, int limit) {
  int prefix = 0;
  const int most = static_cast<int>(std::min(before.size(), after.size()));
  while (prefix < most && before[prefix] == after[prefix]) ++prefix;
  if (prefix > 0 && after[prefix - 1].isHighSurrogate()) --prefix;
  int suffix = 0;
  while (suffix < most - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
  if (suffix > 0 && after[after.size() - suffix].isLowSurrogate()) --suffix;
  const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
  const QString kept = before.left(prefix) + before.right(suffix);
  const QString fitting = FirstCodePoints(inserted, std::max(0, limit - CodePoints(kept)));
  return {before.left(prefix) + fitting + before.right(suffix), static_cast<int>(prefix + fitting.size())};
}

// The shape of a number mask: digit places before and after at most one
// decimal mark. Any other mask is no number mask (`number` false).
struct NumberMask {
  bool number = false, mark = false;
  int whole = 0, fraction = 0;
};

NumberMask NumberMaskOf(const std::string& mask) {
  NumberMask m;
  for (char c : mask) {
    if (c == '9' || c == '0' || c == '#') {
      ++(m.mark ? m.fraction : m.whole);
    } else if (c == '.' && !m.mark) {
      m.mark = true;
    } else {
      return NumberMask{};
    }
  }
  m.number = m.whole + m.fraction > 0;
  return m;
}

// The text a number mask lets the field hold, as a regular expression: the
// digits before the user's decimal mark, the mark and the digits after it,
// each part optional.
QString NumberMaskPattern(const NumberMask& m) {
  QString pattern = QStringLiteral("[0-9]{0,%1}").arg(m.whole);
  if (m.mark) {
    pattern += QStringLiteral("(?:%1[0-9]{0,%2})?")
                   .arg(QRegularExpression::escape(detail::UserLocale().decimalPoint()))
                   .arg(m.fraction);
  }
  return pattern;
}

// A digit typed past a full whole part goes on after the mark, as it does
// in a masked field: "24" in a "9.9" field is "2.4".
class NumberValidator : public QValidator {
 public:
  NumberValidator(const NumberMask& mask, QObject* parent)
      : QValidator(parent), mask_(mask), pattern_(QRegularExpression::anchoredPattern(NumberMaskPattern(mask))) {}
  State validate(QString& input, int& pos) const override {
    if (pattern_.match(input).hasMatch()) return Acceptable;
    const QString mark = detail::UserLocale().decimalPoint();
    if (!mask_.mark || input.contains(mark) || input.size() <= mask_.whole) return Invalid;
    const QString moved = input.left(mask_.whole) + mark + input.mid(mask_.whole);
    if (!pattern_.match(moved).hasMatch()) return Invalid;
    input = moved;
    if (pos > mask_.whole) pos += static_cast<int>(mark.size());
    return Acceptable;
  }

 private:
  NumberMask mask_;
  QRegularExpression pattern_;
};

// Typing on past a full whole part goes on after the mark, as it does in a
// masked field. With one whole place the mark follows the digit at once
// ("2." on the way to "2.2"); a longer whole part typed in full is a whole
// number and reads as one ("120", not "120."), the next digit going on after
// the mark all the same (the validator).
QString WithMarkAfterFullWholePart(const NumberMask& m, const QString& text) {
  const QString mark = detail::UserLocale().decimalPoint();
  if (!m.number || !m.mark || m.fraction == 0 || m.whole != 1 || text.size() != m.whole || text.contains(mark))
    return text;
  return text + mark;
}

}  // namespace

TextField::TextField() {
  auto* w = new QLineEdit;
  QObject::connect(w, &QLineEdit::textEdited, w, [this, w](const QString& edited) {
    QString text = edited;
    if (maxCharacters_ > 0 && CodePoints(text) > maxCharacters_) {
      // Held to the limit: what does not fit of the typing or drop is left
      // out, and an edit of which nothing fits changes nothing.
      const QString before = detail::Q(text_);
      const auto [limited, caret] = WithinLimit(before, text, maxCharacters_);
      text = limited;
      QSignalBlocker block(w);
      w->setText(text);
      w->setCursorPosition(caret);
    }
    // Only typing that adds completes the whole part: a backspace over the
    // mark takes it away.
    if (w->validator() && w->cursorPosition() == text.size() && text.size() > detail::Q(text_).size()) {
      const QString completed = WithMarkAfterFullWholePart(NumberMaskOf(mask_), text);
      if (completed != text) {
        QSignalBlocker block(w);
        w->setText(completed);
        text = completed;
      }
    }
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
  if (auto* w = detail::NativeOf<QLineEdit>(*this)) return detail::S(w->text());
  return text_;
}

void TextField::SetText(const std::string& text) {
  const std::string before = Text();
  const QString limited = maxCharacters_ > 0 ? FirstCodePoints(detail::Q(text), maxCharacters_) : detail::Q(text);
  text_ = detail::S(limited);
  if (auto* w = detail::NativeOf<QLineEdit>(*this)) {
    QSignalBlocker block(w);
    w->setText(limited);
    text_ = detail::S(w->text());
  }
  if (Text() != before && HandlersLive()) detail::Raise([this] { Event_TextChange(); });
}

void TextField::SetMaximumCharacters(int count) { maxCharacters_ = std::max(0, count); }

void TextField::SetMask(const std::string& mask) {
  mask_ = mask;
  if (auto* w = detail::NativeOf<QLineEdit>(*this)) {
    QSignalBlocker block(w);
    const NumberMask number = NumberMaskOf(mask);
    if (QValidator* old = const_cast<QValidator*>(w->validator())) {
      w->setValidator(nullptr);
      delete old;  // only a number mask sets one
    }
    if (number.number) {
      w->setInputMask(QString());
      w->setValidator(new NumberValidator(number, w));
      w->setMaxLength(static_cast<int>(mask.size()));
    } else {
      w->setMaxLength(32767);  // Qt's default
      w->setInputMask(ToQtMask(mask));
    }
  }
}

void TextField::SetReportEveryKeystroke(bool on) { everyKeystroke_ = on; }

void TextField::SetReadOnly(bool on) {
  readOnly_ = on;
  if (auto* w = detail::NativeOf<QLineEdit>(*this)) w->setReadOnly(on);
}

void TextField::SetPassword(bool on) {
  password_ = on;
  if (auto* w = detail::NativeOf<QLineEdit>(*this)) w->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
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
  auto* w = detail::NativeOf<QLineEdit>(*this);
  if (!w) return;
  w->setAlignment(detail::ToQtAlignment(alignment_));
  QPalette p = w->palette();
  p.setColor(QPalette::Base, background_ ? detail::ToQColor(*background_) : QApplication::palette(w).color(QPalette::Base));
  w->setPalette(p);
}

void TextField::SetFormat(const std::string& pattern) { format_ = pattern; }

std::string TextField::FormattedText() const {
  const std::string text = Text();
  if (format_.empty()) return text;
  const QString q = detail::Q(text).trimmed();
  if (q.isEmpty()) return text;
  const QChar first = q.front();
  const bool number = first.isDigit() || first == '-' || first == '+' || first == detail::UserLocale().decimalPoint().front();
  return number ? FormatLocal(ValLocal(text), format_) : text;
}

void TextField::SetAllowFocusRing(bool on) {
  focusRing_ = on;
  if (auto* w = detail::NativeOf<QLineEdit>(*this)) w->setFrame(on);
}

std::string TextField::SelectedText() const {
  auto* w = detail::NativeOf<QLineEdit>(*this);
  return w ? detail::S(w->selectedText()) : std::string();
}

void TextField::SelectAll() {
  if (auto* w = detail::NativeOf<QLineEdit>(*this)) w->selectAll();
}

int TextField::CaretPosition() const {
  const auto* w = detail::NativeOf<QLineEdit>(*this);
  return w ? static_cast<int>(w->text().left(w->cursorPosition()).toUcs4().size()) : 0;
}

void TextField::SetCaretPosition(int position) {
  auto* w = detail::NativeOf<QLineEdit>(*this);
  if (!w) return;
  // The widget counts UTF-16 units; the position counts characters.
  const QList<uint> characters = w->text().toUcs4();
  const int bounded = std::clamp(position, 0, static_cast<int>(characters.size()));
  int units = 0;
  for (int i = 0; i < bounded; ++i) units += characters[i] > 0xFFFF ? 2 : 1;
  w->setCursorPosition(units);
}

// Nothing is copied out of a password field, as the platform's own fields do.
void TextField::Copy() {
  auto* w = detail::NativeOf<QLineEdit>(*this);
  if (!w || password_ || !w->hasSelectedText()) return;
  InputState().SetClipboardText(detail::S(w->selectedText()));
}

void TextField::Cut() {
  auto* w = detail::NativeOf<QLineEdit>(*this);
  if (!w || password_ || readOnly_ || !w->hasSelectedText()) return;
  const std::string before = Text();
  Copy();
  {
    QSignalBlocker block(w);  // reported once, below
    w->del();
  }
  AfterEdit(before);
}

// Inserted as typing would be: over the selection, within the mask. With a
// mask the text goes in character by character, and when one of them finds
// no place (a letter for a digit, a digit too many) the field is put back as
// it was: a paste is taken whole or not at all.
void TextField::Paste() {
  auto* w = detail::NativeOf<QLineEdit>(*this);
  if (!w || readOnly_) return;
  const std::string before = Text();
  // A one-line field holds no line breaks, tabs or other control
  // characters: a paste drops them.
  QString pasted = detail::Q(InputState().ClipboardText());
  pasted.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  {
    QSignalBlocker block(w);  // reported once, below
    if (mask_.empty()) {
      if (maxCharacters_ > 0) {
        const int kept = CodePoints(w->text()) - CodePoints(w->selectedText());
        pasted = FirstCodePoints(pasted, std::max(0, maxCharacters_ - kept));
      }
      w->insert(pasted);
    } else if (const QValidator* validator = w->validator()) {
      // Qt would cut a paste that is too long; a number field takes all of
      // it or nothing.
      const int at = w->hasSelectedText() ? w->selectionStart() : w->cursorPosition();
      QString result = w->text();
      result.replace(at, static_cast<int>(w->selectedText().size()), pasted);
      int position = 0;
      if (result.size() <= w->maxLength() && validator->validate(result, position) == QValidator::Acceptable) {
        w->insert(pasted);
        if (w->cursorPosition() == w->text().size()) w->setText(WithMarkAfterFullWholePart(NumberMaskOf(mask_), w->text()));
      }
    } else {
      const QString shown = w->text();
      const int cursor = w->cursorPosition(), selectionStart = w->selectionStart();
      const int selectionLength = static_cast<int>(w->selectedText().size());
      if (w->hasSelectedText()) w->del();
      bool taken = true;
      QChar skipped;  // a literal the last character jumped over
      for (QChar c : pasted) {
        const int at = w->cursorPosition();
        const QString was = w->text();
        w->insert(QString(c));
        const int now = w->cursorPosition();
        const QString shownNow = w->displayText();
        if (now != at || w->text() != was) {
          skipped = now > at + 1 ? shownNow[now - 1] : QChar();
          continue;
        }
        // The mask's own literal, typed where it stands or just after the
        // field jumped over it, is taken as it is.
        if (at < shownNow.size() && shownNow[at] == c) {
          w->setCursorPosition(at + 1);
          skipped = QChar();
          continue;
        }
        if (!skipped.isNull() && c == skipped) {
          skipped = QChar();
          continue;
        }
        taken = false;
        break;
      }
      if (!taken) {
        w->setText(shown);
        if (selectionStart >= 0) w->setSelection(selectionStart, selectionLength);
        else w->setCursorPosition(cursor);
      }
    }
  }
  AfterEdit(before);
}

void TextField::AfterEdit(const std::string& before) {
  auto* w = detail::NativeOf<QLineEdit>(*this);
  text_ = detail::S(w->text());
  if (text_ != before && HandlersLive()) detail::Raise([this] { Event_TextChange(); });
}

void TextField::Event_TextChange() {
  if (onTextChange) onTextChange();
}

bool TextField::IsEventImplemented(const std::string& eventName) const {
  if (EqualsIgnoringCase(eventName, "TextChange")) return static_cast<bool>(onTextChange);
  if (EqualsIgnoringCase(eventName, "KeyDown")) return static_cast<bool>(onKeyDown);
  return Control::IsEventImplemented(eventName);
}

bool TextField::Event_KeyDown(const std::string& key) { return onKeyDown ? onKeyDown(key) : false; }

}  // namespace fw
