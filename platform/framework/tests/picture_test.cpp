// Pictures: sizes, scale and resolution, pixel access, the grey mask, files
// (JPEG, PNG, TIFF; files that do not decode) and pictures by name from the
// installed resources at 1×, 2× and 3×.
#include <gtest/gtest.h>

#include <QImage>

#include "../src/graphics_internal.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "graphics_probe.h"
#include "temp_dir.h"

using fw::Color;
using fw::FolderItem;
using fw::Picture;
using fw::RGB;

namespace {

// Width and Height count pixels, while the Graphics of a scaled picture measures in points.
// Resolution follows the scale: 72 at 1×, 144 at 2×.
TEST(PictureBasics, SizeDepthScaleAndResolution) {
  Picture plain(30, 20);
  EXPECT_EQ(plain.Width(), 30);
  EXPECT_EQ(plain.Height(), 20);
  EXPECT_EQ(plain.Depth(), 32);
  EXPECT_EQ(plain.ScaleFactor(), 1);
  EXPECT_NEAR(plain.HorizontalResolution(), 72, 0.01);
  EXPECT_EQ(plain.GetGraphics().Width(), 30);

  // 15.5 × 10 points at 2× make 31 × 20 pixels. The graphics still reports a width of 15.5, so
  // half points survive.
  Picture retina = Picture::ForScale(15.5, 10, 2);
  EXPECT_EQ(retina.Width(), 31);
  EXPECT_EQ(retina.Height(), 20);
  EXPECT_NEAR(retina.VerticalResolution(), 144, 0.01);
  EXPECT_EQ(retina.GetGraphics().Width(), 15.5);
  EXPECT_EQ(retina.GetGraphics().ScaleFactor(), 2);
  // Each call gives the same Graphics object, so a colour set through one call still holds for a
  // fill made through the next.
  EXPECT_EQ(&retina.GetGraphics(), &retina.GetGraphics());

  Picture opaque(4, 4, 24);
  EXPECT_EQ(opaque.Depth(), 24);
  // A picture of depth 24 has no transparency and starts out white. Other tests here rely on that
  // for pixels they never set.
  EXPECT_EQ(opaque.Pixel(0, 0), RGB(255, 255, 255));

  opaque.SetResolution(300, 150);
  EXPECT_NEAR(opaque.HorizontalResolution(), 300, 0.05);
  EXPECT_NEAR(opaque.VerticalResolution(), 150, 0.05);
  EXPECT_THROW(opaque.SetResolution(0, 72), fw::InvalidArgumentException);
}

TEST(PictureBasics, BadSizesAndNilPictures) {
  EXPECT_THROW(Picture(-1, 4), fw::InvalidArgumentException);
  EXPECT_THROW(Picture(4, 4, 16), fw::InvalidArgumentException);
  EXPECT_THROW(Picture::ForScale(-3, 4, 1), fw::InvalidArgumentException);
  EXPECT_THROW(Picture::ForScale(3, 4, 0), fw::InvalidArgumentException);
  // A picture of size zero is valid and swallows drawing. A nil picture is a different thing: it
  // has no image, and using it throws.
  Picture empty(0, 0);
  empty.GetGraphics().FillRectangle(0, 0, 10, 10);  // nothing to draw on, no failure
  EXPECT_EQ(empty.Width(), 0);

  Picture nil;
  EXPECT_TRUE(nil.IsNil());
  EXPECT_THROW(nil.Width(), fw::NilObjectException);
  EXPECT_THROW(nil.GetGraphics(), fw::NilObjectException);
}

TEST(PicturePixels, ReadBackWhatWasSetAndRefuseOutside) {
  Picture p(3, 2);
  // Alpha counts transparency, not opacity: 0 is opaque and 255 is fully transparent. A colour
  // given without alpha is opaque.
  const Color colours[] = {RGB(10, 20, 30), RGB(200, 100, 50, 0), RGB(255, 0, 0, 255)};
  for (int i = 0; i < 3; ++i) p.SetPixel(i, 1, colours[i]);
  EXPECT_EQ(p.Pixel(0, 1), colours[0]);
  EXPECT_EQ(p.Pixel(1, 1), colours[1]);
  // Only the alpha is compared here, as the colour of a fully transparent pixel is not something
  // callers may count on.
  EXPECT_EQ(p.Pixel(2, 1).alpha, 255);
  p.SetPixel(0, 0, RGB(200, 100, 50, 128));  // half transparent: colour kept within rounding
  EXPECT_COLOR_NEAR(p.Pixel(0, 0), 200, 100, 50, 2);
  EXPECT_EQ(p.Pixel(0, 0).alpha, 128);
  // Valid positions are 0 to 2 across and 0 to 1 down. The pairs step just past each of the four
  // edges, for reading and for writing.
  for (auto [x, y] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
    EXPECT_THROW(p.Pixel(x, y), fw::OutOfBoundsException) << x << "," << y;
    EXPECT_THROW(p.SetPixel(x, y, colours[0]), fw::OutOfBoundsException) << x << "," << y;
  }
}

TEST(PicturePixels, CopiesShareOneImage) {
  Picture a(2, 2);
  // Copying a Picture copies the handle. Drawing through b therefore changes a; Clone is the way
  // to get a separate image.
  Picture b = a;
  b.GetGraphics().SetDrawingColor(RGB(0, 255, 0));
  b.GetGraphics().FillRectangle(0, 0, 2, 2);
  EXPECT_TRUE(a.SameObject(b));
  EXPECT_EQ(a.Pixel(1, 1), RGB(0, 255, 0));
}

struct BrightnessCase {
  double amount;
  int from, to;  // one channel before and after
};

TEST(PictureBrightness, LinearChangeTowardsWhiteOrBlack) {
  // A positive amount moves a channel that share of the way to 255: 200 on 128 gives 128 + 127 ×
  // 200 / 255, about 228. A negative one scales towards 0: -51 on 100 takes away a fifth, giving
  // 80. Amounts beyond 255 act as 255, so 400 turns 10 into 255.
  const BrightnessCase cases[] = {{200, 0, 200}, {200, 128, 228}, {200, 255, 255}, {0, 90, 90},
                                  {-255, 200, 0}, {-51, 100, 80}, {400, 10, 255}};
  for (const BrightnessCase& c : cases) {
    // 2 × 1 points at 2× are 4 × 2 pixels, so (3, 1) is the last pixel. It is never set and stays
    // fully transparent, which the check on the result relies on.
    Picture p = Picture::ForScale(2, 1, 2);
    p.SetPixel(0, 0, RGB(c.from, c.from, c.from));
    p.SetPixel(1, 0, RGB(c.from, 0, 255, 0));
    Picture changed = p.ChangeBrightnessLinear(c.amount);
    SCOPED_TRACE(testing::Message() << c.amount << " on " << c.from);
    EXPECT_FALSE(changed.SameObject(p));
    EXPECT_EQ(changed.Pixel(0, 0), RGB(c.to, c.to, c.to));
    EXPECT_EQ(p.Pixel(0, 0), RGB(c.from, c.from, c.from)) << "the original is kept";
    EXPECT_EQ(changed.Pixel(3, 1).alpha, 255) << "transparency kept";
    EXPECT_EQ(changed.ScaleFactor(), 2);
    EXPECT_EQ(changed.Width(), p.Width());
    EXPECT_NEAR(changed.HorizontalResolution(), 144, 0.01);
  }
}

TEST(PictureBrightness, EveryRepresentationChanges) {
  // The second picture has 2 × 2 pixels, so its pixel (1, 1) does not exist in the first. Both
  // start black, and an amount of 100 lifts them to exactly 100.
  Picture one(1, 1, 24), two = Picture::ForScale(1, 1, 2, 24);
  one.SetPixel(0, 0, RGB(0, 0, 0));
  two.SetPixel(1, 1, RGB(0, 0, 0));
  Picture both = Picture::FromRepresentations({one, two}).ChangeBrightnessLinear(100);
  ASSERT_EQ(both.Representations().size(), 2u);
  EXPECT_EQ(both.Representations()[0].Pixel(0, 0), RGB(100, 100, 100));
  EXPECT_EQ(both.Representations()[1].Pixel(1, 1), RGB(100, 100, 100));
  EXPECT_EQ(both.Representations()[1].Depth(), 24);
}

TEST(PictureMask, GreyLevelsBecomeTransparency) {
  Picture colour = Filled(3, 1, RGB(215, 23, 47));
  Picture mask(3, 1, 24);
  mask.SetPixel(0, 0, RGB(0, 0, 0));        // black: opaque
  mask.SetPixel(1, 0, RGB(128, 128, 128));  // grey: partly
  mask.SetPixel(2, 0, RGB(255, 255, 255));  // white: transparent
  // The grey level of the mask becomes the alpha of the picture, and the colours stay. Mask reads
  // the same levels back as an opaque grey picture.
  colour.ApplyMask(mask);
  EXPECT_EQ(colour.Pixel(0, 0), RGB(215, 23, 47, 0));
  EXPECT_NEAR(colour.Pixel(1, 0).alpha, 128, 1);
  EXPECT_COLOR_NEAR(colour.Pixel(1, 0), 215, 23, 47, 2);
  EXPECT_EQ(colour.Pixel(2, 0).alpha, 255);

  Picture readBack = colour.Mask();
  EXPECT_EQ(readBack.Depth(), 24);
  EXPECT_EQ(readBack.Pixel(0, 0), RGB(0, 0, 0));
  EXPECT_NEAR(readBack.Pixel(1, 0).red, 128, 1);
  EXPECT_EQ(readBack.Pixel(2, 0), RGB(255, 255, 255));
}

TEST(PictureMask, DrawnMaskOnAScaledOpaquePicture) {
  // Text drawn black on a white mask shows the colour only where it is dark.
  Picture colour = Picture::ForScale(40, 20, 2, 24);
  colour.GetGraphics().SetDrawingColor(RGB(0, 0, 255));
  colour.GetGraphics().FillRectangle(0, 0, 40, 20);
  Picture mask = Filled(40, 20, RGB(255, 255, 255), 2);
  mask.GetGraphics().SetDrawingColor(RGB(0, 0, 0));
  // Blackens the left 20 of 40 points. In the picture's 80 pixels that is 0 to 39, so x = 10 stays
  // opaque and x = 60 becomes transparent.
  mask.GetGraphics().FillRectangle(0, 0, 20, 20);
  colour.ApplyMask(mask);
  // An opaque picture has no room for transparency, so applying a mask turns its depth from 24 to
  // 32.
  EXPECT_EQ(colour.Depth(), 32);
  EXPECT_EQ(colour.Pixel(10, 10), RGB(0, 0, 255, 0));
  EXPECT_EQ(colour.Pixel(60, 10).alpha, 255);
  // A mask of another size is stretched over the picture.
  Picture half(20, 10, 24);
  // The new mask is untouched and so all white. Stretched over 80 × 40 pixels, it makes even the
  // last one, (79, 39), transparent.
  colour.ApplyMask(half);
  EXPECT_EQ(colour.Pixel(79, 39).alpha, 255);
}

TEST(PictureFiles, PNGRoundTripKeepsPixelsAndResolution) {
  TempDir dir;
  Picture p(4, 3);
  p.SetPixel(1, 1, RGB(12, 34, 56));
  p.SetPixel(2, 1, RGB(90, 80, 70, 255));
  p.SetResolution(144, 144);
  FolderItem file(dir.File("out.png"));
  p.SaveAsPNG(file);
  Picture back = Picture::Open(file);
  EXPECT_EQ(back.Width(), 4);
  EXPECT_EQ(back.Height(), 3);
  EXPECT_EQ(back.Pixel(1, 1), RGB(12, 34, 56));
  EXPECT_EQ(back.Pixel(2, 1).alpha, 255);
  EXPECT_NEAR(back.HorizontalResolution(), 144, 0.1);
  // Saving does not create missing folders; it fails with an IOException.
  EXPECT_THROW(p.SaveAsPNG(FolderItem(dir.File("missing/out.png"))), fw::IOException);
}

TEST(PictureFiles, JPEGAndTIFFDecode) {
  TempDir dir;
  // The files are written by Qt directly, so this tests Open on its own and not against the
  // class's own output.
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 40));
  for (const char* format : {"jpg", "tif"}) {
    std::string path = dir.File(std::string("picture.") + format);
    ASSERT_TRUE(image.save(QString::fromStdString(path), format)) << format;
    Picture p = Picture::Open(FolderItem(path));
    EXPECT_EQ(p.Width(), 8) << format;
    EXPECT_EQ(p.Depth(), 24) << format;
    // JPEG loses a little colour, so each channel may be off by up to 6.
    EXPECT_COLOR_NEAR(p.Pixel(3, 3), 200, 40, 40, 6);
  }
}

