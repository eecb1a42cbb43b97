// The small Markdown subset of the helper's pushed messages, turned into
// runs of styled text for the toast's labels: bold, italic and
// strike-through inside a line, bullet and numbered lines with an
// indentation level. Everything else (headings, links, code, quotes, images,
// escapes, HTML) stays as written and is shown as its characters. The parser
// keeps no state between calls and cannot fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fw/controls.h"

namespace notifier {

class MarkdownParser {
 public:
  enum class FontFamily : uint8_t {
    SegoeUI = 0,
    Arial = 1,
    TimesNewRoman = 2,
    Verdana = 3,
    Tahoma = 4,
    Georgia = 5,
    CourierNew = 6,
    TrebuchetMS = 7,
    LucidaGrande = 8,
  };
  // The font name the parser asks for ("SegoeUI" without a blank).
  static std::string FontName(FontFamily family);

  // One run of a line with its inline style.
  struct Token {
    std::string text;
    bool isBold = false, isItalic = false, isStrikethrough = false;
    friend bool operator==(const Token&, const Token&) = default;
  };
  struct ListStyle {
    enum class Kind { numbered, bullet };
    Kind kind = Kind::bullet;
    int number = 0;  // the number shown, for numbered
    friend bool operator==(const ListStyle&, const ListStyle&) = default;
  };
  struct TextStyle {
    bool isBold = false, isItalic = false, isStrikethrough = false;
    std::optional<ListStyle> listStyle;
    int indentLevel = 0;
  };
  struct TextElement {
    std::string text;
    TextStyle style;
  };
  struct Line {
    std::vector<TextElement> elements;
    int indentLevel = 0;  // never negative
    std::optional<ListStyle> listStyle;  // absent for a plain line
  };

  MarkdownParser() = default;

  // parseLines, then buildAttributedString.
  std::vector<fw::TextRun> parse(const std::string& markdown, FontFamily fontFamily, double fontSize) const;
  std::vector<Line> parseLines(const std::string& markdown) const;
  std::vector<Token> parseInline(const std::string& text) const;
  // Runs without a font are the indentation, list markers and line feeds.
  std::vector<fw::TextRun> buildAttributedString(const std::vector<Line>& lines, FontFamily fontFamily,
                                                 double fontSize) const;
};

}  // namespace notifier
