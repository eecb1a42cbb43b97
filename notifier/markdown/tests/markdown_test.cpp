#include "notifier/MarkdownParser.h"

#include <gtest/gtest.h>

#include "test_world/world.h"

namespace notifier {
namespace {

using Token = MarkdownParser::Token;

// A compact picture of a line's runs: "B" bold, "I" italic, "S" struck,
// e.g. "Hello |world:B".
std::string Describe(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    if (!out.empty()) out += "|";
    out += t.text;
    std::string flags = std::string(t.isBold ? "B" : "") + (t.isItalic ? "I" : "") + (t.isStrikethrough ? "S" : "");
    if (!flags.empty()) out += ":" + flags;
  }
  return out;
}

std::vector<Token> TokensOf(const MarkdownParser::Line& line) {
  std::vector<Token> tokens;
  for (const auto& e : line.elements)
    tokens.push_back(Token{e.text, e.style.isBold, e.style.isItalic, e.style.isStrikethrough});
  return tokens;
}

std::string Shown(const std::vector<fw::TextRun>& runs) {
  std::string text;
  for (const auto& r : runs) text += r.text;
  return text;
}

TEST(MarkdownInline, MarkersToggleTheirStyleAndNeverShow) {
  struct Case {
    const char* input;
    const char* runs;
  } cases[] = {
      {"Hello **world**", "Hello |world:B"},
      {"***x***", "x:BI"},
      {"__x__", "x:B"},
      {"*_x_*", "x"},
      {"snake_case_name", "snake|case:I|name"},
      {"**bold", "bold:B"},
      {"a~b", "a~b"},
      {"a~~", "a"},
      {"~~gone~~ kept", "gone:S| kept"},
      {"**", ""},
      {"[site](x)", "[site](x)"},
      {"<img src=\"x.png\"> `code` # h", "<img src=\"x.png\"> `code` # h"},
      {"caf\u00e9 **\u00fcber**", "caf\u00e9 |\u00fcber:B"},
      // Markers are whole characters: one with a mark on it is text.
      {"Press *\uFE0F\u20E3 now", "Press *\uFE0F\u20E3 now"},
      {"a*\u0301b*", "a*\u0301b"},
      {"~\u0338~x", "~\u0338~x"},
      {"*\u0301*x*", "*\u0301|x:I"},
  };
  MarkdownParser parser;
  for (const Case& c : cases) EXPECT_EQ(Describe(parser.parseInline(c.input)), c.runs) << c.input;
}

TEST(MarkdownLines, ListsIndentationAndBlankLines) {
  struct Case {
    const char* input;
    // Each line as "<indent><marker>runs", the marker "•" or "<n>." or none.
    std::vector<std::string> lines;
  } cases[] = {
      {"- item", {"0•item"}},
      {"* item", {"0•item"}},
      {"*item*", {"0item:I"}},
      {"-item", {"0-item"}},
      {"-", {"0-"}},
      {"3. x\n7. y", {"01.x", "02.y"}},
      {"1. a\ntext\n1. b", {"01.a", "0text", "02.b"}},
      {"1.", {"01."}},
      {"1.x", {"01.x"}},
      {"1.5 kg", {"01.5 kg"}},
      // "\d" is a decimal digit of any script; other numbers are text.
      {"\u0663. x\n\u0967\u0966. y\n\uFF13. z", {"01.x", "02.y", "03.z"}},
      {"\u00B2. x", {"0\u00B2. x"}},
      {"\u2167. x", {"0\u2167. x"}},
      {"    - item", {"2•item"}},
      {"  text", {"1text"}},
      {"- item  ", {"1•item"}},
      {"a\n\nb", {"0a", "0b"}},
      {"a\r\nb", {"0a", "0b"}},
      {"a\u2028b\u0085c", {"0a", "0b", "0c"}},
      {"a\n", {"0a"}},
      {"**\nx", {"0", "0x"}},
      {"", {}},
      {" \t \n  ", {}},
      {"  \u3000\u3000- x", {"2•x"}},  // ideographic spaces are blanks too
  };
  MarkdownParser parser;
  for (const Case& c : cases) {
    auto lines = parser.parseLines(c.input);
    std::vector<std::string> got;
    for (const auto& line : lines) {
      std::string s = std::to_string(line.indentLevel);
      if (line.listStyle) {
        s += line.listStyle->kind == MarkdownParser::ListStyle::Kind::bullet
                 ? "\u2022"
                 : std::to_string(line.listStyle->number) + ".";
      }
      s += Describe(TokensOf(line));
      got.push_back(s);
      for (const auto& e : line.elements) {
        EXPECT_EQ(e.style.indentLevel, line.indentLevel) << c.input;
        EXPECT_EQ(e.style.listStyle, line.listStyle) << c.input;
      }
    }
    EXPECT_EQ(got, c.lines) << c.input;
  }
}

TEST(MarkdownLines, IndentationCountsGraphemeClusters) {
  MarkdownParser parser;
  // A combining accent after the last blank stays in the trimmed text but
  // joins that blank into one character: the piece has five characters, the
  // trimmed text two, so the level is 1 (counting code points would give 2).
  auto lines = parser.parseLines("    \u0301x");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].indentLevel, 1);
}

