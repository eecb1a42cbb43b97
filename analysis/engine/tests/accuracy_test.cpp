// The colour-accuracy test: its display model and conversions as tables
// (checked against lcms2), the reference-set reader, the chooser of the
// reference set, and runs on the analysis display with the shipped set.
#include "analysis_engine/CalibrationAccuracyThread.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_run.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndCalibrationAccuracy.h"
#include "analysis_windows/wndPatch.h"
#include "analysis_windows/wndTarget.h"
#include "colour/adaptation.h"
#include "fw/files.h"
#include "power/power.h"

namespace {

// --- the model -----------------------------------------------------------------------------

// sRGB primaries and D65 white, luminance `white` cd/m², exponent `gamma`:
// the readings of the five model patches.
std::array<XYZColor, 5> Readings(double gamma, double white = 120.0) {
  // The three columns add up to a white whose Y is 1 (0.2126729 + 0.7151522 + 0.0721750), so
  // multiplying by `white` gives luminances directly in cd/m².
  const XYZColor r{0.4124564, 0.2126729, 0.0193339}, g{0.3575761, 0.7151522, 0.1191920},
      b{0.1804375, 0.0721750, 0.9503041};
  // The grey patch is device value 192. With exponent 2.2 it has 0.536 of the white's luminance,
  // about 64 cd/m² out of 120.
  const double grey = std::pow(192.0 / 255.0, gamma);
  auto scaled = [white](const XYZColor& c, double k) { return XYZColor{c.X * k * white, c.Y * k * white, c.Z * k * white}; };
  const XYZColor w{r.X + g.X + b.X, r.Y + g.Y + b.Y, r.Z + g.Z + b.Z};
  // The order is fixed: white, grey, red, green, blue. The tests below index into it, with 2 + k
  // standing for the primary of channel k.
  return {scaled(w, 1), scaled(w, grey), scaled(r, 1), scaled(g, 1), scaled(b, 1)};
}

// Builds the model straight from readings, without starting the thread, so the conversions can be
// tested without a display or windows.
std::shared_ptr<CalibrationAccuracyThread> Model(const std::array<XYZColor, 5>& readings) {
  auto test = std::make_shared<CalibrationAccuracyThread>();
  test->BuildModel(readings);
  return test;
}

// The L*a*b* (D50) of a neutral at this fraction of the white.
Types::LabColor Neutral(double linear) {
  // Scaling X, Y and Z by the same factor keeps the white's chromaticity, so a and b come out as 0
  // and only L changes: a fraction of 0.5 gives L of about 76.
  double wx, wy, wz, L, a, b;
  LCMS::cmsD50_XYZ(wx, wy, wz);
  LCMS::cmsXYZ2Lab(wx * linear, wy * linear, wz * linear, L, a, b, wx, wy, wz);
  return {L, a, b};
}

struct ConversionRow {
  const char* what;
  Types::LabColor lab;
  fw::Color rgb;
};

TEST(ColourAccuracyTest, ModelConvertsReferencesToDeviceColours) {
  const std::shared_ptr<CalibrationAccuracyThread> model = Model(Readings(2.2));
  // Of the five readings only the grey depends on the exponent, so getting 2.2 back shows that it
  // was derived from the grey's ratio to the white.
  EXPECT_NEAR(model->deviceGamma, 2.2, 1e-12);
  EXPECT_DOUBLE_EQ(model->deviceWhiteY, Readings(2.2)[0].Y);
  EXPECT_DOUBLE_EQ(model->deviceSpaceY[0], 1.0);
  const ConversionRow rows[] = {
      {"L 50 neutral", {50, 0, 0}, fw::RGB(118, 118, 118)},
      {"linear 0.5", Neutral(0.5), fw::RGB(186, 186, 186)},
      {"white", {100, 0, 0}, fw::RGB(255, 255, 255)},
      {"black", {0, 0, 0}, fw::RGB(0, 0, 0)},
  };
  // The expected values can be worked out by hand: L 50 is 0.1842 of the white's luminance, and
  // 0.1842 to the power 1/2.2, times 255, is 118.2. For the linear 0.5 the same step gives 186.1.
  for (const ConversionRow& row : rows) EXPECT_EQ(model->ConvertLab2RGB(row.lab), row.rgb) << row.what;
  // Outside the gamut: a negative component clips to 0, one beyond the
  // display's full drive to 255.
  const fw::Color green = model->ConvertLab2RGB({50, -120, 0});
  EXPECT_EQ(green.red, 0);
  EXPECT_GT(green.green, 0);
  // With L 100 and b -60 the wanted Z is 1.3 cubed, about 2.2 times that of the white, which no
  // blue drive of this display can reach.
  EXPECT_EQ(model->ConvertLab2RGB({100, 0, -60}).blue, 255);
}

TEST(ColourAccuracyTest, ReadingsToLabAndDifferences) {
  const std::array<XYZColor, 5> readings = Readings(2.2);
  const std::shared_ptr<CalibrationAccuracyThread> model = Model(readings);
  // The display's own white must land on L 100 with no colour cast, whatever its luminance: the
  // readings are taken relative to it and not as absolute values.
  const Types::LabColor white = model->ConvertXYZ2Lab(readings[0]);
  EXPECT_NEAR(white.L, 100, 1e-9);
  EXPECT_NEAR(white.a, 0, 1e-9);
  EXPECT_NEAR(white.b, 0, 1e-9);
  const Types::LabColor zero = model->ConvertXYZ2Lab({0, 0, 0});
  EXPECT_EQ(zero.L, 0);
  EXPECT_EQ(zero.a, 0);
  EXPECT_EQ(zero.b, 0);
  const Types::LabColor p{61, -12, 30}, q{55, 20, -5};
  // Equal colours give exactly 0, distinct ones a clear difference, and swapping the arguments
  // changes nothing, so it does not matter which of the two is the reference.
  EXPECT_EQ(model->CountDeltaE(p, p), 0);
  EXPECT_GT(model->CountDeltaE(p, q), 10);
  EXPECT_DOUBLE_EQ(model->CountDeltaE(p, q), model->CountDeltaE(q, p));
  // A reference shown through the model and read back is the reference.
  for (const Types::LabColor& lab : {Types::LabColor{50, 20, -30}, Types::LabColor{70, -10, 40}}) {
    const fw::Color c = model->ConvertLab2RGB(lab);
    // The lambda plays the display: it linearises the device colour with the exponent and adds up
    // the three primaries' readings. What remains of the difference is the rounding to 8 bits,
    // which the 0.5 allows for.
    EXPECT_LT(model->CountDeltaE(lab, model->ConvertXYZ2Lab([&] {
      // The display of the model shows c.
      const double lin[3] = {std::pow(c.red / 255.0, 2.2), std::pow(c.green / 255.0, 2.2),
                             std::pow(c.blue / 255.0, 2.2)};
      XYZColor out{};
      for (int k = 0; k < 3; ++k) {
        out.X += readings[2 + k].X * lin[k];
        out.Y += readings[2 + k].Y * lin[k];
        out.Z += readings[2 + k].Z * lin[k];
      }
      return out;
    }())),
              0.5);
  }
}

// Readings that leave the model undefined: the run ends instead of
// measuring black patches.
TEST(ColourAccuracyTest, DegenerateModelsAreRefused) {
  struct Row {
    const char* what;
    std::array<XYZColor, 5> readings;
  };
  std::vector<Row> rows;
  // Each row starts from readings that make a usable model and spoils one of them, so a refusal
  // can only come from that one change.
  auto with = [](const char* what, auto change) {
    Row row{what, Readings(2.2)};
    change(row.readings);
    return row;
  };
  // These rows also cover the ways the exponent breaks down: a white of 0 leaves no ratio, a grey
  // equal to the white gives exponent 0, a brighter grey a negative one, and a black grey an
  // infinite one.
  rows.push_back(with("white Y 0", [](auto& r) { r[0] = {0, 0, 0}; }));
  rows.push_back(with("grey as bright as white", [](auto& r) { r[1] = r[0]; }));
  rows.push_back(with("grey brighter than white", [](auto& r) { r[1] = {r[0].X * 2, r[0].Y * 2, r[0].Z * 2}; }));
  rows.push_back(with("grey black (exponent infinite)", [](auto& r) { r[1] = {0, 0, 0}; }));
  rows.push_back(with("red with y 0", [](auto& r) { r[2] = {30, 0, 2}; }));
  rows.push_back(with("red reads nothing", [](auto& r) { r[2] = {0, 0, 0}; }));
  // Two equal primaries make the matrix of the three singular, so device values cannot be solved
  // from XYZ.
  rows.push_back(with("red and green alike (no inverse)", [](auto& r) { r[3] = r[2]; }));
  // Comparisons with a value that is not a number are false, so a check that only looks for bad
  // ranges would let this one through.
  rows.push_back(with("not a number", [](auto& r) { r[4].X = std::numeric_limits<double>::quiet_NaN(); }));
  // The counterpart to the table: without it, a ModelUsable that refused everything would pass.
  EXPECT_TRUE(Model(Readings(2.2))->ModelUsable());
  for (const Row& row : rows) {
    const std::shared_ptr<CalibrationAccuracyThread> model = Model(row.readings);
    EXPECT_FALSE(model->ModelUsable()) << row.what;
  }
  // Index 6 is the row with red and green alike; a row inserted before it would shift the index.
  // Converting with such a model must still return a defined colour.
  EXPECT_EQ(Model(rows[6].readings)->ConvertLab2RGB({50, 0, 0}), fw::RGB(0, 0, 0)) << "no inverse: black";
}

// lcms2, a colour-management library of its own, builds the same display
// (primaries, white, one exponent) and takes the references relative
// colorimetric to 16-bit RGB.
TEST(ColourAccuracyTest, ConversionsAgreeWithLcms2) {
  const std::array<XYZColor, 5> readings = Readings(2.2);
  const std::shared_ptr<CalibrationAccuracyThread> model = Model(readings);
  // Only the chromaticity is passed on, with Y set to 1, because a profile describes the display
  // relative to its white. The 120 cd/m² therefore drops out of the comparison.
  auto xyY = [](const XYZColor& c) {
    const double s = c.X + c.Y + c.Z;
    return cmsCIExyY{c.X / s, c.Y / s, 1.0};
  };
  const cmsCIExyY white = xyY(readings[0]);
  const cmsCIExyYTRIPLE primaries{xyY(readings[2]), xyY(readings[3]), xyY(readings[4])};
  cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
  // All three channels share one curve object, which is why it is freed once at the end.
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE rgb = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  // Without optimisation lcms2 evaluates the whole pipeline for each colour instead of using a
  // precalculated approximation, so the tight tolerances test the model and not a lookup table.
  cmsHTRANSFORM toRGB =
      cmsCreateTransform(lab, TYPE_Lab_DBL, rgb, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  cmsHTRANSFORM toLab =
      cmsCreateTransform(rgb, TYPE_RGB_16, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  ASSERT_TRUE(toRGB && toLab);
  for (const cmsCIELab ref : {cmsCIELab{50, 20, -30}, cmsCIELab{70, -10, 40}, cmsCIELab{30, 10, 5},
                              cmsCIELab{85, -5, 60}, cmsCIELab{40, 40, -40}}) {
    uint16_t out[3];
    cmsDoTransform(toRGB, &ref, out, 1);
    const fw::Color ours = model->ConvertLab2RGB({ref.L, ref.a, ref.b});
    // 65535 is 255 times 257, so dividing by 257 brings lcms2's 16-bit result to the 8-bit scale.
    // One step of tolerance covers the rounding of our value.
    EXPECT_NEAR(ours.red, out[0] / 257.0, 1.0) << ref.L << " " << ref.a << " " << ref.b;
    EXPECT_NEAR(ours.green, out[1] / 257.0, 1.0) << ref.L << " " << ref.a << " " << ref.b;
    EXPECT_NEAR(ours.blue, out[2] / 257.0, 1.0) << ref.L << " " << ref.a << " " << ref.b;
    // The reading of that device colour, taken to L*a*b* by both.
    const uint16_t device[3] = {static_cast<uint16_t>(ours.red * 257), static_cast<uint16_t>(ours.green * 257),
                                static_cast<uint16_t>(ours.blue * 257)};
    cmsCIELab theirs;
    cmsDoTransform(toLab, device, &theirs, 1);
    XYZColor reading{};
    for (int k = 0; k < 3; ++k) {
      // The reading is built as the model display would give it: linear light per channel,
      // weighted by that primary's measured XYZ.
      const double lin = std::pow(device[k] / 65535.0, 2.2);
      reading.X += readings[2 + k].X * lin;
      reading.Y += readings[2 + k].Y * lin;
      reading.Z += readings[2 + k].Z * lin;
    }
    const Types::LabColor mine = model->ConvertXYZ2Lab(reading);
    // Much tighter than the device colours above, since both results are floating point here.
    EXPECT_NEAR(mine.L, theirs.L, 0.05);
    EXPECT_NEAR(mine.a, theirs.a, 0.1);
    EXPECT_NEAR(mine.b, theirs.b, 0.1);
  }
  cmsDeleteTransform(toRGB);
  cmsDeleteTransform(toLab);
  cmsCloseProfile(rgb);
  cmsCloseProfile(lab);
  cmsFreeToneCurve(curve);
}

// --- the reference set -------------------------------------------------------------------

TEST(ColourAccuracyTest, ReaderTable) {
  // The expected count of 0 stands for both an absent set and a set without colours; the loop
  // below does not tell them apart.
  struct Row {
    const char* what;
    std::string text;
    size_t colours;  // 0: malformed
  };
  // A single bad line spoils the whole file, however many good ones come before it, while empty
  // lines are skipped. The long rows bracket the limit on a line: about 40 KB is read, 70 KB is
  // refused. The 40,000-digit number is far beyond the range of a double and still counts as a
  // colour.
  const std::vector<Row> rows = {
      {"good lines", "A1\t50.0\t-20.5\t10\nB_2\t12.\t0\t-3.25\n", 2},
      {"CR LF and empty lines", "\r\nA1\t50\t1\t2\r\n\r\nB\t60\t3\t4", 2},
      {"one line and an empty one", "A1\t50\t1\t2\n\n", 1},
      {"spaces instead of tabs", "A1 50 1 2\n", 0},
      {"two tabs", "A1\t\t50\t1\t2\n", 0},
      {"leading blank", " A1\t50\t1\t2\n", 0},
      {"plus sign", "A1\t+50\t1\t2\n", 0},
      {"value .5", "A1\t.5\t1\t2\n", 0},
      {"name with a hyphen", "A-1\t50\t1\t2\n", 0},
      {"decimal comma", "A1\t1,5\t1\t2\n", 0},
      {"exponent", "A1\t5e1\t1\t2\n", 0},
      {"bad third line", "A1\t50\t1\t2\nB\t60\t3\t4\nC\tx\t0\t0\n", 0},
      {"empty file", "", 0},
      {"only empty lines", "\n\n\r\n", 0},
      {"70 KB line", "A" + std::string(70 * 1024, 'a') + "\t50\t1\t2\n", 0},
      {"40,000-character name", "A" + std::string(40000, 'a') + "\t50\t1\t2\n", 1},
      {"40,000-digit number", "A1\t5" + std::string(40000, '0') + ".5\t1\t2\n", 1},
      {"40,000-character bad name", std::string(40000, 'a') + "-\t50\t1\t2\n", 0},
      {"name with a letter beyond ASCII", "\xc3\xa9\t50\t1\t2\n", 0},
      {"minus alone", "A1\t-\t1\t2\n", 0},
      {"trailing tab", "A1\t50\t1\t2\t\n", 0},
      {"invalid UTF-8", "A1\t50\t1\t2\n\xff\xfe\t1\t2\t3\n", 0},
  };
  for (const Row& row : rows) {
    const std::optional<AccuracyReferenceFile::Set> set = AccuracyReferenceFile::Parse(row.text);
    EXPECT_EQ(set ? set->colours.size() : 0u, row.colours) << row.what;
  }
  // The table only counts colours; this part checks that names and values arrive in file order,
  // with the sign and with a number that ends in its decimal point.
  const auto set = AccuracyReferenceFile::Parse("A1\t50.0\t-20.5\t10\nB_2\t12.\t0\t-3.25\n");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->names, (std::vector<std::string>{"A1", "B_2"}));
  EXPECT_EQ(set->colours[0].L, 50);
  EXPECT_EQ(set->colours[0].a, -20.5);
  EXPECT_EQ(set->colours[0].b, 10);
  EXPECT_EQ(set->colours[1].L, 12);
  EXPECT_EQ(set->colours[1].b, -3.25);
}

// --- the chooser -------------------------------------------------------------------------

class ColourAccuracyChooserTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.drivenClock = true}; }
  void SetUp() override {
    WorldTest::SetUp();
    // The resources folder lies inside the test's own world, so the base SetUp has to run first.
    // The data folder is not created here: a test that wants it to exist creates it, directly or
    // through Put.
    resources_ = fw::FolderItem(world().Folder() + "/resources");
    folder_ = resources_.Child("Support").Child("Tavrel X2 PXR").Child("Data").Child("PXR");
    fw::SetApplicationFolders("", resources_.Path());
    // Replaces the real start of the test by a note of the current test number, so no measurement
    // runs and a test can see what the chooser set before it called the starter.
    wndCalibrationAccuracy::Starter() = [this] { starts.push_back(globals::currentthread); };
    // Clears the hooks before two of them are set, so the remaining ones stay empty.
    TestRun::MainWindow() = {};
    TestRun::MainWindow().show = [this] { calls.push_back("show"); };
    TestRun::MainWindow().page = [this](int page) { calls.push_back("page" + std::to_string(page)); };
    globals::currentthread = 0;
    globals::mCalibrationAccuracyFile.reset();
  }
  void TearDown() override {
    wndCalibrationAccuracy::CloseIfOpen();
    wndTarget::CloseIfOpen();
    // Lets pending events finish while the hooks are still in place. They capture this fixture, so
    // they are removed below, before it is destroyed.
    fw::testing::ProcessEvents();
    fw::SetApplicationFolders("", "");
    wndCalibrationAccuracy::Starter() = nullptr;
    TestRun::MainWindow() = {};
    globals::currentthread = 0;
    globals::mCalibrationAccuracyFile.reset();
    WorldTest::TearDown();
  }
  // Writes one valid reference line whatever the name, so whether the chooser lists a file depends
  // on its name alone.
  void Put(const std::string& name) const {
    ASSERT_TRUE(folder_.CreateFolders());
    std::ofstream(folder_.Child(name).Path()) << "A1\t50\t1\t2\n";
  }
  static std::vector<std::string> Rows(const wndCalibrationAccuracy& w) {
    std::vector<std::string> out;
    for (int i = 0; i < w.mSelectFile.RowCount(); ++i) out.push_back(w.mSelectFile.RowText(i));
    return out;
  }

  fw::FolderItem resources_, folder_;
  std::vector<int64_t> starts;
  std::vector<std::string> calls;
};

