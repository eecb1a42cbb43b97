// The history window's conversions and texts: colour temperature and
// chromaticity of a record's XYZ, the old coordinate texts, numbers with
// either decimal mark in either locale, the cut cells and the two averages.
#include "history/HistoryReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fw/format.h"
#include "history/HistoryTable.h"
#include "history_window_env.h"

namespace history_test {
namespace {

// gtest names the suite after the fixture; the window class is ::HistoryWindow.
using HistoryWindow = HistoryWindowTest;

TEST_F(HistoryWindow, ConvertsXYZToTemperatureAndChromaticity) {
  const struct {
    XYZColor xyz;
    int64_t kelvin;   // XYZ2Kelvin
    int64_t rounded;  // as the table shows it
    double x, y;
  } cases[] = {
      {{95.047, 100, 108.883}, 6500, 6500, 0.3127, 0.3290},
      {{96.42, 100, 82.51}, 4992, 5000, 0.3457, 0.3585},
      {{0, 0, 0}, 0, 0, 0, 0},       // no light at all
      {{1, -1, 0}, 0, 0, 0, 0},      // a sum of 0 from a damaged record
      {{1.5, 0, -0.5}, 0, 0, 1.5, 0},  // the formula's denominator is 0: no temperature
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xyz.X);
    EXPECT_EQ(::HistoryWindow::XYZ2Kelvin(c.xyz), c.kelvin);
    EXPECT_EQ(HistoryReader::RoundedKelvin(::HistoryWindow::XYZ2Kelvin(c.xyz)), c.rounded);
    const Types::xyYColor xyY = ::HistoryWindow::XYZ2xyY(c.xyz);
    EXPECT_NEAR(xyY.x, c.x, 5e-5);
    EXPECT_NEAR(xyY.y, c.y, 5e-5);
    EXPECT_EQ(xyY.Y, c.xyz.Y);
  }
  for (const auto& [kelvin, rounded] : std::vector<std::pair<int64_t, int64_t>>{
           {6450, 6500}, {6549, 6500}, {6550, 6600}, {49, 0}, {-50, 0}, {-51, -100}})
    EXPECT_EQ(HistoryReader::RoundedKelvin(kelvin), rounded) << kelvin;
  HistoryReader::RecordValues black;
  const std::vector<std::string> cells = HistoryTable::RowCells(black);
  EXPECT_EQ(cells[2], "0, 0");
  EXPECT_EQ(cells[3], "0K");
}

TEST_F(HistoryWindow, AWhiteNoDisplayCouldHaveIsADamagedRecordAndEveryTemperatureIsAMultipleOf100) {
  // "95.05,010,00" reads as X 95.05, Y 10, Z 0: far off the white locus,
  // some 6.2e17 K, beyond where a double holds every whole number.
  const HistoryReader::HistoryContent content = HistoryReader::ReadHistoryText(Document(
      "Desk", {Record("2", "95.05,010,00"), Record("3", "1;0;-0.5"), Record("3", "95.047;100;108.883")}));
  EXPECT_EQ(content.damaged, 2u);
  ASSERT_EQ(content.records.size(), 1u);
  EXPECT_EQ(content.records[0].whiteKelvin, 6500);
  for (const int64_t kelvin : {int64_t{619343739520358656}, int64_t{619343739520358649}, INT64_MAX, INT64_MIN + 7,
                               int64_t{9007199254740993}}) {
    const int64_t rounded = HistoryReader::RoundedKelvin(kelvin);
    EXPECT_EQ(rounded % 100, 0) << kelvin;
    EXPECT_LE(rounded > kelvin ? rounded - kelvin : kelvin - rounded, 50) << kelvin;
  }
  EXPECT_EQ(HistoryReader::RoundedKelvin(619343739520358656), 619343739520358700);
  EXPECT_EQ(HistoryReader::RoundedKelvin(619343739520358649), 619343739520358600);
}

TEST_F(HistoryWindow, RewritesOldCoordinateTextsOnlyInTheFormsOldWritersMade) {
  const struct {
    int64_t version;
    const char* text;
    const char* fixed;
  } cases[] = {
      {2, "95.05,100.00,108.90", "95.05;100.00;108.90"},
      {2, "95,05,100,00,108,90", "95,05;100,00;108,90"},
      {1, "0,3127,0,3290,1,0000", "0,3127;0,3290;1,0000"},
      {2, "1.5,2.5,3.5", "1.5;2.5;3.5"},
      {2, "95,05,100,00", "95,05,100,00"},            // four fields: no writer's form
      {2, "95,05,100,00,108", "95,05,100,00,108"},    // five
      {2, "1,2,3,4,5,6,7", "1,2,3,4,5,6,7"},          // seven
      {2, "95,05;100,00;108,90", "95,05;100,00;108,90"},  // already ";" with decimal commas
      {3, "1,5,2,5,3,5", "1,5,2,5,3,5"},              // version 3 and later as they are
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ::HistoryWindow::FixOldXYZStr(c.version, text);
    EXPECT_EQ(text, c.fixed) << c.version << " " << c.text;
  }
  EXPECT_FALSE(HistoryReader::ReadXYZText(2, "95,05,100,00"));
  EXPECT_NEAR(HistoryReader::ReadXYZText(2, "95,05;100,00;108,90")->Z, 108.9, 1e-12);
}

// A colour text of a million separators is no form a writer made: it stays
// as it is, or is no colour, as a text of seven fields is.
TEST_F(HistoryWindow, AColourTextOfAMillionSeparatorsIsReadLikeOneOfSeven) {
  const std::string commas(1 << 20, ',');
  std::string text = commas;
  ::HistoryWindow::FixOldXYZStr(2, text);
  EXPECT_EQ(text, commas);
  const struct {
    int64_t version;
    std::string text;
  } refused[] = {{2, commas}, {3, std::string(1 << 20, ';')}, {3, "1;2;3;" + std::string(1 << 20, '4')}};
  for (const auto& c : refused) EXPECT_FALSE(HistoryReader::ReadXYZText(c.version, c.text)) << c.text.substr(0, 8);
  // A long field among three is still read.
  const std::optional<XYZColor> padded = HistoryReader::ReadXYZText(3, "1;2;" + std::string(1 << 20, ' ') + "3");
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->Z, 3.0);
}

