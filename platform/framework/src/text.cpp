/*
 * Works on UTF-8 text. Most functions here decode it to UTF-16 with Q, let Qt compare, convert or
 * segment it, and encode the result back. FindIgnoringCase, CharacterCount and Characters go on to
 * UTF-32, so they count code points, with positions starting at 1 and 0 for not found. The two
 * replace functions and SplitLines work on the bytes themselves. No state is kept between calls.
 */
#include "fw/text.h"
#include "fw/graphemes.h"
#include "fw/text_lines.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace fw {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return Q(a).compare(Q(b), Qt::CaseInsensitive) == 0;
}

bool BeginsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return Q(text).startsWith(Q(prefix), Qt::CaseInsensitive);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return Q(text).endsWith(Q(suffix), Qt::CaseInsensitive);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return Q(text).contains(Q(part), Qt::CaseInsensitive);
}

// An empty part is found at start, even just past the end: in "abc", start 4 answers 4 and start 5
// answers 0.
int64_t FindIgnoringCase(std::string_view text, std::string_view part, int64_t start) {
  const QList<uint> t = Q(text).toUcs4();
  const QList<uint> p = Q(part).toUcs4();
  if (start < 1) start = 1;
  const qsizetype from = static_cast<qsizetype>(start - 1);
  if (from > t.size()) return 0;
  // Compare case-folded characters one by one, as the other tests do.
  auto fold = [](uint c) { return QChar::toCaseFolded(static_cast<char32_t>(c)); };
  for (qsizetype i = from; i + p.size() <= t.size(); ++i) {
    qsizetype k = 0;
    while (k < p.size() && fold(t[i + k]) == fold(p[k])) ++k;
    if (k == p.size()) return static_cast<int64_t>(i) + 1;
  }
  return 0;
}

int64_t CharacterCount(std::string_view text) { return static_cast<int64_t>(Q(text).toUcs4().size()); }

std::string Characters(std::string_view text, int64_t position, int64_t count) {
  const QList<uint> t = Q(text).toUcs4();
  if (position < 1) {
    // Places before the text use up part of the count: position -1 with count 4 leaves 2, the
    // first two characters. A negative count means the rest of the text and stays as it is.
    if (count >= 0) count = std::max<int64_t>(0, count + position - 1);
    position = 1;
  }
  const qsizetype from = static_cast<qsizetype>(position - 1);
  if (from >= t.size() || count == 0) return "";
  const qsizetype n = count < 0 ? t.size() - from : std::min<qsizetype>(static_cast<qsizetype>(count), t.size() - from);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(t.constData() + from), n).toStdString();
}

std::string Lowercase(std::string_view text) { return Q(text).toLower().toStdString(); }

std::string Trim(std::string_view text) { return Q(text).trimmed().toStdString(); }

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  // The search goes on behind the inserted text, so replacing "a" with "aa" ends.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void ReplaceAllIgnoringCase(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  // ASCII folding keeps every byte in place, so positions in the folded
  // copy are positions in the text.
  auto fold = [](std::string_view s) {
    std::string out(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  };
  const std::string key = fold(from);
  std::string result;
  const std::string folded = fold(text);
  size_t start = 0;
  for (size_t at = folded.find(key); at != std::string::npos; at = folded.find(key, start)) {
    // Copied from the text, not from the folded copy, so what lies between matches keeps its case.
    result.append(text, start, at - start);
    result.append(to);
    start = at + key.size();
  }
  result.append(text, start, std::string::npos);
  text = std::move(result);
}

// Counts what a reader sees as one character: "e" with a combining accent is 1 here and 2 in
// CharacterCount.
int64_t GraphemeCount(std::string_view text) {
  const QString s = Q(text);
  if (s.isEmpty()) return 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  int64_t count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

std::vector<std::string> GraphemeClusters(std::string_view text) {
  std::vector<std::string> clusters;
  const QString s = Q(text);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  qsizetype start = 0;
  // The finder answers -1 once no boundary is left, which ends the loop; an empty text gives no
  // clusters.
  for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
    clusters.push_back(s.mid(start, end - start).toStdString());
    start = end;
  }
  return clusters;
}

// Decimal digits of other scripts count too, not just 0 to 9.
bool IsDecimalDigit(char32_t c) { return c <= 0x10FFFF && QChar::category(c) == QChar::Number_DecimalDigit; }

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
  QStringDecoder decoder(encoding == TextEncoding::ShiftJIS ? "Shift_JIS" : "UTF-16BE",
                         QStringConverter::Flag::Stateless);
  // Qt may have no Shift_JIS decoder, depending on its build; the bytes then come back undecoded.
  if (!decoder.isValid()) return std::string(bytes);
  const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return text.toStdString();
}

}  // namespace fw

namespace fw {

std::vector<std::string> SplitLines(std::string_view text) {
  // Starting with one line means empty text gives one empty line, and "a\n" gives "a" and an empty
  // one.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CR LF pair is one break, while LF CR counts as two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

}  // namespace fw
