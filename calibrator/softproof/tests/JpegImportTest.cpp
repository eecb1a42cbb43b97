// JPEG import into large-image buffers: each colour model with its size,
// code, pixels and profile; the buffer's kind by use code; the progress
// display on the driven clock; alerts and damaged files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "image/bands.h"
#include "image/decoder_process.h"
#include "image/large_picture.h"
#include "image_testing/jpeg_writer.h"
#include "image_testing/picture_files.h"
#include "softproof/DecoderRun.h"
#include "softproof/HeaderCache.h"
#include "softproof/JpegImport.h"
#include "softproof/ProofImageDecode.h"
#include "test_world/world.h"

namespace {

using image_testing::JpegKind;
using softproof::PictureMBS;

// The soft-proof window's progress calls, in order.
class RecordingProgress : public softproof::ImportProgress {
 public:
  std::vector<std::string> calls;
  int64_t maximum = -1, value = 0;
  void SetPreviewVisibility(bool visible, bool repaint) override {
    calls.push_back(std::string("preview ") + (visible ? "on" : "off") + (repaint ? " repaint" : ""));
  }
  void ProgressSetMax(int64_t max, int64_t step, int64_t) override {
    maximum = max;
    value = 0;
    calls.push_back("max " + std::to_string(max) + " step " + std::to_string(step));
  }
  void ProgressShow() override { calls.push_back("show"); }
  bool ProgressIncrementBy(int64_t n) override {
    value += n;
    return value >= maximum;
  }
  void ProgressHide() override { calls.push_back("hide"); }
};

class JpegImportTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.drivenClock = true}; }
  void SetUp() override {
    WorldTest::SetUp();
    // The tests give each band the decoder tells its ticks themselves.
    fw::SetOutsideWaitsMoveTheClockForTesting(false);
    host_.alert = [this](const std::string& m) { alerts_.push_back(m); };
    host_.softProofDialog = &dialog_;
  }
  void TearDown() override {
    fw::SetOutsideWaitsMoveTheClockForTesting(true);
    image::SetBandHookForTesting(nullptr);
    image::SetMemAvailableReaderForTesting(nullptr);
    WorldTest::TearDown();
  }
  fw::FolderItem File(const std::string& name) const { return fw::FolderItem(world_->Folder()).Child(name); }
  fw::FolderItem Write(const std::string& name, const image_testing::JpegFile& f) const {
    EXPECT_TRUE(image_testing::WriteJpeg(File(name).Path(), f));
    return File(name);
  }
  // Imports with the file's own colour model.
  bool Import(const fw::FolderItem& file, int64_t useCode) {
    int64_t w, h, model;
    softproof::GetJPEGInfo(file, w, h, model);
    importer_ = std::make_shared<image::JpegDecoder>();
    return softproof::OpenJPEG(file, importer_, model, picture_, File("backing.vm"), profile_, useCode, shown_,
                               host_);
  }
  // The picture's pixels, rows top first.
  std::vector<uint8_t> Pixels() const {
    std::vector<uint8_t> out;
    for (int64_t y = 0; y < picture_->Height(); ++y) {
      const std::string row = picture_->RowInFormat(y, 1);
      out.insert(out.end(), row.begin(), row.end());
    }
    return out;
  }
  // What the framework's own reader makes of the file, as RGB rows.
  static std::vector<uint8_t> ReferencePixels(const fw::FolderItem& file) { return image_testing::ReadRgbPixels(file.Path()); }
  // Advances the driven clock by `ticks` for each 100 rows decoded.
  static void ClockPerRow(double ticksPer100Rows) {
    image::SetBandHookForTesting([ticksPer100Rows](int64_t, int64_t n) {
      auto& clock = static_cast<fw::DrivenClock&>(fw::Clock());
      clock.Advance(static_cast<int64_t>(ticksPer100Rows * 1e6 / 60.0 / 100.0 * static_cast<double>(n)));
    });
  }

  softproof::ImportHost host_;
  RecordingProgress dialog_;
  std::vector<std::string> alerts_;
  softproof::JPEGImporterMBS importer_;
  PictureMBS picture_;
  std::string profile_ = "previous";
  bool shown_ = true;
};

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

