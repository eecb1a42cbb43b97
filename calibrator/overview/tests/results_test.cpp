// The results table: its 49 controls where they belong, their first texts,
// the pixels of its cells and rules, the print button; then its data from a
// virtual display before and after a real grey calibration, in English and
// German notation, with the displays of the pop-up.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "colour/conversions.h"
#include "colour/message.h"
#include "displayinfo/DisplayInfo.h"
#include "engine_env.h"
#include "fw/controls.h"
#include "fw/format.h"
#include "fw/locale_testing.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "overview/overviewInformation.h"
#include "toolkit/window.h"

namespace {

using Table = overviewInformation;

// Shared by the table's tests: EngineTest brings the world and the calibration run, and this class
// adds a window with the table in it and two ways of reading the value cells. It starts no world
// itself; the derived fixtures do that in SetUp, before MakeTable is called.
class ResultsTest : public engine_test::EngineTest {
 protected:
  // The window goes first, with its pending events, because the table in it reads the world that
  // the base class then takes down. host is null in a test that ended before MakeTable. The locale
  // outlasts a single test, so a German notation left behind would reach later ones.
  void TearDown() override {
    if (host) host->Close();
    fw::testing::ProcessEvents();
    host.reset();
    fw::SetUserLocale("");
    fw::testing::RestoreLocale();
    EngineTest::TearDown();
  }
  // Leaves the cells at their first texts; a test calls Update to fill them. EmbedWithin takes
  // over the panel, so table is a plain pointer that is good while the window lives.
  Table& MakeTable() {
    host = fw::NewWindow<TavrelUI::OmbrixWindow>();
    host->SetBounds(fw::Rect{100, 100, 600, Table::kHeight});
    host->Show();
    fw::testing::ProcessEvents();
    auto made = std::make_unique<Table>();
    table = made.get();
    fw::EmbedWithin(std::move(made), *host, "profileInformation", 0, 0, Table::kWidth, Table::kHeight);
    fw::testing::ProcessEvents();
    return *table;
  }
  // The grey calibration of the display being worked on, to its end.
  void Calibrate() { ASSERT_EQ(RunList(engine_test::kGreyList), 1); }
  static std::vector<const fw::Label*> ValueCells(const Table& t) {
    std::vector<const fw::Label*> cells;
    // The table's static layout list decides which controls count as cells. A control that is no
    // label comes out as a null pointer, which the layout test checks before using it.
    for (const auto& row : Table::Controls())
      if (row.kind == Table::Kind::kValue || row.kind == Table::Kind::kSingleValue)
        cells.push_back(dynamic_cast<const fw::Label*>(t.ControlNamed(row.name, row.index)));
    return cells;
  }
  // The texts of the 23 cells, named "set index".
  std::map<std::string, std::string> Cells() const {
    // A snapshot, to be taken again after each Update. A cell of a set is keyed with its index, as
    // in "valueBrightnessTarget 1", and one with index -1 by its name alone, as in
    // "valueGammaTarget". A mistyped key passed to operator[] yields an empty text, which a check
    // for an empty cell would accept.
    std::map<std::string, std::string> texts;
    for (const auto& row : Table::Controls())
      if (row.kind == Table::Kind::kValue || row.kind == Table::Kind::kSingleValue)
        texts[std::string(row.name) + (row.index >= 0 ? " " + std::to_string(row.index) : "")] =
            dynamic_cast<const fw::Label*>(table->ControlNamed(row.name, row.index))->Text();
    return texts;
  }
  std::shared_ptr<TavrelUI::OmbrixWindow> host;
  Table* table = nullptr;
};

class ResultsTable : public ResultsTest {
 protected:
  void SetUp() override { StartWorld(engine_test::World()); }
};

TEST_F(ResultsTable, TheControlsStandWhereTheLayoutPutsThem) {
  // In the order in which the table holds its controls, since the loop below pairs row i with
  // control i + 1. An index of -1 marks a control outside any set. The tab values are exact and
  // have gaps: 30 is followed by 33.
  const struct {
    const char* name;
    int index, left, top, width, height, tab;
  } expected[] = {
      {"header", -1, 20, 8, 108, 53, 15},
      {"menuDisplay", -1, 140, 16, 241, 38, 17},
      {"sectionHeader", 0, 20, 66, 190, 20, 18},
      {"columnHeader", 0, 104, 90, 49, 20, 19},
      {"columnHeader", 1, 154, 90, 44, 20, 20},
      {"rowHeader", 0, 20, 109, 85, 20, 21},
      {"valueBrightnessUncalibrated", 0, 104, 109, 48, 20, 22},
      {"valueBrightnessTarget", 0, 104, 128, 48, 20, 23},
      {"valueBrightnessCalibrated", 0, 104, 147, 48, 20, 24},
      {"valueBrightnessUncalibrated", 1, 154, 109, 44, 20, 25},
      {"valueBrightnessTarget", 1, 154, 128, 44, 20, 26},
      {"valueBrightnessCalibrated", 1, 154, 147, 44, 20, 27},
      {"sectionHeader", 1, 222, 66, 159, 20, 28},
      {"rowHeader", 1, 20, 128, 85, 20, 29},
      {"rowHeader", 2, 20, 147, 85, 20, 30},
      {"rowHeader", 3, 203, 109, 85, 20, 33},
      {"valueWhitePointUncalibrated", 0, 287, 109, 48, 20, 34},
      {"valueWhitePointTarget", 0, 287, 128, 48, 20, 35},
      {"valueWhitePointCalibrated", 0, 287, 147, 48, 20, 36},
      {"valueWhitePointUncalibrated", 1, 337, 109, 44, 20, 37},
      {"valueWhitePointTarget", 1, 337, 128, 44, 20, 38},
      {"valueWhitePointCalibrated", 1, 337, 147, 44, 20, 39},
      {"rowHeader", 4, 203, 128, 85, 20, 40},
      {"rowHeader", 5, 203, 147, 85, 20, 41},
      {"separatorHorizontal", 0, 20, 179, 361, 3, 42},
      {"sectionHeader", 2, 20, 190, 190, 20, 43},
      {"rowHeader", 6, 20, 215, 85, 20, 46},
      {"valuePrimariesUncalibrated", 0, 104, 215, 48, 20, 47},
      {"valuePrimariesTarget", 0, 104, 234, 48, 20, 48},
      {"valuePrimariesCalibrated", 0, 104, 253, 48, 20, 49},
      {"valuePrimariesUncalibrated", 1, 154, 215, 44, 20, 50},
      {"valuePrimariesTarget", 1, 154, 234, 44, 20, 51},
      {"valuePrimariesCalibrated", 1, 154, 253, 44, 20, 52},
      {"sectionHeader", 3, 222, 190, 159, 20, 53},
      {"rowHeader", 7, 20, 234, 85, 20, 54},
      {"rowHeader", 8, 20, 253, 85, 20, 55},
      {"rowHeader", 9, 203, 215, 133, 20, 58},
      {"valueDeltaEWhitePoint", -1, 337, 215, 44, 20, 62},
      {"valueDeltaEGray", -1, 337, 234, 44, 20, 63},
      {"rowHeader", 10, 203, 234, 133, 20, 65},
      {"sectionHeader", 4, 20, 295, 190, 20, 67},
      {"separatorHorizontal", 1, 20, 280, 361, 3, 68},
      {"rowHeader", 11, 20, 319, 85, 20, 71},
      {"valueGammaUncalibrated", -1, 104, 319, 94, 20, 72},
      {"valueGammaTarget", -1, 104, 338, 94, 20, 73},
      {"valueGammaCalibrated", -1, 104, 357, 94, 20, 74},
      {"rowHeader", 12, 20, 338, 85, 20, 78},
      {"rowHeader", 13, 20, 357, 85, 20, 79},
      {"buttonPrint", -1, 210, 408, 171, 24, 80},
  };
  MakeTable();
  // The loop below runs to kControls, so a shorter list here would be read past its end.
  ASSERT_EQ(std::size(expected), Table::kControls);
  // The panel's first control is the surface beneath the others.
  ASSERT_EQ(table->ControlCount(), static_cast<int>(Table::kControls) + 1);
  std::map<std::string, int> sets;
  for (size_t i = 0; i < Table::kControls; ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE(std::to_string(i + 1) + " " + e.name);
    const fw::Control* c = table->ControlAt(static_cast<int>(i) + 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Name(), e.name);
    EXPECT_EQ(c->Index(), e.index);
    EXPECT_EQ(c->Left(), e.left);
    EXPECT_EQ(c->Top(), e.top);
    EXPECT_EQ(c->Width(), e.width);
    EXPECT_EQ(c->Height(), e.height);
    EXPECT_EQ(c->TabIndex(), e.tab);
    EXPECT_TRUE(c->LockLeft() && c->LockTop() && !c->LockRight() && !c->LockBottom());
    if (e.index >= 0) ++sets[e.name];
  }
  EXPECT_EQ(sets, (std::map<std::string, int>{{"columnHeader", 2}, {"rowHeader", 14}, {"sectionHeader", 5},
                                              {"separatorHorizontal", 2}, {"valueBrightnessCalibrated", 2},
                                              {"valueBrightnessTarget", 2}, {"valueBrightnessUncalibrated", 2},
                                              {"valuePrimariesCalibrated", 2}, {"valuePrimariesTarget", 2},
                                              {"valuePrimariesUncalibrated", 2}, {"valueWhitePointCalibrated", 2},
                                              {"valueWhitePointTarget", 2}, {"valueWhitePointUncalibrated", 2}}));
  // Until the first update every cell reads "0.370", bold and right-aligned.
  const auto cells = ValueCells(*table);
  // Nine value sets of 2 make 18, and the two DeltaE cells and three gamma cells bring that to 23.
  ASSERT_EQ(cells.size(), 23u);
  for (const fw::Label* cell : cells) {
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Text(), "0.370") << cell->Name();
    EXPECT_TRUE(cell->Bold());
    EXPECT_EQ(cell->Alignment(), fw::TextAlignment::Right);
  }
  EXPECT_EQ(table->sectionHeaderAt(3).Text(), "DeltaE (Lab)");
  EXPECT_EQ(table->sectionHeaderAt(1).Text(), "White Point (CIE xy):");
  EXPECT_EQ(table->rowHeaderAt(10).Text(), "50% Gray");
  EXPECT_EQ(table->columnHeaderAt(0).Alignment(), fw::TextAlignment::Right);
  EXPECT_EQ(table->buttonPrint().Text(), "Print Report");
  EXPECT_EQ(table->buttonPrint().Alignment(), fw::TextAlignment::Right);
  EXPECT_FALSE(table->buttonPrint().Icon().IsNil()) << "installed with the resources";
  EXPECT_EQ(table->menuDisplay().UnselectedText(), "");
  // A member made without an index takes member 0's text and settings.
  const Table::sectionHeader heading;
  EXPECT_EQ(heading.Text(), "Brightness (Candelas)");
  EXPECT_EQ(heading.Index(), 0);
  const Table::rowHeader row;
  EXPECT_EQ(row.Text(), "Uncalibrated");
  EXPECT_EQ(row.Alignment(), fw::TextAlignment::Right);
  const Table::valuePrimariesTarget value;
  EXPECT_EQ(value.Text(), "0.370");
  EXPECT_TRUE(value.Bold());
  EXPECT_EQ(value.Index(), 0);

