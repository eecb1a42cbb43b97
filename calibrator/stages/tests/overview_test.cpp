// The overview stage: both panels refreshed on showing, chart first; the
// printed report's layout; printing to PDF through the scripted print
// dialog (one page, the logo and the chart as pictures, the table's hidden
// window closed and Globals::gPrinting back down whatever happened).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ShellPictures.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/dialogs.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "stages/stageOverview.h"
#include "stages_env.h"

namespace stages_test {
namespace {

class OverviewTest : public StagesTest {
 protected:
  void SetUp() override {
    StagesTest::SetUp();
    stage = &Embed(std::make_unique<stageOverview>(fw::JSONItem()));
    services->printFile = folder_ + "/report-%n.pdf";
  }
  // A page of the given width (points) with no margins.
  void UsePaper(double width) { services->defaultPrintSetup.SetPaper(width, 792, 0, 0, width, 792); }
  void PressPrint() { ClickOn(stage->profileInformation().buttonPrint()); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The number of image objects of the given pixel size in the PDF (a
  // picture with transparency comes with a mask of its size).
  static int Images(const std::string& pdf, int width, int height) {
    int n = 0;
    const std::string w = "/Width " + std::to_string(width), h = "/Height " + std::to_string(height);
    for (size_t at = pdf.find("/Subtype /Image"); at != std::string::npos; at = pdf.find("/Subtype /Image", at + 1)) {
      const size_t open = pdf.rfind("<<", at), close = pdf.find(">>", at);
      const std::string dict = pdf.substr(open, close - open);
      if (dict.find(w) != std::string::npos && dict.find(h) != std::string::npos) ++n;
    }
    return n;
  }
  int OpenWindows() const { return fw::Application::Current()->WindowCount(); }
  stageOverview* stage = nullptr;
};

TEST_F(OverviewTest, ShowingRefreshesTheChartThenTheTable) {
  std::vector<std::string> order;
  stage->profileCompare().onUpdate = [&] { order.push_back("compare"); };
  stage->profileInformation().onUpdate = [&] { order.push_back("information"); };
  // Painting the embedded stage may have drawn a first chart already (the
  // chart's canvas draws one when it has none); each showing draws anew.
  fw::Picture before = stage->profileCompare().FilledGamut();
  for (int visit = 1; visit <= 2; ++visit) {
    stage->RaiseShown();
    stage->RaiseHidden();
    ASSERT_FALSE(stage->profileCompare().FilledGamut().IsNil());
    EXPECT_FALSE(stage->profileCompare().FilledGamut().SameObject(before)) << "visit " << visit;
    before = stage->profileCompare().FilledGamut();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"compare", "information", "compare", "information"}));
  ASSERT_NE(stage->profileInformation().menuDisplay().SelectedItem(), nullptr);
  EXPECT_EQ(stage->profileInformation().menuDisplay().SelectedItem()->Text(),
            DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser"));
}

TEST_F(OverviewTest, TheReportLaysTheTableTheLogoAndTheChartOnThePage) {
  const struct {
    double page;
    int chartWidth, chartHeight;
    bool hasChart;
    double chartLeft, chartWidthOut, chartHeightOut;
  } kCases[] = {
      {612, 1000, 800, true, 300, 312, 249.6},
      {612.9, 1000, 800, true, 300, 312, 249.6},  // the width is truncated
      {300.5, 100, 50, false, 0, 0, 0},           // trunc(0.5) leaves no width
      {290, 1000, 800, false, 0, 0, 0},           // narrower than the table + 30
      {612, 0, 0, false, 0, 0, 0},                // the chart has not been drawn
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.page);
    const auto layout = stageOverview::LayoutReport(c.page, 270, 301, 121, c.chartWidth, c.chartHeight);
    EXPECT_EQ(layout.table.left, 20);
    EXPECT_EQ(layout.table.top, 50);
    ASSERT_TRUE(layout.hasLogo);
    EXPECT_EQ(layout.logo.width, 150);
    EXPECT_EQ(layout.logo.height, 60);
    EXPECT_DOUBLE_EQ(layout.logo.left, c.page - 150);
    EXPECT_EQ(layout.logo.top, 0);
    EXPECT_EQ(layout.hasChart, c.hasChart);
    if (c.hasChart) {
      EXPECT_EQ(layout.chart.left, c.chartLeft);
      EXPECT_EQ(layout.chart.top, 80);
      EXPECT_EQ(layout.chart.width, c.chartWidthOut);
      EXPECT_DOUBLE_EQ(layout.chart.height, c.chartHeightOut);
    }
  }
}

TEST_F(OverviewTest, PrintingWritesOnePageWithTheLogoAndTheChart) {
  UsePaper(612);
  stage->RaiseShown();
  const fw::Picture chart = stage->profileCompare().FilledGamut();
  // The comparison's chart at the display's scale (1 here): its canvas, 404 × 400.
  ASSERT_FALSE(chart.IsNil());
  EXPECT_EQ(chart.Width(), 404);
  EXPECT_EQ(chart.Height(), 400);
  const fw::Picture logo = MVLogo();
  ASSERT_FALSE(logo.IsNil()) << "installed with the resources";
  EXPECT_EQ(logo.Width(), 301);
  EXPECT_EQ(logo.Height(), 121);
  const int windows = OpenWindows();
  services->ClearTranscript();
  PressPrint();
  EXPECT_FALSE(Globals::gPrinting);
  EXPECT_EQ(OpenWindows(), windows) << "the table's window is closed";
  ASSERT_EQ(services->Transcript().size(), 1u);
  EXPECT_EQ(services->Transcript()[0].kind, "print");
  const std::string pdf = Read(folder_ + "/report-1.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Count 1"), std::string::npos) << "one page";
  EXPECT_GT(Images(pdf, logo.Width(), logo.Height()), 0);
  EXPECT_GT(Images(pdf, chart.Width(), chart.Height()), 0);

  // Again: a separate table window, closed again.
  PressPrint();
  EXPECT_EQ(OpenWindows(), windows);
  EXPECT_FALSE(Read(folder_ + "/report-2.pdf").empty());
}

TEST_F(OverviewTest, CancelPrintsNothingAndANarrowPageHasNoChart) {
  stage->RaiseShown();
  const fw::Picture chart = stage->profileCompare().FilledGamut();
  const int windows = OpenWindows();
  services->QueueDialogAnswer("Cancel");
  PressPrint();
  EXPECT_EQ(OpenWindows(), windows);
  EXPECT_FALSE(Globals::gPrinting);
  EXPECT_TRUE(Read(folder_ + "/report-1.pdf").empty());

  UsePaper(290);
  PressPrint();
  EXPECT_EQ(OpenWindows(), windows);
  const std::string pdf = Read(folder_ + "/report-1.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_GT(Images(pdf, 301, 121), 0);
  EXPECT_EQ(Images(pdf, chart.Width(), chart.Height()), 0);
}

}  // namespace
}  // namespace stages_test