struct Fixture {
  const char* name;
  JpegKind kind;
  int64_t model;
};

TEST_F(JpegImportTest, EachColourModelOpensWithItsSizeCodeAndPixels) {
  const Fixture fixtures[] = {
      {"grey", JpegKind::kGrey, 0}, {"rgb", JpegKind::kRGB, 1},   {"ycbcr", JpegKind::kYCbCr, 2},
      {"cmyk", JpegKind::kCMYK, 3}, {"ycck", JpegKind::kYCCK, 4},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const auto file = Write(std::string(f.name) + ".jpg", image_testing::PatternJpeg(45, 30, f.kind));
    int64_t w, h, model;
    ASSERT_TRUE(softproof::GetJPEGInfo(file, w, h, model));
    EXPECT_EQ(w, 45);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(model, f.model);
    ASSERT_TRUE(Import(file, 1));
    ASSERT_TRUE(picture_);
    EXPECT_FALSE(picture_->FileBacked());
    EXPECT_EQ(picture_->Width(), 45);
    EXPECT_EQ(picture_->Height(), 30);
    EXPECT_EQ(profile_, "") << "no profile in the file";
    EXPECT_FALSE(shown_);
    // The framework's reader takes these files as the Adobe convention has them (CMYK and YCCK
    // stored inverted), as the import does.
    EXPECT_LE(MaxDifference(Pixels(), ReferencePixels(file)), 2);
  }
  EXPECT_TRUE(alerts_.empty());
}

TEST_F(JpegImportTest, CMYKWithoutTheAdobeMarkerIsReadAsInks) {
  const auto f = image_testing::PatternJpeg(20, 12, JpegKind::kCMYKWithoutAdobe);
  const auto file = Write("plain.jpg", f);
  ASSERT_TRUE(Import(file, 1));
  std::vector<uint8_t> expected(20 * 12 * 3);
  softproof::ConvertCMYKPixelsToRGBPixels(f.samples.data(), expected.data(), 20 * 12);
  EXPECT_LE(MaxDifference(Pixels(), expected), 6);
}

TEST_F(JpegImportTest, TheFrameworksOwnFilesAndAnEmbeddedProfileComeThrough) {
  image_testing::RgbPicture q(64, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) q.Set(x, y, uint8_t(x * 4), uint8_t(y * 6), 128);
  ASSERT_TRUE(image_testing::SavePicture(File("qt.jpg").Path(), q, image_testing::PixelLayout::kRGB8,
                                         image_testing::FileFormat::kJPEG, 95));
  ASSERT_TRUE(Import(File("qt.jpg"), 1));
  EXPECT_LE(MaxDifference(Pixels(), ReferencePixels(File("qt.jpg"))), 2);

  std::string profile(3000, '\0');
  for (size_t i = 0; i < profile.size(); ++i) profile[i] = static_cast<char>(i * 7);
  auto f = image_testing::PatternJpeg(16, 16, JpegKind::kYCbCr);
  f.app2 = image_testing::IccChunks(profile, 3);
  ASSERT_TRUE(Import(Write("icc.jpg", f), 1));
  EXPECT_EQ(profile_, profile);

  // Chunks whose counts disagree carry no profile; the image still opens.
  f.app2[1][13] = 7;
  ASSERT_TRUE(Import(Write("lying.jpg", f), 1));
  EXPECT_EQ(profile_, "");
}

TEST_F(JpegImportTest, TheTestSettingFillsABackingFileWhileUseCodeOneStaysInMemory) {
  const auto file = Write("rgb.jpg", image_testing::PatternJpeg(30, 20, JpegKind::kRGB));
  host_.testVMAlways = true;
  ASSERT_TRUE(Import(file, 0));
  EXPECT_TRUE(picture_->FileBacked());
  EXPECT_EQ(picture_->BackingPath(), File("backing.vm").Path());
  const std::vector<uint8_t> pixels = Pixels();
  EXPECT_EQ(test_world::ReadText(File("backing.vm").Path()), std::string(pixels.begin(), pixels.end()));
  EXPECT_LE(MaxDifference(pixels, ReferencePixels(file)), 2);

  ASSERT_TRUE(Import(file, 1));
  EXPECT_FALSE(picture_->FileBacked());
  EXPECT_EQ(Pixels(), pixels);
}

