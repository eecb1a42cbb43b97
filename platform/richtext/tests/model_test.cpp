#include <gtest/gtest.h>

#include <memory>

#include "fw/exceptions.h"
#include "fw/fontmetrics.h"
#include "richtext/richtext.h"
#include "test_world/world.h"

namespace {

using ftc::FTDocument;
using ftc::FTParagraph;
using ftc::FTPicture;
using ftc::FTStyleRun;

// A picture whose rows are red up to `split`, blue from there on. (Pictures
// keep their resolution in whole dots per metre: 72 dpi reads back as 72.009.)
fw::Picture Striped(int width, int height, int split, double dpi = 72) {
  fw::Picture p(width, height, 24);
  p.SetResolution(dpi, dpi);
  fw::Graphics& g = p.GetGraphics();
  g.SetDrawingColor(fw::RGB(255, 0, 0));
  g.FillRectangle(0, 0, width, split);  // the graphics draws in pixels
  g.SetDrawingColor(fw::RGB(0, 0, 255));
  g.FillRectangle(0, split, width, height - split);
  return p;
}

class ModelTest : public ::testing::Test {
 protected:
  ModelTest() { fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>()); }
  ~ModelTest() override { fw::SetFontMetrics(nullptr); }
  static FTParagraph& Text(FTDocument& d, const std::string& text, double size = 14) {
    FTParagraph& p = d.addNewParagraph();
    FTStyleRun run(&d, true);
    run.font("Helvetica");
    run.changeSize(size);
    run.setText(text, -1);
    p.addObject(run);
    return p;
  }
  static void Picture(FTDocument& d, const fw::Picture& picture) {
    for (const fw::Picture& part : ftc::SliceForPage(d, picture))
      d.addNewParagraph().addObject(FTPicture(&d, part, true, false));
  }
  test_world::World world_{{.services = false}};
};

TEST_F(ModelTest, ParagraphsKeepTheirAttributes) {
  FTDocument d;
  EXPECT_DOUBLE_EQ(d.getPageWidth(), 8.5);
  EXPECT_DOUBLE_EQ(d.getPageHeight(), 11);
  d.setTopMargin(0.8);
  d.setBottomMargin(0.8);
  EXPECT_DOUBLE_EQ(d.getTopMargin(), 0.8);
  EXPECT_DOUBLE_EQ(d.printableHeight(), 9.4);
  FTParagraph& p = d.addNewParagraph();
  p.setBeforeSpace(0.2);
  p.setLeftMargin(1.0);
  p.setPageBreak(true);
  FTStyleRun run(&d, true);
  run.font("Liberation Sans");
  run.changeSize(16);
  run.setText("Gamut test", 5);
  p.addObject(run);
  p.addObject(FTPicture(&d, Striped(10, 20, 5), true, false));
  ASSERT_EQ(d.paragraphs().size(), 1u);
  const FTParagraph& kept = *d.paragraphs()[0];
  EXPECT_DOUBLE_EQ(kept.beforeSpace(), 0.2);
  EXPECT_DOUBLE_EQ(kept.leftMargin(), 1.0);
  EXPECT_TRUE(kept.pageBreak());
  ASSERT_EQ(kept.objects().size(), 2u);
  const auto& r = std::get<FTStyleRun>(kept.objects()[0]);
  EXPECT_EQ(r.fontName(), "Liberation Sans");
  EXPECT_DOUBLE_EQ(r.size(), 16);
  EXPECT_EQ(r.text(), "Gamut");
  EXPECT_EQ(std::get<FTPicture>(kept.objects()[1]).picture().Height(), 20);
  EXPECT_THROW(FTStyleRun().changeSize(0), fw::InvalidArgumentException);
  // A like-paragraph copies the spacing and margin, not the break.
  FTParagraph& copy = d.addNewParagraph(&kept);
  EXPECT_DOUBLE_EQ(copy.beforeSpace(), 0.2);
  EXPECT_DOUBLE_EQ(copy.leftMargin(), 1.0);
  EXPECT_FALSE(copy.pageBreak());
  d.setPageViewMode();
  EXPECT_TRUE(d.pageViewMode());
  d.setNormalViewMode();
  EXPECT_FALSE(d.pageViewMode());
}

TEST_F(ModelTest, AFontFileNamesItsFamily) {
  FTStyleRun run;
  run.font("/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf");
  EXPECT_EQ(run.fontName(), "Liberation Serif");
  EXPECT_TRUE(run.Font().bold);
  run.font("arial.ttf");
  EXPECT_EQ(run.fontName(), "Arial");
  EXPECT_FALSE(run.Font().bold);
  run.font("Nimbus Sans");
  EXPECT_EQ(run.fontName(), "Nimbus Sans");
  run.font("");
  EXPECT_EQ(run.fontName(), "System");
}

