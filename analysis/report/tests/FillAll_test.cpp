// Reading result documents into the report over small hand-written
// documents of both layouts: the field dictionary, the version rule, the
// sections each view and the printable document receive and in what order,
// the tab selected, the notices of absent tests, the display name, the
// check-box rebuilds and the ratings of a later document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_report/UniqueName.h"
#include "analysis_report/wndReport.h"
#include "colour/math_utils.h"
#include "fw/format.h"
#include "fw/variant.h"
#include "fw/xml.h"
#include "report_fixtures.h"
#include "test_world/world.h"

namespace {

using report_fixtures::Element;
using report_fixtures::FullV2;

// The root element itself gives no key: its children become the top level of the dictionary, so
// every snippet below needs some wrapping element such as r or PXR.
fw::Dictionary Fields(const std::string& xml) {
  const fw::XmlDocument doc = fw::XmlDocument::Parse(xml);
  fw::Dictionary fields;
  wndReport::ReadFields(doc.DocumentElement(), fields, nullptr);
  return fields;
}

// Keeps the order in which the dictionary yields its keys, so comparing with a list checks the
// reading order as well as the names.
std::vector<std::string> Keys(const fw::Dictionary& d) {
  std::vector<std::string> keys;
  for (const fw::Variant& k : d.Keys()) keys.push_back(k.StringValue());
  return keys;
}

// The leading space lets results be joined to each other or set straight after a tag name.
std::string Attr(const std::string& name, double v) { return " " + name + "=\"" + fw::DoubleToText(v) + "\""; }

// Turns chromaticity and luminance into the X, Y and Z attributes of one reading; y must not be
// zero, as it divides. For 0.3127, 0.329 and 240 this gives X about 228.1, Y 240 and Z about
// 261.4. The prefix "white" makes whiteX, whiteY and whiteZ, an empty one plain X, Y and Z.
std::string ReadingAttrs(const std::string& prefix, double x, double y, double Y) {
  return Attr(prefix + "X", x / y * Y) + Attr(prefix + "Y", Y) + Attr(prefix + "Z", (1 - x - y) / y * Y);
}

// A document of the first layout with every test.
std::string FullV1(bool withTitle = true) {
  std::string tone = "<Tone title=\"Ramp\" tgamma=\"2.2\">";
  // Nine readings rise from 0.2 to 120 along a power of 2.3, while the tgamma attribute says 2.2.
  // The middle one, i = 4, is 0.2 + 119.8 * 0.5^2.3, about 24.5. Dividing by 8.0 matters, since
  // integer division would make every step but the last zero.
  for (int i = 0; i <= 8; ++i) tone += "<r" + ReadingAttrs("", 0.3127, 0.329, 0.2 + 119.8 * std::pow(i / 8.0, 2.3)) + "/>";
  tone += "</Tone>";
  std::string uniformity = "<uniformity title=\"Uniformity for Brightness 100%\">";
  // One patch of 84 among eight of 100 gives a shortfall of 16 over nine patches, the 16/9 that
  // the uniformity rating is checked against later.
  for (int i = 0; i < 9; ++i) uniformity += "<c" + ReadingAttrs("", 0.3127, 0.329, i == 0 ? 84 : 100) + "/>";
  uniformity += "</uniformity>";
  // The title on the root is the only source of a display name here, so leaving it out serves the
  // test of empty labels. The unknown element at the end must not disturb the sections before it.
  return std::string("<result") + (withTitle ? " title=\"Old Display\"" : "") + ">" + tone +
         "<osd><p title=\"Standard\"" + ReadingAttrs("white", 0.3127, 0.329, 240) +
         ReadingAttrs("black", 0.313, 0.329, 0.2) + "/></osd>" + "<contrast><s" +
         ReadingAttrs("white", 0.3127, 0.329, 120) + ReadingAttrs("black", 0.313, 0.329, 0.15) + "/></contrast>" +
         "<gamut" + ReadingAttrs("white", 0.3127, 0.329, 187) + ReadingAttrs("black", 0.31, 0.33, 0.2) +
         ReadingAttrs("red", 0.675, 0.318, 45) + ReadingAttrs("green", 0.27, 0.675, 130) +
         ReadingAttrs("blue", 0.152, 0.062, 12) + "/>" + uniformity +
         "<calibrationaccuracy min=\"1.5\" max=\"1.5\" avg=\"1.5\"><p name=\"Red\" oL=\"53\" oa=\"80\" ob=\"67\" "
         "mL=\"53\" ma=\"79\" mb=\"66\" deltaE=\"1.5\" mIntRGB=\"14688272.9\"/></calibrationaccuracy>"
         "<unknown a=\"1\"/></result>";
}

// Each test works on the report window from Instance(), fed by Load and then filled by FillAll.
// The window reads globals that outlive a test, so SetUp and TearDown both put them into a known
// state.
class FillAllTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "two-displays.json", .tracker = true}; }
  void SetUp() override {
    WorldTest::SetUp();
    globals::gMath = std::make_shared<MathUtils>();
    globals::gbFirstPage = false;
    report = wndReport::Instance();
  }
  // Undoes SetUp in reverse: the window is closed and released while the simulated world still
  // exists, and the base class comes last. Displayname is cleared too, so that a name loaded by
  // one test can't reach the next.
  void TearDown() override {
    report->openprev = true;
    report->Close();
    report.reset();
    globals::gMath.reset();
    globals::gbFirstPage = false;
    globals::Displayname.clear();
    WorldTest::TearDown();
  }
  // Hands the report shared ownership of the parsed document. The tests call FillAll afterwards to
  // build the views from it.
  void Load(const std::string& xml) {
    report->SetDocument(std::make_shared<fw::XmlDocument>(fw::XmlDocument::Parse(xml)));
  }
  void FillAllFlags() { report->FillAll(true, true, true, true, true, true, true, true); }
  // Reduces a paragraph to its first object so that whole views can be compared as lists of
  // strings. An empty paragraph gives an empty string, and a first object that is not a text run
  // gives the marker.
  static std::string FirstText(const ftc::FTParagraph& p) {
    if (p.objects().empty()) return "";
    const auto& o = p.objects().front();
    return std::holds_alternative<ftc::FTStyleRun>(o) ? std::get<ftc::FTStyleRun>(o).text() : "<picture>";
  }
  // Gives one entry per paragraph, even for empty ones, so the size of the result is also the
  // paragraph count.
  static std::vector<std::string> Texts(ftc::FormattedText& view) {
    std::vector<std::string> texts;
    for (const auto& p : view.getDoc().paragraphs()) texts.push_back(FirstText(*p));
    return texts;
  }
  // The printable document by sections: its first paragraph and the one after each page break.
  std::vector<std::string> DocumentStarts() const {
    std::vector<std::string> starts;
    const auto& ps = report->ft().getDoc().paragraphs();
    for (size_t i = 0; i < ps.size(); ++i) {
      // A document that opens without a break has its first section here; if it opens with a
      // break, the next line picks up the paragraph after it. The paragraphs T, p, break, U thus
      // give T and U.
      if (i == 0 && !ps[0]->pageBreak()) starts.push_back(FirstText(*ps[0]));
      // The bound on i + 1 keeps a break at the very end from reading past the list; it starts no
      // section.
      if (ps[i]->pageBreak() && i + 1 < ps.size()) starts.push_back(FirstText(*ps[i + 1]));
    }
    return starts;
  }
  static const std::string& kNotice() {
    static const std::string notice = "Test was not performed.";
    return notice;
  }
  std::shared_ptr<wndReport> report;
};

