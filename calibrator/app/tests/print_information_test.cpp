// Printing the display information to PDF, offscreen: one page with the
// information window, the logo at half size and, while the classic wizard
// shows the profile overview, its chart; pixel probes at each rectangle on
// a copy of the page drawn beside the PDF.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "fw/application.h"
#include "fw/dialogs.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "image_testing/tiff_writer.h"
#include "infowindows/Information.h"
#include "mainwindow/AppDialog.h"
#include "shell_env.h"
#include "test_world/temp_path.h"
#include "wizardpages/CAL_ProfileOverview.h"

namespace {

using shell_test::ShellTest;

constexpr fw::Color kWhite = fw::ColorFromHex(0xFFFFFF);
constexpr fw::Color kLogoBlue = fw::ColorFromHex(0x0000FF);
constexpr fw::Color kChartRed = fw::ColorFromHex(0xFF0000);

// A print job that draws the page into a picture, and that picture into the
// PDF job's page when it ends: the PDF is written as always, and the test
// can look at the pixels of the same page.
class PictureAndPdfJob : public fw::PrintJob {
 public:
  PictureAndPdfJob(std::unique_ptr<fw::PrintJob> pdf, fw::Picture* printed)
      : pdf_(std::move(pdf)),
        printed_(printed),
        page_(static_cast<int>(std::ceil(pdf_->Page().Width())), static_cast<int>(std::ceil(pdf_->Page().Height()))) {
    page_.GetGraphics().SetDrawingColor(kWhite);
    page_.GetGraphics().FillRectangle(0, 0, page_.Width(), page_.Height());
  }
  ~PictureAndPdfJob() override {
    pdf_->Page().DrawPicture(page_, 0, 0);
    *printed_ = page_;
  }
  fw::Graphics& Page() override { return page_.GetGraphics(); }
  void NextPage() override { pdf_->NextPage(); }
  int PageCount() const override { return pdf_->PageCount(); }

 private:
  std::unique_ptr<fw::PrintJob> pdf_;
  fw::Picture* printed_;
  fw::Picture page_;
};

class PrintingServices : public fw::ScriptedServices {
 public:
  std::unique_ptr<fw::PrintJob> OpenPrinter(const fw::PrinterSetup* setup) override {
    std::unique_ptr<fw::PrintJob> pdf = ScriptedServices::OpenPrinter(setup);
    if (!pdf) return nullptr;
    return std::make_unique<PictureAndPdfJob>(std::move(pdf), &printed);
  }
  fw::Picture printed;
};

fw::Picture Solid(int width, int height, fw::Color color) {
  fw::Picture picture(width, height);
  picture.GetGraphics().SetDrawingColor(color);
  picture.GetGraphics().FillRectangle(0, 0, width, height);
  return picture;
}

bool Near(fw::Color a, fw::Color b) {
  return std::abs(a.red - b.red) < 40 && std::abs(a.green - b.green) < 40 && std::abs(a.blue - b.blue) < 40;
}

bool AnyDarkPixel(const fw::Picture& picture, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const fw::Color c = picture.Pixel(x, y);
      if (c.red < 100 && c.green < 100 && c.blue < 100) return true;
    }
  return false;
}

int InformationWindows() {
  int count = 0;
  fw::Application* application = fw::Application::Current();
  for (int i = 0; application && i < application->WindowCount(); ++i)
    count += dynamic_cast<Information*>(application->WindowAt(i)) != nullptr;
  return count;
}

class PrintInformationTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The logo among the installed resources: 301 × 101, so that half of it
    // is truncated to 150 × 50.
    resources_ = dir_ + "/share";
    std::filesystem::create_directories(resources_);
    fw::SetApplicationFolders(dir_ + "/bin", resources_);
    // The logo is the TIFF "MVLogo.tif".
    image_testing::TiffFile logo;
    logo.width = 301;
    logo.height = 101;
    for (int i = 0; i < 301 * 101; ++i) logo.samples.insert(logo.samples.end(), {0, 0, 255});
    ASSERT_TRUE(image_testing::WriteTiff(resources_ + "/MVLogo.tif", logo));
    printing_ = std::make_shared<PrintingServices>();
    printing_->printFile = dir_ + "/page-%n.pdf";
    fw::SetDialogService(printing_);
  }
  // Shows the classic wizard on a profile overview with a 200 × 100 chart,
  // or on another page.
  void WizardOn(bool overview) {
    std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
    if (overview) {
      auto* page = dynamic_cast<CAL_ProfileOverview*>(wizard->PagePanel1().mPage[23]);
      ASSERT_NE(page, nullptr);
      page->FilledGamut = Solid(200, 100, kChartRed);
      wizard->PagePanel1().SetValue(23);
    }
    wizard->Show();
  }
  int PdfPages(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string pdf = bytes.str();
    if (pdf.rfind("%PDF-", 0) != 0) return -1;
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
  }

  // Keeps the page beside the dialog tests' pictures, for looking at.
  static void SaveForLooking(const fw::Picture& page, const std::string& name) {
    page.SaveAsPNG(fw::FolderItem((test_world::PicturesToLookAt() / (name + ".png")).string()));
  }

  std::string resources_;
  std::shared_ptr<PrintingServices> printing_;
};