TEST_F(ModelTest, ARunOfTheDefaultStyleStartsInItsDocumentsDefaultFont) {
  FTDocument d;
  d.setDefaultFont(fw::Font{"Arial", 12});
  EXPECT_EQ(FTStyleRun(&d, true).fontName(), "Arial");
  EXPECT_EQ(FTStyleRun(&d, false).fontName(), "System");
  EXPECT_EQ(FTStyleRun(nullptr, true).fontName(), "System");
  EXPECT_EQ(FTStyleRun(&d, true).size(), 12);
}

TEST_F(ModelTest, ATallPictureIsCutOnceAtThePrintableHeight) {
  FTDocument d;
  d.setTopMargin(0.8);
  d.setBottomMargin(0.8);
  struct Case {
    int height;
    double dpi;
    std::vector<int> slices;
  } cases[] = {
      {600, 72, {600}},
      {676, 72, {676}},             // exactly the slice height (72 × 9.4, truncated): not cut
      {1000, 72, {676, 324}},
      {3000, 144, {1353, 1647}},    // the bottom part is not cut again
  };
  for (const Case& c : cases) {
    const fw::Picture picture = Striped(8, c.height, c.slices[0] - 1, c.dpi);
    auto parts = ftc::SliceForPage(d, picture);
    ASSERT_EQ(parts.size(), c.slices.size()) << c.height;
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].Height(), c.slices[i]);
      EXPECT_EQ(parts[i].Width(), 8);
      EXPECT_NEAR(parts[i].VerticalResolution(), c.dpi, 0.01);
    }
    if (parts.size() == 2) {
      // Rows unscaled: the top part ends with the last red row, the bottom
      // one starts with the first blue row.
      EXPECT_EQ(parts[0].Pixel(4, c.slices[0] - 2), fw::RGB(255, 0, 0));
      EXPECT_EQ(parts[0].Pixel(4, c.slices[0] - 1), fw::RGB(0, 0, 255));
      EXPECT_EQ(parts[1].Pixel(4, 0), fw::RGB(0, 0, 255));
    }
  }
}

TEST_F(ModelTest, SectionsWithBreaksAndAnOversizedPictureMakeTheirPages) {
  FTDocument d;
  d.setTopMargin(0.8);
  d.setBottomMargin(0.8);
  d.setLeftMargin(0.8);
  d.setRightMargin(0.8);
  // The first section starts without a break; the later ones with one.
  Text(d, "Gamut");
  Picture(d, Striped(300, 200, 100));
  d.addNewParagraph().setPageBreak(true);
  Text(d, "Tone response");
  d.addNewParagraph().setPageBreak(true);
  Text(d, "Uniformity");
  Picture(d, Striped(300, 1000, 500));  // two slices: 676 and 324 points
  const auto pages = d.paginate();
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_EQ(d.pageCount(), 5);
  for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i].getAbsolutePage(), static_cast<int>(i));
  EXPECT_EQ(pages[0].texts.at(0).text, "Gamut");
  EXPECT_EQ(pages[0].images.size(), 1u);
  EXPECT_EQ(pages[1].texts.at(0).text, "Tone response");
  EXPECT_EQ(pages[2].texts.at(0).text, "Uniformity");
  // The title's line (17.5 points) and the top slice (676 of 676.8 points)
  // do not fit one page: the slice takes the next page whole, the bottom
  // slice the last one.
  EXPECT_EQ(pages[2].images.size(), 0u);
  ASSERT_EQ(pages[3].images.size(), 1u);
  EXPECT_NEAR(pages[3].images[0].height, 676, 0.1);
  EXPECT_DOUBLE_EQ(pages[3].images[0].y, 57.6);
  ASSERT_EQ(pages[4].images.size(), 1u);
  EXPECT_NEAR(pages[4].images[0].height, 324, 0.1);
  EXPECT_DOUBLE_EQ(pages[4].images[0].sourceY, 0);
}