// These are page starts, not headings alone: each tone set opens one page with its title and
// another with its ramp. Both colour uniformity parts come before both luminance parts, rather
// than being paired by brightness.
const std::vector<std::string> kFullOrder = {
    "Color Gamut Of Display", "Set A", "Gray Ramp", "Set B", "Gray Ramp",
    "Brightness, Contrast and White Point At Different Brightness Settings",
    "Brightness, Contrast and White Point At Different Presets",
    "Color Uniformity for Brightness 100%", "Color Uniformity for Brightness 50%",
    "Luminance Uniformity for Brightness 100%", "Luminance Uniformity for Brightness 50%", "Color Accuracy",
    "Monitor Rating"};

TEST_F(FillAllTest, ReadFieldsNumbersRepeatsAndPlacesLeavesAttributesAndEmptyElements) {
  const fw::Dictionary meas = Fields("<r><meas>1</meas><meas>2</meas><Meas>3</Meas></r>");
  // "Meas" counts as the third "meas", keeping its own spelling; keys
  // compare without regard to case.
  EXPECT_EQ(Keys(meas), (std::vector<std::string>{"meas", "meas1", "Meas2"}));
  EXPECT_EQ(meas.Value("meas2").StringValue(), "3");

  // Numbering starts afresh inside each parent: the single meas of the second contrast is again
  // plain "meas", not "meas2".
  const fw::Dictionary contrast = Fields(
      "<r><contrast><meas><a>1</a></meas><meas><a>2</a></meas></contrast><contrast><meas><a>3</a></meas></contrast></r>");
  EXPECT_EQ(Keys(contrast), (std::vector<std::string>{"contrast", "contrast1"}));
  EXPECT_EQ(Keys(contrast.Value("contrast").DictionaryValue()), (std::vector<std::string>{"meas", "meas1"}));
  EXPECT_EQ(Keys(contrast.Value("contrast1").DictionaryValue()), (std::vector<std::string>{"meas"}));
  EXPECT_EQ(contrast.Value("contrast1").DictionaryValue().Value("meas").DictionaryValue().Value("a").StringValue(), "3");

  // A leaf's attribute and text in the same level; an empty element adds
  // nothing, one with an attribute a dictionary of it; a leaf holding only
  // such an element gives that element's dictionary.
  const fw::Dictionary mixed =
      Fields("<r><v unit=\"cd\">5</v><e/><f k=\"1\"/><g><h w=\"2\"/></g><n a=\"1\"><x>7</x></n></r>");
  // The order shows that an attribute is stored before its element's text, so unit precedes v.
  // There is no e, and g is replaced by its child h, while n keeps its own key because x inside it
  // has text.
  EXPECT_EQ(Keys(mixed), (std::vector<std::string>{"unit", "v", "f", "h", "n"}));
  EXPECT_EQ(mixed.Value("unit").StringValue(), "cd");
  EXPECT_EQ(mixed.Value("v").StringValue(), "5");
  EXPECT_EQ(mixed.Value("f").DictionaryValue().Value("k").StringValue(), "1");
  EXPECT_EQ(mixed.Value("h").DictionaryValue().Value("w").StringValue(), "2");
  EXPECT_EQ(Keys(mixed.Value("n").DictionaryValue()), (std::vector<std::string>{"a", "x"}));

  // Indentation between elements is no text.
  EXPECT_EQ(Keys(Fields("<r>\n  <a>1</a>\n  <b>\n    <c>2</c>\n  </b>\n</r>")), (std::vector<std::string>{"a", "b"}));

  // A document nested far past the cap is read down to the cap only.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<d>";
  deep += "<x>1</x>";
  for (int i = 0; i < 5000; ++i) deep += "</d>";
  const fw::Dictionary nested = Fields("<r>" + deep + "</r>");
  fw::Dictionary level = nested;
  int depth = 0;
  // Goes down one level at a time and counts. The bounds below accept a range instead of one exact
  // cap, but 5000 levels would fail them.
  while (level.HasKey("d")) {
    level = level.Value("d").DictionaryValue();
    ++depth;
  }
  EXPECT_GT(depth, 10);
  EXPECT_LE(depth, 70);
}

