/*
 * Shows a comparison panel beside an information panel and prints a one-page report when the
 * information panel asks for it. The print handler prepares a hidden table window, asks for a
 * printer and takes the chart from the comparison panel. Drawing then measures the table and the
 * pictures, has the positions worked out from those plain numbers, and puts each part on the page.
 * Two scope guards undo the temporary state, so an early return or an exception needs no cleanup
 * of its own.
 */
#include "stages/stageOverview.h"

#include <cmath>
#include <memory>

#include "infowindows/Information.h"
#include "dialogs/ShellPictures.h"
#include "fw/dialogs.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"

namespace {

constexpr int kTableLeft = 20, kTableTop = 50;
constexpr int kChartGap = 30, kChartTop = 80;

// Closes the report's hidden table window on every way out of the handler.
class ClosesWindow {
 public:
  // Holds a share of the window, so it still exists when the destructor calls Close. The pointer
  // must not be null, as the destructor uses it unchecked.
  explicit ClosesWindow(std::shared_ptr<fw::Window> window) : window_(std::move(window)) {}
  ~ClosesWindow() { window_->Close(); }
  ClosesWindow(const ClosesWindow&) = delete;
  ClosesWindow& operator=(const ClosesWindow&) = delete;

 private:
  std::shared_ptr<fw::Window> window_;
};

// Globals::gPrinting is set for as long as the page is drawn, and cleared
// however the drawing ends.
class PrintingFlag {
 public:
  // Guards must not be nested: the destructor stores false, not the earlier value, so an inner one
  // would clear the flag while the outer is still in force.
  PrintingFlag() { Globals::gPrinting = true; }
  ~PrintingFlag() { Globals::gPrinting = false; }
  PrintingFlag(const PrintingFlag&) = delete;
  PrintingFlag& operator=(const PrintingFlag&) = delete;
};

}  // namespace

stageOverview::stageOverview() { build(); }

stageOverview::stageOverview(const fw::JSONItem& data) : OmbrixStageContainer(data) { build(); }

void stageOverview::build() {
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
  header_ = &Add<TavrelUI::OmbrixHeaderLarge>("header", 20, 20, 1176, 38);
  header_->SetText(TavrelUI::Strings::Overview::Header());
  header_->SetTextColor(fw::ColorFromHex(0x000000));
  profileCompare_ = &Add<overviewCompare>("profileCompare", 20, 70, overviewCompare::kWidth, overviewCompare::kHeight);
  profileCompare_->SetHasBackgroundColor(true);
  profileCompare_->SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
  profileCompare_->SetHasShadow(true);
  profileInformation_ = &Add<overviewInformation>("profileInformation", 795, 70, overviewInformation::kWidth,
                                                  overviewInformation::kHeight);
  profileInformation_->SetHasBackgroundColor(true);
  profileInformation_->SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
  profileInformation_->SetHasShadow(true);
  profileInformation_->onPrintPressed = [this](overviewInformation& sender) {
    profileInformation_PrintPressed(sender);
  };
}

void stageOverview::Event_Shown() {
  profileCompare_->Update();
  profileInformation_->Update();
  OmbrixStageContainer::Event_Shown();
}

// Works from sizes alone, with 0 standing for a missing picture. For a page 600 wide, a table of
// 250 and a 400 x 300 chart, the chart gets 600 - 250 - 30 = 320 in width, starts at 280 and is
// 320 / 400 * 300 = 240 high.
stageOverview::ReportLayout stageOverview::LayoutReport(double pageWidth, int tableWidth, int logoWidth, int logoHeight,
                                                        int chartWidth, int chartHeight) {
  ReportLayout layout;
  // Width and height stay 0 because the table is drawn from its position only.
  layout.table = {kTableLeft, kTableTop, 0, 0};
  if (logoWidth > 0 && logoHeight > 0) {
    // The logo is halved, cut to whole units and set flush with the top right corner: 201 x 80
    // becomes 100 x 40.
    const double w = std::trunc(logoWidth * 0.5), h = std::trunc(logoHeight * 0.5);
    layout.logo = {pageWidth - w, 0, w, h};
    layout.hasLogo = true;
  }
  const double c = std::trunc(pageWidth - tableWidth - kChartGap);
  // A page narrower than the table and the gap leaves the chart no room.
  if (chartWidth > 0 && chartHeight > 0 && c > 0) {
    layout.chart = {static_cast<double>(tableWidth + kChartGap), kChartTop, c, c / chartWidth * chartHeight};
    layout.hasChart = true;
  }
  return layout;
}

void stageOverview::profileInformation_PrintPressed(overviewInformation&) {
  // Declared first so that it ends last: the page is released once the
  // table window is closed.
  std::unique_ptr<fw::PrintJob> job;
  std::shared_ptr<Information> table = fw::NewWindow<Information>();
  ClosesWindow closes(table);
  table->Hide();
  table->SetHasBackgroundColor(false);
  table->m_Help1().SetVisible(false);

  job = fw::OpenPrinterDialog(nullptr);
  const fw::Picture chart = profileCompare_->FilledGamut();
  // Without a job nothing is drawn, and the guard above still closes the table window.
  if (!job) return;

  DrawReport(job->Page(), *table, chart);
}

void stageOverview::DrawReport(fw::Graphics& g, Information& table, const fw::Picture& chart) {
  PrintingFlag printing;
  // Either picture may be empty. Its size is then passed as 0, the layout leaves its flag false,
  // and the drawing below skips it.
  const fw::Picture logo = MVLogo();
  const ReportLayout layout = LayoutReport(g.Width(), table.Width(), logo ? logo.Width() : 0, logo ? logo.Height() : 0,
                                           chart ? chart.Width() : 0, chart ? chart.Height() : 0);
  table.DrawInto(g, static_cast<int>(layout.table.left), static_cast<int>(layout.table.top));
  if (layout.hasLogo) g.DrawPicture(logo, layout.logo.left, layout.logo.top, layout.logo.width, layout.logo.height);
  if (layout.hasChart) {
    g.DrawPicture(chart, layout.chart.left, layout.chart.top, layout.chart.width, layout.chart.height);
  }
}