  // A wider and taller panel moves and stretches nothing.
  table->SetWidth(560);
  table->SetHeight(520);
  fw::testing::ProcessEvents();
  for (size_t i = 0; i < Table::kControls; ++i) {
    const fw::Control* c = table->ControlAt(static_cast<int>(i) + 1);
    // Comparing right and bottom edges catches a control that moved as well as one that stretched.
    // The print button, for instance, must still end at 210 + 171 = 381 and 408 + 24 = 432.
    EXPECT_EQ(c->Left() + c->Width(), expected[i].left + expected[i].width) << expected[i].name;
    EXPECT_EQ(c->Top() + c->Height(), expected[i].top + expected[i].height) << expected[i].name;
  }
}

TEST_F(ResultsTable, TheCellsEndAt381AndTheRulesAreDrawn) {
  MakeTable();
  table->SetHasBackgroundColor(true);
  fw::Picture grab = host->BitmapForCaching(host->Width(), host->Height());
  host->DrawInto(grab.GetGraphics(), 0, 0);
  // The picture may have more pixels than the window has units, so positions are given in window
  // units and multiplied by s: at a scale of 2, x = 337 is read at pixel 674.
  const double s = grab.Width() / static_cast<double>(host->Width());
  // Dark means that the three channels add up to less than 480, an average below 160, so faint
  // edge pixels of the letters do not count as ink.
  auto dark = [&](int x, int y) {
    const fw::Color c = grab.Pixel(static_cast<int>(x * s), static_cast<int>(y * s));
    return c.red + c.green + c.blue < 3 * 160;
  };
  // The right column's "0.370" of the white point's first row: its ink
  // ends just inside 381, and it is bold (wider strokes than the regular
  // row heading beside it would give).
  int rightmost = -1;
  // The cell spans 337 to 381, and the scan goes on to 394 so that text running over the right
  // edge is seen too. The loop has no early end because the last dark column found is the
  // rightmost.
  for (int x = 337; x < 395; ++x)
    for (int y = 110; y < 128; ++y)
      if (dark(x, y)) rightmost = x;
  EXPECT_GE(rightmost, 374);
  EXPECT_LE(rightmost, 381);
  int inkLeft = -1;
  // Here the outer loop ends at the first column with ink. If there were none, inkLeft would stay
  // -1 and fail the check below, and so would text starting at the cell's left edge of 337.
  for (int x = 337; x < 381 && inkLeft < 0; ++x)
    for (int y = 110; y < 128; ++y)
      if (dark(x, y)) inkLeft = x;
  EXPECT_GT(inkLeft, 340) << "right-aligned, not from the cell's left";
  // The two rules across the panel, nothing just above them.
  for (int top : {179, 280}) {
    SCOPED_TRACE(top);
    const fw::Color rule = grab.Pixel(static_cast<int>(200 * s), static_cast<int>((top + 1) * s));
    EXPECT_NE(rule, fw::ColorFromHex(0xFFFFFF));
    EXPECT_FALSE(dark(200, top - 3));
  }
}