// The leading number is cut to a whole one, so 2.9 and 2abc both count as 2. Everything else
// tried, including the higher 3, a missing version and one without digits, falls back to the first
// layout.
TEST_F(FillAllTest, TheVersionDecidesTheReader) {
  const struct {
    const char* doc;
    int64_t version;
  } cases[] = {{"<r><Version>2</Version></r>", 2},   {"<r><Version>2.9</Version></r>", 2},
               {"<r><Version>2abc</Version></r>", 2}, {"<r><Version>3</Version></r>", 1},
               {"<r><Version>1</Version></r>", 1},    {"<r><Version>abc</Version></r>", 1},
               {"<r><Version></Version></r>", 1},     {"<r><DisplayName>x</DisplayName></r>", 1}};
  for (const auto& c : cases) EXPECT_EQ(wndReport::ResultVersion(Fields(c.doc)), c.version) << c.doc;
}

TEST_F(FillAllTest, OnlyTheVersionAndTheNameGiveSixNoticesAndTheRating) {
  Load("<PXR><Version>2</Version><DisplayName>Studio Left</DisplayName></PXR>");
  // Starting from tab 0 makes the later 6 a real change made by FillAll; it is the tab chosen when
  // none of the six sections has data.
  report->tabs().SetTabValue(0);
  FillAllFlags();
  EXPECT_EQ(report->tabs().TabValue(), 6);
  const auto views = report->SectionViews();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Texts(*views[k]), std::vector<std::string>{kNotice()}) << k;
  EXPECT_EQ(Texts(report->MonitorRatingText()), (std::vector<std::string>{"Monitor Rating", "<picture>"}));
  // The notices appear in the views only: the printable document gets no page for an absent test.
  EXPECT_EQ(DocumentStarts(), std::vector<std::string>{"Monitor Rating"});
  EXPECT_EQ(report->lblShowDisplayName().Text(), "Display Name:");
  EXPECT_EQ(report->lblDisplayName().Text(), "Studio Left");
  EXPECT_EQ(report->Cursor(), fw::MouseCursor::Arrow);

  Load("<PXR><Version>2</Version></PXR>");
  FillAllFlags();
  // Without a name in the document the label falls back to this literal text, not to the name
  // loaded before.
  EXPECT_EQ(report->lblDisplayName().Text(), "DisplayName");
  // Built again: still one notice per view, not two.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Texts(*views[k]).size(), 1u) << k;
}

