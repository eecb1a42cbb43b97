// Printing through the scripted print service: each job is a PDF, which
// pdftoppm renders at 72 dpi (one pixel a point) for pixel probes.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>

#include "fw/dialogs.h"
#include "fw/files.h"
#include "fw/services.h"
#include "richtext/richtext.h"
#include "test_world/world.h"

// POSIX leaves it to the program to declare this variable. posix_spawnp takes it below, so that
// pdftoppm runs in the same environment as the test.
extern char** environ;

namespace {

using ftc::FTDocument;
using ftc::FTStyleRun;

// pdftoppm -r 72 -png FILE PREFIX; false when it could not run.
bool RenderPages(const std::string& pdf, const std::string& prefix) {
  // The strings live in args and argv holds bare pointers into them, so args must be complete
  // before argv is filled and stay unchanged until the spawn. The null pointer marks the end of
  // the list.
  std::vector<std::string> args = {"pdftoppm", "-r", "72", "-png", pdf, prefix};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  // The program is looked up on the PATH. The call returns an error number directly, so any value
  // but 0 means that no child was started and there is nothing to wait for.
  if (posix_spawnp(&pid, "pdftoppm", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit code has a meaning only if the child ended by itself, so WIFEXITED is asked first; a
  // child killed by a signal counts as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// All three channels must be under half, so a pale grey from a smoothed glyph edge does not count
// as ink, and neither does a pure red.
bool Dark(fw::Color c) { return c.red < 128 && c.green < 128 && c.blue < 128; }

class PrintTest : public ::testing::Test {
 protected:
  // It returns void because the ASSERT macros leave the function with a plain return. A fatal
  // failure inside therefore ends only that resolution's pass.
  void PrintAndProbe(int dpi);
  test_world::World world_;
};

TEST_F(PrintTest, PagesCarryTheTextInsideTheMarginsAndTheHooksMarkAtItsScaledPlace) {
  for (int dpi : {72, 300}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    PrintAndProbe(dpi);
  }
}

// A page range chosen in the print dialog: only its pages are printed, one
// sheet each, and the hook is called for those pages alone.
TEST_F(PrintTest, OnlyThePagesOfTheChosenRangeArePrinted) {
  FTDocument d;
  for (int section = 0; section < 3; ++section) {
    // The break sits on an empty paragraph of its own before every section but the first: three
    // sections, two breaks, three pages.
    if (section > 0) d.addNewParagraph().setPageBreak(true);
    FTStyleRun run;
    run.font("Liberation Sans");
    run.changeSize(14);
    run.setText("Section " + std::to_string(section + 1));
    d.addNewParagraph().addObject(run);
  }
  ASSERT_EQ(d.pageCount(), 3);
  const struct {
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> pages;  // the pages printed, from 0
  } cases[] = {{{}, {0, 1, 2}}, {{{2, 3}}, {1, 2}}, {{{1, 1}, {3, 3}}, {0, 2}}, {{{3, 9}}, {2}}};
  // Ranges count pages from 1 and include both ends, while the expected pages count from 0: {2, 3}
  // gives {1, 2}. No range prints everything, and {3, 9} is cut to the one page that exists, index
  // 2.
  int n = 0;
  for (const auto& c : cases) {
    const std::string pdf = world_.Folder() + "/range-" + std::to_string(++n) + ".pdf";
    world_.Services().printFile = pdf;
    world_.Services().printPageRanges = c.ranges;
    std::vector<int> hookPages;
    {
      // The inner block destroys the job before pdftoppm opens its file.
      auto job = fw::OpenPrinterDialog(nullptr);
      ASSERT_TRUE(job);
      const int printed =
          ftc::Print(d, *job, 1.0, [&](const FTDocument&, fw::Graphics&, const ftc::FTPage& page, bool, double) {
            hookPages.push_back(page.getAbsolutePage());
          });
      EXPECT_EQ(printed, static_cast<int>(c.pages.size())) << n;
      EXPECT_EQ(job->PageCount(), static_cast<int>(c.pages.size())) << n;
    }
    EXPECT_EQ(hookPages, c.pages) << n;
    const std::string prefix = world_.Folder() + "/range-" + std::to_string(n);
    ASSERT_TRUE(RenderPages(pdf, prefix)) << "pdftoppm (poppler-utils) is needed";
    // pdftoppm numbers the sheets of the PDF from 1, whatever pages of the document they hold. For
    // the ranges 1-1 and 3-3 there must be a sheet 2 and no sheet 3.
    EXPECT_TRUE(fw::FolderItem(prefix + "-" + std::to_string(c.pages.size()) + ".png").Exists()) << n;
    EXPECT_FALSE(fw::FolderItem(prefix + "-" + std::to_string(c.pages.size() + 1) + ".png").Exists()) << n;
  }
  world_.Services().printPageRanges.clear();
}

// Prints three sections at the given resolution, then probes the pages rendered at 72 dpi. One
// pixel is then one point at either print resolution, so the same coordinates serve both passes.
void PrintTest::PrintAndProbe(int dpi) {
  FTDocument d;
  d.setTopMargin(0.8);
  d.setBottomMargin(0.8);
  d.setLeftMargin(0.8);
  d.setRightMargin(0.8);
  for (int section = 0; section < 3; ++section) {
    if (section > 0) d.addNewParagraph().setPageBreak(true);
    for (int line = 0; line < 6; ++line) {
      auto& p = d.addNewParagraph();
      FTStyleRun run;
      run.font("Liberation Sans");
      run.changeSize(14);
      run.setText("Section " + std::to_string(section + 1) + " line " + std::to_string(line + 1) +
                  ": the measured values of the display, long enough to wrap at the right margin of the page");
      p.addObject(run);
    }
  }
  const int modelPages = d.pageCount();
  ASSERT_EQ(modelPages, 3);

  fw::PrinterSetup setup;
  setup.SetPaper(612, 792, 0, 0, 612, 792);  // letter, printable to its edges
  setup.SetMaxHorizontalResolution(dpi);
  setup.SetMaxVerticalResolution(dpi);
  // The scale is worked out from this value, so the maximum set above must have become the actual
  // resolution. At 300 dpi the scale is 300 / 72, and the 612-point sheet is 2550 dots wide.
  ASSERT_EQ(setup.HorizontalResolution(), dpi);
  const double scale = setup.HorizontalResolution() / 72.0;
  const std::string folder = world_.Folder();
  world_.Services().printFile = folder + "/report-" + std::to_string(dpi) + ".pdf";
  std::vector<int> hookPages;
  std::vector<double> hookWidths;
  {
    auto job = fw::OpenPrinterDialog(&setup);
    ASSERT_TRUE(job);
    const int printed = ftc::Print(d, *job, scale,
                                   [&](const FTDocument&, fw::Graphics& g, const ftc::FTPage& page, bool printing,
                                       double s) {
                                     EXPECT_TRUE(printing);
                                     hookPages.push_back(page.getAbsolutePage());
                                     hookWidths.push_back(g.Width());
                                     // A 20-point square 10 points from the top right, in dots.
                                     const int o = static_cast<int>(10 * s);
                                     g.SetDrawingColor(fw::RGB(0, 0, 0));
                                     // At 72 dpi the square covers x 582 to 602 and y 10 to 30. At
                                     // 300 dpi the offset of 41.67 dots is truncated to 41, which
                                     // moves the mark by less than a point.
                                     g.FillRectangle(g.Width() - o - 20 * s, o, 20 * s, 20 * s);
                                   });
    EXPECT_EQ(printed, modelPages);
  }
  EXPECT_EQ(hookPages, (std::vector<int>{0, 1, 2}));
  for (double w : hookWidths) EXPECT_NEAR(w, 612 * scale, 0.01);

  const std::string prefix = folder + "/page" + std::to_string(dpi);
  ASSERT_TRUE(RenderPages(folder + "/report-" + std::to_string(dpi) + ".pdf", prefix))
      << "pdftoppm (poppler-utils) is needed";
  int pages = 0;
  // The loop ends at the first missing number; the count is compared with the model's after it, so
  // a run without any image fails there.
  for (int n = 1;; ++n) {
    fw::FolderItem png(prefix + "-" + std::to_string(n) + ".png");
    if (!png.Exists()) break;
    ++pages;
    fw::Picture page = fw::Picture::Open(png);
    ASSERT_EQ(page.Width(), 612);
    ASSERT_EQ(page.Height(), 792);
    // The mark: inside it dark, just outside white.
    EXPECT_TRUE(Dark(page.Pixel(612 - 10 - 10, 20))) << n;
    // The two white probes are at x 577 and x 607, five pixels off either side of the mark, which
    // shows that its size was scaled as well as its place.
    EXPECT_FALSE(Dark(page.Pixel(612 - 10 - 25, 20))) << n;
    EXPECT_FALSE(Dark(page.Pixel(612 - 5, 20))) << n;
    // The text: dark pixels only inside the margins (the mark aside), some
    // of them near the left margin and near the right one (wrapped lines).
    int inside = 0, outside = 0, nearLeft = 0, nearRight = 0;
    for (int y = 0; y < 792; ++y) {
      for (int x = 0; x < 612; ++x) {
        // This corner is a little larger than the mark and lies wholly above the top margin, so
        // skipping it hides no body text.
        if (y < 40 && x > 560) continue;  // the mark
        if (!Dark(page.Pixel(x, y))) continue;
        // The margin of 0.8 inches is 57.6 points; 57 lets in the pixel that the margin line cuts
        // through.
        const bool in = x >= 57 && x <= 612 - 57 && y >= 57 && y <= 792 - 57;
        (in ? inside : outside)++;
        if (in && x < 70) ++nearLeft;
        // The column ends at 554.4 points, so ink beyond 480 means that lines are filled towards
        // the right margin before they wrap.
        if (in && x > 480) ++nearRight;
      }
    }
    EXPECT_GT(inside, 500) << n;
    EXPECT_EQ(outside, 0) << n;
    EXPECT_GT(nearLeft, 0) << n;
    EXPECT_GT(nearRight, 0) << n;
  }
  EXPECT_EQ(pages, modelPages);
}

}  // namespace
