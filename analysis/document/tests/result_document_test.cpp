// The result document: a full version-2 document built through the section
// writers against its golden text, every number form, the uniformity titles
// and colour-accuracy aggregates, the same under a decimal-comma locale, and
// the version rule of the readers.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "analysis_document/ResultDocument.h"
#include "fw/locale_testing.h"
#include "fw/xml.h"
#include "test_world/world.h"

namespace {

using ResultDocument::AccuracySample;

XYZColor Xyz(double x, double y, double z) { return {x, y, z}; }

// Builds one document with every kind of section, which three of the tests use. The display name
// holds characters that XML must escape and letters outside ASCII, so the text also shows how
// these are written.
std::string FullDocument() {
  auto doc = ResultDocument::New("Studio <Left> & Ünïcode");
  // The arguments are black, red, green, blue and white, while the golden text has white in second
  // place.
  ResultDocument::AddGamut(*doc, Xyz(0.1, 0.2, 0.3), Xyz(41.24, 21.26, 1.93), Xyz(35.76, 71.52, 11.92),
                           Xyz(18.05, 7.22, 95.05), Xyz(95.047, 100, 108.883));
  ResultDocument::UniformityLevels levels{};
  for (int k = 0; k < 4; ++k)
    for (int cell = 0; cell < 9; ++cell) levels[k][cell] = Xyz(k, cell, -1.25);
  ResultDocument::AddUniformity(*doc, levels);
  // The two sets differ in length, one with two steps and one with a single step.
  ResultDocument::AddTone(*doc, {"2.2", "sRGB"}, {{Xyz(0, 0.5, 0), Xyz(1, 2, 3)}, {Xyz(4, 5, 6)}});
  ResultDocument::AddContrast(*doc, {Xyz(0.05, 0.06, 0.07)}, {Xyz(90, 100, 110)});
  ResultDocument::AddOSD(*doc, {"Standard"}, {Xyz(0.1, 0.1, 0.1)}, {Xyz(80, 85, 90)});
  ResultDocument::AddColorAccuracy(
      *doc, {AccuracySample{"Dark Skin", {37.986, 13.555, 14.059}, {38.1, 13.2, 14.5}, 1.23456, 0xFF0700}});
  // Returns the text from the root element on, so the golden text starts at "<PXR>".
  return doc->DocumentElement().ToString();
}

class ResultDocumentTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.application = false, .services = false}; }
  void TearDown() override {
    // Runs after every test, also when an assertion has ended one early, so the German locale
    // cannot reach the tests that follow.
    fw::testing::RestoreLocale();
    WorldTest::TearDown();
  }
};

TEST_F(ResultDocumentTest, AFullVersion2DocumentIsItsGoldenText) {
  std::string uniformity = "<uniformity>";
  // Indexed by the level k, so the darkest comes first here although the loop below writes from 3
  // down to 0.
  const char* titles[] = {"50", "67", "83", "100"};
  for (int k = 3; k >= 0; --k) {
    uniformity += std::string("<bright><title>Uniformity for Brightness ") + titles[k] + "%</title>";
    // The expected numbers are put together from whole numbers and fixed decimals, without the
    // formatting functions under test.
    for (int cell = 0; cell < 9; ++cell)
      uniformity += "<lum>" + std::to_string(k) + ".0000;" + std::to_string(cell) + ".0000;-1.2500</lum>";
    uniformity += "</bright>";
  }
  uniformity += "</uniformity>";
  // The whole text is compared, so the order of the elements, the escaping and the absence of
  // white space between them are fixed too. The sample shows the rounding from 1.23456 to 1.2346
  // and the padding of the colour 0xFF0700 to "255;007;000".
  const std::string golden =
      "<PXR><Version>2</Version><DisplayName>Studio &lt;Left&gt; &amp; Ünïcode</DisplayName>"
      "<gamut><black>0.1000;0.2000;0.3000</black><white>95.0470;100.0000;108.8830</white>"
      "<red>41.2400;21.2600;1.9300</red><green>35.7600;71.5200;11.9200</green><blue>18.0500;7.2200;95.0500</blue>"
      "</gamut>" +
      uniformity +
      "<tone><set><title>2.2</title><lum>0.0000;0.5000;0.0000</lum><lum>1.0000;2.0000;3.0000</lum></set>"
      "<set><title>sRGB</title><lum>4.0000;5.0000;6.0000</lum></set></tone>"
      "<contrast><meas><black>0.0500;0.0600;0.0700</black><white>90.0000;100.0000;110.0000</white></meas>"
      "</contrast>"
      "<osd><meas><title>Standard</title><black>0.1000;0.1000;0.1000</black><white>80.0000;85.0000;90.0000</white>"
      "</meas></osd>"
      "<coloraccuracy><min>1.2346</min><max>1.2346</max><avg>1.2346</avg><sample><name>Dark Skin</name>"
      "<oLab>37.9860;13.5550;14.0590</oLab><mLab>38.1000;13.2000;14.5000</mLab><deltaE>1.2346</deltaE>"
      "<mRGB>255;007;000</mRGB></sample></coloraccuracy></PXR>";
  EXPECT_EQ(FullDocument(), golden);
}

