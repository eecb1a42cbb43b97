// The before-and-after panes' shared core: matrix navigation, image kinds,
// dark twins, the RGB-only conversion into the working space, the display
// transform kept per profile file, and the best fit into the canvas.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "proofcore/ProofPane.h"
#include "proofcore_testing/TestProfiles.h"
#include "test_world/world.h"

namespace {

using namespace proofcore;
namespace pt = proofcore_testing;

// The selection is a pair changed in place. From grid 0 a click is expected to put the quadrant
// into both values. Inside quadrant g, part p becomes the single image at 4 × g + p, so part 2 of
// quadrant 3 is 14, with 999 as the grid.
TEST(ProofPane, MatrixNavigationMovesOneLevelPerClick) {
  struct Case {
    int64_t grid, index, quadrant, wantGrid, wantIndex;
  } cases[] = {
      {0, 0, 1, 1, 1},      // the whole matrix → quadrant 1
      {0, 7, 4, 4, 4},      // the index does not matter on the whole matrix
      {1, 1, 4, 999, 8},    // part 4 of quadrant 1: "Fabric(q1i4).jpg"
      {3, 3, 2, 999, 14},   // part 2 of quadrant 3
      {4, 4, 4, 999, 20},
      {999, 8, 3, 0, 0},    // a single image → back to the whole matrix
      {17, 5, 1, 0, 0},     // any other level too
      {0, 22, 1, 1, 1},     // after a swatch was chosen directly
  };
  // Works on copies, since the call overwrites both values and the messages need the starting
  // ones.
  for (const Case& c : cases) {
    int64_t grid = c.grid, index = c.index;
    NextMatrixSelection(grid, index, c.quadrant);
    EXPECT_EQ(grid, c.wantGrid) << c.grid << "/" << c.quadrant;
    EXPECT_EQ(index, c.wantIndex) << c.grid << "/" << c.quadrant;
  }
  // Ties the indices expected above to the name table, so that a reordered table fails here as
  // well.
  EXPECT_STREQ(SampleFileNames()[8], "Fabric(q1i4).jpg");
  EXPECT_STREQ(SampleFileNames()[14], "AdobeChurch(q3i2).jpg");
  EXPECT_STREQ(SampleFileNames()[24], "GrayRamp.jpg");
}

// The centre of a 400 × 300 canvas is (200, 150). A point exactly on the vertical middle belongs
// to the right half and one on the horizontal middle to the upper half, so the centre is in
// quadrant 2 and y = 151 is the first row below.
TEST(ProofPane, QuadrantsOfACanvas) {
  struct Case {
    double x, y;
    int64_t quadrant;
  } cases[] = {{100, 100, 1}, {300, 100, 2}, {100, 200, 3}, {300, 200, 4}, {200, 150, 2}, {0, 151, 3}};
  for (const Case& c : cases) EXPECT_EQ(QuadrantAt(c.x, c.y, 400, 300), c.quadrant) << c.x << "," << c.y;
}

// Extensions are compared without regard to letter case, and a name with no dot is not taken for
// an extension: "jpg" is unknown.
TEST(ProofPane, ImageKindsByExtension) {
  struct Case {
    const char* name;
    ImageKind kind;
  } cases[] = {{"a.tif", ImageKind::kTIFF},   {"a.TIFF", ImageKind::kTIFF},  {"a.jpg", ImageKind::kJPEG},
               {"a.JPEG", ImageKind::kJPEG},  {"a.jpe", ImageKind::kJPEG},   {"a.png", ImageKind::kPNG},
               {"a.heic", ImageKind::kSystem}, {"a.cr3", ImageKind::kSystem}, {"a.NEF", ImageKind::kSystem},
               {"a.bmp", ImageKind::kUnknown}, {"jpg", ImageKind::kUnknown},  {"", ImageKind::kUnknown}};
  for (const Case& c : cases) EXPECT_EQ(KindOfImageFile(c.name), c.kind) << c.name;
}

// Also fixes the edges: an upper-case ending comes back in lower case, one of two endings is
// replaced, and a name that is nothing but the ending still has a twin. An empty string stands for
// no twin.
TEST(ProofPane, DarkTwinReplacesOnlyTheFileNamesFinalJpg) {
  struct Case {
    const char* path;
    const char* twin;
  } cases[] = {
      {"/d/Proof/Yellow.jpg", "/d/Proof/Yellow_dark.jpg"},
      {"/d/x.jpg/Yellow.jpg", "/d/x.jpg/Yellow_dark.jpg"},  // a folder's name is kept
      {"/d/Proof/Yellow.JPG", "/d/Proof/Yellow_dark.jpg"},
      {"/d/Proof/a.jpg.jpg", "/d/Proof/a.jpg_dark.jpg"},
      {"/d/Proof/Yellow.png", ""},
      {"/d/x.jpg/", ""},
      {"/.jpg", "/_dark.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(DarkTwinPath(c.path), c.twin) << c.path;
}

// The scale is image pixels per canvas point, the larger of the two side ratios. For 3000 × 2000
// it is 3000 / 640 = 4.6875. The height 2000 / 4.6875 = 426.67 is cut to 426, centred at 60 + (480
// − 426) / 2 = 87, and the visible image height is 426 × 4.6875 = 1996.875, cut to 1996. In the
// 1000 × 999 case the height decides, and one image column falls outside the view.
TEST(ProofPane, BestFitTable) {
  const Frame saved{20, 60, 640, 480};
  struct Case {
    int64_t w, h;
    Frame canvas;
    int64_t viewW, viewH;
    double scale;
  } cases[] = {
      {3000, 2000, {20, 87, 640, 426}, 3000, 1996, 4.6875},
      {2000, 3000, {180, 60, 320, 480}, 2000, 3000, 6.25},
      {1000, 999, {100, 60, 480, 480}, 999, 999, 999.0 / 480},
      {640, 480, {20, 60, 640, 480}, 640, 480, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const BestFit fit = FitImageToCanvas(saved, c.w, c.h);
    EXPECT_EQ(fit.canvas, c.canvas);
    EXPECT_EQ(fit.viewWidth, c.viewW);
    EXPECT_EQ(fit.viewHeight, c.viewH);
    EXPECT_DOUBLE_EQ(fit.imageToCanvas, c.scale);
  }
  // No image: the canvas keeps its saved frame and nothing divides by zero.
  const BestFit none = FitImageToCanvas(saved, 0, 0);
  EXPECT_EQ(none.canvas, saved);
  EXPECT_EQ(none.viewWidth, 0);
}

// One step at ratio 2 changes the width by 20 and the height by 10, half at each side, and does
// not depend on the crop's own size. That is why a crop 20 wide would end at 0 and one 8 high at
// −2. A step that leaves the 2000 × 1000 image or empties the crop is refused as a whole, with
// nothing clipped to fit.
TEST(ProofPane, ZoomStepsOnTheCrop) {
  struct Case {
    const char* what;
    Crop crop;
    int64_t steps;
    double ratio;
    bool accepted;
    Crop after;
  } cases[] = {
      {"one step in", {100, 100, 1000, 500}, 1, 2, true, {110, 105, 980, 490}},
      {"two steps out", {100, 100, 1000, 500}, -2, 2, true, {80, 90, 1040, 520}},
      {"no steps", {100, 100, 1000, 500}, 0, 2, false, {100, 100, 1000, 500}},
      {"out past the left edge", {5, 100, 1000, 500}, -1, 2, false, {5, 100, 1000, 500}},
      {"out past the bottom", {100, 498, 1000, 500}, -1, 2, false, {100, 498, 1000, 500}},
      {"in to nothing wide", {0, 0, 20, 500}, 1, 2, false, {0, 0, 20, 500}},
      {"in to less than nothing high", {0, 0, 1000, 8}, 1, 2, false, {0, 0, 1000, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Crop crop = c.crop;
    double zoom = 1.5;
    EXPECT_EQ(ScaleCrop(crop, zoom, c.steps, c.ratio, 2000, 1000), c.accepted);
    EXPECT_EQ(crop, c.after);
    // The zoom follows the width: one step in gives 1.5 × 1000 / 980, about 1.53. A refused step
    // must leave it at 1.5.
    EXPECT_DOUBLE_EQ(zoom, c.accepted ? 1.5 * c.crop.width / c.after.width : 1.5);
  }
}

TEST(ProofPane, ZoomToADraggedRectangle) {
  const Crop bestFit{0, 0, 2000, 1500};
  // A 200 × 150 rectangle dragged from (100, 50) on a 400 × 300 canvas, five
  // image pixels per canvas point at the best fit: half the crop, from the start.
  Crop crop = bestFit;
  double zoom = 1;
  // The extents are negative for a drag to the right and down. The start gives 100 × 5 = 500 and
  // 50 × 5 = 250, the size 200 × 5 = 1000 and 150 × 5 = 750, and the zoom is 2000 / 1000 = 2.
  EXPECT_TRUE(ScaleCropToRect(crop, zoom, 400, 300, -200, -150, 100, 50, 5, bestFit, 2000, 1500));
  EXPECT_EQ(crop, (Crop{500, 250, 1000, 750}));
  EXPECT_DOUBLE_EQ(zoom, 2);
  // Beyond the image, or an empty extent: back to the best fit at zoom 1.
  for (const auto& [dx, dy] : {std::pair<int64_t, int64_t>{-20, -15}, {0, -15}, {-20, 0}}) {
    Crop zoomed{500, 250, 1000, 750};
    double z = 2;
    // At 10 pixels per point the start (390, 290) is pixel (3900, 2900), outside the image. Unlike
    // ScaleCrop, a false result here still writes crop and zoom, so a caller has to use the values
    // it gets back.
    EXPECT_FALSE(ScaleCropToRect(zoomed, z, 400, 300, dx, dy, 390, 290, 10, bestFit, 2000, 1500)) << dx << "," << dy;
    EXPECT_EQ(zoomed, bestFit);
    EXPECT_EQ(z, 1);
  }
}

TEST(ProofPane, ZoomRectangleExtents) {
  int64_t dx = 5, dy = -3;
  // A width of the wrong sign empties the rectangle: both extents come back as 0, including the
  // height of −3.
  EXPECT_FALSE(ConstrainZoomExtent(dx, dy, 10, 10, 2, 400, 300));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  dx = -40, dy = -100;
  // The width is kept and the height follows from the ratio of 2, so −40 / 2 = −20 replaces −100.
  EXPECT_TRUE(ConstrainZoomExtent(dx, dy, 10, 10, 2, 400, 300));
  EXPECT_EQ(dx, -40);
  EXPECT_EQ(dy, -20);
}

// The lines run 2 points inside the canvas: 20 + 2 = 22 on the left, 20 + 640 − 2 = 658 on the
// right, 87 + 426 − 2 = 511 at the bottom. The canvas itself gives up 4 points on each side, so
// the lines stay clear of the picture.
TEST(ProofPane, TheCustomFrameRunsInsideTheCanvasAndShrinksIt) {
  // The best fit of 3000 × 2000 into 20, 60, 640 × 480.
  const CustomFrame f = CustomFrameAround({20, 87, 640, 426});
  EXPECT_EQ(f.top, (FrameLine{22, 89, 658, 89}));
  EXPECT_EQ(f.bottom, (FrameLine{22, 511, 658, 511}));
  EXPECT_EQ(f.left, (FrameLine{22, 89, 22, 511}));
  EXPECT_EQ(f.right, (FrameLine{658, 89, 658, 511}));
  EXPECT_EQ(f.canvas, (Frame{24, 91, 632, 418}));
}

TEST(ProofPane, OverlayTextFitAndPlacement) {
  // A text 70 pixels wide per point of size and 1.2 points high per line.
  int measurements = 0;
  // Counts its calls as well as measuring, for the check on the number of measurements further
  // down.
  const TextMeasure measure{[&](double size) { return ++measurements, 70.0 * size; },
                            [](double size, double) { return 1.2 * size; }};
  struct Case {
    double pictureWidth;
    bool grow;
    double start, size;
  } cases[] = {
      {1920, true, 22, 21},    // target 1536: 22 × 70 = 1540 is wider, so it shrinks one point
      {1366, true, 22, 15},    // target 1092: 1540 > 1092, shrinks to 15 (1050)
      {4000, true, 22, 46},    // target 3200: grows to the first size reaching it (46 × 70 = 3220)
      {100000, true, 22, 512}, // never reaches: stops at 512
      {50, true, 22, 2},       // never fits: stops at 2
      {1540 / 0.8, true, 22, 22},  // exactly as wide as the target at 22
  };
  // The target is 0.8 of the picture's width, approached in whole points. Shrinking ends at the
  // first size that fits, growing at the first that reaches the target, even if it is slightly
  // wider; an exact match moves neither way.
  for (const Case& c : cases)
    EXPECT_EQ(FitOverlayTextSize(measure, c.pictureWidth, 0.8, c.grow, c.start), c.size) << c.pictureWidth;
  // The table above has raised the counter too, so it starts again from zero. The start size is
  // left to its default: one measurement at 22 and 490 more for 23 to 512.
  measurements = 0;
  FitOverlayTextSize(measure, 100000, 0.8, true);
  EXPECT_EQ(measurements, 1 + 490) << "once per point on the way up";

  // 1540 × 100 on 1920 × 1080: left 190, baseline 531; on 1200 high, 585.
  const TextMeasure fixed{[](double) { return 1540.0; }, [](double, double) { return 100.0; }};
  // The left edge is (1920 − 1540) / 2 = 190. Both baselines equal nine tenths of half the sum of
  // picture and text height: (1080 + 100) / 2 = 590 gives 531, and (1200 + 100) / 2 = 650 gives
  // 585.
  EXPECT_EQ(CentreOverlayText(fixed, 22, 1920, 1080).left, 190);
  EXPECT_EQ(CentreOverlayText(fixed, 22, 1920, 1080).baseline, 531);
  EXPECT_EQ(CentreOverlayText(fixed, 22, 1920, 1200).baseline, 585);
}

// The reference result, made with Little CMS directly and without the code under test. Converting
// in place works because input and output both take three bytes a pixel; the count passed is in
// pixels, hence the division.
std::vector<uint8_t> Apply(const std::string& from, const std::string& to, int intent, std::vector<uint8_t> px) {
  cmsHPROFILE a = cmsOpenProfileFromMem(from.data(), static_cast<cmsUInt32Number>(from.size()));
  cmsHPROFILE b = cmsOpenProfileFromMem(to.data(), static_cast<cmsUInt32Number>(to.size()));
  cmsHTRANSFORM t = cmsCreateTransform(a, TYPE_RGB_8, b, TYPE_RGB_8, intent, 0);
  cmsDoTransform(t, px.data(), px.data(), static_cast<cmsUInt32Number>(px.size() / 3));
  cmsDeleteTransform(t);
  cmsCloseProfile(a);
  cmsCloseProfile(b);
  return px;
}

// Joins the rows without padding, so the result compares byte for byte with what Apply returns.
std::vector<uint8_t> Pixels(const image::LargePicture& p) {
  std::vector<uint8_t> out;
  for (int64_t r = 0; r < p.Height(); ++r) {
    const std::string row = p.RowInFormat(r, image::kFormatRGB);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Sameness is judged by the description alone: the second case has sRGB's primaries under the
// working space's name and is still left unconverted. A profile that is not RGB, cannot be read or
// is absent also yields no transform.
TEST(ProofPane, OnlyAnRGBEmbeddedProfileOfAnotherNameIsConverted) {
  const std::string ws = pt::RgbProfile("Working", {0.3127, 0.329}, {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, 2.2);
  const std::string srgb = pt::SRGBLikeDisplayProfile("Embedded sRGB");
  const ProfileRef working = Profile::FromBytes(ws);
  struct Case {
    const char* name;
    std::string embedded;
    bool converted;
  } cases[] = {
      {"sRGB", srgb, true},
      {"named as the working space", pt::WithTags(srgb, pt::ExtraTags().Description("Working")), false},
      {"named so in other letter case", pt::WithTags(srgb, pt::ExtraTags().Description("WORKING")), false},
      {"CMYK", pt::CmykPrinterProfile(), false},
      {"unreadable", std::string(300, 'x'), false},
      {"none", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null transform is the normal answer for "leave the pixels as they are", so those cases end
    // after this check.
    const TransformRef t = ConversionIntoWorkingSpace(c.embedded, working);
    ASSERT_EQ(static_cast<bool>(t), c.converted);
    if (!t) continue;
    image::LargePicture picture(4, 2);
    std::vector<uint8_t> px;
    // 4 × 2 pixels make 24 bytes, and 23 × 11 = 253 still fits in a byte, so the values do not
    // wrap. Each row takes 12 of them.
    for (int i = 0; i < 24; ++i) px.push_back(static_cast<uint8_t>(i * 11));
    for (int r = 0; r < 2; ++r) picture.SetRowInFormat(r, image::kFormatRGB, px.data() + r * 12);
    ASSERT_TRUE(ConvertPicture(*t, picture));
    EXPECT_EQ(Pixels(picture), Apply(c.embedded, ws, INTENT_PERCEPTUAL, px));
  }
  EXPECT_FALSE(ConversionIntoWorkingSpace(srgb, nullptr));
}

class ProofPaneFiles : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.application = false, .services = false}; }
};

// Compares the returned references: equal ones mean that the kept transform was handed out,
// different ones that it was built again.
TEST_F(ProofPaneFiles, TheDisplayTransformIsMadeAnewWhenTheProfileFileChanges) {
  const std::string path = world().Folder() + "/display.icc";
  const std::string other = world().Folder() + "/other.icc";
  ASSERT_TRUE(pt::WriteBytes(path, pt::SRGBLikeDisplayProfile()));
  ASSERT_TRUE(pt::WriteBytes(other, pt::WideGamutDisplayProfile()));
  const ProfileRef ws = Profile::BuiltInSRGB();
  DisplayTransformCache cache;
  // Reads the key and the profile from the file afresh on each call, while the working space stays
  // the same, so a new transform can come only from the display's file or the dirty flag.
  auto get = [&](const std::string& p, bool dirty = false) {
    return cache.Get(ProfileFileKey::Of(p), Profile::FromFile(p), "ws", ws, dirty);
  };
  const TransformRef first = get(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(get(path), first) << "the same file, unchanged: kept";
  EXPECT_NE(get(path, true), first) << "dirty: made anew";
  // The dirty call has replaced the kept transform, so a new reference is needed before the next
  // comparison.
  const TransformRef second = get(path);
  EXPECT_NE(get(other), second) << "another display's profile";
  const TransformRef third = get(other);
  EXPECT_EQ(get(other), third);
  // The display's profile replaced by one of another size and time.
  ASSERT_TRUE(pt::WriteBytes(other, pt::SRGBLikeDisplayProfile("A new calibration of this display")));
  // Moves the time on explicitly, because a rewrite this soon after the first could carry the same
  // time on a file system with coarse stamps.
  std::filesystem::last_write_time(other, std::filesystem::last_write_time(other) + std::chrono::seconds(5));
  EXPECT_NE(get(other), third);
  EXPECT_FALSE(cache.Get(ProfileFileKey::Of(path), nullptr, "ws", ws, false)) << "no display profile";
}

}  // namespace