TEST_F(ResultsTable, PrintReportRaisesPrintPressedOnce) {
  MakeTable();
  int pressed = 0;
  table->buttonPrint().Press();  // no handler: nothing
  table->onPrintPressed = [&](Table& sender) {
    EXPECT_EQ(&sender, table);
    ++pressed;
  };
  fw::testing::Click(table->buttonPrint());
  fw::testing::ProcessEvents();
  EXPECT_EQ(pressed, 1);
}

class ResultsData : public ResultsTest {
 protected:
  void SetUp() override { StartWorld(engine_test::World()); }
  // FormatLocal follows the locale set at the moment of the call, so the expected text gets its
  // decimal comma when the table's does.
  std::string Fixed(double value, const char* pattern) const { return fw::FormatLocal(value, pattern); }
  // Copies the plugin's colour into the application's own type, which XYZNormalize changes in
  // place; X and Y then hold the chromaticity. A D65 white gives "0.313" for x and "0.329" for y.
  static std::string xy(plugins::XYZColor c, bool y) {
    XYZColor plain{c.X, c.Y, c.Z};
    ColorSpaces::XYZNormalize(plain);
    return fw::FormatLocal(y ? plain.Y : plain.X, "0.000");
  }
};

TEST_F(ResultsData, ANeverCalibratedDisplayShowsNaWhereNothingWasMeasured) {
  // d and gGamma stand for the same display, so what is set through d is what the table reads on
  // Update.
  plugins::Lumtra d = Globals::gGamma;
  MakeTable();
  // The target gamma has two special values: 0 reads "Do Not Adjust" and -1 reads "na". An
  // ordinary target is written with two decimals and followed by a second number in brackets, 0.00
  // here.
  const struct {
    const char* what;
    double targetGamma;
    int64_t luminanceMode;
    const char* gammaCell;
  } states[] = {
      {"gamma 2.2, measured luminance", 2.2, 1, "2.20 (0.00)"},
      {"no tone curve, visual luminance", 0, 0, "Do Not Adjust"},
      {"tone curves from a file", -1, 0, "na"},
  };
  for (const auto& st : states) {
    SCOPED_TRACE(st.what);
    d.SetTargetGamma(st.targetGamma);
    d.Set(plugins::LumtraProperty::mLuminanceMode, st.luminanceMode);
    table->Update();
    auto cells = Cells();
    for (const char* na : {"valueBrightnessUncalibrated 0", "valueBrightnessUncalibrated 1", "valueBrightnessCalibrated 0",
                           "valueBrightnessCalibrated 1", "valueWhitePointUncalibrated 0", "valueWhitePointUncalibrated 1",
                           "valueWhitePointCalibrated 0", "valueWhitePointCalibrated 1", "valueDeltaEWhitePoint",
                           "valueDeltaEGray", "valueGammaUncalibrated", "valueGammaCalibrated",
                           "valuePrimariesUncalibrated 0", "valuePrimariesTarget 0", "valuePrimariesCalibrated 0"})
      EXPECT_EQ(cells[na], "na") << na;
    // A pair of primaries without a reading shows "na" once, in its first cell, and leaves the
    // second blank. The white point and brightness pairs above show it in both.
    for (const char* empty : {"valuePrimariesUncalibrated 1", "valuePrimariesTarget 1", "valuePrimariesCalibrated 1"})
      EXPECT_EQ(cells[empty], "") << empty;
    EXPECT_EQ(cells["valueGammaTarget"], st.gammaCell);
    // In mode 0 both luminance targets read "na", whatever the display holds. In mode 1 the white
    // target may still be -1, which marks it as unset and reads "na" as well.
    if (st.luminanceMode == 0) {
      EXPECT_EQ(cells["valueBrightnessTarget 0"], "na");
      EXPECT_EQ(cells["valueBrightnessTarget 1"], "na");
    } else {
      const double white = d.GetTargetWhiteLuminance();
      EXPECT_EQ(cells["valueBrightnessTarget 1"], white == -1 ? "na" : Fixed(white, "##0.0"));
    }
    // A target white that is not the native one shows also before calibration.
    plugins::XYZColor target;
    d.GetTargetWhitePoint(target);
    // The two checks below hold for a chosen white. With a kelvin of -1, the native white, the
    // cells would read "na", as they do at the end of this test.
    ASSERT_NE(d.GetTargetKelvin(), -1);
    EXPECT_EQ(cells["valueWhitePointTarget 0"], xy(target, false));
    EXPECT_EQ(cells["valueWhitePointTarget 1"], xy(target, true));
  }
  // The native white: no target chromaticity.
  d.SetTargetWhitePoint(int64_t{-1});
  table->Update();
  EXPECT_EQ(Cells()["valueWhitePointTarget 0"], "na");
  EXPECT_EQ(Cells()["valueWhitePointTarget 1"], "na");
}