TEST_F(ResultDocumentTest, EveryNumberHasItsFormAndNoElementAnAttribute) {
  // The text is parsed again, so the checks see what a reader of a stored document would get.
  const fw::XmlDocument doc = fw::XmlDocument::Parse(FullDocument());
  // Each form asks for a point and exactly four decimals. The triples allow a minus sign, the
  // differences do not.
  const std::regex triple(R"(-?\d+\.\d{4};-?\d+\.\d{4};-?\d+\.\d{4})"), rgb(R"(\d{3};\d{3};\d{3})"),
      delta(R"(\d+\.\d{4})");
  int triples = 0;
  // Walks all elements with a stack of its own. The order of the visits is of no importance,
  // because each element is checked by itself.
  std::vector<fw::XmlNode> stack{doc.DocumentElement()};
  while (!stack.empty()) {
    const fw::XmlNode n = stack.back();
    stack.pop_back();
    EXPECT_EQ(n.AttributeCount(), 0u) << n.Name();
    const std::string name = n.Name();
    // Elements that hold other elements give an empty text here; their names are in none of the
    // lists below.
    const std::string text = n.FirstChild().GetType() == fw::XmlNode::Type::Text ? n.FirstChild().Value() : "";
    if (name == "lum" || name == "black" || name == "white" || name == "red" || name == "green" || name == "blue" ||
        name == "oLab" || name == "mLab") {
      EXPECT_TRUE(std::regex_match(text, triple)) << name << " " << text;
      ++triples;
    } else if (name == "mRGB") {
      EXPECT_TRUE(std::regex_match(text, rgb)) << text;
    } else if (name == "min" || name == "max" || name == "avg" || name == "deltaE") {
      EXPECT_TRUE(std::regex_match(text, delta)) << name << " " << text;
    }
    for (fw::XmlNode c = n.FirstChild(); !c.IsNull(); c = c.NextSibling())
      if (c.GetType() == fw::XmlNode::Type::Element) stack.push_back(c);
  }
  // Five from the gamut, 4 * 9 from the uniformity, three from the tone sets, two each from
  // contrast and presets, and two Lab values. The count makes sure that the checks above were
  // really reached.
  EXPECT_EQ(triples, 5 + 36 + 3 + 2 + 2 + 2);
}

TEST_F(ResultDocumentTest, TheSameUnderADecimalCommaLocale) {
  // This text is made before the locale is changed and serves as the reference.
  const std::string inC = FullDocument();
  // Stops the test when the locale cannot be set, as comparing two texts made under the same
  // locale would prove nothing.
  ASSERT_TRUE(fw::testing::UseGermanLocale(world().Folder() + "/locale")) << "the de_DE locale could not be made";
  EXPECT_EQ(FullDocument(), inC);
}