TEST_F(JpegImportTest, ASizeLookAndTheImportAfterItStartOneDecoder) {
  const auto file = Write("one.jpg", image_testing::PatternJpeg(45, 30, JpegKind::kYCbCr));
  int64_t starts = image::DecoderStartsForTesting();
  softproof::JPEGImporterMBS jpeg;
  softproof::PNGReaderMBS png;
  const softproof::DecodedProofImage decoded = softproof::DecodeProofImage(file, picture_, profile_, jpeg, png, host_);
  ASSERT_TRUE(decoded.read);
  EXPECT_EQ(decoded.width, 45);
  EXPECT_EQ(decoded.height, 30);
  ASSERT_TRUE(picture_);
  EXPECT_EQ(picture_->Height(), 30);
  EXPECT_EQ(image::DecoderStartsForTesting() - starts, 1);

  // A look kept for a decode of another file ends, and that file takes a
  // decoder of its own; its pixels are its own.
  const auto other = Write("other.jpg", image_testing::PatternJpeg(20, 10, JpegKind::kYCbCr));
  softproof::ForgetHeadersForTesting();  // the look at the first file is made again
  starts = image::DecoderStartsForTesting();
  {
    const softproof::LookThenDecode oneDecoder;
    int64_t w = 0, h = 0, model = -1;
    ASSERT_TRUE(softproof::GetJPEGInfo(file, w, h, model));
    importer_ = std::make_shared<image::JpegDecoder>();
    ASSERT_TRUE(softproof::OpenJPEG(other, importer_, model, picture_, File("backing.vm"), profile_, 1, shown_, host_));
  }
  EXPECT_EQ(picture_->Width(), 20);
  EXPECT_EQ(image::DecoderStartsForTesting() - starts, 2);
}

TEST_F(JpegImportTest, ASlowImportShowsTheBarAndCountsItToTheEnd) {
  const auto file = Write("tall.jpg", image_testing::PatternJpeg(8, 1000, JpegKind::kYCbCr));
  ClockPerRow(5);  // 5 ticks for the first hundred rows: 50 expected
  ASSERT_TRUE(Import(file, 0));
  EXPECT_TRUE(shown_);
  EXPECT_EQ(dialog_.calls, (std::vector<std::string>{"preview off repaint", "max 10 step -10", "show", "hide"}));
  EXPECT_EQ(dialog_.maximum, 10);
  EXPECT_EQ(dialog_.value, 10);
}

TEST_F(JpegImportTest, AFastImportOrUseCodeOneShowsNoBar) {
  const auto file = Write("tall.jpg", image_testing::PatternJpeg(8, 1000, JpegKind::kYCbCr));
  ClockPerRow(3);  // 30 ticks expected
  ASSERT_TRUE(Import(file, 0));
  EXPECT_FALSE(shown_);
  EXPECT_TRUE(dialog_.calls.empty());

  ClockPerRow(500);
  ASSERT_TRUE(Import(file, 1));
  EXPECT_FALSE(shown_);
  EXPECT_TRUE(dialog_.calls.empty());

  const auto small = Write("small.jpg", image_testing::PatternJpeg(8, 9, JpegKind::kYCbCr));
  ASSERT_TRUE(Import(small, 0));
  EXPECT_FALSE(shown_) << "fewer than ten rows never show a bar";
}

TEST_F(JpegImportTest, AFailureAfterTheBarShowedTakesItDown) {
  const auto file = Write("tall.jpg", image_testing::PatternJpeg(8, 1000, JpegKind::kYCbCr));
  image::SetBandHookForTesting([](int64_t top, int64_t) {
    static_cast<fw::DrivenClock&>(fw::Clock()).Advance(1000);
    if (top == 500) throw std::runtime_error("disk gone");
  });
  EXPECT_FALSE(Import(file, 0));
  EXPECT_TRUE(shown_) << "the caller restores its preview";
  ASSERT_FALSE(dialog_.calls.empty());
  EXPECT_EQ(dialog_.calls.back(), "hide");
}