TEST(PictureFiles, FilesThatDoNotDecodeGiveAClearError) {
  TempDir dir;
  // The contents are std::string because cut.png holds zero bytes, and its length is given
  // explicitly. As a plain C string it would end at the first zero. It has a PNG signature but
  // stops inside the first chunk.
  struct Case { const char* name; std::string content; } cases[] = {
      {"text.png", "this is not a picture"},
      {"empty.jpg", ""},
      {"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18)},
  };
  for (const Case& c : cases) {
    fw::WriteFileAtomically(dir.File(c.name), c.content);
    // A try block is used because the message is checked too: it must name the file, so that a
    // user can tell which picture is bad.
    try {
      Picture::Open(FolderItem(dir.File(c.name)));
      ADD_FAILURE() << c.name << " decoded";
    } catch (const fw::UnsupportedFormatException& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
  // A file that is not there is an IOException, distinct from one that is there but cannot be
  // decoded.
  EXPECT_THROW(Picture::Open(FolderItem(dir.File("absent.png"))), fw::IOException);
}

// A folder of pictures that stands in for the application's resources. Each size of Icon has its
// own colour, so a test can tell which one was chosen.
class PictureResources : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::SetApplicationFolders(dir_.Path(), dir_.Path());
    Save(Filled(10, 8, RGB(255, 0, 0)), "Icon.png");
    Save(Filled(20, 16, RGB(0, 255, 0)), "Icon@2x.png");
    Save(Filled(30, 24, RGB(0, 0, 255)), "Icon@3x.png");
    QImage tiff(5, 5, QImage::Format_RGB32);
    tiff.fill(Qt::gray);
    ASSERT_TRUE(tiff.save(QString::fromStdString(dir_.File("MVLogo.tif")), "tif"));
    fw::WriteFileAtomically(dir_.File("Broken.png"), "not a picture");
  }
  // The folders are a global setting, and the temporary one is about to vanish, so the setting is
  // cleared after each test.
  void TearDown() override { fw::SetApplicationFolders("", ""); }
  void Save(Picture p, const std::string& name) { p.SaveAsPNG(FolderItem(dir_.File(name))); }
  TempDir dir_;
};

TEST_F(PictureResources, ScaledVariantsBecomeRepresentations) {
  Picture icon = fw::PictureOpenFromApp("Icon");
  ASSERT_FALSE(icon.IsNil());
  std::vector<Picture> reps = icon.Representations();
  ASSERT_EQ(reps.size(), 3u);
  EXPECT_EQ(icon.Width(), 10);
  // With several representations there is no single image to draw on, so GetGraphics refuses. The
  // size reported is that of the 1× image.
  EXPECT_THROW(icon.GetGraphics(), fw::UnsupportedOperationException);
  // The box is multiplied by the scale, and the smallest image covering it both ways wins. 18 × 14
  // at 1× fits in 20 × 16, but 18 × 18 is too tall for that and takes 30 × 24. 5 × 4 at 2× needs
  // just 10 × 8.
  struct Case { double w, h, scale; int expectWidth; double expectScale; } cases[] = {
      {10, 8, 1, 10, 1}, {10, 8, 2, 20, 2}, {10, 8, 3, 30, 3},
      {18, 14, 1, 20, 2},  // a larger box at 1× takes the 2× image
      {18, 18, 1, 30, 3},
      {100, 100, 2, 30, 3},  // nothing covers it: the largest
      {5, 4, 2, 10, 1},
  };
  for (const Case& c : cases) {
    Picture best = icon.BestRepresentation(c.w, c.h, c.scale);
    EXPECT_EQ(best.Width(), c.expectWidth) << c.w << "x" << c.h << "@" << c.scale;
    EXPECT_EQ(best.ScaleFactor(), c.expectScale);
  }
  EXPECT_EQ(icon.BestRepresentation(10, 8, 2).Pixel(0, 0), RGB(0, 255, 0));
}

TEST_F(PictureResources, NamesWithTheirExtensionAndMissingNames) {
  Picture logo = fw::PictureOpenFromApp("MVLogo.tif");
  ASSERT_FALSE(logo.IsNil());
  EXPECT_EQ(logo.Width(), 5);
  EXPECT_EQ(logo.Representations().size(), 1u);
  EXPECT_TRUE(fw::PictureOpenFromApp("MVLogo").IsNil() == false);  // found by its bare name too
  // A missing name gives a nil picture, while a file that exists but cannot be decoded throws.
  // Callers can treat a picture as optional without hiding a damaged one.
  EXPECT_TRUE(fw::PictureOpenFromApp("Missing").IsNil());
  EXPECT_THROW(fw::PictureOpenFromApp("Broken"), fw::UnsupportedFormatException);
}

TEST_F(PictureResources, NamesThatLeaveTheFolderAreRefused) {
  FolderItem outside(dir_.File("../outside.png"));
  // A name must be a plain file name: separators of either kind are refused, and so are two dots
  // in a row, even inside a name such as "x..y". The exception comes before any question of
  // whether the file exists.
  for (const char* name : {"../outside", "../outside.png", "sub/Icon", "/etc/passwd", "..", "", "a\\b", "x..y"})
    EXPECT_THROW(fw::PictureOpenFromApp(name), fw::InvalidArgumentException) << name;
}

}  // namespace

