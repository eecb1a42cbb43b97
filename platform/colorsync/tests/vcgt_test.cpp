/*
 * Feeds hand-built tag bytes to DecodeVideoCardGamma and checks the decoded table or formula, and
 * then the curves that Sample draws from it. The expected numbers follow from the functions that
 * fill the tables. The last test spoils valid tags in different ways and requires a refusal that
 * leaves the output as it was.
 */
#include "colorsync/vcgt.h"

#include <gtest/gtest.h>

#include "test_profiles.h"

namespace colorsync {
namespace {

using testing::FormulaVcgt;
using testing::TableVcgt;

TEST(Vcgt, DecodesOneAndTwoByteTablesOfAnyCount) {
  VideoCardGamma v;
  // Green runs backwards, so swapped channels would show: green[0] is 255 / 255 = 1.
  ASSERT_EQ(DecodeVideoCardGamma(TableVcgt(3, 256, 1, [](uint32_t c, uint32_t i) { return c == 1 ? 255 - i : i; }), &v),
            Status::kOk);
  EXPECT_EQ(v.form, VideoCardGamma::Form::kTable);
  ASSERT_EQ(v.red.size(), 256u);
  EXPECT_FLOAT_EQ(v.red[51], 51.0f / 255.0f);
  EXPECT_FLOAT_EQ(v.green[0], 1.0f);
  EXPECT_FLOAT_EQ(v.blue[255], 1.0f);

  // Adding the channel number makes each channel's values differ: green[16] is 16 * 4000 + 1 =
  // 64001 and blue[2] is 2 * 4000 + 2 = 8002. The same v is decoded into again, so the 256 entries
  // must give way to 17.
  ASSERT_EQ(DecodeVideoCardGamma(TableVcgt(3, 17, 2, [](uint32_t c, uint32_t i) { return i * 4000 + c; }), &v),
            Status::kOk);
  ASSERT_EQ(v.green.size(), 17u);
  EXPECT_FLOAT_EQ(v.green[16], 64001 / 65535.0f);
  EXPECT_FLOAT_EQ(v.blue[2], 8002 / 65535.0f);
}

TEST(Vcgt, OneChannelTableServesAllThree) {
  VideoCardGamma v;
  ASSERT_EQ(DecodeVideoCardGamma(TableVcgt(1, 4, 1, [](uint32_t, uint32_t i) { return i * 85; }), &v), Status::kOk);
  EXPECT_EQ(v.red, v.green);
  EXPECT_EQ(v.red, v.blue);
  EXPECT_FLOAT_EQ(v.blue[3], 1.0f);
}

TEST(Vcgt, DecodesAndSamplesTheFormulaForm) {
  VideoCardGamma v;
  ASSERT_EQ(DecodeVideoCardGamma(FormulaVcgt({{2.0, 0.0, 1.0}, {1.0, 0.25, 0.75}, {0.5, 0.0, 0.5}}), &v), Status::kOk);
  EXPECT_EQ(v.form, VideoCardGamma::Form::kFormula);
  std::vector<float> r, g, b;
  // Five samples lie at x = 0, 0.25, 0.5, 0.75 and 1, each giving min + (max - min) * x^gamma.
  // Green in the middle is 0.25 + 0.5 * 0.5 = 0.5.
  v.Sample(5, &r, &g, &b);
  EXPECT_FLOAT_EQ(r[2], 0.25f);  // 0.5^2
  EXPECT_FLOAT_EQ(g[0], 0.25f);
  EXPECT_FLOAT_EQ(g[4], 0.75f);
  EXPECT_FLOAT_EQ(g[2], 0.5f);
  EXPECT_NEAR(b[1], 0.5 * std::sqrt(0.25), 1e-6);
}

TEST(Vcgt, SamplingInterpolatesTablesToAnotherCount) {
  VideoCardGamma v;
  // Two entries, 0 and 1, make a straight line, so sample i of 1024 is i / 1023.
  ASSERT_EQ(DecodeVideoCardGamma(TableVcgt(3, 2, 2, [](uint32_t, uint32_t i) { return i * 65535; }), &v), Status::kOk);
  std::vector<float> r, g, b;
  v.Sample(1024, &r, &g, &b);
  ASSERT_EQ(r.size(), 1024u);
  EXPECT_FLOAT_EQ(r[0], 0.0f);
  EXPECT_FLOAT_EQ(r[1023], 1.0f);
  EXPECT_NEAR(g[341], 341.0 / 1023.0, 1e-6);
}

TEST(Vcgt, MalformedTagsAreRefused) {
  auto ident = [](uint32_t, uint32_t i) { return i; };
  std::vector<uint8_t> shortData = TableVcgt(3, 256, 2, ident);
  shortData.pop_back();
  std::vector<uint8_t> wrongType = TableVcgt(3, 4, 1, ident);
  wrongType[0] = 'x';
  std::vector<uint8_t> gammaType2 = TableVcgt(3, 4, 1, ident);
  // Byte 11 is the low byte of the big-endian form field, where 0 means a table and 1 a formula.
  gammaType2[11] = 2;
  std::vector<uint8_t> shortFormula = FormulaVcgt({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}});
  shortFormula.pop_back();
  const struct {
    const char* name;
    std::vector<uint8_t> tag;
  } cases[] = {
      {"empty", {}},
      {"header cut", std::vector<uint8_t>(shortData.begin(), shortData.begin() + 17)},
      {"data short by one byte", shortData},
      {"entry size 3", TableVcgt(3, 4, 3, ident)},
      {"entry size 0", TableVcgt(3, 4, 0, ident)},
      {"two channels", TableVcgt(2, 4, 1, ident)},
      {"one entry", TableVcgt(3, 1, 1, ident)},
      {"not vcgt", wrongType},
      {"unknown gamma type", gammaType2},
      {"formula cut", shortFormula},
      {"formula gamma 0", FormulaVcgt({{1, 0, 1}, {0, 0, 1}, {1, 0, 1}})},
      {"formula max above 1", FormulaVcgt({{1, 0, 1}, {1, 0, 1}, {1, 0, 1.5}})},
      {"formula min below 0", FormulaVcgt({{1, -0.1, 1}, {1, 0, 1}, {1, 0, 1}})},
  };
  for (const auto& c : cases) {
    VideoCardGamma v;
    // A marker value: a refused tag must not touch what the caller already holds.
    v.red = {0.5f};
    EXPECT_EQ(DecodeVideoCardGamma(c.tag, &v), Status::kBadTag) << c.name;
    EXPECT_EQ(v.red, std::vector<float>{0.5f}) << c.name;
  }
}

}  // namespace
}  // namespace colorsync