TEST_F(ColourAccuracyChooserTest, ListsTheTxtItemsByNameAndStartsTheChosenOne) {
  for (const char* name : {"b.txt", "notes.text", "A.TXT", "c.txt.bak"}) Put(name);
  std::shared_ptr<wndCalibrationAccuracy> chooser = wndCalibrationAccuracy::Instance();
  chooser->Show();
  fw::testing::ProcessEvents();
  // The extension is matched without regard to case and only at the end of the name, so A.TXT is
  // listed while notes.text and c.txt.bak are not.
  EXPECT_EQ(Rows(*chooser), (std::vector<std::string>{"A.TXT", "b.txt"}));
  EXPECT_EQ(chooser->mSelectFile.ListIndex(), 0);
  EXPECT_EQ(chooser->mSelectFile.Left(), 115);
  EXPECT_EQ(chooser->mSelectFile.Top(), 64);
  EXPECT_EQ(chooser->cmdOKforMeasurement.Left(), 320);
  EXPECT_EQ(chooser->cmdOKforMeasurement.Width(), 116);
  // Picks the second row because the first is preselected; otherwise a chooser that ignored the
  // selection would pass as well.
  chooser->mSelectFile.SetListIndex(1);
  fw::testing::Click(chooser->cmdOKforMeasurement);
  fw::testing::ProcessEvents();
  // SetUp set the number to 0, so the 6 shows that the chooser stored it before calling the
  // starter, and the single entry that it started once.
  EXPECT_EQ(starts, (std::vector<int64_t>{6}));
  ASSERT_TRUE(globals::mCalibrationAccuracyFile);
  EXPECT_EQ(globals::mCalibrationAccuracyFile->Path(), folder_.Child("b.txt").Path());
  EXPECT_EQ(fw::detail::FindOpenWindow(typeid(wndCalibrationAccuracy)), nullptr);
  EXPECT_TRUE(world().TakeMessages().empty());
}

