// GraphCanvas chart documents: the dictionary form, the saved layout, loading
// into another chart, documents that are not charts or are incomplete, and
// a save that fails before it replaces the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "linechart/GraphCanvas.h"
#include "linechart_env.h"
#include "xmldict/XMLDictionary.h"

namespace {

using namespace linechart_env;

// Checks charts on their way to and from XML files: dictValue describes a chart, save writes that
// description, and load rebuilds a chart from it. Files are compared byte for byte, which is why
// they are read in binary mode, and one that cannot be opened reads as an empty string. Refused
// loads are checked by exporting the chart's dictionary before and after, so a partly applied
// document would show up. The fixture supplies a temporary folder for the files and removes it
// after each test.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The process id in the folder name keeps test programs running at the same time apart. Tests
// within one process reuse the name, so TearDown has to empty it between them.
class ChartDocument : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("chart-document-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The hook outlives a test body, so it is cleared here, where it also happens after a failed
    // assertion. Left in place, it would make later saves fail.
    fw::testing::SetAtomicWriteStepHook(nullptr);
    std::filesystem::remove_all(folder_);
    ChartTest::TearDown();
  }
  fw::FolderItem File(const std::string& name) const { return fw::FolderItem((folder_ / name).string()); }
  // An opened chart with two series, colours, title and captions.
  CountingChart& TwoSeriesChart() {
    CountingChart& chart = *Show().chart;
    chart.axisColor(fw::RGB(0x11, 0x22, 0x33));
    chart.labelColor(fw::RGB(0, 0, 255));
    // The ampersand and angle brackets have to be escaped in XML, so the title tests that as well.
    chart.graphName("Gamma & <target>");
    chart.xLabel("Input");
    chart.yLabel("Output");
    chart.addSet(Series("Red", fw::RGB(255, 0, 0), {0, 127.5, 255}, {0, 0.25, 255}));
    // One third has no finite decimal form, so this value shows the rounding of the written text.
    chart.addSet(Series("Blue", fw::RGB(0, 0, 255), {0, 255}, {-1.5, 1.0 / 3.0}));
    return chart;
  }
  // Writes a chart document of `dictionary` and loads it into the chart.
  bool LoadDictionary(GraphCanvas& chart, const fw::Dictionary& dictionary) {
    const fw::FolderItem file = File("edited.xml");
    // A failed write is reported here, so that it is not mistaken for a document that load
    // refused.
    EXPECT_TRUE(XMLDictionary::SaveXML(dictionary, file, false));
    return chart.load(file);
  }
  std::filesystem::path folder_;
};

TEST_F(ChartDocument, DictValueOfOneSeries) {
  GraphCanvas& chart = *Show().chart;
  chart.addSet(Series("Line", fw::RGB(1, 2, 3), {0, 255}, {0, 255}));
  const fw::Dictionary d = chart.dictValue();
  EXPECT_EQ(d.Value("objType").StringValue(), "graphCanvas");
  EXPECT_EQ(d.Value("tickMarks").GetType(), fw::Variant::Type::Integer);
  EXPECT_EQ(d.Value("tickMarks").IntegerValue(), 5);
  EXPECT_EQ(d.Value("axesColor").ColorValue(), chart.axisColor());
  EXPECT_EQ(d.Value("labelColor").ColorValue(), chart.labelColor());
  // Caption display is a setting of the chart object and is not part of the document.
  EXPECT_FALSE(d.HasKey("showCaptions"));
  const fw::Dictionary sets = d.Value("sets").DictionaryValue();
  ASSERT_EQ(sets.Count(), 1u);
  const fw::Dictionary xs = sets.Value("0").DictionaryValue().Value("xvalues").DictionaryValue();
  ASSERT_EQ(xs.Count(), 2u);
  EXPECT_EQ(xs.Value("0").DoubleValue(), 0.0);
  EXPECT_EQ(xs.Value("1").DoubleValue(), 255.0);
  std::vector<std::string> keys;
  for (const auto& k : d.Keys()) keys.push_back(k.StringValue());
  // The order counts too: a key added, dropped or moved in dictValue fails here.
  EXPECT_EQ(keys, (std::vector<std::string>{"objType", "axesColor", "labelColor", "graphName", "xlabel", "ylabel",
                                            "tickMarks", "sets"}));
}

