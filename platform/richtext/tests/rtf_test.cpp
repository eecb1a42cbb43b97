/*
 * Checks the RTF that a document writes. One test compares the whole output with a literal string;
 * the others read it back with the reader in rtf_test and compare fonts, runs, spacing and
 * pictures. The last test tries the tokenizer by itself, since the reading tests depend on it to
 * notice broken groups. Lengths in the output are twips, 1440 to the inch and 20 to the point.
 */
#include <gtest/gtest.h>

#include "richtext/richtext.h"
#include "rtf_reader.h"
#include "test_world/world.h"

namespace {

using ftc::FTDocument;
using ftc::FTPicture;
using ftc::FTStyleRun;

FTStyleRun MakeRun(const std::string& font, double size, const std::string& text) {
  FTStyleRun run;
  run.font(font);
  run.changeSize(size);
  run.setText(text);
  return run;
}

// Gives the picture data in the exact layout that the literal comparison needs: lower-case digits
// and a line break between blocks of 64 bytes, with none after the last. The cast keeps bytes from
// 0x80 up from becoming a negative index.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 64 == 0) out += '\n';
    out += kDigits[static_cast<unsigned char>(bytes[i]) >> 4];
    out += kDigits[static_cast<unsigned char>(bytes[i]) & 15];
  }
  return out;
}

class RtfTest : public ::testing::Test {
 protected:
  test_world::World world_{{.services = false}};
};

TEST_F(RtfTest, TwoParagraphsWithABreakAndAPicture) {
  FTDocument d;
  d.setTopMargin(0.8);
  auto& first = d.addNewParagraph();
  first.setBeforeSpace(0.2);
  first.addObject(MakeRun("Helvetica", 14, "Luminance"));
  auto& second = d.addNewParagraph();
  second.setPageBreak(true);
  fw::Picture dot(2, 2, 24);
  dot.SetPixel(0, 0, fw::RGB(255, 0, 0));
  dot.SetResolution(144, 144);
  second.addObject(FTPicture(&d, dot, true, false));
  // Margins and spacing are inches times 1440: 0.8 gives 1152 and 0.2 gives 288. \fs counts half
  // points, so 14 becomes 28. Two pixels at 144 dpi are one point, hence a goal of 20 twips.
  const std::string expected =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Helvetica;}}\n"
      "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1152\\margb1440\n"
      "\\pard\\sb288\\li0{\\f0\\fs28 Luminance}\\par\n"
      "\\page\n"
      "\\pard\\sb0\\li0{\\pict\\pngblip\\picw2\\pich2\\picwgoal20\\pichgoal20\n" +
      Hex(dot.PNGData()) +
      "}\\par\n"
      "}\n";
  EXPECT_EQ(d.getRTF(), expected);
}

TEST_F(RtfTest, ReadsBackFontsSizesSpacingMarginsAndEscapedText) {
  FTDocument d;
  auto& p = d.addNewParagraph();
  p.setBeforeSpace(0.2);
  p.setLeftMargin(1.0);
  p.addObject(MakeRun("Liberation Sans", 14, "Display {\\} caf\u00e9 \U0001F600"));
  FTStyleRun bold = MakeRun("Nimbus Sans", 16, " Rating");
  bold.setBold(true);
  p.addObject(bold);
  auto& q = d.addNewParagraph();
  q.setPageBreak(true);
  // The size of 10.5 needs the half-point unit, and the text mixes a tab and a line break, which
  // must survive, with two control characters, which must not.
  q.addObject(MakeRun("Liberation Sans", 10.5, "tab\there\nline; end\x01\x1b"));
  // A display name from a result file may hold anything.
  q.addObject(MakeRun("Evil;}{\\rtf1 font", 12, "}{\\pict x"));

  const rtf_test::Document r = rtf_test::Read(d.getRTF());
  EXPECT_EQ(r.paperWidth, 12240);
  EXPECT_EQ(r.paperHeight, 15840);
  ASSERT_EQ(r.fonts.size(), 3u);
  EXPECT_EQ(r.fonts[0], "Liberation Sans");
  EXPECT_EQ(r.fonts[1], "Nimbus Sans");
  // The braces and the backslash survive because they are escaped; read as syntax, they would have
  // closed the entry early.
  EXPECT_EQ(r.fonts[2], "Evil}{\\rtf1 font");  // its ";" would end the entry
  ASSERT_EQ(r.paragraphs.size(), 2u);
  const auto& a = r.paragraphs[0];
  EXPECT_EQ(a.spaceBefore, 288);
  EXPECT_EQ(a.leftIndent, 1440);
  EXPECT_FALSE(a.pageBefore);
  ASSERT_EQ(a.runs.size(), 2u);
  EXPECT_EQ(a.runs[0].font, "Liberation Sans");
  EXPECT_DOUBLE_EQ(a.runs[0].size, 14);
  EXPECT_EQ(a.runs[0].text, "Display {\\} caf\u00e9 \U0001F600");
  EXPECT_EQ(a.runs[1].font, "Nimbus Sans");
  EXPECT_DOUBLE_EQ(a.runs[1].size, 16);
  EXPECT_TRUE(a.runs[1].bold);
  const auto& b = r.paragraphs[1];
  EXPECT_TRUE(b.pageBefore);
  ASSERT_EQ(b.runs.size(), 2u);
  EXPECT_DOUBLE_EQ(b.runs[0].size, 10.5);
  EXPECT_EQ(b.runs[0].text, "tab\there\nline; end");  // control characters dropped
  EXPECT_EQ(b.runs[1].text, "}{\\pict x");
  // The run's text spells out the start of a picture group, so a picture here would mean that the
  // text had been taken for markup.
  EXPECT_TRUE(b.pictures.empty());
  const std::string raw = d.getRTF();
  EXPECT_NE(raw.find("\\fs28 "), std::string::npos);
  // The raw text is searched too, as reading back drops the "?" fallback and could not show that
  // it was written.
  EXPECT_NE(raw.find("caf\\u233?"), std::string::npos);
  EXPECT_EQ(raw.find("\x01"), std::string::npos);
}

