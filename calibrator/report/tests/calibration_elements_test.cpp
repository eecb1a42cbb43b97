// The main application's measurement and calibration elements, read from
// the real calibration library on a virtual display.
#include <gtest/gtest.h>

#include "fw/exceptions.h"
#include "fw/locale_testing.h"
#include "icc/ICCSupport.h"
#include "icc_env.h"
#include "report/ShareInfoElements.h"
#include "reportlocal/ShareInfoLocal.h"

namespace {

using plugins::LumtraProperty;
using plugins::XYZColor;

// The names of an element's children, in order.
std::vector<std::string> ChildNames(const fw::XmlNode& node) {
  std::vector<std::string> names;
  // Text nodes are listed as well as elements, so an exact comparison of names also reveals stray
  // text between elements.
  for (fw::XmlNode c = node.FirstChild(); !c.IsNull(); c = c.NextSibling()) names.push_back(c.Name());
  return names;
}

// The text of the first element of this name below node (depth first).
std::string TextOf(const fw::XmlNode& node, const std::string& name) {
  for (fw::XmlNode c = node.FirstChild(); !c.IsNull(); c = c.NextSibling()) {
    if (c.GetType() != fw::XmlNode::Type::Element) continue;
    if (c.Name() == name) return c.FirstChild().IsNull() ? "" : c.FirstChild().Value();
    std::string below = TextOf(c, name);
    if (below != "<none>") return below;
  }
  return "<none>";
}

// Looks at direct children only and gives a null node when there is no match. Tests use it to
// choose between elements whose names recur at several depths.
fw::XmlNode ChildNamed(const fw::XmlNode& node, const std::string& name) {
  for (fw::XmlNode c = node.FirstChild(); !c.IsNull(); c = c.NextSibling())
    if (c.Name() == name) return c;
  return {};
}

// Gives each test a tracker of its own on one virtual display, plus a document whose root takes
// the elements under test. The globals are not needed, as none of the functions tested here reads
// them.
class CalibrationElements : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a nil
    // display.
    ASSERT_FALSE(world_.Display(1).IsNil());
    tracker_ = plugins::LumtraTracker::New();
    tracker_.Initialize(0);
    tracker_.SetCurrentGammaObject(0);
    tracker_.ReplaceCurrent(1);  // the grey solver, which takes a measured grey ramp
    // Taken only after ReplaceCurrent, so that display_ is the object with the grey solver and not
    // the one it replaced. SetSamples in the tests below depends on that.
    display_ = tracker_.GetCurrentGammaObject();
    ASSERT_FALSE(display_.IsNil());
    root_ = doc_.AppendChild(doc_.CreateElement("Report"));
  }

  // Declared first, so it is built before the tracker and the display and destroyed after them.
  icc_test::World world_{{{1, 256, ""}}};
  plugins::LumtraTracker tracker_;
  plugins::Lumtra display_;
  fw::XmlDocument doc_;
  fw::XmlNode root_;
};

