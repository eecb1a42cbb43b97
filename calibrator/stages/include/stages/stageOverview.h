// The overview stage, the last of the flow: the gamut comparison chart
// beside the results table, both refreshed each time the stage slides in
// (chart first). The table's print button prints a one-page report: the
// display-information window at (20, 50), the logo at half size in the top
// right corner and the chart from the table's right edge + 30 to the page's
// right edge at top 80, its aspect kept. Reads and writes no flow data.
#pragma once

#include "fw/json.h"
#include "overview/overviewCompare.h"
#include "overview/overviewInformation.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"

class Information;

namespace fw {
class Graphics;
}

class stageOverview : public TavrelUI::OmbrixStageContainer {
 public:
  stageOverview();
  explicit stageOverview(const fw::JSONItem& data);

  // Where the report's pieces go on a page `pageWidth` points wide, with a
  // table window `tableWidth` points wide, for pictures of the given pixel
  // sizes. No chart when chartWidth is 0 or the page leaves it no width.
  struct Box {
    double left = 0, top = 0, width = 0, height = 0;
  };
  struct ReportLayout {
    Box table, logo, chart;
    bool hasLogo = false, hasChart = false;
  };
  static ReportLayout LayoutReport(double pageWidth, int tableWidth, int logoWidth, int logoHeight, int chartWidth,
                                   int chartHeight);

  // Draws the report onto a page: the table window (hidden, prepared for
  // paper) at (20, 50), the logo and the chart when there is one, with
  // Globals::gPrinting set while it draws.
  static void DrawReport(fw::Graphics& page, Information& table, const fw::Picture& chart);

  TavrelUI::OmbrixHeaderLarge& header() const { return *header_; }
  overviewCompare& profileCompare() const { return *profileCompare_; }
  overviewInformation& profileInformation() const { return *profileInformation_; }

 protected:
  void Event_Shown() override;

 private:
  void build();
  void profileInformation_PrintPressed(overviewInformation& sender);

  TavrelUI::OmbrixHeaderLarge* header_ = nullptr;
  overviewCompare* profileCompare_ = nullptr;
  overviewInformation* profileInformation_ = nullptr;
};