TEST_F(RtfTest, APictureThatCannotBeEncodedLeavesAPlaceholder) {
  FTDocument d;
  auto& p = d.addNewParagraph();
  // One picture is default-made and the other has no pixels; both must give way to the placeholder
  // without spoiling the paragraph after them.
  p.addObject(FTPicture(&d, fw::Picture(), true, false));
  p.addObject(FTPicture(&d, fw::Picture(0, 0, 24), true, false));
  auto& q = d.addNewParagraph();
  fw::Picture ok(3, 1, 32);
  q.addObject(FTPicture(&d, ok, true, false));
  const rtf_test::Document r = rtf_test::Read(d.getRTF());
  ASSERT_EQ(r.paragraphs.size(), 2u);
  EXPECT_TRUE(r.paragraphs[0].pictures.empty());
  EXPECT_NE(r.paragraphs[0].Text().find("[picture]"), std::string::npos);
  ASSERT_EQ(r.paragraphs[1].pictures.size(), 1u);
  EXPECT_EQ(r.paragraphs[1].pictures[0].png, ok.PNGData());
  // Shown twice, a picture is written twice (and encoded once).
  d.addNewParagraph().addObject(FTPicture(&d, ok, true, false));
  // The same document is written a second time after growing by a paragraph; r still holds the
  // first reading.
  const rtf_test::Document twice = rtf_test::Read(d.getRTF());
  ASSERT_EQ(twice.paragraphs.size(), 3u);
  ASSERT_EQ(twice.paragraphs[2].pictures.size(), 1u);
  EXPECT_EQ(twice.paragraphs[2].pictures[0].png, ok.PNGData());
  EXPECT_EQ(r.paragraphs[1].pictures[0].width, 3);
  EXPECT_EQ(r.paragraphs[1].pictures[0].widthGoal, 60);  // 3 points at 72 dpi, in twips
}

TEST_F(RtfTest, TheTokenizerRefusesBrokenText) {
  // The three texts fail for different reasons: a group left open, a close before any open, and a
  // backslash with nothing behind it.
  EXPECT_THROW(rtf_test::Tokenize("{\\rtf1 {x}"), std::runtime_error);
  EXPECT_THROW(rtf_test::Tokenize("}{"), std::runtime_error);
  EXPECT_THROW(rtf_test::Tokenize("{x\\"), std::runtime_error);
  const auto t = rtf_test::Tokenize("{\\fs28 a\\{b}");
  // The six tokens are Open, the word fs, the text "a", the symbol "{", the text "b" and Close.
  // The escaped brace does not count towards the depth, so the text is balanced.
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[1].text, "fs");
  EXPECT_EQ(t[1].parameter, 28);
  EXPECT_EQ(t[3].kind, rtf_test::Token::Kind::Symbol);
}

}  // namespace