// The last case pins the rounding at the fourth decimal: 0.00004 falls to 0.0000 and 0.00005 rises
// to 0.0001. It also shows that thousands get no separator.
TEST(XYZ2Str, FourDecimalsAPointAndTheSignKept) {
  struct Case {
    XYZColor color;
    const char* text;
  } cases[] = {
      {{95.047, 100.0, 108.883}, "95.0470;100.0000;108.8830"},
      {{-1, -1, -1}, "-1.0000;-1.0000;-1.0000"},
      {{0.00004, 0.00005, 1234.56789}, "0.0000;0.0001;1234.5679"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShareInfoLocal::XYZ2Str(c.color), c.text);
}

// Covers lengths that divide 256 and lengths that do not. For 9 samples the step is 28.44 and the
// offset 27, so the levels start 27, 55, 83 and end at trunc(227.56 + 27) = 254.
TEST(RampLevels, TruncatedLevelsForEachRampLength) {
  struct Case {
    int64_t samples;
    std::vector<int64_t> first, last;  // the first and last three levels
  } cases[] = {
      {256, {0, 1, 2}, {253, 254, 255}},
      {17, {14, 29, 44}, {224, 239, 254}},
      {16, {15, 31, 47}, {223, 239, 255}},
      {9, {27, 55, 83}, {197, 226, 254}},
      {3, {84, 169, 254}, {84, 169, 254}},
      {2, {127, 255}, {127, 255}},
      {1, {}, {}},
      {0, {}, {}},
  };
  for (const Case& c : cases) {
    // The table counts samples, whereas the function takes the last index, hence the 1 taken off.
    // The row with 0 samples therefore passes -1.
    std::vector<int64_t> levels = ShareInfoLocal::RampLevels(c.samples - 1);
    ASSERT_EQ(static_cast<int64_t>(levels.size()), c.samples > 1 ? c.samples : 0) << c.samples;
    if (levels.empty()) continue;
    // With two levels the comparison shrinks to two, which is why that row lists the same pair as
    // first and last.
    const size_t n = std::min<size_t>(3, levels.size());
    EXPECT_EQ(std::vector<int64_t>(levels.begin(), levels.begin() + n), c.first) << c.samples;
    EXPECT_EQ(std::vector<int64_t>(levels.end() - n, levels.end()), c.last) << c.samples;
  }
  // 16 samples step by 16.
  std::vector<int64_t> sixteen = ShareInfoLocal::RampLevels(15);
  for (size_t i = 1; i < sixteen.size(); ++i) EXPECT_EQ(sixteen[i] - sixteen[i - 1], 16);
}

TEST(WriteRamp, ChildrenNamedByLetterAndLevel) {
  fw::XmlDocument doc;
  fw::XmlNode root = doc.AppendChild(doc.CreateElement("M"));
  // Two samples are 128 apart with an offset of 127, hence G127 and G255.
  ShareInfoLocal::WriteRamp(doc, root, "GrnRamp", 1, {{1, 2, 3}, {4, 5, 6}});
  ShareInfoLocal::WriteRamp(doc, root, "WhiRamp", 0, {{1, 2, 3}});
  EXPECT_EQ(root.ToString(),
            "<M><GrnRamp><G127>1.0000;2.0000;3.0000</G127><G255>4.0000;5.0000;6.0000</G255></GrnRamp><WhiRamp/></M>");
  // Asks for four levels with one sample at hand. The text is compared before this call because
  // WriteRamp appends its element before it checks the counts.
  EXPECT_THROW(ShareInfoLocal::WriteRamp(doc, root, "RedRamp", 3, {{1, 2, 3}}), fw::OutOfBoundsException);
}

TEST_F(CalibrationElements, MeasurementsWithTheRampsTheLibraryHolds) {
  XYZColor black{0.2, 0.21, 0.3}, white{95.047, 100, 108.883}, gray{20, 21, 22};
  display_.SetUncorrectedBlack(black);
  display_.SetUncorrectedWhite(white);
  display_.SetUncorrectedGray(gray);
  XYZColor block[32] = {};
  // The three components of a sample differ by 0.5, so swapped components or shifted samples would
  // show in the texts below.
  for (int i = 0; i < 16; ++i) block[i] = {i + 1.0, i + 1.5, i + 2.0};
  ASSERT_EQ(plugins::CCalG::Cast(display_).SetSamples(16, block), 0);

  ShareInfoLocal::AddMeasurements(doc_, root_, display_);
  fw::XmlNode m = ChildNamed(root_, "Measurements");
  // Red, green and blue hold nothing (a negative count): no group at all.
  EXPECT_EQ(ChildNames(m), (std::vector<std::string>{"Black", "White", "Gray", "WhiCount", "WhiTime", "WhiRamp"}));
  EXPECT_EQ(TextOf(m, "White"), "95.0470;100.0000;108.8830");
  EXPECT_EQ(TextOf(m, "WhiCount"), "16");
  // The time is not fixed by the test, so only its being set is checked.
  EXPECT_NE(TextOf(m, "WhiTime"), "0");
  fw::XmlNode ramp = ChildNamed(m, "WhiRamp");
  ASSERT_EQ(ramp.ChildCount(), 16u);
  // 16 samples step by 16 from an offset of 15, so the first is W15 and the last W255.
  EXPECT_EQ(ramp.FirstChild().ToString(), "<W15>1.0000;1.5000;2.0000</W15>");
  EXPECT_EQ(ramp.LastChild().ToString(), "<W255>16.0000;16.5000;17.0000</W255>");
}

// The count still says 1, but RampLevels(0) is empty, so the ramp element has no children.
TEST_F(CalibrationElements, OneSampleGivesAnEmptyRamp) {
  XYZColor block[32] = {{1, 2, 3}};
  ASSERT_EQ(plugins::CCalG::Cast(display_).SetSamples(1, block), 0);
  ShareInfoLocal::AddXXXRamp(display_, doc_, root_, 4);
  EXPECT_EQ(ChildNames(root_), (std::vector<std::string>{"WhiCount", "WhiTime", "WhiRamp"}));
  EXPECT_EQ(TextOf(root_, "WhiCount"), "1");
  EXPECT_EQ(ChildNamed(root_, "WhiRamp").ChildCount(), 0u);
}

TEST_F(CalibrationElements, CalibrationTargetResultAndNoTuning) {
  display_.SetTargetWhitePoint(XYZColor{95.047, 100, 108.883});
  display_.SetTargetGamma(2.2);
  XYZColor block[32] = {};
  for (int i = 0; i < 8; ++i) block[i] = {i + 1.0, i + 1.0, i + 1.0};
  // Eight samples are 32 apart with an offset of 31, so the last one is at 224 + 31 = 255, the
  // W255 checked below.
  display_.SetCorrected(8, block);
  ShareInfoLocal::AddCalibration(doc_, root_, display_);
  fw::XmlNode c = ChildNamed(root_, "Calibration");
  EXPECT_EQ(ChildNames(c), (std::vector<std::string>{"TargetValues", "TargetName", "CalibrationMode", "ProfileName",
                                                     "Measurements", "TavrelTune"}));
  fw::XmlNode target = ChildNamed(c, "TargetValues");
  EXPECT_EQ(ChildNames(target), (std::vector<std::string>{"WhitePoint", "Gamma", "Brightness", "GrayBalance",
                                                          "GrayBalanceIter", "GrayBalanceMode", "AmbientLight",
                                                          "TavrelCertification"}));
  // The white point reads back at a hundredth of what was set: 95.047 becomes 0.95047, written as
  // 0.9505. The measured white in the test above comes back unscaled.
  EXPECT_EQ(TextOf(target, "WhitePoint"), "0.9505;1.0000;1.0888");
  EXPECT_EQ(TextOf(target, "Gamma"), "2.2");
  EXPECT_EQ(TextOf(target, "AmbientLight"), "off");
  fw::XmlNode measured = ChildNamed(c, "Measurements");
  EXPECT_EQ(ChildNames(measured),
            (std::vector<std::string>{"CalibratedGamma", "UncalibratedGamma", "Black", "White", "Red", "Green", "Blue",
                                      "WhiCount", "WhiTime", "WhiRamp"}));
  EXPECT_EQ(TextOf(measured, "WhiCount"), "8");
  EXPECT_EQ(ChildNamed(measured, "WhiRamp").LastChild().Name(), "W255");
  EXPECT_EQ(ChildNamed(c, "TavrelTune").ToString(), "<TavrelTune><Active>no</Active></TavrelTune>");
}

TEST_F(CalibrationElements, NumbersUseAPointUnderADecimalCommaLocale) {
  // The locale may not be installed on the machine, and without it the test would prove nothing,
  // so it is skipped.
  if (!fw::testing::UseGermanLocale(world_.folder())) GTEST_SKIP() << "no decimal-comma locale";
  display_.SetTargetGamma(2.2);
  display_.SetUncorrectedWhite(XYZColor{95.047, 100, 108.883});
  ShareInfoLocal::AddCalibration(doc_, root_, display_);
  ShareInfoLocal::AddMeasurements(doc_, root_, display_);
  // The elements already hold their texts, so the locale can be put back before the checks.
  fw::testing::RestoreLocale();
  EXPECT_EQ(TextOf(root_, "Gamma"), "2.2");
  // Picks the Measurements directly under the root. Calibration was added first and has a White of
  // its own, which a search from the root would meet before this one.
  EXPECT_EQ(TextOf(ChildNamed(root_, "Measurements"), "White"), "95.0470;100.0000;108.8830");
}

TEST_F(CalibrationElements, GrayBalanceSettings) {
  // 3 and 5 stand for settings without a name. They also show that neither switch goes on for a
  // value other than 1 or 2.
  struct Case {
    int64_t setting;
    const char *on, *iter, *mode;
  } cases[] = {{0, "off", "off", "Off"},    {1, "on", "off", "Faster"},    {2, "off", "on", "Better"},
               {6, "off", "off", "Deeper"}, {3, "off", "off", "Unknown"}, {5, "off", "off", "Unknown"}};
  for (const Case& c : cases) {
    display_.Set(LumtraProperty::mGrayBalanced, c.setting);
    // Each round needs a new document: TextOf returns the first match, so in a shared one it would
    // keep finding the values of the first case.
    fw::XmlDocument doc;
    fw::XmlNode root = doc.AppendChild(doc.CreateElement("R"));
    ShareInfoLocal::AddCalibration(doc, root, display_);
    EXPECT_EQ(TextOf(root, "GrayBalance"), c.on) << c.setting;
    EXPECT_EQ(TextOf(root, "GrayBalanceIter"), c.iter) << c.setting;
    EXPECT_EQ(TextOf(root, "GrayBalanceMode"), c.mode) << c.setting;
  }
}

// The first text is imported whole, with its attribute. The second is cut off, and the third
// declares an entity of its own; both must end as the plain no element and must not throw.
TEST_F(CalibrationElements, TuningDocumentImportedOrReportedAsNone) {
  struct Case {
    const char* xml;
    const char* element;
  } cases[] = {
      {"<TavrelTune><Gamma a=\"1\">2.4</Gamma></TavrelTune>",
       "<TavrelTune><Gamma a=\"1\">2.4</Gamma><Active>yes</Active></TavrelTune>"},
      {"<TavrelTune><Gamma>", "<TavrelTune><Active>no</Active></TavrelTune>"},
      {"<!DOCTYPE t [<!ENTITY e \"1\">]><t>&e;</t>", "<TavrelTune><Active>no</Active></TavrelTune>"},
  };
  for (const Case& c : cases) {
    // The profile is replaced in every round while display_ stays the same object, so
    // AddTavrelTune has to read the text of the current profile each time.
    icc_test::Install(icc_test::DisplayProfile({{"MV01", ICCSupport::MakeTextTypeTag(c.xml)}}), 1, "Tuned.icc");
    fw::XmlDocument doc;
    fw::XmlNode root = doc.AppendChild(doc.CreateElement("R"));
    ShareInfoLocal::AddTavrelTune(doc, root, display_);
    EXPECT_EQ(root.FirstChild().ToString(), c.element) << c.xml;
  }
}

}  // namespace