namespace {

TEST(PicturePNG, DataInMemoryDecodesToTheSamePixelsAsTheFile) {
  Picture p(3, 2, 24);
  p.SetPixel(1, 1, fw::RGB(10, 200, 30));
  const std::string png = p.PNGData();
  // Has to stop the test if it fails, since the next line takes the first eight bytes as the PNG
  // signature.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  QImage back = QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
  ASSERT_EQ(back.width(), 3);
  EXPECT_EQ(back.pixelColor(1, 1), QColor(10, 200, 30));
  EXPECT_THROW(Picture().PNGData(), fw::IOException);
}

}  // namespace

namespace {

TEST(PictureRGB8, PixelsComeOutPackedGoBackOpaqueAndACloneIsItsOwn) {
  Picture p(3, 2, 24);
  p.SetPixel(0, 0, fw::RGB(1, 2, 3));
  p.SetPixel(2, 1, fw::RGB(250, 128, 7));
  const std::vector<uint8_t> rgb = p.RGB8Pixels();
  // 3 × 2 pixels of three bytes each make 18, row after row with no padding. The last three bytes
  // are therefore pixel (2, 1), and rgb[3] is the red of pixel (1, 0).
  ASSERT_EQ(rgb.size(), 18u);
  EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(std::vector<uint8_t>(rgb.end() - 3, rgb.end()), (std::vector<uint8_t>{250, 128, 7}));
  EXPECT_EQ(rgb[3], 255) << "untouched pixels stay white";

  const Picture back = Picture::FromRGB8Pixels(3, 2, rgb);
  EXPECT_EQ(back.Depth(), 24);
  EXPECT_EQ(back.RGB8Pixels(), rgb);
  EXPECT_EQ(back.Pixel(2, 1), fw::RGB(250, 128, 7));
  // 3 × 3 pixels would need 27 bytes. A buffer of the wrong size is refused, not read past its
  // end.
  EXPECT_THROW(Picture::FromRGB8Pixels(3, 3, rgb), fw::InvalidArgumentException);

  Picture clone = p.Clone();
  EXPECT_FALSE(clone.SameObject(p));
  // Changing the clone must leave p alone, unlike a plain copy, which shares its image.
  clone.SetPixel(0, 0, fw::RGB(9, 9, 9));
  EXPECT_EQ(p.Pixel(0, 0), fw::RGB(1, 2, 3));
  EXPECT_EQ(clone.Depth(), 24);
  EXPECT_THROW(Picture().Clone(), fw::NilObjectException);
}

}  // namespace