TEST_F(FillAllTest, AFullDocumentFillsEveryViewAndThePrintableDocumentInOrder) {
  Load(FullV2());
  // Starts away from tab 0, so the check below proves that filling moved the selection to the
  // first section with data.
  report->tabs().SetTabValue(4);
  FillAllFlags();
  EXPECT_EQ(report->tabs().TabValue(), 0);
  for (ftc::FormattedText* view : report->SectionViews()) {
    ASSERT_FALSE(Texts(*view).empty());
    EXPECT_NE(Texts(*view).front(), kNotice());
  }
  EXPECT_EQ(DocumentStarts(), kFullOrder);
  // A break before the first section would print an empty first page.
  EXPECT_FALSE(report->ft().getDoc().paragraphs().front()->pageBreak());
  EXPECT_FALSE(report->ft().getDoc().pageViewMode());
  EXPECT_EQ(report->ft().getDoc().getTopMargin(), 0.8);
  // The two tone sets with their titles and the gamma 0; four uniformity parts.
  const std::vector<std::string> tone = Texts(report->ToneText());
  EXPECT_EQ(tone[0], "Set A");  // the gamut came first: no heading
  EXPECT_EQ(std::count(tone.begin(), tone.end(), "Set B"), 1);
  // rfind with position 0 tests for a prefix: it finds the text only at the very start.
  EXPECT_EQ(tone[1].rfind("Measured Display Gamma: 2.2 (", 0), 0u) << tone[1];
  EXPECT_EQ(tone[1].find("Preset"), std::string::npos);
  EXPECT_EQ(report->savelumcount, 1);
  // Both sets carry a preset gamma of 0, which is why the line above must show no preset.
  EXPECT_EQ(report->savetgamma, (std::vector<double>{0, 0}));
  EXPECT_EQ(Texts(report->UniformityText()).size(), 12u);
  // Every category rated, the overall value from them; the comma average read as a point.
  for (int k = 0; k < 8; ++k) EXPECT_NE(report->mMonitorRating[k], -1) << k;
  // An average of 2.5 gives 5 - 1.25 = 3.75. Had reading stopped at the comma, the average would
  // be 2 and the rating 4.
  EXPECT_DOUBLE_EQ(report->mMonitorRating[6], 5 - 2.5 / 2);
  EXPECT_EQ(report->lblDisplayName().Text(), "Studio Left");
}

TEST_F(FillAllTest, ACheckBoxRebuildsItsViewsAndKeepsThePrintableDocumentWhole) {
  Load(FullV2());
  FillAllFlags();
  report->tabs().SetTabValue(3);
  // Compares paragraphs by address, because a rebuilt view may hold the same text in new objects.
  // The addresses are only compared and never followed, as a rebuild may have destroyed what they
  // point to.
  const auto pointers = [](ftc::FormattedText& view) {
    std::vector<const ftc::FTParagraph*> out;
    for (const auto& p : view.getDoc().paragraphs()) out.push_back(p.get());
    return out;
  };
  const auto tone = pointers(report->ToneText()), osd = pointers(report->OSDText()),
             gamut = pointers(report->GammutText()), rating = pointers(report->MonitorRatingText()),
             uniformity = pointers(report->UniformityText()), accuracy = pointers(report->CalibrationAccuracyText());
  // Setting the value is enough to start the rebuild; no FillAll call follows. Negating the
  // current value guarantees a change whatever the box's default is.
  report->Rec2020chkbx().SetValue(!report->Rec2020chkbx().Value());
  EXPECT_EQ(report->tabs().TabValue(), 3);
  EXPECT_EQ(pointers(report->ToneText()), tone);
  EXPECT_EQ(pointers(report->OSDText()), osd);
  EXPECT_EQ(pointers(report->UniformityText()), uniformity);
  EXPECT_NE(pointers(report->GammutText()), gamut);
  // An equal count shows that the old paragraphs were replaced; a rebuild that forgot to clear the
  // view would have added to them.
  EXPECT_EQ(pointers(report->GammutText()).size(), gamut.size());
  EXPECT_NE(pointers(report->MonitorRatingText()), rating);
  EXPECT_NE(pointers(report->CalibrationAccuracyText()), accuracy);
  // The printable document holds all sections, so it must keep its full order even when only some
  // of the views are rebuilt.
  EXPECT_EQ(DocumentStarts(), kFullOrder);

  // A tone box: the tone view rebuilt, the gamut view kept.
  const auto gamutNow = pointers(report->GammutText());
  // The gamut addresses were taken again just above, since the first box had already replaced
  // those paragraphs.
  report->gamma18chkbx().SetValue(!report->gamma18chkbx().Value());
  EXPECT_EQ(pointers(report->GammutText()), gamutNow);
  EXPECT_NE(pointers(report->ToneText()), tone);
  EXPECT_EQ(pointers(report->ToneText()).size(), tone.size());
  EXPECT_EQ(DocumentStarts(), kFullOrder);
  EXPECT_EQ(report->tabs().TabValue(), 3);
}

