// The report window's behaviour over a full result: the reference captions
// and boxes (one rebuild per toggle, the tab kept), the section views' zoom
// and pointer by their panels' modes, and printing to PDF through the
// scripted print service at 72 and 300 dpi, the pages rendered and probed
// for their furniture and for the room between headings and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <variant>
#include <memory>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "colour/math_utils.h"
#include "fw/date.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "fw/xml.h"
#include "printed_pages.h"
#include "report_fixtures.h"
#include "richtext/richtext.h"
#include "test_world/world.h"

namespace {

using printed_pages::DarkIn;
using printed_pages::RuleIn;

class ReportViewsTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "two-displays.json", .tracker = true}; }
  void SetUp() override {
    WorldTest::SetUp();
    globals::gMath = std::make_shared<MathUtils>();
    globals::gbFirstPage = false;
    wndReport::Application() = {};
    report = wndReport::Instance();
    report->SetDocument(std::make_shared<fw::XmlDocument>(fw::XmlDocument::Parse(report_fixtures::FullV2())));
    report->FillAll(true, true, true, true, true, true, true, true);
    report->Show();
    fw::testing::ProcessEvents();
    report->calls.clear();
  }
  void TearDown() override {
    report->openprev = true;
    report->Close();
    report.reset();
    wndReport::Application() = {};
    globals::gMath.reset();
    globals::gbFirstPage = false;
    globals::Displayname.clear();
    WorldTest::TearDown();
  }
  int Rebuilds() const {
    return static_cast<int>(std::count_if(report->calls.begin(), report->calls.end(),
                                          [](const std::string& c) { return c.rfind("FillAll", 0) == 0; }));
  }
  // Prints through the scripted service with a set-up of this resolution;
  // the rendered pages (72 dpi, one pixel a point).
  std::vector<fw::Picture> Print(int dpi, const std::string& name) {
    setup.SetPaper(612, 792, 0, 0, 612, 792);  // letter, printable to its edges
    setup.SetMaxHorizontalResolution(dpi);
    setup.SetMaxVerticalResolution(dpi);
    wndReport::Application().pageSetup = [this] { return &setup; };
    const std::string pdf = world().Folder() + "/" + name + ".pdf";
    world().Services().printFile = pdf;
    report->PrintReports();
    std::vector<fw::Picture> pages = printed_pages::Render(pdf, world().Folder() + "/" + name);
    EXPECT_FALSE(pages.empty()) << "pdftoppm (poppler-utils) is needed";
    return pages;
  }
  std::shared_ptr<wndReport> report;
  fw::PrinterSetup setup;
};