TEST_F(ColourAccuracyChooserTest, WithoutTheFolderSaysSoAndReturnsToTheFirstPage) {
  wndTarget::Instance()->Show();
  wndCalibrationAccuracy::Instance()->Show();
  fw::testing::ProcessEvents();
  // No test file was put, so the folder does not exist: showing the chooser is enough to produce
  // the message, and it closes without a click.
  EXPECT_EQ(world().TakeMessages(), (std::vector<std::string>{"Can't find folder '/Data/PXR' "}));
  EXPECT_EQ(calls, (std::vector<std::string>{"page0", "show"}));
  EXPECT_EQ(fw::detail::FindOpenWindow(typeid(wndCalibrationAccuracy)), nullptr);
  EXPECT_TRUE(starts.empty());
  auto target = fw::detail::FindOpenWindow(typeid(wndTarget));
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->Visible()) << "only Cancel hides the target";
}

TEST_F(ColourAccuracyChooserTest, AnEmptyFolderThenOkStartsNothing) {
  ASSERT_TRUE(folder_.CreateFolders());
  // The folder exists and holds a file, but not one the chooser lists, so this differs from the
  // missing folder above: the window opens with no rows.
  Put("notes.text");
  wndTarget::Instance()->Show();
  std::shared_ptr<wndCalibrationAccuracy> chooser = wndCalibrationAccuracy::Instance();
  chooser->Show();
  fw::testing::ProcessEvents();
  EXPECT_EQ(chooser->mSelectFile.RowCount(), 0);
  fw::testing::Click(chooser->cmdOKforMeasurement);
  fw::testing::ProcessEvents();
  EXPECT_EQ(world().TakeMessages(), (std::vector<std::string>{"You should select the file"}));
  EXPECT_TRUE(starts.empty());
  EXPECT_FALSE(globals::mCalibrationAccuracyFile);
  EXPECT_TRUE(chooser->Visible()) << "the chooser stays";
  // Escape does nothing; Cancel goes back to the first page and hides the target.
  EXPECT_FALSE(globals::ProcessKeyDown(*chooser, "\x1b"));
  fw::testing::Click(chooser->Cancel);
  fw::testing::ProcessEvents();
  EXPECT_EQ(calls, (std::vector<std::string>{"page0", "show"}));
  // The target is hidden but still open. Were it closed, the search would return null and there
  // would be nothing to ask for its visibility.
  EXPECT_FALSE(fw::detail::FindOpenWindow(typeid(wndTarget))->Visible());
  EXPECT_EQ(fw::detail::FindOpenWindow(typeid(wndCalibrationAccuracy)), nullptr);
}