TEST_F(JpegImportTest, AnImageTooLargeForMemoryIsToldAndNothingIsAllocated) {
  image::SetMemAvailableReaderForTesting([] { return uint64_t{1} << 20; });
  const auto file = Write("big.jpg", image_testing::PatternJpeg(800, 800, JpegKind::kYCbCr));
  picture_ = std::make_shared<image::LargePicture>(2, 2);
  EXPECT_FALSE(Import(file, 1));
  EXPECT_FALSE(picture_);
  EXPECT_EQ(alerts_, std::vector<std::string>{"Error: allocating and opening a JPEG."});
  EXPECT_FALSE(shown_);
}

std::string Bytes(const fw::FolderItem& f) { return test_world::ReadText(f.Path()); }

void Put(const fw::FolderItem& f, const std::string& bytes) {
  std::ofstream(f.Path(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The end of the marker segment starting at `marker` (SOF0, SOS, ...).
size_t SegmentEnd(const std::string& bytes, const char* marker) {
  const size_t at = bytes.find(marker);
  return at + 2 + ((uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3]));
}

TEST_F(JpegImportTest, DamagedFilesGiveFalseWithoutAnAlert) {
  const auto whole = Write("whole.jpg", image_testing::PatternJpeg(24, 24, JpegKind::kYCbCr));
  const std::string bytes = Bytes(whole);
  const size_t sof = bytes.find("\xFF\xC0");
  const size_t sofEnd = sof + 2 + ((uint8_t(bytes[sof + 2]) << 8) | uint8_t(bytes[sof + 3]));

  Put(File("cut.jpg"), bytes.substr(0, sofEnd));
  int64_t w = 9, h = 9, model = 9;
  EXPECT_FALSE(softproof::GetJPEGInfo(File("cut.jpg"), w, h, model));
  EXPECT_FALSE(Import(File("cut.jpg"), 0));

  std::string zero = bytes;
  zero[sof + 7] = zero[sof + 8] = 0;
  Put(File("zero.jpg"), zero);
  EXPECT_FALSE(Import(File("zero.jpg"), 0));

  Put(File("text.jpg"), "not a JPEG");
  EXPECT_FALSE(softproof::GetJPEGInfo(File("text.jpg"), w, h, model));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(model, -1);
  EXPECT_FALSE(softproof::GetJPEGInfo(File("missing.jpg"), w, h, model));
  EXPECT_FALSE(Import(File("missing.jpg"), 0));

  // A colour model no row can be stored in is no image.
  importer_ = std::make_shared<image::JpegDecoder>();
  EXPECT_FALSE(softproof::OpenJPEG(whole, importer_, -1, picture_, File("b.vm"), profile_, 0, shown_, host_));
  // No importer at all.
  softproof::JPEGImporterMBS none;
  EXPECT_FALSE(softproof::OpenJPEG(whole, none, 2, picture_, File("b.vm"), profile_, 0, shown_, host_));
  EXPECT_TRUE(alerts_.empty());
}

// Data that ends or turns corrupt after the first line is no picture
// either: the library would go on with grey filler lines or guessed
// blocks. The import fails with its message and keeps no buffer.
TEST_F(JpegImportTest, DataThatEndsOrIsCorruptFailsWithTheMessage) {
  const std::string bytes = Bytes(Write("whole.jpg", image_testing::PatternJpeg(64, 64, JpegKind::kYCbCr)));
  auto progressive = image_testing::PatternJpeg(64, 64, JpegKind::kYCbCr);
  progressive.progressive = true;
  const std::string scans = Bytes(Write("progressive.jpg", progressive));
  const size_t data = SegmentEnd(bytes, "\xFF\xDA");
  const size_t second = scans.find("\xFF\xDA", scans.find("\xFF\xDA") + 2);
  std::string corrupt = bytes;
  // A marker in the middle of the entropy-coded data.
  corrupt[data + (bytes.size() - data) / 2] = '\xFF';
  corrupt[data + (bytes.size() - data) / 2 + 1] = '\xD3';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut at 47 %", bytes.substr(0, bytes.size() * 47 / 100)},
      {"cut 100 bytes short", bytes.substr(0, bytes.size() - 100)},
      {"a progressive file cut in its second scan", scans.substr(0, second + 20)},
      {"a marker inside the data", corrupt},
  };
  for (const auto& c : cases) {
    alerts_.clear();
    Put(File("damaged.jpg"), c.bytes);
    for (int64_t useCode : {0, 1}) {
      picture_ = std::make_shared<image::LargePicture>(2, 2);
      EXPECT_FALSE(Import(File("damaged.jpg"), useCode)) << c.name;
      EXPECT_FALSE(picture_) << c.name;
    }
    EXPECT_EQ(alerts_, std::vector<std::string>(2, "Error: allocating and opening a JPEG.")) << c.name;
  }
  EXPECT_TRUE(Import(File("whole.jpg"), 0));
  EXPECT_TRUE(Import(File("progressive.jpg"), 0));
}

// The bytes of a binary PPM (P6) of width × height RGB pixels, and its
// pixels back from one as the library's own decoder writes it.
std::string Ppm(int width, int height, const std::vector<uint8_t>& rgb) {
  return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
         std::string(rgb.begin(), rgb.end());
}
std::vector<uint8_t> PpmPixels(const std::string& ppm) {
  // Magic, width, height and maximum, each followed by one white space.
  size_t at = 0;
  for (int field = 0; field < 4 && at != std::string::npos; ++field) at = ppm.find_first_of(" \n", at) + 1;
  return at == std::string::npos || at == 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>(ppm.begin() + at, ppm.end());
}

TEST_F(JpegImportTest, ArithmeticFilesOfEveryLayoutOpenWithTheLibrarysOwnPixels) {
  // Written by the library's own encoder (4:2:0), sequential and
  // progressive, 2000 × 2000: a flat colour (a few bytes of data for the
  // whole picture), a flat upper half over a black one, and a gradient;
  // each must give what the library's own decoder gives.
  constexpr int kSide = 2000;
  auto picture = [](int kind) {
    std::vector<uint8_t> rgb(size_t{kSide} * kSide * 3);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        uint8_t* p = &rgb[(size_t(y) * kSide + x) * 3];
        const uint8_t flat[3] = {120, 130, 140}, gradient[3] = {uint8_t(x + y), uint8_t(x * 3), uint8_t(y * 5)};
        const uint8_t* v = kind == 2 ? gradient : (kind == 1 && y >= kSide / 2) ? nullptr : flat;
        for (int c = 0; c < 3; ++c) p[c] = v ? v[c] : 0;
      }
    return rgb;
  };
  const char* kinds[] = {"flat", "black lower half", "gradient"};
  for (int kind = 0; kind < 3; ++kind) {
    Put(File("source.ppm"), Ppm(kSide, kSide, picture(kind)));
    for (const bool progressive : {false, true}) {
      SCOPED_TRACE(std::string(kinds[kind]) + (progressive ? ", progressive" : ", sequential"));
      const std::string jpg = File("arithmetic.jpg").Path(), decoded = File("decoded.ppm").Path();
      const std::string encode = std::string("cjpeg -arithmetic ") + (progressive ? "-progressive " : "") +
                                 "-outfile '" + jpg + "' '" + File("source.ppm").Path() + "'";
      ASSERT_EQ(std::system(encode.c_str()), 0) << encode;
      const std::string decode = "djpeg -ppm -outfile '" + decoded + "' '" + jpg + "'";
      ASSERT_EQ(std::system(decode.c_str()), 0) << decode;
      alerts_.clear();
      ASSERT_TRUE(Import(File("arithmetic.jpg"), 1));
      EXPECT_EQ(picture_->Width(), kSide);
      EXPECT_EQ(picture_->Height(), kSide);
      const std::vector<uint8_t> want = PpmPixels(Bytes(File("decoded.ppm")));
      ASSERT_EQ(want.size(), size_t{kSide} * kSide * 3);
      EXPECT_TRUE(Pixels() == want);
      EXPECT_TRUE(alerts_.empty());
    }
  }
}