// The build selects the first tab, which was selected already: the view it
// shows must be laid out and drawn all the same, not only after a switch.
TEST_F(ReportViewsTest, TheFirstTabIsDrawnAsTheReportOpens) {
  ASSERT_EQ(report->tabs().TabValue(), 0);
  ASSERT_TRUE(report->GammutText().Visible());
  const std::string png = world().Folder() + "/first-tab.png";
  ASSERT_TRUE(fw::testing::GrabToPNG(*report, png));
  const fw::Picture shot = fw::Picture::Open(fw::FolderItem(png));
  ASSERT_TRUE(shot);
  // The grab is at the screen's scale, with any menu bar above the content.
  const int s = shot.Width() / report->Width();
  ASSERT_GE(s, 1);
  const int top = shot.Height() - report->Height() * s;
  const fw::Rect view = report->GammutText().Bounds();
  std::set<uint32_t> colours;
  for (int y = view.top; y < view.top + view.height; y += 3)
    for (int x = view.left; x < view.left + view.width; x += 3) {
      const fw::Color c = shot.Pixel(x * s, y * s + top);
      colours.insert((uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue);
    }
  // An empty view is one fill and its bars; the chromaticity chart has hundreds.
  EXPECT_GT(colours.size(), 100u);
}

TEST_F(ReportViewsTest, ACaptionOrABoxTogglesOnceAndRebuildsOnceKeepingTheTab) {
  report->tabs().SetTabValue(4);
  fw::testing::ProcessEvents();
  report->calls.clear();
  const struct {
    const char* caption;
    const char* box;
    const char* flags;
  } rows[] = {{"NTSCText", "NTSCchkbx", "01000011"},       {"sRGBText", "sRGBchkbx", "01000011"},
              {"AdobeRGBText", "AdobeRGBchkbx", "01000011"}, {"DCIP3Text", "DCIP3chkbx", "01000011"},
              {"Rec2020Text", "Rec2020chkbx", "01000011"},   {"ACESAP1Text", "ACESAP1chkbx", "01000011"},
              {"ACESAP0Text", "ACESAP0chkbx", "01000011"},   {"DavinciText", "Davincichkbx", "01000011"},
              {"gamma22text", "gamma22chkbx", "00100011"},   {"gamma18text", "gamma18chkbx", "00100011"}};
  for (const auto& r : rows) {
    auto& box = *report->Find<fw::CheckBox>(r.box);
    const bool before = box.Value();
    report->calls.clear();
    // The press the caption label's own event delivers; it never takes the press.
    EXPECT_FALSE(report->Find<fw::Label>(r.caption)->onMouseDown(2, 2)) << r.caption;
    EXPECT_EQ(box.Value(), !before) << r.caption;
    EXPECT_EQ(report->calls, std::vector<std::string>{std::string("FillAll ") + r.flags}) << r.caption;
    if (r.flags[1] == '1' && std::string(r.box) != "sRGBchkbx") continue;
    box.SetValue(before);  // the box itself: the same one rebuild
    EXPECT_EQ(Rebuilds(), 2) << r.box;
  }
  EXPECT_EQ(report->tabs().TabValue(), 4);
  EXPECT_EQ(report->PagePanel1().Value(), 4);
}

TEST_F(ReportViewsTest, ClicksZoomByQuartersAndThePointerFollowsTheMode) {
  ftc::FormattedText& gamut = report->GammutText();
  ftc::FormattedText& tone = report->ToneText();
  ZoomPanel& zoom = report->zpGammut();
  report->View_MouseMove(gamut, 5, 5);
  EXPECT_EQ(gamut.Cursor(), fw::MouseCursor::Arrow);
  report->View_SingleClick(gamut, 5, 5);
  EXPECT_DOUBLE_EQ(gamut.getDisplayScale(), 1.0) << "actual size does not zoom";

  fw::testing::Click(zoom.btnZoomIn());
  ASSERT_EQ(zoom.ZoomValue(), 1);
  EXPECT_DOUBLE_EQ(gamut.getDisplayScale(), 1.0) << "choosing a mode keeps the scale";
  report->View_MouseMove(gamut, 5, 5);
  EXPECT_EQ(gamut.Cursor(), fw::MouseCursor::MagnifierPlus);
  for (double expected : {1.25, 1.5, 1.75, 2.0}) {
    report->View_SingleClick(gamut, 0, 0);
    EXPECT_DOUBLE_EQ(gamut.getDisplayScale(), expected);
  }
  EXPECT_DOUBLE_EQ(tone.getDisplayScale(), 1.0) << "the other views keep theirs";
  EXPECT_DOUBLE_EQ(report->ft().getDisplayScale(), 1.0) << "the printable document is never scaled";

  // A tab switch keeps the scale.
  report->tabs().SetTabValue(1);
  report->tabs().SetTabValue(0);
  fw::testing::ProcessEvents();
  EXPECT_DOUBLE_EQ(gamut.getDisplayScale(), 2.0);

  fw::testing::Click(zoom.btnZoomOut());
  report->View_MouseMove(gamut, 5, 5);
  EXPECT_EQ(gamut.Cursor(), fw::MouseCursor::MagnifierMinus);
  for (double expected : {1.75, 1.5, 1.25, 1.0, 1.0}) {
    report->View_SingleClick(gamut, 0, 0);
    EXPECT_DOUBLE_EQ(gamut.getDisplayScale(), expected);
  }
  fw::testing::Click(zoom.btnZoomIn());
  report->View_SingleClick(gamut, 0, 0);
  EXPECT_DOUBLE_EQ(gamut.getDisplayScale(), 1.25) << "no step below 1.0 was kept";
  fw::testing::Click(zoom.btnZoomNone());
  EXPECT_DOUBLE_EQ(gamut.getDisplayScale(), 1.0) << "actual size at once";
  report->View_MouseMove(gamut, 5, 5);
  EXPECT_EQ(gamut.Cursor(), fw::MouseCursor::Arrow);
  // Every view has its own panel.
  for (ftc::FormattedText* view : report->SectionViews()) EXPECT_EQ(&report->ViewOf(report->ZoomPanelOf(*view)), view);
}

TEST_F(ReportViewsTest, TheGamutViewsBarsShowOnceTakenAndTheExportHoldsTheSectionsInOrder) {
  EXPECT_TRUE(report->FTScrollbar3().Visible());
  EXPECT_TRUE(report->FTScrollbar4().Visible());
  const std::string path = world().Folder() + "/export";
  world().Services().QueueDialogAnswer(path);
  report->SaveReports();
  const std::optional<std::string> rtf = fw::ReadFile(path + ".rtf");
  ASSERT_TRUE(rtf);
  // Each section's first text (the one after each page break) in document order.
  std::vector<std::string> starts;
  bool sectionStart = true;
  for (const auto& p : report->ft().getDoc().paragraphs()) {
    sectionStart = sectionStart || p->pageBreak();
    if (!sectionStart || p->objects().empty() || !std::holds_alternative<ftc::FTStyleRun>(p->objects().front()))
      continue;
    const std::string text = std::get<ftc::FTStyleRun>(p->objects().front()).text();
    if (text.empty()) continue;
    starts.push_back(text);
    sectionStart = false;
  }
  ASSERT_GE(starts.size(), 6u);
  size_t at = 0;
  for (const std::string& text : starts) {
    const size_t next = rtf->find(text.substr(0, std::min<size_t>(text.size(), 30)), at);
    ASSERT_NE(next, std::string::npos) << text;
    at = next + 1;
  }
  for (const char* heading : {"Color Gamut Of Display", "Tone Response", "Color Accuracy", "Monitor Rating"})
    EXPECT_NE(rtf->find(heading), std::string::npos) << heading;
  size_t breaks = 0;
  for (size_t p = rtf->find("\\page"); p != std::string::npos; p = rtf->find("\\page", p + 1))
    breaks += !std::isalpha(static_cast<unsigned char>((*rtf)[p + 5]));
  EXPECT_GE(breaks, 5u);
}

TEST_F(ReportViewsTest, TheFooterDateHasNoLeadingZeros) {
  fw::Date date;
  ASSERT_TRUE(fw::ParseSQLDateTime("2024-03-08 09:05:00", date));
  EXPECT_EQ(wndReport::FooterText("Studio Left", date), "Display Name: Studio Left" + std::string(12, ' ') +
                                                             "Date: 2024-3-8");
  ASSERT_TRUE(fw::ParseSQLDateTime("2025-12-31 23:00:00", date));
  EXPECT_EQ(wndReport::FooterText("", date), "Display Name: " + std::string(12, ' ') + "Date: 2025-12-31");
}

TEST_F(ReportViewsTest, PrintedPagesCarryTheFurnitureAtBothResolutions) {
  const int expectedPages = report->ft().getDoc().pageCount();
  int breaks = 0;
  for (const auto& p : report->ft().getDoc().paragraphs()) breaks += p->pageBreak();
  ASSERT_GT(breaks, 0);
  ASSERT_GE(expectedPages, breaks + 1) << "every section starts a page";
  for (int dpi : {72, 300}) {
    const std::vector<fw::Picture> pages = Print(dpi, "print" + std::to_string(dpi));
    ASSERT_EQ(static_cast<int>(pages.size()), expectedPages) << dpi;
    // o = 10 or 41 dots: 10 points either way, to within a point.
    for (size_t n = 0; n < pages.size(); ++n) {
      const fw::Picture& p = pages[n];
      const int W = p.Width(), H = p.Height();
      EXPECT_GT(DarkIn(p, W - 120, 0, W - 8, 40), 20) << "the logo top right, page " << n + 1 << " at " << dpi;
      EXPECT_EQ(DarkIn(p, W - 8, 0, W, 40), 0) << "the logo ends o from the edge";
      EXPECT_GT(DarkIn(p, 10, 8, 120, 22), 10) << "the title, page " << n + 1;
      EXPECT_TRUE(RuleIn(p, 20, 50, 12, W - 12)) << "the top rule, page " << n + 1 << " at " << dpi;
      EXPECT_TRUE(RuleIn(p, H - 60, H - 20, 12, W - 12)) << "the bottom rule, page " << n + 1 << " at " << dpi;
      EXPECT_GT(DarkIn(p, W - 45, H - 25, W - 9, H - 5), 5) << "p. N, page " << n + 1 << " at " << dpi;
      EXPECT_GT(DarkIn(p, 10, H - 25, 200, H - 5), 30) << "the footer, page " << n + 1 << " at " << dpi;
    }
  }
  EXPECT_EQ(std::count(report->calls.begin(), report->calls.end(), "FillAll 01111111"), 2);
}

TEST_F(ReportViewsTest, PrintingIsTheSameAtAnyZoomAndACancelledSetupStillRebuilds) {
  const std::vector<fw::Picture> before = Print(72, "before");
  fw::testing::Click(report->zpGammut().btnZoomIn());
  report->View_SingleClick(report->GammutText(), 0, 0);
  report->View_SingleClick(report->GammutText(), 0, 0);
  const std::vector<fw::Picture> after = Print(72, "after");
  ASSERT_EQ(before.size(), after.size());
  ASSERT_FALSE(before.empty());
  for (size_t n = 0; n < before.size(); ++n) {
    ASSERT_EQ(before[n].Width(), after[n].Width());
    int differing = 0;
    for (int y = 0; y < before[n].Height(); y += 2)
      for (int x = 0; x < before[n].Width(); x += 2) differing += before[n].Pixel(x, y) != after[n].Pixel(x, y);
    EXPECT_EQ(differing, 0) << "page " << n + 1;
  }
  EXPECT_DOUBLE_EQ(report->GammutText().getDisplayScale(), 1.5) << "the rebuild keeps the scale";

  // A cancelled page set-up prints nothing, and the report is rebuilt all the
  // same, on the tab the person chose.
  wndReport::Application().pageSetup = [] { return static_cast<fw::PrinterSetup*>(nullptr); };
  const std::string pdf = world().Folder() + "/none.pdf";
  world().Services().printFile = pdf;
  report->calls.clear();
  report->tabs().SetTabValue(3);
  report->PrintReports();
  EXPECT_FALSE(fw::FolderItem(pdf).Exists());
  EXPECT_EQ(report->calls, (std::vector<std::string>{"PrintReports", "FillAll 01111111"}));
  EXPECT_EQ(report->tabs().TabValue(), 3);
  EXPECT_EQ(report->PagePanel1().Value(), report->GetPanelID());
}

// The pages chosen in the printer dialog are the pages printed, each with
// its own page number.
TEST_F(ReportViewsTest, OnlyThePagesChosenInThePrinterDialogArePrinted) {
  ASSERT_GE(report->ft().getDoc().pageCount(), 4);
  world().Services().printPageRanges = {{2, 3}};
  const std::vector<fw::Picture> pages = Print(72, "range");
  world().Services().printPageRanges.clear();
  EXPECT_EQ(pages.size(), 2u);
  const std::vector<std::string> texts = printed_pages::Texts(world().Folder() + "/range.pdf");
  ASSERT_EQ(texts.size(), 2u) << "pdftotext (poppler-utils) is needed";
  EXPECT_NE(texts[0].find("p. 2"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("p. 3"), std::string::npos) << texts[1];
}

TEST_F(ReportViewsTest, TheChosenTabStaysAfterPrinting) {
  for (const int tab : {4, 2}) {
    report->tabs().SetTabValue(tab);
    const int section = report->GetPanelID();
    Print(72, "tab" + std::to_string(tab));
    EXPECT_EQ(report->tabs().TabValue(), tab);
    EXPECT_EQ(report->GetPanelID(), section);
    EXPECT_EQ(report->PagePanel1().Value(), section);
  }
}

// In print each section's table or chart keeps off the heading above it:
// blank rows between the heading's last ink and the picture's top line.
TEST_F(ReportViewsTest, PrintedHeadingsKeepOffThePictureBelowThem) {
  const std::vector<fw::Picture> pages = Print(72, "headings");
  ASSERT_GE(pages.size(), 13u);
  int framed = 0;
  for (size_t n = 0; n < pages.size(); ++n) {
    const fw::Picture& p = pages[n];
    // The picture's top line: the first rule under the page's own top rule.
    int top = -1;
    for (int y = 45; y < p.Height() / 2 && top < 0; ++y)
      if (RuleIn(p, y, y + 1, 60, 400)) top = y;
    if (top < 0) continue;  // the chromaticity chart has no frame
    ++framed;
    int blank = 0;
    while (blank < top - 45 && DarkIn(p, 50, top - 1 - blank, 400, top - blank) == 0) ++blank;
    EXPECT_GE(blank, 5) << "page " << n + 1 << ": the picture's top line at " << top;
  }
  EXPECT_EQ(framed, static_cast<int>(pages.size()) - 1) << "every page but the gamut's";
}

}  // namespace
