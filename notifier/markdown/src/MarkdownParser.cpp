// Lines are split on every character of the newline set; blank lines vanish.
// A line's indentation level is half the user-perceived characters its
// trimmed ends took. Bullets are "-" or "*" and whitespace; numbered lines
// are decimal digits of any script, "." and whitespace, and show a running
// number of their own, not the digits written. Inline markers, read among
// the user-perceived characters, toggle their style and never show.
#include "notifier/MarkdownParser.h"

#include "fw/fontmetrics.h"
#include "fw/graphemes.h"
#include "fw/text.h"
#include "utf8/utf8.h"

namespace notifier {
namespace {

// U+000A ... U+000D, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR.
bool IsNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// The Unicode space separators and the tab: what trimming removes, and
// (line breaks being split off already) what "\s" matches inside a piece.
bool IsBlank(char32_t c) {
  return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// "\d" of the list patterns: a decimal digit of any script.
bool IsDigit(char32_t c) { return fw::IsDecimalDigit(c); }

std::u32string Decode(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t pos = 0, length = 0; pos < text.size(); pos += length) {
    char32_t c = utf8::Decode(text, pos, length);
    out += c == utf8::kInvalid ? utf8::kReplacement : c;
  }
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) utf8::Append(out, c);
  return out;
}

// The content after "^[-*]\s+", or nullopt.
std::optional<std::u32string_view> BulletContent(std::u32string_view t) {
  if (t.size() < 2 || (t[0] != U'-' && t[0] != U'*') || !IsBlank(t[1])) return std::nullopt;
  size_t i = 1;
  while (i < t.size() && IsBlank(t[i])) ++i;
  return t.substr(i);
}

// The content after "^\d+\.\s+", or nullopt.
std::optional<std::u32string_view> NumberedContent(std::u32string_view t) {
  size_t i = 0;
  while (i < t.size() && IsDigit(t[i])) ++i;
  if (i == 0 || i + 1 >= t.size() || t[i] != U'.' || !IsBlank(t[i + 1])) return std::nullopt;
  i += 1;
  while (i < t.size() && IsBlank(t[i])) ++i;
  return t.substr(i);
}

}  // namespace

std::string MarkdownParser::FontName(FontFamily family) {
  switch (family) {
    case FontFamily::SegoeUI: return "SegoeUI";
    case FontFamily::Arial: return "Arial";
    case FontFamily::TimesNewRoman: return "Times New Roman";
    case FontFamily::Verdana: return "Verdana";
    case FontFamily::Tahoma: return "Tahoma";
    case FontFamily::Georgia: return "Georgia";
    case FontFamily::CourierNew: return "Courier New";
    case FontFamily::TrebuchetMS: return "Trebuchet MS";
    case FontFamily::LucidaGrande: return "Lucida Grande";
  }
  return "SegoeUI";
}

std::vector<fw::TextRun> MarkdownParser::parse(const std::string& markdown, FontFamily fontFamily,
                                               double fontSize) const {
  return buildAttributedString(parseLines(markdown), fontFamily, fontSize);
}

std::vector<MarkdownParser::Line> MarkdownParser::parseLines(const std::string& markdown) const {
  const std::u32string text = Decode(markdown);
  std::vector<Line> lines;
  int runningNumber = 1;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsNewline(text[end])) ++end;
    const std::u32string_view piece(text.data() + start, end - start);
    start = end + 1;

    size_t first = 0, last = piece.size();
    while (first < last && IsBlank(piece[first])) ++first;
    while (last > first && IsBlank(piece[last - 1])) --last;
    if (first == last) continue;
    const std::u32string_view trimmed = piece.substr(first, last - first);

    const std::string pieceText = Encode(piece), trimmedText = Encode(trimmed);
    Line line;
    line.indentLevel =
        static_cast<int>(std::max<int64_t>(0, fw::GraphemeCount(pieceText) - fw::GraphemeCount(trimmedText)) / 2);
    std::u32string_view content = trimmed;
    if (auto bullet = BulletContent(trimmed)) {
      content = *bullet;
      line.listStyle = ListStyle{ListStyle::Kind::bullet, 0};
    } else if (auto numbered = NumberedContent(trimmed)) {
      content = *numbered;
      line.listStyle = ListStyle{ListStyle::Kind::numbered, runningNumber++};
    }
    for (Token& token : parseInline(Encode(content))) {
      TextStyle style{token.isBold, token.isItalic, token.isStrikethrough, line.listStyle, line.indentLevel};
      line.elements.push_back(TextElement{std::move(token.text), style});
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<MarkdownParser::Token> MarkdownParser::parseInline(const std::string& text) const {
  // The walk is over user-perceived characters: a marker with a combining
  // mark or a keycap sign on it ("*\u20E3", "*\uFE0F\u20E3") is text, not a
  // marker.
  const std::vector<std::string> s = fw::GraphemeClusters(Encode(Decode(text)));
  std::vector<Token> tokens;
  std::string current;
  bool bold = false, italic = false, strike = false;
  const auto flush = [&] {
    if (current.empty()) return;
    tokens.push_back(Token{current, bold, italic, strike});
    current.clear();
  };
  for (size_t i = 0; i < s.size();) {
    const std::string& c = s[i];
    const bool doubled = i + 1 < s.size() && s[i + 1] == c;
    if (c == "~" && doubled) {
      flush();
      strike = !strike;
      i += 2;
    } else if (c == "*" || c == "_") {
      flush();
      if (doubled) {
        bold = !bold;
        i += 2;
      } else {
        italic = !italic;
        i += 1;
      }
    } else {
      current += c;
      i += 1;
    }
  }
  flush();
  return tokens;
}

std::vector<fw::TextRun> MarkdownParser::buildAttributedString(const std::vector<Line>& lines,
                                                               FontFamily fontFamily, double fontSize) const {
  const std::string familyName = FontName(fontFamily);
  const std::string named = fw::FontExists(familyName) ? familyName : "System";
  std::vector<fw::TextRun> runs;
  const auto plain = [&](std::string text) {
    if (!runs.empty() && !runs.back().font && !runs.back().strikethrough) runs.back().text += text;
    else runs.push_back(fw::TextRun{std::move(text), std::nullopt, false});
  };
  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    if (line.listStyle) {
      std::string marker;
      for (int i = 0; i < line.indentLevel; ++i) marker += "  ";
      marker += line.listStyle->kind == ListStyle::Kind::numbered
                    ? std::to_string(line.listStyle->number) + ". "
                    : std::string("\u2022 ");
      plain(std::move(marker));
    }
    for (const TextElement& e : line.elements) {
      fw::Font font;
      font.size = fontSize;
      font.bold = e.style.isBold;
      font.italic = e.style.isItalic;
      // Bold upright text is the system's bold font, whatever the family.
      font.name = e.style.isBold && !e.style.isItalic ? "System" : named;
      runs.push_back(fw::TextRun{e.text, font, e.style.isStrikethrough});
    }
    if (k + 1 < lines.size()) plain("\n");
  }
  return runs;
}

}  // namespace notifier