TEST_F(JpegImportTest, ProgressiveFilesOfTheUsualEncodersOpenWithTheLibrarysOwnPixels) {
  // A gradient of 1200 × 800, written progressive by the library's own
  // encoder (Huffman-coded, with its scans as written and as optimised)
  // and by ImageMagick's: each file's scans are far fewer than the import
  // allows, and it gives what the library's own decoder gives.
  constexpr int kWidth = 1200, kHeight = 800;
  std::vector<uint8_t> rgb(size_t{kWidth} * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
      p[0] = uint8_t(x + y);
      p[1] = uint8_t(x * 3);
      p[2] = uint8_t(y * 5);
    }
  Put(File("source.ppm"), Ppm(kWidth, kHeight, rgb));
  const std::string source = "'" + File("source.ppm").Path() + "'", jpg = "'" + File("progressive.jpg").Path() + "'";
  const std::string encoders[] = {
      "cjpeg -progressive -outfile " + jpg + " " + source,
      "cjpeg -progressive -optimize -quality 95 -sample 1x1 -outfile " + jpg + " " + source,
      "convert " + source + " -interlace JPEG -quality 92 " + jpg,
  };
  for (const std::string& encode : encoders) {
    SCOPED_TRACE(encode);
    ASSERT_EQ(std::system(encode.c_str()), 0) << encode;
    const std::string decode = "djpeg -ppm -outfile '" + File("decoded.ppm").Path() + "' " + jpg;
    ASSERT_EQ(std::system(decode.c_str()), 0) << decode;
    alerts_.clear();
    ASSERT_TRUE(Import(File("progressive.jpg"), 1));
    EXPECT_EQ(picture_->Width(), kWidth);
    EXPECT_EQ(picture_->Height(), kHeight);
    const std::vector<uint8_t> want = PpmPixels(Bytes(File("decoded.ppm")));
    ASSERT_EQ(want.size(), rgb.size());
    EXPECT_TRUE(Pixels() == want);
    EXPECT_TRUE(alerts_.empty());
  }
}