TEST_F(FillAllTest, ALaterDocumentShowsNoRatingOfTheEarlierOne) {
  Load(FullV2());
  FillAllFlags();
  // Makes sure the first document did leave a rating behind; otherwise the loop below could pass
  // without anything having been reset. The value -1 stands for not rated.
  ASSERT_NE(report->mMonitorRating[7], -1);
  Load("<PXR><Version>2</Version><DisplayName>B</DisplayName></PXR>");
  FillAllFlags();
  for (double r : report->mMonitorRating) EXPECT_EQ(r, -1);
}

TEST_F(FillAllTest, TheFirstLayoutFillsEverySection) {
  Load(FullV1());
  report->tabs().SetTabValue(5);
  FillAllFlags();
  EXPECT_EQ(report->tabs().TabValue(), 0);
  for (ftc::FormattedText* view : report->SectionViews()) {
    ASSERT_FALSE(Texts(*view).empty());
    EXPECT_NE(Texts(*view).front(), kNotice());
  }
  // The element "Tone" read as tone, with its title and its preset gamma.
  const std::vector<std::string> tone = Texts(report->ToneText());
  EXPECT_EQ(tone[0], "Ramp");
  EXPECT_NE(tone[1].find("Display Preset Gamma: 2.2"), std::string::npos) << tone[1];
  ASSERT_EQ(report->savetgamma.size(), 1u);
  EXPECT_EQ(report->savetgamma[0], 2.2);
  // The single uniformity element yields two pages, one for colour and one for luminance.
  EXPECT_EQ(DocumentStarts(),
            (std::vector<std::string>{"Color Gamut Of Display", "Ramp", "Gray Ramp",
                                      "Brightness, Contrast and White Point At Different Brightness Settings",
                                      "Brightness, Contrast and White Point At Different Presets",
                                      "Color Uniformity for Brightness 100%", "Luminance Uniformity for Brightness 100%",
                                      "Color Accuracy", "Monitor Rating"}));
  // The mean shortfall of 16/9 divided by 4 is taken from 5, which leaves about 4.56.
  EXPECT_NEAR(report->mMonitorRating[4], 5 - (16.0 / 9) / 4, 1e-9);
  EXPECT_EQ(report->lblShowDisplayName().Text(), "Display Name:");
  EXPECT_EQ(report->lblDisplayName().Text(), "Old Display");

  // The fraction is dropped towards zero, so -3.7 becomes -3 and not -4, and text without a number
  // gives 0. The accuracy patch of the first layout carries such a fractional value.
  const struct {
    const char* text;
    int64_t value;
  } colours[] = {{"1234.9", 1234}, {"-3.7", -3}, {"abc", 0}, {"", 0}, {"14688272", 14688272}};
  for (const auto& c : colours) EXPECT_EQ(wndReport::FirstLayoutColour(c.text), c.value) << c.text;

  // Without a title both name labels are empty; without tests only notices.
  Load(FullV1(false));
  FillAllFlags();
  EXPECT_EQ(report->lblShowDisplayName().Text(), "");
  EXPECT_EQ(report->lblDisplayName().Text(), "");
  // A title alone is no test: with only an unknown element the result matches the other layout,
  // with notices in six views and tab 6 selected.
  Load("<result title=\"x\"><other/></result>");
  FillAllFlags();
  EXPECT_EQ(report->tabs().TabValue(), 6);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Texts(*report->SectionViews()[k]), std::vector<std::string>{kNotice()}) << k;
}

