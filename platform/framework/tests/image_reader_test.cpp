// The image reader: PNG and TIFF rows in bands as RGBA, 16-bit samples
// reduced to 8, every band reported to the band seam, bad requests refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <string>
#include <vector>

#include "fw/image_reader.h"
#include "image/bands.h"

namespace {

// The process id keeps test runs in separate processes apart. The name is appended as it stands,
// so ".png" and "missing.png" both give usable paths.
std::string Path(const std::string& name) { return testing::TempDir() + "/reader_" + std::to_string(getpid()) + name; }

// Each pixel tells its own position: red is x * 50 and green y * 60, while alpha falls by 10 per
// column. Pixel (1, 1) is therefore 50, 60, 7, 245, and swapped rows, columns or channels show up.
QImage Pattern(QImage::Format format) {
  QImage q(5, 4, QImage::Format_RGBA8888);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) q.setPixelColor(x, y, QColor(x * 50, y * 60, 7, 255 - x * 10));
  return q.convertToFormat(format);
}

TEST(ImageReader, RowsComeInBandsAsRGBAAndEachBandIsReported) {
  for (const char* format : {"png", "tiff"}) {
    // The 64-bit format holds 16 bits per channel, yet both formats must give the same bytes
    // below.
    for (QImage::Format f : {QImage::Format_RGBA8888, QImage::Format_RGBA64}) {
      const std::string path = Path(std::string(".") + format);
      ASSERT_TRUE(Pattern(f).save(QString::fromStdString(path), format));
      std::vector<std::pair<int64_t, int64_t>> bands;
      image::SetBandHookForTesting([&](int64_t top, int64_t n) { bands.push_back({top, n}); });
      fw::ImageReader r;
      ASSERT_TRUE(r.Open(path, format)) << format;
      EXPECT_EQ(r.Width(), 5);
      EXPECT_EQ(r.Height(), 4);
      std::vector<uint8_t> rows;
      ASSERT_TRUE(r.ReadBand(1, 2, rows));
      ASSERT_EQ(rows.size(), 2u * 5 * 4);
      // Two rows of five RGBA pixels make 40 bytes; the first eight are pixels (0, 1) and (1, 1).
      EXPECT_EQ((std::vector<uint8_t>(rows.begin(), rows.begin() + 8)), (std::vector<uint8_t>{0, 60, 7, 255, 50, 60, 7, 245}))
          << format << " " << f;
      ASSERT_TRUE(r.ReadBand(3, 1, rows));
      // Byte 16 is the red of the fifth pixel: 4 * 50 = 200.
      EXPECT_EQ(rows[4 * 4], 200);
      EXPECT_FALSE(r.ReadBand(3, 2, rows)) << "past the last row";
      EXPECT_FALSE(r.ReadBand(-1, 1, rows));
      // The two refused reads add no entry.
      EXPECT_EQ(bands, (std::vector<std::pair<int64_t, int64_t>>{{1, 2}, {3, 1}}));
      // The hook refers to this pass's vector, so it is removed before that vector goes out of
      // scope.
      image::SetBandHookForTesting(nullptr);
      std::remove(path.c_str());
    }
  }
}

TEST(ImageReader, FilesNoReaderTakesAreRefused) {
  fw::ImageReader r;
  EXPECT_FALSE(r.Open(Path("missing.png"), "png"));
  const std::string text = Path("text.png");
  std::FILE* f = std::fopen(text.c_str(), "w");
  std::fputs("not an image", f);
  std::fclose(f);
  EXPECT_FALSE(r.Open(text, "png"));
  std::vector<uint8_t> rows;
  EXPECT_FALSE(r.ReadBand(0, 1, rows));
  std::remove(text.c_str());
}

}  // namespace