TEST_F(ChartDocument, SaveWritesTheGoldenLayout) {
  CountingChart& chart = TwoSeriesChart();
  chart.save(File("chart.xml"));
  // Without the variable the path is relative, so the test then has to run from the source root.
  const char* root = std::getenv("TAVREL_SOURCE_DIR");
  const std::string golden =
      ReadBytes(std::string(root ? root : ".") + "/calibrator/linechart/tests/data/two_series_chart.xml");
  // An unreadable golden file comes back empty; stopping here tells that apart from a wrong
  // layout.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ReadBytes((folder_ / "chart.xml").string()), golden);
  chart.save(fw::FolderItem());  // no file: nothing happens
}

TEST_F(ChartDocument, LoadIntoAFreshChartGivesTheSameContentWithSeriesHidden) {
  CountingChart& first = TwoSeriesChart();
  first.save(File("chart.xml"));

  // The second chart starts out different on purpose. What the document holds must replace its
  // values, and "Old" must go, leaving two series rather than three; settings outside the document
  // must survive the load.
  GraphCanvas second;
  second.showCaptions(false);
  second.showZero(true);
  second.xTickLabelFormat = "0.00";
  second.addSet(Series("Old", fw::RGB(9, 9, 9), {1}, {1}));
  ASSERT_TRUE(second.load(File("chart.xml")));
  EXPECT_EQ(second.axisColor(), first.axisColor());
  EXPECT_EQ(second.labelColor(), first.labelColor());
  EXPECT_EQ(second.graphName(), "Gamma & <target>");
  EXPECT_EQ(second.xLabel(), "Input");
  EXPECT_EQ(second.yLabel(), "Output");
  EXPECT_EQ(second.tickMarks, 5);
  EXPECT_FALSE(second.showCaptions());
  EXPECT_TRUE(second.showZero());
  EXPECT_EQ(second.xTickLabelFormat, "0.00");
  // Loading has to mark the picture as out of date, or the next paint could show the old content.
  EXPECT_TRUE(second.InternalsForTesting().shouldRepaint);
  ASSERT_EQ(second.getSets().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const DataSet& a = *first.getSets()[i];
    const DataSet& b = *second.getSets()[i];
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(b.name(), a.name());
    EXPECT_EQ(b.getColor(), a.getColor());
    ASSERT_EQ(b.count(), a.count());
    for (int64_t p = 0; p < a.count(); ++p) {
      EXPECT_EQ(b.xvalue(p), a.xvalue(p));
      // Doubles are kept to 15 places.
      EXPECT_NEAR(b.yvalue(p), a.yvalue(p), 1e-15);
    }
  }
}

TEST_F(ChartDocument, TypeNameIsComparedWithoutRegardToCase) {
  GraphCanvas source;
  source.graphName("upper");
  fw::Dictionary d = source.dictValue();
  d.SetValue("objType", "GRAPHCANVAS");
  GraphCanvas chart;
  EXPECT_TRUE(LoadDictionary(chart, d));
  // The title shows that the content was really taken over, not just that load returned true.
  EXPECT_EQ(chart.graphName(), "upper");
}