class MarkdownBuild : public ::testing::Test {
 protected:
  test_world::World world_{{.services = false}};
  MarkdownParser parser_;
};

TEST_F(MarkdownBuild, LinesBecomeTextWithMarkersAndLineFeeds) {
  struct Case {
    const char* input;
    const char* shown;
  } cases[] = {
      {"Hello **world**", "Hello world"},
      {"    - item", "    \u2022 item"},
      {"  text", "text"},
      {"3. x\n7. y", "1. x\n2. y"},
      {"a\n\nb", "a\nb"},
      {"a\n", "a"},
      {"**\nx", "\nx"},
      {"x\n**", "x\n"},
      {"", ""},
      {"<img src=x> [site](x)", "<img src=x> [site](x)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Shown(parser_.parse(c.input, MarkdownParser::FontFamily::SegoeUI, 14)), c.shown) << c.input;
}

TEST_F(MarkdownBuild, FontsFollowTheStyleRules) {
  // "SegoeUI" (no blank) is no installed font: the system font stands in;
  // "Arial" is one.
  auto runs = parser_.parse("- plain **bold** *it* ***both*** ~~gone~~", MarkdownParser::FontFamily::SegoeUI, 14);
  ASSERT_EQ(runs.size(), 9u);
  EXPECT_EQ(runs[0].text, "\u2022 ");
  EXPECT_FALSE(runs[0].font);  // markers carry no attributes
  struct Expect {
    const char* text;
    const char* name;
    bool bold, italic, strike;
  } expected[] = {
      {"plain ", "System", false, false, false}, {"bold", "System", true, false, false},
      {" ", "System", false, false, false},      {"it", "System", false, true, false},
      {" ", "System", false, false, false},      {"both", "System", true, true, false},
      {" ", "System", false, false, false},      {"gone", "System", false, false, true},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& r = runs[i + 1];
    ASSERT_TRUE(r.font) << i;
    EXPECT_EQ(r.text, expected[i].text);
    EXPECT_EQ(r.font->name, expected[i].name) << r.text;
    EXPECT_EQ(r.font->bold, expected[i].bold) << r.text;
    EXPECT_EQ(r.font->italic, expected[i].italic) << r.text;
    EXPECT_EQ(r.strikethrough, expected[i].strike) << r.text;
    EXPECT_DOUBLE_EQ(r.font->size, 14);
  }
  auto arial = parser_.parse("a **b** *c* ***d***", MarkdownParser::FontFamily::Arial, 18);
  ASSERT_EQ(arial.size(), 6u);
  EXPECT_EQ(arial[0].font->name, "Arial");
  EXPECT_EQ(arial[1].font->name, "System");  // bold upright: the system's bold font
  EXPECT_EQ(arial[3].font->name, "Arial");   // italic: the family's, slanted
  EXPECT_EQ(arial[5].font->name, "Arial");   // bold italic: the family's with both traits
  EXPECT_TRUE(arial[5].font->bold && arial[5].font->italic);
}

}  // namespace
}  // namespace notifier