TEST_F(ResultsData, AfterACalibrationTheCellsAreTheGettersInTheUsersNotation) {
  Calibrate();
  plugins::Lumtra d = Globals::gGamma;
  ASSERT_EQ(d.HasBeenCalibrated(), 1);
  ASSERT_EQ(d.HasBeenCalibratedToTargetTemp(), 1);
  MakeTable();
  for (const bool german : {false, true}) {
    SCOPED_TRACE(german ? "de_DE" : "English");
    if (german) {
      ASSERT_TRUE(fw::testing::UseGermanLocale(folder_ + "/locale")) << "the de_DE locale could not be made";
      fw::SetUserLocale("de_DE");
    }
    table->Update();
    auto cells = Cells();
    EXPECT_EQ(cells["valueBrightnessUncalibrated 0"], Fixed(d.GetUncorrectedBlackLuminance(), "#0.00"));
    EXPECT_EQ(cells["valueBrightnessUncalibrated 1"], Fixed(d.GetUncWhiteLumTrue(), "##0.0"));
    EXPECT_EQ(cells["valueBrightnessCalibrated 0"], Fixed(d.GetCorrectedBlackLuminance(), "#0.00"));
    EXPECT_EQ(cells["valueBrightnessCalibrated 1"], Fixed(d.GetCorrectedWhiteLuminance(), "##0.0"));
    plugins::XYZColor c;
    d.GetCorrectedWhite(c);
    EXPECT_EQ(cells["valueWhitePointCalibrated 0"], xy(c, false));
    EXPECT_EQ(cells["valueWhitePointCalibrated 1"], xy(c, true));
    // The names of the primaries cells do not tell their contents: the Uncalibrated pair holds the
    // red and the Calibrated pair the blue, both from the uncorrected readings. Choosing a getter
    // to suit the cell's name would compare the wrong colour.
    d.GetUncorrectedRed(c);
    EXPECT_EQ(cells["valuePrimariesUncalibrated 0"], xy(c, false));
    EXPECT_EQ(cells["valuePrimariesUncalibrated 1"], xy(c, true));
    d.GetUncorrectedBlue(c);
    EXPECT_EQ(cells["valuePrimariesCalibrated 1"], xy(c, true));
    double g = 0, fit = 0;
    d.GammaCalibrated(g, fit);
    EXPECT_EQ(cells["valueGammaCalibrated"], Fixed(g, "#0.00") + " (" + Fixed(fit, "#0.00") + ")");
    EXPECT_NE(cells["valueDeltaEWhitePoint"], "na");
    EXPECT_EQ(cells["valueWhitePointTarget 0"], german ? "0,313" : "0.313") << "the D65 target";
    for (const auto& [cell, text] : cells) EXPECT_EQ(text.find("nan"), std::string::npos) << cell;
  }
}