TEST_F(ChartDocument, DocumentsThatAreNotWholeChartsLeaveTheChartAsItWas) {
  CountingChart& chart = TwoSeriesChart();
  // One string stands for everything dictValue reports, and it stays valid for all the cases
  // because none of them may change the chart.
  const std::string before = XMLDictionary::ExportXMLString(chart.dictValue(), false);

  GraphCanvas other;
  other.graphName("Other");
  // Title, colour and series all differ from the chart under test, so any part that slipped
  // through would change its export.
  other.axisColor(fw::RGB(200, 0, 0));
  other.addSet(Series("S", fw::RGB(1, 1, 1), {0}, {0}));
  const fw::Dictionary good = other.dictValue();
  const struct {
    const char* name;
    std::function<void(fw::Dictionary&)> spoil;
  } cases[] = {
      {"other objType", [](fw::Dictionary& d) { d.SetValue("objType", "other"); }},
      {"no objType", [](fw::Dictionary& d) { d.Remove("objType"); }},
      {"no tickMarks", [](fw::Dictionary& d) { d.Remove("tickMarks"); }},
      {"no sets", [](fw::Dictionary& d) { d.Remove("sets"); }},
      {"sets not a dictionary", [](fw::Dictionary& d) { d.SetValue("sets", 3); }},
      {"axesColor a text", [](fw::Dictionary& d) { d.SetValue("axesColor", "#FF"); }},
      {"series without yvalues",
       [](fw::Dictionary& d) { d.Value("sets").DictionaryValue().Value("0").DictionaryValue().Remove("yvalues"); }},
      {"series key missing",
       [](fw::Dictionary& d) {
         // Moves the only series from key "0" to "1". The number of entries is still one, but the
         // series must be numbered from "0".
         fw::Dictionary sets;
         sets.SetValue("1", d.Value("sets").DictionaryValue().Value("0"));
         d.SetValue("sets", sets);
       }},
  };
  for (const auto& c : cases) {
    fw::Dictionary spoilt;
    // Each case gets an independent copy by way of XML. Nested dictionaries are edited in place
    // through the values returned, so spoiling a plain copy could reach the good document and the
    // cases after it.
    ASSERT_TRUE(XMLDictionary::LoadXML(spoilt, XMLDictionary::ExportXMLString(good, false)));
    c.spoil(spoilt);
    EXPECT_FALSE(LoadDictionary(chart, spoilt)) << c.name;
    EXPECT_EQ(XMLDictionary::ExportXMLString(chart.dictValue(), false), before) << c.name;
  }
  EXPECT_FALSE(chart.load(File("missing.xml")));
  EXPECT_FALSE(chart.load(fw::FolderItem()));
  // The temporary stream closes at the end of this statement, so the text is on disk before load
  // reads it. Its root element is left unclosed.
  std::ofstream(folder_ / "garbage.xml") << "<xmldict><key>objType</key>";
  EXPECT_FALSE(chart.load(File("garbage.xml")));
  EXPECT_EQ(XMLDictionary::ExportXMLString(chart.dictValue(), false), before);
}

TEST_F(ChartDocument, SaveFailingBeforeTheRenameKeepsTheOldFile) {
  CountingChart& chart = TwoSeriesChart();
  chart.save(File("chart.xml"));
  const std::string old = ReadBytes((folder_ / "chart.xml").string());
  // The new title makes the next save differ from the old bytes; without it, a replaced file would
  // go unnoticed.
  chart.graphName("changed");
  // Throwing at step 3 imitates a failure once the earlier steps of the write have been done.
  fw::testing::SetAtomicWriteStepHook([](int step) {
    if (step == 3) throw fw::IOException("cannot replace the file (test)");
  });
  EXPECT_NO_THROW(chart.save(File("chart.xml")));
  EXPECT_EQ(ReadBytes((folder_ / "chart.xml").string()), old);
  // The hook is still set, so the same failure is seen one level down: SaveXML reports it as
  // false, whereas save returns without raising.
  EXPECT_FALSE(XMLDictionary::SaveXML(chart.dictValue(), File("chart.xml"), false));
  EXPECT_EQ(ReadBytes((folder_ / "chart.xml").string()), old);
}

}  // namespace