TEST_F(HistoryWindow, ReadsEitherDecimalMarkInEveryColourWhateverTheLocale) {
  const std::string document =
      Document("Desk", {Record("3", "95,047000;100,000000;108,883000", "0,640000;0,330000;0,030000"),
                        Record("3", "95.047000;100.000000;108.883000", "0.640000;0.330000;0.030000"),
                        Record("2", "95.05,100.00,108.90"), Record("1", "95,05,100,00,108,90")});
  for (const char* locale : {"en_US", "de_DE"}) {
    SCOPED_TRACE(locale);
    fw::SetUserLocale(locale);
    const HistoryReader::HistoryContent content = HistoryReader::ReadHistoryText(document);
    ASSERT_EQ(content.records.size(), 4u);
    EXPECT_EQ(content.damaged, 0u);
    for (const HistoryReader::RecordValues& r : content.records) {
      EXPECT_NEAR(r.white.x, 0.3127, 2e-4);
      EXPECT_NEAR(r.white.y, 0.3290, 2e-4);
      EXPECT_NEAR(r.white.Y, 100, 1e-9);
      EXPECT_EQ(r.whiteKelvin, 6500);
    }
    EXPECT_NEAR(content.records[0].red.x, 0.64, 1e-12);
    EXPECT_NEAR(content.records[0].red.y, 0.33, 1e-12);
    const std::string mark = std::string(locale) == "de_DE" ? "," : ".";
    const std::vector<std::string> cells = HistoryTable::RowCells(content.records[0]);
    EXPECT_EQ(cells[1], "100");
    EXPECT_EQ(cells[2], "0" + mark + "312, 0" + mark + "329");
    EXPECT_EQ(cells[3], "6500K");
    EXPECT_EQ(cells[4], "0" + mark + "64, 0" + mark + "33");
  }
  const struct {
    const char* text;
    std::optional<double> value;
  } numbers[] = {{"0.5", 0.5}, {" 0,5 ", 0.5}, {"-2", -2}, {"+2", 2}, {"1e2", 100}, {"", std::nullopt},
                 {"1.2.3", std::nullopt}, {"1,234.5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
                 {"+-1", std::nullopt}, {"12abc", std::nullopt}};
  for (const auto& n : numbers) EXPECT_EQ(HistoryReader::ReadNumber(n.text), n.value) << n.text;
}

TEST_F(HistoryWindow, CutsNumbersToFiveCharactersWithoutRounding) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.3127266, "0.312"}, {100.25, "100.2"}, {5.2, "5.2"}, {0.3129999, "0.312"},
               {120.3456, "120.3"}, {1e-7, "0.000"}, {12345.6, "12345"}};
  for (const auto& c : cases) EXPECT_EQ(HistoryTable::ShortText(c.value), c.text) << c.value;
  fw::SetUserLocale("de_DE");
  EXPECT_EQ(HistoryTable::ShortText(100.25), "100,2");
}