TEST_F(JpegImportTest, AHeaderPromisingMorePixelsThanTheFileHoldsIsRefusedBeforeAnyBuffer) {
  // A few hundred bytes declaring 19,789 × 19,789 four-component pixels,
  // where the scan would need 765 KB at the very least.
  std::string big = Bytes(Write("small.jpg", image_testing::PatternJpeg(16, 16, JpegKind::kCMYK)));
  const size_t sof = big.find("\xFF\xC0");
  big[sof + 5] = big[sof + 6] = big[sof + 7] = big[sof + 8] = '\x4D';
  Put(File("declared.jpg"), big);
  // A 16 × 16 image whose data ends two bytes into the scan, before its
  // first line could be decoded.
  const std::string whole = Bytes(Write("whole.jpg", image_testing::PatternJpeg(16, 16, JpegKind::kYCbCr)));
  Put(File("empty-scan.jpg"), whole.substr(0, SegmentEnd(whole, "\xFF\xDA") + 2));
  // The same with a progressive file: its first scan is cut short.
  auto progressive = image_testing::PatternJpeg(64, 64, JpegKind::kYCbCr);
  progressive.progressive = true;
  const std::string scans = Bytes(Write("progressive.jpg", progressive));
  Put(File("empty-first-scan.jpg"), scans.substr(0, SegmentEnd(scans, "\xFF\xDA") + 2));

  for (const char* name : {"declared.jpg", "empty-scan.jpg", "empty-first-scan.jpg"}) {
    bool bufferAsked = false;
    image::SetMemAvailableReaderForTesting([&] {
      bufferAsked = true;
      return uint64_t{1} << 20;
    });
    alerts_.clear();
    picture_ = std::make_shared<image::LargePicture>(2, 2);
    EXPECT_FALSE(Import(File(name), 1)) << name;
    EXPECT_FALSE(bufferAsked) << name;
    EXPECT_FALSE(picture_) << name;
    EXPECT_EQ(alerts_, std::vector<std::string>{"Error: allocating and opening a JPEG."}) << name;
  }
  int64_t w = 0, h = 0, model = -1;
  EXPECT_TRUE(softproof::GetJPEGInfo(File("declared.jpg"), w, h, model)) << "the header itself reads";
  EXPECT_EQ(w, 19789);
}

}  // namespace