// --- runs on the analysis display --------------------------------------------------------

std::vector<double> Numbers(const std::string& text) {
  // Takes apart the report's lists, such as "005;080;255", which becomes 5, 80 and 255. std::stod
  // throws on a part that is not a number, so malformed text fails the test.
  std::vector<double> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) out.push_back(std::stod(part));
  return out;
}

class ColourAccuracyRunTest : public analysis_run::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // Keeps the requests to stay awake in memory, where Activity can count them.
    power::SetBackendForTesting(std::make_unique<power::RecordingBackend>());
  }
  void TearDown() override {
    // The task and the chosen file live in globals and would otherwise reach the next test.
    globals::calibrationAccuracy.reset();
    globals::mCalibrationAccuracyFile.reset();
    power::SetBackendForTesting(nullptr);
    RunTest::TearDown();
  }
  void QueuePlacement() {
    // Has to be queued before the test starts, because the prompt is modal and the click must be
    // waiting when it opens. The cast to a reference throws if another window comes up first.
    fw::testing::QueueModalStep([](fw::Window& w) {
      fw::testing::Click(dynamic_cast<wndPlaceSensor&>(w).cmdOKforMeasurement);
    });
  }
  // A reference set of this text in the world's folder, chosen.
  void Choose(const std::string& text) {
    const fw::FolderItem file(world().Folder() + "/set.txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the test reads it.
    std::ofstream(file.Path()) << text;
    globals::mCalibrationAccuracyFile = file;
  }
  void ChooseShippedSet() {
    const std::optional<fw::FolderItem> folder = globals::dataFolder();
    ASSERT_TRUE(folder);
    globals::mCalibrationAccuracyFile = folder->Child("Tavrel Reference.txt");
    ASSERT_TRUE(globals::mCalibrationAccuracyFile->Exists());
  }
  std::shared_ptr<CalibrationAccuracyThread> Start() {
    return StartTest(6, globals::calibrationAccuracy, globals::currentthread);
  }
  // Counts only the calls of the activity kind, over the whole life of the backend. A count of 0
  // therefore means that none was requested since SetUp.
  static size_t Activity() {
    auto* recording = dynamic_cast<power::RecordingBackend*>(&power::CurrentBackend());
    if (!recording) return 0;
    size_t n = 0;
    for (const auto& call : recording->calls) n += call.kind == power::RecordingBackend::Call::Kind::kActivity;
    return n;
  }
};