TEST_F(ModelTest, LinesWrapInsideTheMarginsAndRunOnToTheNextPage) {
  FTDocument d;
  FTParagraph& p = Text(d, "");
  p.setBeforeSpace(0.5);
  p.setLeftMargin(0.5);
  std::string words;
  for (int i = 0; i < 600; ++i) words += "word ";
  std::get<FTStyleRun>(const_cast<ftc::FTObject&>(p.objects()[0])).setText(words);
  // Each character is 7 points wide at 14 points, a line 17.5 points high;
  // the text column is 6.5 − 0.5 inches = 432 points: 12 words a line.
  const auto pages = d.paginate();
  size_t lines = 0;
  for (const auto& page : pages) {
    for (const auto& t : page.texts) {
      EXPECT_GE(t.x, 72 + 36);
      EXPECT_LE(t.x + 7.0 * t.text.size(), 72 + 468 + 0.01);
      EXPECT_LE(t.baseline, 11 * 72 - 72);
    }
    lines += page.texts.size();
  }
  EXPECT_EQ(lines, 50u);
  // 9 inches of 17.5-point lines, less the 0.5 inch before the paragraph:
  // 34 lines on the first page, the rest on the second.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].texts.size(), 34u);
  EXPECT_DOUBLE_EQ(pages[0].texts[0].baseline, 72 + 36 + 11.2);
  EXPECT_DOUBLE_EQ(pages[1].texts[0].baseline, 72 + 11.2);
}

TEST_F(ModelTest, PaginationAlwaysEnds) {
  FTDocument d;
  // A picture of more than two pages, never sliced, is cut at the page height.
  d.addNewParagraph().addObject(FTPicture(&d, Striped(20, 2000, 1000), true, false));
  // A word wider than the column still takes a line of its own.
  Text(d, std::string(400, 'x'));
  const auto pages = d.paginate();
  ASSERT_EQ(pages.size(), 4u);  // 648 + 648 + 648 + 56 points, then the word
  double rows = 0;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(pages[i].images.size(), 1u);
    EXPECT_LE(pages[i].images[0].height, 9 * 72);
    EXPECT_DOUBLE_EQ(pages[i].images[0].sourceY, rows);
    rows += pages[i].images[0].sourceHeight;
  }
  EXPECT_DOUBLE_EQ(rows, 2000);
  EXPECT_EQ(pages[3].texts.size(), 1u);
  // Odd geometry: margins larger than the page.
  d.setTopMargin(6);
  d.setBottomMargin(6);
  EXPECT_GE(d.paginate().size(), 1u);
}

TEST_F(ModelTest, CheckPictureSizesFitsThePictureToThePage) {
  FTDocument d;
  FTParagraph& p = d.addNewParagraph();
  p.setLeftMargin(1.0);
  p.addObject(FTPicture(&d, Striped(1000, 100, 50), true, false));
  p.addObject(FTPicture(&d, Striped(100, 100, 50), true, false));
  p.checkPictureSizes();
  const auto& big = std::get<FTPicture>(p.objects()[0]);
  EXPECT_NEAR(big.widthPoints(), (6.5 - 1.0) * 72, 1e-9);
  EXPECT_NEAR(std::get<FTPicture>(p.objects()[1]).widthPoints(), 100, 0.02);  // not scaled up
}

TEST_F(ModelTest, APrintedPictureWiderThanTheLineIsSetAtTheLinesWidth) {
  FTDocument d;
  d.setLeftMargin(0.8);
  d.setRightMargin(0.8);
  // A uniformity map of 640 × 440 pixels and a 300-pixel picture on the
  // report's page: 8.5 inches less two margins of 0.8 is 496.8 points.
  Picture(d, Striped(640, 440, 220));
  Picture(d, Striped(300, 100, 50));
  FTParagraph& indented = d.addNewParagraph();
  indented.setLeftMargin(1.0);
  indented.addObject(FTPicture(&d, Striped(640, 440, 220), true, false));
  const auto pages = d.paginate();
  std::vector<ftc::FTPage::Image> images;
  for (const auto& page : pages) images.insert(images.end(), page.images.begin(), page.images.end());
  ASSERT_EQ(images.size(), 3u);
  EXPECT_DOUBLE_EQ(images[0].x, 57.6);
  EXPECT_NEAR(images[0].width, 496.8, 1e-9);
  EXPECT_NEAR(images[0].height, 440 * 496.8 / 640, 1e-9);
  EXPECT_DOUBLE_EQ(images[0].sourceHeight, 440);  // the whole picture, scaled
  EXPECT_NEAR(images[1].width, 300, 0.05);  // a narrower one keeps its size
  EXPECT_NEAR(images[1].height, 100, 0.05);
  EXPECT_DOUBLE_EQ(images[2].x, 57.6 + 72);
  EXPECT_NEAR(images[2].x + images[2].width, 8.5 * 72 - 57.6, 1e-9);
}

}  // namespace