TEST_F(ResultsData, MissingAndNonsenseReadingsShowNa) {
  Calibrate();
  plugins::Lumtra d = Globals::gGamma;
  MakeTable();
  // A measured black of -1: "na" there only.
  d.SetCorrectedBlack({-1, -1, -1});
  table->Update();
  EXPECT_EQ(Cells()["valueBrightnessCalibrated 0"], "na");
  EXPECT_NE(Cells()["valueBrightnessCalibrated 1"], "na");
  // Readings that are no numbers are never written as "nan" or "inf".
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Y is the luminance, so its cell could read "inf", and dividing by a sum that holds NaN could
  // put "nan" into the chromaticity. One colour thus covers both words.
  d.SetCorrectedWhite({nan, inf, nan});
  table->Update();
  for (const auto& [cell, text] : Cells()) {
    EXPECT_EQ(text.find("nan"), std::string::npos) << cell;
    EXPECT_EQ(text.find("inf"), std::string::npos) << cell;
  }
  EXPECT_EQ(Cells()["valueWhitePointCalibrated 0"], "na");
}

TEST_F(ResultsData, AFailingColourDifferenceTellsTheUserOnce) {
  Calibrate();
  MakeTable();
  // Replaces the table's own calculation with one that fails on each call, with a message each
  // time. One reload may call it twice, for the white point and for 50% Gray.
  table->calculateDeltaE = [](Types::xyYColor, Types::xyYColor, const XYZColor&) {
    colour::ShowMessage("the colour difference failed");
    return -1.0;
  };
  const size_t before = Messages().size();
  table->Update();
  EXPECT_EQ(Cells()["valueDeltaEWhitePoint"], "-1.0");
  if (Cells()["valueDeltaEGray"] != "na") {
    EXPECT_EQ(Cells()["valueDeltaEGray"], "-1.0");
  }
  // One message even when both cells failed, so the table holds back the repeat within a reload.
  // The next Update may tell the user again.
  EXPECT_EQ(Messages().size(), before + 1);
  table->Update();
  EXPECT_EQ(Messages().size(), before + 2) << "once per reload";
}