TEST_F(ColourAccuracyRunTest, TheShippedSetMeasuresCloseToItsReferences) {
  ChooseShippedSet();
  QueuePlacement();
  std::shared_ptr<CalibrationAccuracyThread> test = Start();
  RunOut(test);
  const fw::XmlNode section = Section("coloraccuracy");
  ASSERT_FALSE(section.IsNull());
  const std::vector<fw::XmlNode> rows = Children(section, "sample");
  // The sizes are asserted and not just expected, because the loop below indexes names and
  // originColorsRGB with the row number.
  ASSERT_EQ(rows.size(), test->names.size());
  ASSERT_GE(rows.size(), 10u);
  // The start values lie outside what a difference can be, so the first row replaces both.
  double minimum = 1e9, maximum = -1, sum = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(Text(rows[i], "name"), test->names[i]);
    const double dE = std::stod(Text(rows[i], "deltaE"));
    EXPECT_LT(dE, 3.0) << test->names[i];
    minimum = std::min(minimum, dE);
    maximum = std::max(maximum, dE);
    sum += dE;
    // The model's colour for what was measured is near what was shown.
    const std::vector<double> m = Numbers(Text(rows[i], "mRGB"));
    ASSERT_EQ(m.size(), 3u);
    const fw::Color shown = test->originColorsRGB[i];
    // Looser than a pure conversion would need, because the value has passed through a simulated
    // reading and back through the model.
    EXPECT_NEAR(m[0], shown.red, 6) << test->names[i];
    EXPECT_NEAR(m[1], shown.green, 6) << test->names[i];
    EXPECT_NEAR(m[2], shown.blue, 6) << test->names[i];
    EXPECT_EQ(Numbers(Text(rows[i], "oLab")).size(), 3u);
  }
  // The rows hold rounded text, so the figures recomputed from them can differ slightly from the
  // section's own, which were formed before rounding.
  EXPECT_NEAR(std::stod(Text(section, "min")), minimum, 1e-4);
  EXPECT_NEAR(std::stod(Text(section, "max")), maximum, 1e-4);
  EXPECT_NEAR(std::stod(Text(section, "avg")), sum / rows.size(), 1e-4);
  EXPECT_EQ(test->originColorsRGB[0], fw::RGB(255, 255, 255)) << "White";
  // Five model patches, then every reference colour, each read once shown.
  ASSERT_FALSE(samples.empty());
  // Unlike the tests that unload the curves, this one measures the calibrated display, so every
  // sample must have been taken with the profile's curve loaded.
  for (const analysis_run::Sample& s : samples) EXPECT_NEAR(s.table128, profileCurve[128], 1e-6) << "calibrated";
  ExpectProfileCurvesLoaded();
  EXPECT_EQ(calls.back(), "next6");
  EXPECT_GE(Activity(), 1u) << "kept awake";
  // Activity shows that the request to stay awake was made, and this that it was given back at the
  // end.
  EXPECT_EQ(CalibrationAccuracyThread::AwakeHeldForTests(), 0);
  EXPECT_EQ(Task::Running(6), nullptr);
}