TEST_F(HistoryWindow, AveragesTheChromaticityDriftFromTheFirstRow) {
  const struct {
    const char* locale;
    std::vector<std::string> cells;
    const char* drift;
  } cases[] = {
      {"en_US", {"0.312, 0.329", "0.315, 0.333"}, "0.005"},
      {"en_US", {"0.312, 0.329"}, "0"},
      {"en_US", {}, "0"},
      {"en_US", {"0.312, 0.329", "0.312, 0.329", "0.312, 0.329"}, "0"},
      {"en_US", {"0.312, 0.329", "0.315, 0.333", "0.312, 0.329"}, "0.002"},  // (0.005 + 0) / 2
      {"en_US", {"0.3, 0.3", "0.3, 0.4"}, "0.100"},  // a short y still reads as its number
      {"de_DE", {"0,312, 0,329", "0,315, 0,333"}, "0,005"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cells.size());
    fw::SetUserLocale(c.locale);
    EXPECT_EQ(HistoryTable::MeanDriftText(c.cells), c.drift);
  }
  // The window's CalcDeltaxy reads the column of the list it is given.
  fw::SetUserLocale("en_US");
  ::HistoryWindow& window = OpenHistory();
  window.ListBox1().SetColumnCount(7);
  window.ListBox1().AddRow(std::vector<std::string>{"a", "100", "0.312, 0.329", "6500K", "0.640, 0.330"});
  window.ListBox1().AddRow(std::vector<std::string>{"b", "100", "0.315, 0.333", "6500K", "0.640, 0.330"});
  std::string white, red;
  window.CalcDeltaxy(window.ListBox1(), 2, white);
  window.CalcDeltaxy(window.ListBox1(), 4, red);
  EXPECT_EQ(white, "0.005");
  EXPECT_EQ(red, "0");
}

TEST_F(HistoryWindow, FiguresTheWhiteLuminanceChangeAsItsFirstCharacters) {
  const struct {
    std::vector<std::string> cells;
    const char* figure;
  } cases[] = {
      {{"120.4", "118.1"}, "2.3"},
      {{"100", "112", "114"}, "13"},
      {{"0", "0.5625"}, "0.5"},
      {{"0.5625", "0"}, "0.5"},  // the size of the change, up or down
      {{"0", "9.96"}, "9.9"},
      {{"0", "12.7"}, "12"},
      {{"0", "99.96"}, "99"},
      {{"0", "123.4"}, "123"},  // the whole part from 100 on
      {{"500", "0"}, "500"},
      {{"100"}, "0"},
      {{}, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(HistoryTable::WhiteDeltaYFigure(c.cells), c.figure) << c.cells.size();
  fw::SetUserLocale("de_DE");
  EXPECT_EQ(HistoryTable::WhiteDeltaYFigure({"120,4", "118,1"}), "2,3");
}

}  // namespace
}  // namespace history_test
