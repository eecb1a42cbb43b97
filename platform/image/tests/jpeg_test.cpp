// JPEG header probe and line-by-line decoding: every colour space the
// imports tell apart, read with the colour code, size and profile the file
// carries and pixels near what Qt's own reader makes of the same file; and
// damaged files refused without a crash.

#include <gtest/gtest.h>

#include <QImage>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "colorsync/icc.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_probe.h"
#include "image_testing/jpeg_writer.h"
#include "test_world/temp_path.h"

namespace {

using image_testing::JpegFile;
using image_testing::JpegKind;

// Files in a folder of this test program's own.
std::string Path(const std::string& name) {
  static const std::string folder = [] {
    std::string f = test_world::ProgramTempFolder() + "/jpeg_test_" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder + "/" + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A display profile of a few kilobytes, as the container writes it.
std::string SampleProfile() {
  colorsync::Profile p;
  colorsync::Header h;
  h.profileVersion = 0x02400000;
  h.profileClass = colorsync::kDisplayClass;
  h.dataColorSpace = colorsync::MakeSignature("RGB ");
  h.connectionSpace = colorsync::MakeSignature("XYZ ");
  h.fileSignature = colorsync::kFileSignature;
  p.SetHeader(h);
  std::vector<uint8_t> big(5000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 13);
  p.SetTag(colorsync::MakeSignature("zzzz"), big);
  const auto bytes = p.Serialize();
  return std::string(bytes.begin(), bytes.end());
}

int Components(JpegKind k) {
  switch (k) {
    case JpegKind::kGrey: return 1;
    case JpegKind::kRGB:
    case JpegKind::kYCbCr: return 3;
    default: return 4;
  }
}

struct Fixture {
  const char* name;
  JpegKind kind;
  int colorModel;
  bool adobe;
  image::JpegOutput output;
};

const Fixture kFixtures[] = {
    {"grey", JpegKind::kGrey, image::kJpegGrey, false, image::JpegOutput::kGrey},
    {"rgb", JpegKind::kRGB, image::kJpegRGB, true, image::JpegOutput::kRGB},
    {"ycbcr", JpegKind::kYCbCr, image::kJpegYCbCr, false, image::JpegOutput::kRGB},
    {"cmyk", JpegKind::kCMYK, image::kJpegCMYK, true, image::JpegOutput::kCMYK},
    {"cmyk-plain", JpegKind::kCMYKWithoutAdobe, image::kJpegCMYK, false, image::JpegOutput::kCMYK},
    {"ycck", JpegKind::kYCCK, image::kJpegYCCK, true, image::JpegOutput::kCMYK},
};

// Decodes every line; the samples as one block.
std::vector<uint8_t> DecodeAll(image::JpegDecoder& d, image::JpegOutput output) {
  std::vector<uint8_t> out;
  if (!d.Start(output)) return out;
  while (const uint8_t* row = d.ReadRow()) out.insert(out.end(), row, row + d.Width() * d.RowComponents());
  d.Finish();
  return out;
}

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

TEST(JpegImport, EachColourSpaceIsProbedAndDecodedNearItsSource) {
  const int w = 37, h = 21;  // not a multiple of the block size
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    JpegFile file = image_testing::PatternJpeg(w, h, f.kind);
    const std::string path = Path(std::string(f.name) + ".jpg");
    ASSERT_TRUE(image_testing::WriteJpeg(path, file));

    const image::JpegInfo info = image::ProbeJpegFile(path);
    ASSERT_TRUE(info.ok);
    EXPECT_TRUE(info.complete);
    EXPECT_EQ(info.width, w);
    EXPECT_EQ(info.height, h);
    EXPECT_EQ(info.components, Components(f.kind));
    EXPECT_EQ(info.colorModel, f.colorModel);
    EXPECT_EQ(info.adobe, f.adobe);
    EXPECT_TRUE(info.profile.empty());
    EXPECT_FALSE(info.profileRefused);

    image::JpegDecoder d;
    ASSERT_TRUE(d.Open(path));
    EXPECT_EQ(d.ColorSpace(), info.colorSpace) << "the probe agrees with the library";
    EXPECT_EQ(d.Width(), w);
    const std::vector<uint8_t> pixels = DecodeAll(d, f.output);
    EXPECT_LE(MaxDifference(pixels, file.samples), 6);

    // RGB, YCbCr and grey: what Qt's reader makes of the same file.
    if (f.output != image::JpegOutput::kCMYK) {
      QImage q(QString::fromStdString(path));
      ASSERT_FALSE(q.isNull());
      q = q.convertToFormat(f.output == image::JpegOutput::kGrey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
      std::vector<uint8_t> qt;
      for (int y = 0; y < h; ++y) qt.insert(qt.end(), q.constScanLine(y), q.constScanLine(y) + w * Components(f.kind));
      EXPECT_LE(MaxDifference(pixels, qt), 2);
    }
  }
}

TEST(JpegImport, FilesFromQtsWriterAreProbedAsTheLibraryReadsThem) {
  QImage rgb(40, 30, QImage::Format_RGB888), grey(40, 30, QImage::Format_Grayscale8);
  rgb.fill(QColor(200, 80, 30));
  grey.fill(QColor(90, 90, 90));
  ASSERT_TRUE(rgb.save(QString::fromStdString(Path("qt-rgb.jpg")), "JPEG", 95));
  ASSERT_TRUE(grey.save(QString::fromStdString(Path("qt-grey.jpg")), "JPEG", 95));
  for (auto [name, model] : {std::pair{"qt-rgb.jpg", int(image::kJpegYCbCr)}, std::pair{"qt-grey.jpg", int(image::kJpegGrey)}}) {
    const image::JpegInfo info = image::ProbeJpegFile(Path(name));
    EXPECT_TRUE(info.ok) << name;
    EXPECT_EQ(info.colorModel, model) << name;
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 30);
    image::JpegDecoder d;
    ASSERT_TRUE(d.Open(Path(name)));
    EXPECT_EQ(d.ColorSpace(), info.colorSpace) << name;
  }
}

TEST(JpegImport, AProfileInThreeChunksComesBackByteForByte) {
  const std::string profile = SampleProfile();
  JpegFile file = image_testing::PatternJpeg(16, 16, JpegKind::kYCbCr);
  file.app2 = image_testing::IccChunks(profile, 3);
  // Stored out of order: the sequence numbers put them together.
  std::swap(file.app2[0], file.app2[2]);
  ASSERT_TRUE(image_testing::WriteJpeg(Path("icc.jpg"), file));
  const image::JpegInfo info = image::ProbeJpegFile(Path("icc.jpg"));
  EXPECT_FALSE(info.profileRefused);
  EXPECT_EQ(info.profile, profile);
}

TEST(JpegImport, ChunksThatDoNotFormOneProfileAreRefused) {
  const std::string profile = SampleProfile();
  auto chunks = image_testing::IccChunks(profile, 3);
  std::string lying = chunks[1];
  lying[13] = 5;  // says five chunks where the others say three
  std::string duplicate = chunks[0];
  const std::vector<std::vector<std::string>> cases = {
      {chunks[0], chunks[2]},                  // a gap
      {chunks[0], duplicate, chunks[2]},       // a duplicate, and a gap
      {chunks[0], lying, chunks[2]},           // counts disagree
      {chunks[0], chunks[1], chunks[2], duplicate},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    JpegFile file = image_testing::PatternJpeg(8, 8, JpegKind::kYCbCr);
    file.app2 = cases[i];
    ASSERT_TRUE(image_testing::WriteJpeg(Path("bad-icc.jpg"), file));
    const image::JpegInfo info = image::ProbeJpegFile(Path("bad-icc.jpg"));
    EXPECT_TRUE(info.ok) << i;
    EXPECT_TRUE(info.profileRefused) << i;
    EXPECT_EQ(info.profile, "") << i;
  }
}

TEST(JpegImport, DamagedFilesAreRefusedWithoutACrash) {
  JpegFile file = image_testing::PatternJpeg(24, 24, JpegKind::kYCbCr);
  ASSERT_TRUE(image_testing::WriteJpeg(Path("whole.jpg"), file));
  const std::string whole = ReadAll(Path("whole.jpg"));
  const size_t sof = whole.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  const size_t sofEnd = sof + 2 + ((uint8_t(whole[sof + 2]) << 8) | uint8_t(whole[sof + 3]));

  // Cut right after the frame header: the size is known, nothing decodes.
  WriteAll(Path("cut.jpg"), whole.substr(0, sofEnd));
  image::JpegInfo info = image::ProbeJpegFile(Path("cut.jpg"));
  EXPECT_TRUE(info.ok);
  EXPECT_FALSE(info.complete);
  image::JpegDecoder d;
  EXPECT_FALSE(d.Open(Path("cut.jpg")));

  // Zero width in the frame header.
  std::string zero = whole;
  zero[sof + 7] = zero[sof + 8] = 0;
  WriteAll(Path("zero.jpg"), zero);
  EXPECT_FALSE(image::ProbeJpegFile(Path("zero.jpg")).ok);
  image::JpegDecoder z;
  EXPECT_FALSE(z.Open(Path("zero.jpg")) && z.Start(image::JpegOutput::kRGB));

  // Cut inside the scan: the library fills the rest and says so.
  WriteAll(Path("short.jpg"), whole.substr(0, whole.size() - 200));
  image::JpegDecoder s;
  ASSERT_TRUE(s.Open(Path("short.jpg")));
  EXPECT_EQ(DecodeAll(s, image::JpegOutput::kRGB).size(), 24u * 24 * 3);
  EXPECT_TRUE(s.PrematureEnd());

  // Not a JPEG, no file.
  WriteAll(Path("text.jpg"), "GIF89a not a jpeg at all");
  EXPECT_FALSE(image::ProbeJpegFile(Path("text.jpg")).ok);
  EXPECT_FALSE(d.Open(Path("text.jpg")));
  EXPECT_FALSE(image::ProbeJpegFile(Path("missing.jpg")).ok);
  EXPECT_FALSE(d.Open(Path("missing.jpg")));
}

TEST(JpegImport, ArithmeticCodedDataMustLastAndHoldItsBlocks) {
  // Arithmetic decoding reads zeros past the data's marker without a word,
  // as an encoder leaves off the zeros its data ends in: only data cut
  // short (the file's end) or corrupt makes the library warn, and a frame
  // that declares a large picture over a few bytes is refused by its size.
  JpegFile file = image_testing::PatternJpeg(64, 64, JpegKind::kYCbCr);
  file.arithmetic = true;
  ASSERT_TRUE(image_testing::WriteJpeg(Path("arith.jpg"), file));
  const std::string whole = ReadAll(Path("arith.jpg"));
  WriteAll(Path("cut.jpg"), whole.substr(0, whole.size() * 2 / 3));
  // 20,000 × 20,000 over the data of 64 × 64: far more blocks than the
  // bytes hold.
  const size_t sof = whole.find("\xFF\xC9");
  ASSERT_NE(sof, std::string::npos);
  std::string huge = whole;
  huge[sof + 5] = huge[sof + 7] = char(20000 >> 8);
  huge[sof + 6] = huge[sof + 8] = char(20000 & 0xFF);
  WriteAll(Path("huge.jpg"), huge);
  ASSERT_TRUE(image_testing::WriteJpeg(Path("huffman.jpg"), image_testing::PatternJpeg(64, 64, JpegKind::kYCbCr)));

  // The same of several scans, cut in its last one.
  file.progressive = true;
  ASSERT_TRUE(image_testing::WriteJpeg(Path("scans.jpg"), file));
  const std::string scans = ReadAll(Path("scans.jpg"));
  WriteAll(Path("cut-scans.jpg"), scans.substr(0, scans.rfind("\xFF\xDA") + 20));

  struct Case {
    const char* name;
    bool arithmetic, lasts, scans, decode;
  } cases[] = {{"arith.jpg", true, true, false, true},       {"cut.jpg", true, false, false, true},
               {"huge.jpg", true, false, false, false},      {"huffman.jpg", false, true, false, true},
               {"scans.jpg", true, true, true, true},        {"cut-scans.jpg", true, false, true, true}};
  for (const Case& c : cases) {
    image::JpegDecoder d;
    ASSERT_TRUE(d.Open(Path(c.name))) << c.name;
    EXPECT_EQ(d.DataFits(), c.lasts) << c.name;
    if (c.decode) {
      EXPECT_EQ(DecodeAll(d, image::JpegOutput::kRGB).size(), size_t{64} * 64 * 3) << c.name;
      // Decoding tells it too, as its rows come, for a single scan (several
      // are all read before the first row).
      if (!c.scans) {
        EXPECT_EQ(d.PrematureEnd(), !c.lasts) << c.name;
      }
    }
    // The same check over a stream in memory, as a TIFF strip holds one.
    const std::string bytes = ReadAll(Path(c.name));
    bool arithmetic = !c.arithmetic;
    EXPECT_EQ(image::ArithmeticJpegDataLasts({}, std::vector<uint8_t>(bytes.begin(), bytes.end()), arithmetic), c.lasts)
        << c.name;
    EXPECT_EQ(arithmetic, c.arithmetic) << c.name;
  }
}

}  // namespace