TEST_F(PrintInformationTest, OnePageWithTheInformationTheLogoAndTheChart) {
  WizardOn(true);
  app_.PrintInformation();
  EXPECT_EQ(PdfPages(dir_ + "/page-1.pdf"), 1);
  const fw::Picture& page = printing_->printed;
  ASSERT_FALSE(page.IsNil());
  SaveForLooking(page, "printed-information");
  const int W = page.Width();
  const int w = Information::kWidth;
  EXPECT_FALSE(Globals::gPrinting);
  EXPECT_EQ(InformationWindows(), 0);

  // The information window at (20, 50), painted for paper: the display's
  // name and the values in black, white around them, no help button.
  EXPECT_TRUE(AnyDarkPixel(page, 20 + 5, 50 + 4, 220, 18)) << "the display name";
  EXPECT_TRUE(AnyDarkPixel(page, 20 + 144, 50 + 72, 45, 60)) << "the black luminances";
  EXPECT_TRUE(AnyDarkPixel(page, 20 + 150, 50 + 426, 98, 60)) << "the gammas";
  EXPECT_FALSE(AnyDarkPixel(page, 0, 0, 20, 400)) << "nothing left of the window";
  EXPECT_FALSE(AnyDarkPixel(page, 20 + 20, 50 + 506, 105, 20)) << "the help button is hidden";
  EXPECT_TRUE(Near(page.Pixel(20 + 5, 50 + 350), kWhite));

  // The logo at half size, truncated: 150 × 50 in the top-right corner.
  EXPECT_TRUE(Near(page.Pixel(W - 75, 25), kLogoBlue));
  EXPECT_TRUE(Near(page.Pixel(W - 149, 2), kLogoBlue));
  EXPECT_TRUE(Near(page.Pixel(W - 153, 25), kWhite));
  EXPECT_TRUE(Near(page.Pixel(W - 75, 53), kWhite));

  // The chart at (w + 30, 80), the rest of the width, its proportions kept.
  const int cw = W - w - 30;
  ASSERT_GT(cw, 4);
  const double ch = cw / 200.0 * 100.0;
  EXPECT_TRUE(Near(page.Pixel(w + 30 + cw / 2, static_cast<int>(80 + ch / 2)), kChartRed));
  EXPECT_TRUE(Near(page.Pixel(w + 30 + cw / 2, 77), kWhite));
  EXPECT_TRUE(Near(page.Pixel(w + 30 + cw / 2, static_cast<int>(80 + ch + 3)), kWhite));
  EXPECT_TRUE(Near(page.Pixel(w + 27, static_cast<int>(80 + ch / 2)), kWhite));
}

TEST_F(PrintInformationTest, AnotherWizardPagePrintsNoChart) {
  WizardOn(false);
  app_.PrintInformation();
  const fw::Picture& page = printing_->printed;
  ASSERT_FALSE(page.IsNil());
  const int W = page.Width();
  EXPECT_TRUE(Near(page.Pixel(W - 75, 25), kLogoBlue));
  for (int x = Information::kWidth + 30; x < W; x += 4)
    for (int y = 80; y < 120; y += 4) ASSERT_TRUE(Near(page.Pixel(x, y), kWhite)) << x << "," << y;
  EXPECT_TRUE(AnyDarkPixel(page, 20 + 5, 50 + 4, 220, 18));
}

TEST_F(PrintInformationTest, ACancelledPrintDialogPrintsNothing) {
  WizardOn(true);
  printing_->QueueDialogAnswer("Cancel");
  app_.PrintInformation();
  EXPECT_TRUE(printing_->printed.IsNil());
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/page-1.pdf"));
  EXPECT_FALSE(Globals::gPrinting);
  fw::testing::ProcessEvents();
  EXPECT_EQ(InformationWindows(), 0);
}

TEST_F(PrintInformationTest, TheOverviewsButtonsPrintThePageAndShowOneInformationWindow) {
  WizardOn(true);
  auto* page = dynamic_cast<CAL_ProfileOverview*>(AppDialog::Instance()->PagePanel1().mPage[23]);
  ASSERT_NE(page, nullptr);
  fw::testing::Click(page->ActionButtonPrint);
  EXPECT_EQ(PdfPages(dir_ + "/page-1.pdf"), 1);
  const fw::Picture& printed = printing_->printed;
  ASSERT_FALSE(printed.IsNil());
  const int cw = printed.Width() - Information::kWidth - 30;
  EXPECT_TRUE(Near(printed.Pixel(Information::kWidth + 30 + cw / 2, static_cast<int>(80 + cw / 4.0)), kChartRed));
  EXPECT_TRUE(AnyDarkPixel(printed, 20 + 5, 50 + 4, 220, 18)) << "the display name";

  fw::testing::Click(page->ActionButtonViewInfo);
  fw::Window* first = Globals::gInfo;
  ASSERT_NE(first, nullptr);
  fw::testing::Click(page->ActionButtonViewInfo);
  EXPECT_EQ(Globals::gInfo, first);
  EXPECT_EQ(InformationWindows(), 1);
  EXPECT_TRUE(first->Visible());
  // Closed by the user, the next click makes a new one.
  first->Close();
  fw::testing::ProcessEvents();
  EXPECT_EQ(Globals::gInfo, nullptr);
  fw::testing::Click(page->ActionButtonViewInfo);
  EXPECT_NE(Globals::gInfo, nullptr);
  EXPECT_EQ(InformationWindows(), 1);
}

TEST_F(PrintInformationTest, TheMenuHandlerPrints) {
  app_.PrintInformation();
  EXPECT_EQ(PdfPages(dir_ + "/page-1.pdf"), 1);
}

}  // namespace