TEST_F(ColourAccuracyRunTest, SectionAggregatesOverTheSamples) {
  // Never started: the result lists are filled by hand and Report is called directly, so the
  // expected texts do not depend on any reading.
  auto test = std::make_shared<CalibrationAccuracyThread>();
  test->names = {"A", "B", "C"};
  test->originColorsLab = {{50, 0, 0}, {60, 1, 2}, {70, -1, -2}};
  test->measuredColorsLab = {{51, 0, 0}, {60, 1, 2.5}, {66, -1, -2}};
  // Chosen not to match the differences between the L*a*b* values above, so the report must take
  // the stored numbers and not work them out again. The smallest is in the middle and the largest
  // last, so neither can be found by taking the first.
  test->deltaE = {1.5, 0.25, 4};
  test->measuredColorsRGB = {fw::RGB(5, 80, 255), fw::RGB(0, 0, 0), fw::RGB(255, 255, 255)};
  test->Report();
  const fw::XmlNode section = Section("coloraccuracy");
  ASSERT_FALSE(section.IsNull());
  EXPECT_EQ(Text(section, "min"), "0.2500");
  EXPECT_EQ(Text(section, "max"), "4.0000");
  // (1.5 + 0.25 + 4) / 3 is 1.91667, which four decimals round up.
  EXPECT_EQ(Text(section, "avg"), "1.9167");
  const std::vector<fw::XmlNode> rows = Children(section, "sample");
  ASSERT_EQ(rows.size(), 3u);
  // Device components are padded to three digits, L*a*b* values carry four decimals.
  EXPECT_EQ(Text(rows[0], "mRGB"), "005;080;255");
  EXPECT_EQ(Text(rows[0], "oLab"), "50.0000;0.0000;0.0000");
  EXPECT_EQ(Text(rows[1], "mLab"), "60.0000;1.0000;2.5000");
  EXPECT_EQ(Text(rows[2], "deltaE"), "4.0000");
}