TEST_F(ResultDocumentTest, UniformityTitlesAndAccuracyAggregates) {
  EXPECT_EQ(ResultDocument::UniformityTitle(3), "Uniformity for Brightness 100%");
  EXPECT_EQ(ResultDocument::UniformityTitle(2), "Uniformity for Brightness 83%");
  EXPECT_EQ(ResultDocument::UniformityTitle(1), "Uniformity for Brightness 67%");
  EXPECT_EQ(ResultDocument::UniformityTitle(0), "Uniformity for Brightness 50%");
  const struct {
    // In the second case the smallest value is in the middle and the largest at the end, so both
    // have to be updated during the pass. The average is 5.75 / 3 = 1.91667, written as 1.9167.
    // The empty list covers the zeros.
    std::vector<double> deltas;
    const char *min, *max, *avg;
  } cases[] = {
      {{2.5}, "2.5000", "2.5000", "2.5000"},
      {{1.5, 0.25, 4}, "0.2500", "4.0000", "1.9167"},
      {{}, "0.0000", "0.0000", "0.0000"},
  };
  for (const auto& c : cases) {
    auto doc = ResultDocument::New("D");
    std::vector<AccuracySample> samples;
    for (double d : c.deltas) samples.push_back({"s", {}, {}, d, 0});
    ResultDocument::AddColorAccuracy(*doc, samples);
    // The new section is the last child of the root, after "Version" and "DisplayName".
    const fw::XmlNode section = doc->DocumentElement().LastChild();
    ASSERT_EQ(section.Name(), "coloraccuracy");
    EXPECT_EQ(section.Child(0).FirstChild().Value(), c.min);
    EXPECT_EQ(section.Child(1).FirstChild().Value(), c.max);
    EXPECT_EQ(section.Child(2).FirstChild().Value(), c.avg);
    // The three aggregates come first, then one element for each sample.
    EXPECT_EQ(section.ChildCount(), 3 + c.deltas.size());
  }
  // No preset: an empty "osd"; a missing reading is left out, not invented.
  auto doc = ResultDocument::New("D");
  ResultDocument::AddOSD(*doc, {}, {}, {});
  // A second call adds a second "osd" beside the empty one. This one has a title but neither
  // reading.
  ResultDocument::AddOSD(*doc, {"A"}, {}, {});
  EXPECT_EQ(doc->DocumentElement().ToString(),
            "<PXR><Version>2</Version><DisplayName>D</DisplayName><osd/><osd><meas><title>A</title></meas></osd></PXR>");
}

TEST_F(ResultDocumentTest, TheVersionRule) {
  // The rows cover the points where text and version part ways: the root may have any name, "2.9"
  // is not rounded or cut to 2, letters after the 2 are ignored, and an empty "Version" keeps its
  // empty text while a missing one reads as "1". Everything that is not 2, including 3, gives
  // version 1.
  const struct {
    const char* xml;
    const char* text;
    int version;
  } cases[] = {
      {"<PXR><Version>2</Version></PXR>", "2", 2},
      {"<Other><Version>2</Version></Other>", "2", 2},
      {"<PXR><Version>2.9</Version></PXR>", "2.9", 1},
      {"<PXR><Version>2abc</Version></PXR>", "2abc", 2},
      {"<PXR><Version>3</Version></PXR>", "3", 1},
      {"<PXR><Version>1</Version></PXR>", "1", 1},
      {"<PXR><Version>abc</Version></PXR>", "abc", 1},
      {"<PXR><Version></Version></PXR>", "", 1},
      {"<PXR title=\"old\"><tone/></PXR>", "1", 1},
  };
  for (const auto& c : cases) {
    const fw::XmlDocument doc = fw::XmlDocument::Parse(c.xml);
    EXPECT_EQ(ResultDocument::VersionText(doc), c.text) << c.xml;
    EXPECT_EQ(ResultDocument::Version(doc), c.version) << c.xml;
  }
  // Ties the version that is written to the rule for reading it: if the written text changed, new
  // documents would no longer be read as version 2.
  EXPECT_EQ(ResultDocument::Version(*ResultDocument::New("x")), 2);
}

}  // namespace