TEST_F(ResultsData, ThePopupListsTheDisplaysByTheirNames) {
  // Replaces the world started in SetUp, so this comes before the globals are read and the table
  // is made.
  StartWorld(R"({ "displays": [
    { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
      "capacity": 256, "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" },
      "model": { "black": 0.25, "peak": 160, "response": { "gamma": 2.2 } } },
    { "id": 2, "connector": "SIM-2", "bounds": { "x": 1920, "y": 0, "width": 1280, "height": 800 },
      "capacity": 256, "edid": { "vendor": "TVR", "product": 4098, "serial": 1002, "name": "Tavrel Sim 20" },
      "model": { "black": 0.3, "peak": 120, "response": { "gamma": 2.2 } } } ],
    "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ] })");
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  plugins::Lumtra first = tracker.GetFirstGammaObject(), second = tracker.GetNextGammaObject(first);
  ASSERT_FALSE(second.IsNil());
  DisplayInfo::SetValue(first, "DisplayNameUser", "Studio");
  DisplayInfo::SetValue(second, "DisplayNameUser", "Side");
  MakeTable();
  int changes = 0;
  // The table's own handler writes the cells of the chosen display, so it is kept and called from
  // the counting one. Replacing it outright would leave the gamma cell at "2.20 (0.00)" after the
  // choice further down.
  auto own = table->menuDisplay().onSelectionChanged;
  table->menuDisplay().onSelectionChanged = [&] {
    ++changes;
    own();
  };
  table->Update();
  auto texts = [&] {
    std::vector<std::string> t;
    for (int i = 0; i <= table->menuDisplay().LastItemIndex(); ++i) t.push_back(table->menuDisplay().ItemAt(i)->Text());
    return t;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"Studio", "Side"}));
  ASSERT_NE(table->menuDisplay().SelectedItem(), nullptr);
  EXPECT_EQ(table->menuDisplay().SelectedItem()->Text(), DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser"));
  EXPECT_EQ(changes, 0) << "refilling raises nothing";

  // Choosing the other display writes its cells.
  const plugins::Lumtra other = Globals::gGamma == first ? second : first;
  // Different targets let one cell tell the two displays apart: "Do Not Adjust" for the other,
  // "2.20 (0.00)" for the current one.
  other.SetTargetGamma(0);
  Globals::gGamma.SetTargetGamma(2.2);
  table->Update();
  const int otherAt = other == first ? 0 : 1;
  EXPECT_EQ(table->valueGammaTarget().Text(), "2.20 (0.00)");
  table->menuDisplay().SetSelectedItem(table->menuDisplay().ItemAt(otherAt));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(table->valueGammaTarget().Text(), "Do Not Adjust");

  // A display gone since the pop-up was filled is never read: the cells are
  // the current display's, and the next refill drops its row.
  const std::string one = R"({ "displays": [
    { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
      "capacity": 256, "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24" },
      "model": { "black": 0.25, "peak": 160, "response": { "gamma": 2.2 } } } ],
    "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ] })";
  {
    world_->UseDescription(one);
    plugins::LumtraTracker fresh = plugins::LumtraTracker::New();
    fresh.Initialize(0);
    // first and second came from this tracker, and the block swaps in another one made for the
    // one-display world. Both globals are put back at its end, since the last part of the test
    // uses the two displays again.
    const plugins::LumtraTracker previous = Globals::gGammaTracker;
    Globals::gGammaTracker = fresh;
    Globals::gGamma = fresh.GetCurrentGammaObject();
    Globals::gGamma.SetTargetGamma(2.2);
    // Reloads the cells without refilling the pop-up, which still has the other display selected.
    // Reading that one would give "Do Not Adjust"; falling back to gGamma gives "2.20 (0.00)".
    table->reloadData();
    EXPECT_EQ(table->valueGammaTarget().Text(), "2.20 (0.00)");
    table->reloadDisplays();
    EXPECT_EQ(table->menuDisplay().LastItemIndex(), 0);
    Globals::gGammaTracker = previous;
    Globals::gGamma = other == first ? second : first;
  }

  // The same name in another case: the later display is chosen.
  DisplayInfo::SetValue(first, "DisplayNameUser", "Main");
  DisplayInfo::SetValue(second, "DisplayNameUser", "main");
  // The names differ in case alone, so both match the current display's. The last match wins, and
  // index 1 is selected even if the first display is the current one.
  table->Update();
  EXPECT_EQ(table->menuDisplay().SelectedItem(), table->menuDisplay().ItemAt(1));
  EXPECT_EQ(changes, 1);
}

}  // namespace