// A reference set that cannot be used stops the test as a display that
// cannot be measured does: one message, nothing measured, and the finished
// tests of the run are kept and reported.
TEST_F(ColourAccuracyRunTest, AnUnusableReferenceSetEndsTheTestWithOneMessageKeepingTheFinishedTests) {
  // The two endings StoppedTest::Message can give. Which one applies depends on whether the report
  // already holds a test section.
  const std::string kept =
      ": the report that follows holds the tests finished before it and shows the others as not performed.";
  const std::string lost = " and nothing of the run was kept.";
  // Each of the two faults, a malformed file and a missing one, runs once with and once without a
  // finished test. The malformed text has two good lines first, so reading must reject the set as
  // a whole.
  const struct {
    const char* name;
    const char* text;  // the file's content; null: no such file
    bool finishedTest;
    std::string message;
  } cases[] = {
      {"set.txt", "A1\t50\t1\t2\nB\t60\t3\t4\nC 70,5\t0\t0\n", false,
       "Wrong file format in the reference set \"set.txt\". The test \"Color Accuracy\" has been stopped" + lost},
      {"set.txt", "A1\t50\t1\t2\nB\t60\t3\t4\nC 70,5\t0\t0\n", true,
       "Wrong file format in the reference set \"set.txt\". The test \"Color Accuracy\" has been stopped" + kept},
      {"gone.txt", nullptr, false,
       "The reference set \"gone.txt\" could not be found. The test \"Color Accuracy\" has been stopped" + lost},
      {"gone.txt", nullptr, true,
       "The reference set \"gone.txt\" could not be found. The test \"Color Accuracy\" has been stopped" + kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A new document for each case, or the gamut section added for one would make the next look as
    // if it had a finished test too.
    globals::gReportXML = ResultDocument::New("Tavrel Sim U");
    if (c.finishedTest)
      ResultDocument::AddGamut(*globals::gReportXML, {0.2, 0.2, 0.2}, {40, 20, 2}, {35, 70, 12}, {18, 7, 95},
                               {95, 100, 108});
    samples.clear();
    calls.clear();
    if (c.text) {
      Choose(c.text);
    } else {
      globals::mCalibrationAccuracyFile = fw::FolderItem(world().Folder() + "/" + c.name);
    }
    QueuePlacement();
    std::shared_ptr<CalibrationAccuracyThread> test = Start();
    RunOut(test);
    // KeepFinishedTests puts off its call of nextTest to the event loop, so events are processed
    // once more before the calls are compared.
    fw::testing::ProcessEvents();
    EXPECT_EQ(world().TakeMessages(), (std::vector<std::string>{c.message}));
    EXPECT_TRUE(Section("coloraccuracy").IsNull());
    EXPECT_EQ(ResultDocument::HasTestSection(*globals::gReportXML), c.finishedTest) << "the finished test kept";
    EXPECT_TRUE(samples.empty()) << "no reading taken";
    std::vector<std::string> expected = {"page0", "show"};
    // The main window comes back in both cases; the sequence moves on to its end only when there
    // is something to report.
    if (c.finishedTest) expected.push_back("next6");
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(globals::calibrationAccuracy, nullptr);
    EXPECT_EQ(Task::Running(6), nullptr);
    EXPECT_EQ(test->GetState(), fw::Thread::State::NotRunning);
    EXPECT_EQ(Activity(), 0u) << "never kept awake";
    EXPECT_EQ(CalibrationAccuracyThread::AwakeHeldForTests(), 0);
    EXPECT_EQ(wndPatch::IfOpen(), nullptr);
    ExpectProfileCurvesLoaded();
  }
}

// The worker's waits are counted: a release that comes before the worker
// waits (the prompt's OK before step 1 is handled) is kept for it, and no
// release lets a reading precede its patch.
TEST_F(ColourAccuracyRunTest, CountedReleasesStartTheRunEitherWay) {
  for (const bool early : {false, true}) {
    SCOPED_TRACE(early ? "OK before step 1" : "OK after step 1");
    globals::gReportXML = ResultDocument::New("Tavrel Sim U");
    // Both rounds share the fixture, so samples and calls of the first must not count towards the
    // second.
    samples.clear();
    calls.clear();
    Choose("A1\t50\t0\t0\nB\t70\t-10\t20\n");
    QueuePlacement();
    std::shared_ptr<CalibrationAccuracyThread> test = Start();
    // Sent before RunOut has let the task do its steps, so the release arrives while nobody waits
    // for it yet.
    if (early) TestRun::Resume(6);
    RunOut(test);
    const fw::XmlNode section = Section("coloraccuracy");
    ASSERT_FALSE(section.IsNull());
    EXPECT_EQ(Children(section, "sample").size(), 2u);
    EXPECT_EQ(calls.back(), "next6");
    // Five model patches and two colours, each read after it was painted.
    std::vector<sim::Rgb8> shown;
    // One patch can be sampled several times in a row, so neighbouring samples of the same colour
    // are merged into one entry. What is left is the order in which the patches were seen.
    for (const analysis_run::Sample& s : samples)
      if (shown.empty() || !(shown.back().r == s.rgb.r && shown.back().g == s.rgb.g && shown.back().b == s.rgb.b))
        shown.push_back(s.rgb);
    ASSERT_GE(shown.size(), 5u);
    // The order is that of the model patches: white at 0, grey at 1, red at 2. A reading taken
    // before its patch was painted would show the previous colour and shift this sequence.
    EXPECT_EQ(shown[0].r, 255);
    EXPECT_EQ(shown[2].g, 0) << "red";
  }
}

// A grey that reads as bright as the white leaves no exponent: one message
// and the run ends before any reference colour.
TEST_F(ColourAccuracyRunTest, ADisplayThatCannotBeModelledEndsWithOneMessage) {
  ChooseShippedSet();
  QueuePlacement();
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  // Wraps the sampler that was installed before and changes only what it returns for the grey
  // patch, so the other readings stay as the display gives them.
  sim::SetScreenSampler([spy](uint32_t d, double x, double y) {
    sim::Rgb8 rgb = spy(d, x, y);
    // The second model patch is device grey 192. Reporting it as full white makes the ratio of
    // grey to white 1, the same case as "grey as bright as white" above.
    if (rgb.r == 192 && rgb.g == 192 && rgb.b == 192) rgb = {255, 255, 255};
    return rgb;
  });
  std::shared_ptr<CalibrationAccuracyThread> test = Start();
  RunOut(test);
  fw::testing::ProcessEvents();
  EXPECT_EQ(world().TakeMessages(),
            (std::vector<std::string>{"The display could not be measured. The test \"Color Accuracy\" has been "
                                      "stopped and nothing of the run was kept."}));
  EXPECT_TRUE(Section("coloraccuracy").IsNull());
  // The report has no finished test here, so the sequence is not carried on and no "next6"
  // follows.
  EXPECT_EQ(calls, (std::vector<std::string>{"page0", "show"}));
  EXPECT_EQ(Activity(), 0u);
  EXPECT_EQ(globals::calibrationAccuracy, nullptr);
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  ExpectProfileCurvesLoaded();
}

// The same after a finished gamut test: the message says the report
// follows, and the run goes on to its end.
TEST_F(ColourAccuracyRunTest, ADisplayThatCannotBeModelledAfterAFinishedTestEndsTheRunWithIt) {
  // Gives the report one finished section before the test starts. That alone changes the message
  // and adds the last call, since the display fails in the same way as in the test before.
  ResultDocument::AddGamut(*globals::gReportXML, {0.2, 0.2, 0.2}, {40, 20, 2}, {35, 70, 12}, {18, 7, 95},
                           {95, 100, 108});
  ChooseShippedSet();
  QueuePlacement();
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  sim::SetScreenSampler([spy](uint32_t d, double x, double y) {
    sim::Rgb8 rgb = spy(d, x, y);
    if (rgb.r == 192 && rgb.g == 192 && rgb.b == 192) rgb = {255, 255, 255};
    return rgb;
  });
  std::shared_ptr<CalibrationAccuracyThread> test = Start();
  RunOut(test);
  fw::testing::ProcessEvents();
  EXPECT_EQ(world().TakeMessages(),
            (std::vector<std::string>{"The display could not be measured. The test \"Color Accuracy\" has been "
                                      "stopped: the report that follows holds the tests finished before it and "
                                      "shows the others as not performed."}));
  EXPECT_TRUE(Section("coloraccuracy").IsNull());
  EXPECT_EQ(calls, (std::vector<std::string>{"page0", "show", "next6"}));
  EXPECT_EQ(globals::calibrationAccuracy, nullptr);
  ExpectProfileCurvesLoaded();
}

// The analysis display at 400 cd/m², more than the colorimeter's counts
// can hold: the first white stops the test with the message that says so,
// and nothing of it is kept.
class BrightColourAccuracyRunTest : public ColourAccuracyRunTest {
 protected:
  std::string Description() const override {
    std::string text = analysis_run::AnalysisDescription();
    const std::string peak = "\"peak\": 160";
    const size_t at = text.find(peak);
    // Replaces the text only if it is found; a description worded differently would come back
    // unchanged, at the ordinary luminance. The test therefore first asserts that the new peak is
    // there.
    if (at != std::string::npos) text.replace(at, peak.size(), "\"peak\": 400");
    return text;
  }
};

TEST_F(BrightColourAccuracyRunTest, StopsWithTheTooBrightMessage) {
  ASSERT_NE(Description().find("\"peak\": 400"), std::string::npos);
  ChooseShippedSet();
  QueuePlacement();
  std::shared_ptr<CalibrationAccuracyThread> test = Start();
  RunOut(test);
  fw::testing::ProcessEvents();
  const std::vector<std::string> messages = world().TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  // The search is limited to position 0, so this checks that the message begins with the text,
  // whatever follows it. The next line makes sure that the general message for a failed reading
  // was not used instead.
  EXPECT_EQ(messages[0].rfind(plugins::kTooBrightText, 0), 0u) << messages[0];
  EXPECT_EQ(messages[0].find("could not take a reading"), std::string::npos) << messages[0];
  EXPECT_TRUE(Section("coloraccuracy").IsNull());
  // No test was finished before this one, so a call to the end of the sequence would report an
  // empty run.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "next6"), 0);
  EXPECT_EQ(globals::calibrationAccuracy, nullptr);
  EXPECT_EQ(CalibrationAccuracyThread::AwakeHeldForTests(), 0);
  ExpectProfileCurvesLoaded();
}

TEST_F(ColourAccuracyRunTest, CancelWhileMeasuringWritesNothingAndGivesTheAssertionBack) {
  ChooseShippedSet();
  QueuePlacement();
  std::shared_ptr<CalibrationAccuracyThread> test = Start();
  // The user presses Cancel once a few reference colours have been read.
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  int reads = 0;
  sim::SetScreenSampler([&, spy](uint32_t d, double x, double y) {
    // Compares for equality so that Cancel is queued only once, although the sampler goes on being
    // called. CallLater moves the press to the event loop, out of the reading that is in progress.
    if (++reads == 8)
      fw::CallLater(0, [] {
        if (auto progress = fw::detail::FindOpenWindow(typeid(wndProgress)))
          std::static_pointer_cast<wndProgress>(progress)->Cancel.Press();
      });
    return spy(d, x, y);
  });
  RunOut(test);
  // Shows that the run got far enough for Cancel to be queued; a run that ended earlier would pass
  // the checks below without testing anything.
  EXPECT_GE(reads, 8);
  EXPECT_TRUE(Section("coloraccuracy").IsNull());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "next6"), 0);
  // The request had been made by the time of the Cancel, so the 0 on the next line means it was
  // released and not that it was never held.
  EXPECT_GE(Activity(), 1u);
  EXPECT_EQ(CalibrationAccuracyThread::AwakeHeldForTests(), 0);
  EXPECT_EQ(globals::calibrationAccuracy, nullptr);
  ExpectProfileCurvesLoaded();
}

}  // namespace
