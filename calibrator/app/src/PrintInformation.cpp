// Printing the display information: one page with the current display's
// information window, the maker's logo and, while the classic wizard shows
// the profile overview, its gamut chart (the page setup the application
// keeps is globals/PrintSettings.h).
#include <cmath>
#include <memory>

#include "CloseAtEnd.h"
#include "app/App.h"
#include "dialogs/ShellPictures.h"
#include "fw/dialogs.h"
#include "fw/graphics.h"
#include "globals/Globals.h"
#include "infowindows/Information.h"
#include "mainwindow/AppDialog.h"
#include "wizardpages/CAL_ProfileOverview.h"

namespace {

constexpr int kInformationLeft = 20;
constexpr int kInformationTop = 50;
constexpr double kLogoScale = 0.5;
constexpr int kChartGap = 30;
constexpr int kChartTop = 80;

// Globals::gPrinting for the time the page is drawn, also when drawing
// fails.
struct PrintingOnPaper {
  PrintingOnPaper() { Globals::gPrinting = true; }
  ~PrintingOnPaper() { Globals::gPrinting = false; }
};

// The gamut chart of the profile overview while the classic wizard shows
// it; nil otherwise.
fw::Picture ProfileOverviewChart(fw::Window* wizardWindow) {
  auto* wizard = dynamic_cast<::AppDialog*>(wizardWindow);
  if (!wizard || wizard->IsClosed()) return fw::Picture();
  auto* overview = dynamic_cast<CAL_ProfileOverview*>(wizard->PagePanel1().CurrentPage());
  return overview ? overview->FilledGamut : fw::Picture();
}

}  // namespace

void App::PrintInformation() {
  std::shared_ptr<Information> information = fw::NewWindow<Information>();
  CloseAtEnd close{*information};
  information->Hide();
  information->SetHasBackgroundColor(false);
  information->m_Help1().SetVisible(false);

  // The stored page setup is not used: the print dialog starts from the
  // printer's own.
  std::unique_ptr<fw::PrintJob> job = fw::OpenPrinterDialog(nullptr);
  const fw::Picture chart = ProfileOverviewChart(AppDialog);
  if (!job) return;

  {
    PrintingOnPaper printing;
    fw::Graphics& page = job->Page();
    const double pageWidth = page.Width();
    const int infoWidth = information->Width();
    information->DrawInto(page, kInformationLeft, kInformationTop);

    const fw::Picture logo = MVLogo();
    if (!logo.IsNil()) {
      const int logoWidth = static_cast<int>(logo.Width() * kLogoScale);
      const int logoHeight = static_cast<int>(logo.Height() * kLogoScale);
      page.DrawPicture(logo, pageWidth - logoWidth, 0, logoWidth, logoHeight, 0, 0, logo.Width(), logo.Height());
    }

    // A page too narrow to leave the chart any width prints it not at all.
    const int chartWidth = static_cast<int>(pageWidth - infoWidth - kChartGap);
    if (!chart.IsNil() && chartWidth > 0 && chart.Width() > 0) {
      const double chartHeight = static_cast<double>(chartWidth) / chart.Width() * chart.Height();
      page.DrawPicture(chart, infoWidth + kChartGap, kChartTop, chartWidth, chartHeight, 0, 0, chart.Width(),
                       chart.Height());
    }
  }
  // Ending the job prints the page.
  job.reset();
}