// Crafted documents of many series or long ones: a section draws at most
// kMostSeries series and reads at most kMostEntries readings of each; a
// document within both is read whole (the control).
TEST_F(FillAllTest, ASectionDrawsAtMostItsSeriesAndReadsAtMostItsEntries) {
  // Taking the limits from the class keeps the cases just beyond them if the constants change.
  const size_t series = wndReport::kMostSeries, entries = wndReport::kMostEntries;
  const auto v2 = [](size_t sets, size_t readings) {
    std::string xml = "<PXR><Version>2</Version><tone>";
    for (size_t s = 0; s < sets; ++s) {
      xml += "<set><title>S</title>";
      // The middle value, read as Y, is the reading's own position counted from 1. The last Y kept
      // therefore tells which reading was the last one taken.
      for (size_t r = 0; r < readings; ++r) xml += "<lum>" + std::to_string(r + 1) + ";" + std::to_string(r + 1) + ";1</lum>";
      xml += "</set>";
    }
    return xml + "</tone></PXR>";
  };
  // In the first layout a series is a whole tone element, so the series limit is tried with
  // repeated tests instead of sets inside one.
  const auto v1 = [](size_t tests, size_t readings) {
    std::string xml = "<result title=\"x\">";
    for (size_t t = 0; t < tests; ++t) {
      xml += "<tone tgamma=\"2.2\">";
      for (size_t r = 0; r < readings; ++r) xml += "<r X=\"1\" Y=\"" + std::to_string(r + 1) + "\" Z=\"1\"/>";
      xml += "</tone>";
    }
    return xml + "</result>";
  };
  const struct {
    const char* name;
    std::string xml;
    size_t sets, readings;
  } cases[] = {
      {"current layout, within both", v2(2, 21), 2, 21},
      {"current layout, many sets", v2(series + 3, 3), series, 3},
      {"current layout, a long set", v2(1, entries + 10), 1, entries},
      {"first layout, within both", v1(1, 9), 1, 9},
      {"first layout, many tests", v1(series + 3, 3), series, 3},
      {"first layout, a long test", v1(1, entries + 10), 1, entries},
  };
  for (const auto& c : cases) {
    Load(c.xml);
    FillAllFlags();
    // This must stop the test on failure, because back() on an empty list below would be
    // undefined.
    ASSERT_EQ(report->savelums.size(), c.sets) << c.name;
    EXPECT_EQ(report->savelums.back().size(), c.readings) << c.name;
    // For a set of entries + 10 readings the last Y must equal entries. Keeping the tail instead
    // of the start would have the right count but end at entries + 10.
    EXPECT_EQ(report->savelums.back().back().Y, static_cast<double>(c.readings)) << c.name;
  }
}

// The children of a level are read in one pass: a level of many siblings
// gives each its numbered key in order.
TEST_F(FillAllTest, ALevelOfManySiblingsIsReadInOrder) {
  std::string xml = "<PXR>";
  for (int i = 0; i < 20000; ++i) xml += "<lum>" + std::to_string(i) + "</lum>";
  const fw::Dictionary fields = Fields(xml + "</PXR>");
  ASSERT_EQ(fields.Count(), 20000u);
  EXPECT_EQ(fields.Value("lum").StringValue(), "0");
  // The first sibling has no number, so the last of 20000 is lum19999.
  EXPECT_EQ(fields.Value("lum19999").StringValue(), "19999");
}

TEST_F(FillAllTest, AFailingSectionRestoresThePointerAndNoDocumentChangesNothing) {
  // Relies on the window having no document yet, so this call must come before Load.
  report->FillAll(true, true, true, true, true, true, true, true);  // nothing loaded
  EXPECT_TRUE(report->ft().getDoc().paragraphs().empty());
  Load(FullV2());
  globals::gMath.reset();  // the gamut section cannot work without its colour maths
  // A pointer other than Arrow is set first, so that finding Arrow afterwards proves FillAll
  // restored it even though the exception left the call.
  report->SetCursor(fw::MouseCursor::Standard);
  EXPECT_THROW(FillAllFlags(), fw::NilObjectException);
  EXPECT_EQ(report->Cursor(), fw::MouseCursor::Arrow);
}

}  // namespace
