// PNG and TIFF import into large-image buffers: sizes, exact pixels and
// profiles; TIFF's bit-depth rule, bands and progress on the driven clock;
// damaged files.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fw/clock.h"
#include "fw/events.h"
#include "image/bands.h"
#include "image/decoder_process.h"
#include "image/jpeg_decoder.h"
#include "image/large_picture.h"
#include "image_testing/picture_files.h"
#include "image_testing/jpeg_writer.h"
#include "image_testing/png_chunks.h"
#include "image_testing/processes.h"
#include "image_testing/short_pictures.h"
#include "image_testing/system_writers.h"
#include "image_testing/tiff_writer.h"
#include "softproof/JpegImport.h"
#include "softproof/PngTiffImport.h"
#include "softproof/ProofImageDecode.h"
#include "test_world/world.h"

namespace {

constexpr const char* kTooLongToRead = "Error: the image took too long to read.";

using image_testing::PixelLayout;
using image_testing::RgbPicture;
using softproof::PictureMBS;

class RecordingProgress : public softproof::ImportProgress {
 public:
  std::vector<std::string> calls;
  int64_t maximum = -1, value = 0;
  void SetPreviewVisibility(bool visible, bool) override { calls.push_back(visible ? "preview on" : "preview off"); }
  void ProgressSetMax(int64_t max, int64_t, int64_t) override {
    maximum = max;
    value = 0;
    calls.push_back("max " + std::to_string(max));
  }
  void ProgressShow() override { calls.push_back("show"); }
  bool ProgressIncrementBy(int64_t n) override {
    value += n;
    return value >= maximum;
  }
  void ProgressHide() override { calls.push_back("hide"); }
};

std::string Profile() {
  std::string p(3000, '\0');
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<char>(i * 5 + 1);
  return p;
}

class ImportTest : public test_world::WorldTest {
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
  fw::FolderItem Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name).Path(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return File(name);
  }
  fw::FolderItem SavePng(const std::string& name, const RgbPicture& q, PixelLayout layout = PixelLayout::kRGB8,
                         const std::string& profile = "") const {
    std::string png = image_testing::EncodePicture(q, layout, image_testing::FileFormat::kPNG);
    EXPECT_FALSE(png.empty());
    if (!profile.empty()) png = image_testing::InsertPngChunk(png, "iCCP", image_testing::IccpBody(profile));
    return Put(name, png);
  }
  bool OpenPng(const fw::FolderItem& f, int64_t useCode = 1) {
    softproof::PNGReaderMBS reader = std::make_shared<image::PngDecoder>();
    return softproof::OpenPNG(f, reader, picture_, File("backing.vm"), profile_, useCode, shown_, host_);
  }
  bool OpenTiff(const fw::FolderItem& f, int64_t useCode = 1) {
    return softproof::OpenTIFF(f, tiff_, picture_, File("backing.vm"), profile_, useCode, shown_, host_);
  }
  std::vector<uint8_t> Pixels() const {
    std::vector<uint8_t> out;
    for (int64_t y = 0; y < picture_->Height(); ++y) {
      const std::string row = picture_->RowInFormat(y, 1);
      out.insert(out.end(), row.begin(), row.end());
    }
    return out;
  }
  static std::vector<uint8_t> ReferencePixels(const fw::FolderItem& f) { return image_testing::ReadRgbPixels(f.Path()); }
  static RgbPicture Gradient(int w, int h) {
    RgbPicture q(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) q.Set(x, y, uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x + y) % 256));
    q.Set(0, 0, 255, 0, 0);  // the top row is told apart
    return q;
  }

  softproof::ImportHost host_;
  RecordingProgress dialog_;
  std::vector<std::string> alerts_;
  PictureMBS picture_;
  softproof::TiffPictureMBS tiff_;
  std::string profile_ = "previous image's profile";
  bool shown_ = true;
};

using PngImport = ImportTest;
using TiffImport = ImportTest;

TEST_F(PngImport, EachKindOpensWithItsExactPixels) {
  const PixelLayout formats[] = {PixelLayout::kGrey8, PixelLayout::kRGB8, PixelLayout::kRGBA16,
                                 PixelLayout::kIndexed8};
  for (PixelLayout layout : formats) {
    const char* format = image_testing::LayoutName(layout);
    const auto f = SavePng("kind.png", Gradient(31, 17), layout);
    int64_t w, h;
    ASSERT_TRUE(softproof::GetPNGInfo(f, w, h)) << format;
    EXPECT_EQ(w, 31);
    EXPECT_EQ(h, 17);
    ASSERT_TRUE(OpenPng(f)) << format;
    EXPECT_EQ(Pixels(), ReferencePixels(f)) << format;
    EXPECT_EQ(profile_, "") << "a PNG without a profile leaves none behind";
    EXPECT_FALSE(shown_);
  }
  const auto f = SavePng("top.png", Gradient(9, 4));
  ASSERT_TRUE(OpenPng(f));
  EXPECT_EQ(picture_->RowInFormat(0, 1).substr(0, 3), std::string("\xff\0\0", 3));
}

TEST_F(PngImport, TheEmbeddedProfileComesBackByteForByte) {
  ASSERT_TRUE(OpenPng(SavePng("icc.png", Gradient(8, 8), PixelLayout::kRGB8, Profile())));
  EXPECT_EQ(profile_, Profile());
}

TEST_F(PngImport, ASlowImportShowsTheBarAndDamagedFilesGiveFalse) {
  const auto tall = SavePng("tall.png", Gradient(4, 1000));
  image::SetBandHookForTesting([](int64_t, int64_t n) {
    static_cast<fw::DrivenClock&>(fw::Clock()).Advance(n * 834);  // 5 ticks a hundred rows
  });
  ASSERT_TRUE(OpenPng(tall, 0));
  EXPECT_TRUE(shown_);
  EXPECT_EQ(dialog_.calls, (std::vector<std::string>{"preview off", "max 10", "show", "hide"}));
  EXPECT_EQ(dialog_.value, 10);

  int64_t w = 5, h = 5;
  EXPECT_FALSE(softproof::GetPNGInfo(Put("text.png", "not a png"), w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_FALSE(OpenPng(File("text.png")));
  EXPECT_FALSE(OpenPng(File("missing.png")));
  const std::string whole = test_world::ReadText(tall.Path());
  EXPECT_TRUE(alerts_.empty());
  // The reader takes its image data in blocks larger than this file's
  // half: the cut is found before the buffer is asked for, and told.
  EXPECT_FALSE(OpenPng(Put("cut.png", whole.substr(0, whole.size() / 2))));
  EXPECT_FALSE(picture_) << "no half image is kept";
  EXPECT_EQ(alerts_, std::vector<std::string>{"Error: allocating and opening a PNG."});
}

image_testing::TiffFile Tiff(int w, int h, int bits, int samples, int photometric) {
  image_testing::TiffFile f;
  f.width = w;
  f.height = h;
  f.bitsPerSample = bits;
  f.samplesPerPixel = samples;
  f.photometric = photometric;
  const int bytes = bits == 16 ? 2 : 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int s = 0; s < samples; ++s)
        for (int b = 0; b < bytes; ++b) f.samples.push_back(static_cast<uint8_t>((x * 40 + y * 7 + s * 60) & 0xFF));
  return f;
}

fw::FolderItem WriteTiff(const fw::FolderItem& f, const image_testing::TiffFile& t) {
  EXPECT_TRUE(image_testing::WriteTiff(f.Path(), t));
  return f;
}

TEST_F(TiffImport, EachKindOpensTopRowFirstWithExactPixels) {
  struct Case {
    const char* name;
    PixelLayout format;
  } cases[] = {{"rgb8", PixelLayout::kRGB8}, {"rgb16", PixelLayout::kRGBX16},
               {"grey", PixelLayout::kGrey8}, {"rgba", PixelLayout::kRGBA8},
               {"palette", PixelLayout::kIndexed8}};
  for (const Case& c : cases) {
    ASSERT_TRUE(image_testing::SavePicture(File("q.tif").Path(), Gradient(13, 21), c.format,
                                           image_testing::FileFormat::kTIFF))
        << c.name;
    int64_t w, h, photometric;
    bool four = true;
    ASSERT_TRUE(softproof::GetTIFFInfo(File("q.tif"), w, h, four, photometric)) << c.name;
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 21);
    EXPECT_EQ(four, c.format == PixelLayout::kRGBA8) << c.name;
    ASSERT_TRUE(OpenTiff(File("q.tif"))) << c.name;
    EXPECT_EQ(Pixels(), ReferencePixels(File("q.tif"))) << c.name;
    EXPECT_EQ(profile_, "") << c.name;
    if (c.format != PixelLayout::kGrey8) {
      EXPECT_EQ(picture_->RowInFormat(0, 1).substr(0, 3), std::string("\xff\0\0", 3)) << c.name;
    }
  }
}

TEST_F(TiffImport, ABigTiffOpensAsTheClassicTiffOfItsCodingDoes) {
  // 8-byte offsets and counts, as libtiff writes and reads them: the probe,
  // the budget and the decoder take it as any TIFF of its coding; the
  // classic files are the control.
  constexpr int kW = 40, kH = 30;
  struct Case {
    const char* name;
    int compression;
    bool big;
  } cases[] = {{"classic LZW", 5, false}, {"BigTIFF LZW", 5, true},
               {"BigTIFF uncompressed", 1, true}, {"BigTIFF Deflate", 8, true}, {"BigTIFF ZSTD", 50000, true}};
  std::vector<uint8_t> expected;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::string p = image_testing::RgbTiffPixel(x, y);
      expected.insert(expected.end(), p.begin(), p.end());
    }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fw::FolderItem f = File("big.tif");
    ASSERT_TRUE(image_testing::WriteRgbTiffThroughLibtiff(f.Path(), kW, kH, c.compression, c.big));
    EXPECT_EQ(test_world::ReadText(f.Path()).substr(2, 1), std::string(1, c.big ? 43 : 42)) << "the version";
    int64_t w = 0, h = 0, photometric = -1;
    bool four = true;
    ASSERT_TRUE(softproof::GetTIFFInfo(f, w, h, four, photometric));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_FALSE(four);
    EXPECT_EQ(photometric, 2);
    ASSERT_TRUE(OpenTiff(f));
    EXPECT_TRUE(alerts_.empty());
    EXPECT_EQ(Pixels(), expected);
  }
}

TEST_F(TiffImport, CMYKAndAProfileOpenWhileTwelveBitsAreRefused) {
  auto cmyk = Tiff(6, 4, 8, 4, 5);
  cmyk.profile = Profile();
  const auto f = WriteTiff(File("cmyk.tif"), cmyk);
  int64_t w, h, photometric;
  bool four = false;
  ASSERT_TRUE(softproof::GetTIFFInfo(f, w, h, four, photometric));
  EXPECT_TRUE(four);
  EXPECT_EQ(photometric, 5);
  ASSERT_TRUE(OpenTiff(f));
  EXPECT_EQ(Pixels(), ReferencePixels(f));
  EXPECT_EQ(profile_, Profile());

  profile_ = "kept";
  picture_.reset();
  EXPECT_FALSE(OpenTiff(WriteTiff(File("twelve.tif"), Tiff(6, 4, 12, 3, 2))));
  EXPECT_EQ(alerts_, std::vector<std::string>{"Error: unsupported bit depth."});
  EXPECT_FALSE(picture_) << "no buffer for a refused depth";
  EXPECT_EQ(profile_, "kept");
}

TEST_F(TiffImport, BandsAreTenAndARest) {
  struct Case {
    int rows;
    std::vector<std::pair<int64_t, int64_t>> bands;
  };
  auto bands = [](int n, int64_t size, int64_t rest) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (int i = 0; i < n; ++i) out.push_back({i * size, size});
    if (rest) out.push_back({n * size, rest});
    return out;
  };
  const Case cases[] = {{1009, bands(10, 100, 9)}, {99, bands(11, 9, 0)}, {7, bands(1, 7, 0)}};
  for (const Case& c : cases) {
    std::vector<std::pair<int64_t, int64_t>> seen;
    image::SetBandHookForTesting([&](int64_t top, int64_t n) { seen.push_back({top, n}); });
    ASSERT_TRUE(OpenTiff(WriteTiff(File("rows.tif"), Tiff(3, c.rows, 8, 3, 2)))) << c.rows;
    EXPECT_EQ(seen, c.bands) << c.rows;
  }
}

TEST_F(TiffImport, TheBarAppearsAtBandOneWhenTheEstimatePassesFortyTicks) {
  const auto f = WriteTiff(File("tall.tif"), Tiff(3, 1009, 8, 3, 2));
  image::SetBandHookForTesting([](int64_t, int64_t n) {
    static_cast<fw::DrivenClock&>(fw::Clock()).Advance(n * 834);  // 5 ticks a band of 100
  });
  ASSERT_TRUE(OpenTiff(f, 0));
  EXPECT_TRUE(shown_);
  EXPECT_EQ(dialog_.calls, (std::vector<std::string>{"preview off", "max 10", "show", "hide"}));
  EXPECT_EQ(dialog_.value, 10) << "one at band 1 for the band read, one after each full band from 1 on";

  // 99 rows: eleven bands of nine, five ticks each.
  dialog_ = RecordingProgress();
  image::SetBandHookForTesting([](int64_t, int64_t) { static_cast<fw::DrivenClock&>(fw::Clock()).Advance(83400); });
  ASSERT_TRUE(OpenTiff(WriteTiff(File("eleven.tif"), Tiff(3, 99, 8, 3, 2)), 0));
  EXPECT_EQ(dialog_.maximum, 11);
  EXPECT_EQ(dialog_.value, 11);

  dialog_ = RecordingProgress();
  image::SetBandHookForTesting([](int64_t, int64_t n) { static_cast<fw::DrivenClock&>(fw::Clock()).Advance(n * 500); });
  ASSERT_TRUE(OpenTiff(f, 0));  // 3 ticks a band: 30
  EXPECT_FALSE(shown_);
  EXPECT_TRUE(dialog_.calls.empty());
}

TEST_F(TiffImport, ACheckOfTheWholeDataIsTheFirstHalfOfTheBar) {
  // ZSTD bounds nothing: its decoder reads the whole data before it asks
  // for the buffer, and tells that check in the same ten bands.
  const std::string path = File("zstd.tif").Path();
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(path, 16, 1009, 50000));
  std::vector<int64_t> checked;
  bool rowsCame = false;
  image::SetCheckHookForTesting([&](int64_t rows) {
    EXPECT_FALSE(rowsCame);
    const int64_t more = rows - (checked.empty() ? 0 : checked.back());
    checked.push_back(rows);
    static_cast<fw::DrivenClock&>(fw::Clock()).Advance(more * 834);  // 5 ticks a hundred rows
  });
  image::SetBandHookForTesting([&](int64_t, int64_t n) {
    rowsCame = true;
    static_cast<fw::DrivenClock&>(fw::Clock()).Advance(n * 834);
  });
  struct Reset {
    ~Reset() { image::SetCheckHookForTesting(nullptr); }
  } reset;
  ASSERT_TRUE(OpenTiff(fw::FolderItem(path), 0));
  ASSERT_FALSE(checked.empty());
  EXPECT_EQ(checked.back(), 1009);
  EXPECT_LE(checked.size(), 101u);
  EXPECT_EQ(dialog_.calls, (std::vector<std::string>{"preview off", "max 20", "show", "hide"}));
  EXPECT_EQ(dialog_.value, 20) << "ten bands of the check, then ten of the rows";
}

TEST_F(TiffImport, ABandTheReaderCannotDeliverIsAFailure) {
  auto t = Tiff(3, 1000, 8, 3, 2);
  t.compression = 99;  // a header any reader opens, data none decodes
  picture_ = std::make_shared<image::LargePicture>(2, 2);
  EXPECT_FALSE(OpenTiff(WriteTiff(File("bad.tif"), t), 0));
  EXPECT_FALSE(picture_) << "the buffer is released";
  EXPECT_EQ(alerts_, std::vector<std::string>{"Error: reading a TIFF image in bands."});
  EXPECT_FALSE(shown_);
  alerts_.clear();

  EXPECT_FALSE(OpenTiff(Put("text.tif", "not a tiff")));
  int64_t w = 1, h = 1;
  bool four = true;
  EXPECT_FALSE(softproof::GetTIFFInfo(File("text.tif"), w, h, four));
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(four);
  EXPECT_FALSE(OpenTiff(File("missing.tif")));
  EXPECT_TRUE(alerts_.empty());
}

// Sets the one LONG value of directory entry `tag` in a little-endian TIFF,
// and its tag to `newTag` when given.
void SetEntry(std::string& tiff, uint16_t tag, uint32_t value, uint16_t newTag = 0) {
  auto u16 = [&](size_t at) { return uint32_t(uint8_t(tiff[at])) | uint32_t(uint8_t(tiff[at + 1])) << 8; };
  const size_t ifd = u16(4) | u16(6) << 16;
  for (size_t e = 0; e < u16(ifd); ++e) {
    const size_t at = ifd + 2 + e * 12;
    if (u16(at) != tag) continue;
    for (int i = 0; i < 4; ++i) tiff[at + 8 + i] = char(value >> (8 * i));
    if (newTag) {
      tiff[at] = char(newTag);
      tiff[at + 1] = char(newTag >> 8);
    }
    return;
  }
  ADD_FAILURE() << "no entry " << tag;
}

TEST_F(TiffImport, AHeaderPromisingMorePixelsThanTheFileCarriesIsRefusedBeforeAnyBuffer) {
  // 40,000 × 40,000 RGB asks 4.8 GB of the large-image buffer; none of the
  // schemes expands 100 bytes to more than 410 KB.
  auto huge = [](int compression, int side) {
    auto t = Tiff(1, 1, 8, 3, 2);
    t.width = t.height = side;
    t.samples.assign(side == 40000 ? 100 : 10000, 0x40);
    t.compression = compression;
    return t;
  };
  struct Case {
    const char* name;
    int compression;
    uint16_t tag;  // 0: the file as written
    uint32_t value;
    uint16_t newTag = 0;
    int side = 40000;
  } cases[] = {
      {"uncompressed strip too short for the image", 1, 0, 0},
      {"strip running past the end", 5, 279, 1u << 30},
      {"strip starting past the end", 5, 273, 1u << 30},
      {"PackBits strip too short for the image", 32773, 0, 0},
      {"LZW strip too short for the image", 5, 0, 0},
      {"Deflate strip too short for the image", 8, 0, 0},
      {"old-style Deflate strip too short for the image", 32946, 0, 0},
      {"Huffman JPEG strip too short for the image", 7, 0, 0},
      // The check takes the first of two widths, as the decoder does: the
      // LZW strip, long enough for the second, is too short for it.
      {"a second width of 1 after the decoder's 40,000", 5, 278, 1, 256},
      // 10,000 bytes Deflate could expand to 1000 × 1000 RGB, but they are
      // no Deflate stream.
      {"Deflate data that does not decode", 8, 0, 0, 0, 1000},
  };
  for (const Case& c : cases) {
    const std::string path = File("huge.tif").Path();
    ASSERT_TRUE(image_testing::WriteTiff(path, huge(c.compression, c.side)));
    std::string bytes = test_world::ReadText(path);
    if (c.tag) SetEntry(bytes, c.tag, c.value, c.newTag);
    bool bufferAsked = false;
    image::SetMemAvailableReaderForTesting([&] {
      bufferAsked = true;
      return uint64_t{1} << 20;
    });
    alerts_.clear();
    EXPECT_FALSE(OpenTiff(Put("huge.tif", bytes))) << c.name;
    EXPECT_FALSE(bufferAsked) << c.name;
    EXPECT_EQ(alerts_, std::vector<std::string>{"Error: reading a TIFF image in bands."}) << c.name;
    int64_t w = 0, h = 0;
    bool four = true;
    EXPECT_TRUE(softproof::GetTIFFInfo(File("huge.tif"), w, h, four)) << "the header itself reads: " << c.name;
    EXPECT_EQ(w, c.side) << c.name;
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Runs the import of one file in a process of its own: what it printed
// before its peak, and the peak resident size in KiB.
struct PeakRun {
  std::string output;
  int64_t peakKiB = -1;         // the import's: the program's and its decoder's
  int64_t decoderPeakKiB = -1;  // the decoder's alone
};
PeakRun ImportAlone(const std::string& path) {
  PeakRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>(IMPORT_PEAK), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, IMPORT_PEAK, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned == 0) {
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<size_t>(n));
    int status = 0;
    const size_t peak = run.output.rfind("peak: ");
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        peak != std::string::npos) {
      run.peakKiB = std::stoll(run.output.substr(peak + 6));
      run.output.erase(peak);
      const size_t decoder = run.output.rfind("decoder peak: ");
      if (decoder != std::string::npos) {
        run.decoderPeakKiB = std::stoll(run.output.substr(decoder + 14));
        run.output.erase(decoder);
      }
    }
  }
  close(out[0]);
  return run;
}

TEST_F(TiffImport, DataEndingBeforeItsDeclaredPixelsIsRefusedBeforeAnyBufferWhateverTheScheme) {
  // Each file declares 20,000 × 20,000 over a few hundred bytes whose
  // stream is sound until it ends; one is a JPEG, through its own import.
  const std::vector<image_testing::ShortPicture> files = image_testing::WriteShortPictures(world_->Folder());
  ASSERT_EQ(files.size(), 12u);
  for (const image_testing::ShortPicture& f : files) {
    EXPECT_LT(std::filesystem::file_size(f.path), 1024u) << f.name;
    const bool jpeg = f.path.substr(f.path.size() - 4) == ".jpg";
    const PeakRun run = ImportAlone(f.path);
    EXPECT_EQ(run.output, std::string("alert: ") +
                              (jpeg ? "Error: allocating and opening a JPEG." : "Error: reading a TIFF image in bands.") +
                              "\nrefused\n")
        << f.name;
    EXPECT_GT(run.peakKiB, 0) << f.name;
    EXPECT_LT(run.peakKiB, 300 * 1024) << f.name;
  }
  // A real picture of 6000 × 4000 opens, and its memory follows the band:
  // the picture's 72 MB and little more over what a small picture takes,
  // no decoded copy of the whole image.
  const std::string small = File("small.tif").Path(), real = File("real.tif").Path();
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(small, 60, 40, 50000));
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(real, 6000, 4000, 50000));
  const PeakRun base = ImportAlone(small), run = ImportAlone(real);
  EXPECT_EQ(base.output, "buffer asked\nopened 60 x 40\n");
  EXPECT_EQ(run.output, "buffer asked\nopened 6000 x 4000\n");
  EXPECT_GT(run.peakKiB, base.peakKiB);
  // The address sanitizer's shadow and redzones take as much again.
  EXPECT_LT(run.peakKiB - base.peakKiB, (kAddressSanitizer ? 2 : 1) * (72 + 48) * 1024);
}

// The progressive JPEG stream (of libjpeg's simple progression) with the
// first component's scan of band 1–5, after the Huffman table made for it,
// repeated `times` more times before its end marker.
std::string WithBandScanRepeated(std::string jpeg, int times) {
  const size_t band = jpeg.find(std::string("\xFF\xDA\x00\x08\x01\x01\x00\x01\x05", 9));
  if (band == std::string::npos) {
    ADD_FAILURE() << "no scan of band 1-5";
    return jpeg;
  }
  const size_t table = jpeg.rfind("\xFF\xC4", band);
  size_t end = band + 10;
  while (uint8_t(jpeg[end]) != 0xFF || jpeg[end + 1] == '\0') ++end;
  const std::string scan = jpeg.substr(table, end - table);
  std::string repeats;
  for (int i = 0; i < times; ++i) repeats += scan;
  jpeg.insert(jpeg.rfind("\xFF\xD9"), repeats);
  return jpeg;
}

// The little-endian TIFF with its directory moved under a new first
// directory, of no picture, as the first of `count` sub-directories, the
// others empty directories of a reduced-resolution image.
std::string UnderSubDirectories(std::string tiff, uint32_t count) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t n, uint32_t value) {
    return std::string{char(tag), char(tag >> 8), char(type), char(type >> 8)} + u32(n) + u32(value);
  };
  const uint32_t raw = uint8_t(tiff[4]) | uint8_t(tiff[5]) << 8 | uint8_t(tiff[6]) << 16 | uint32_t(uint8_t(tiff[7])) << 24;
  if (tiff.size() % 2) tiff += '\0';
  const uint32_t table = uint32_t(tiff.size()), empty = table + 4 * count;
  tiff += u32(raw);
  for (uint32_t i = 1; i < count; ++i) tiff += u32(empty + (i - 1) * 18);
  for (uint32_t i = 1; i < count; ++i) tiff += std::string("\x01\0", 2) + entry(254, 4, 1, 1) + u32(0);
  const uint32_t first = uint32_t(tiff.size());
  tiff += std::string("\x03\0", 2) + entry(254, 4, 1, 1) + entry(330, 4, count, table) + entry(50706, 1, 4, 0x00000401) +
          u32(0);
  tiff.replace(4, 4, u32(first));
  return tiff;
}

// The file with the size its JPEG frame header declares set to side × side.
std::string DeclaringJpeg(std::string jpeg, int side) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (uint8_t(jpeg[i]) == 0xFF && (uint8_t(jpeg[i + 1]) == 0xC0 || uint8_t(jpeg[i + 1]) == 0xC2)) {
      jpeg[i + 5] = jpeg[i + 7] = char(side >> 8);
      jpeg[i + 6] = jpeg[i + 8] = char(side & 0xFF);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

using PictureImport = ImportTest;

TEST_F(PictureImport, EveryKindWhoseDataEndsBeforeItsDeclaredPixelsIsRefusedWithinItsData) {
  // Each file's header declares far more pixels than its data holds; each
  // is imported as the panes decode it, in a process of its own.
  auto jpeg = [&](image_testing::JpegKind kind, bool progressive) {
    image_testing::JpegFile f = image_testing::PatternJpeg(64, 64, kind);
    f.progressive = progressive;
    const std::string path = File("small.jpg").Path();
    EXPECT_TRUE(image_testing::WriteJpeg(path, f));
    return DeclaringJpeg(test_world::ReadText(path), 20000);
  };
  const std::string zeros(820 * 1000, '\0');
  std::string noEnd = jpeg(image_testing::JpegKind::kYCbCr, false);
  noEnd.resize(noEnd.size() - 2);  // the end marker
  std::string noEndProgressive = jpeg(image_testing::JpegKind::kYCbCr, true);
  noEndProgressive.resize(noEndProgressive.size() - 2);
  // The file up to its first scan's data, which is 800 KB of zeros, then
  // the end marker. Under the one-bit codes of a flat picture's tables
  // made for its data, zeros are flat blocks, a bit for each DC difference
  // and each end of block.
  auto zeroScan = [&](image_testing::JpegKind kind, bool progressive) {
    image_testing::JpegFile f = image_testing::PatternJpeg(64, 64, kind);
    std::fill(f.samples.begin(), f.samples.end(), uint8_t{128});
    f.progressive = progressive;
    f.optimize = true;
    const std::string path = File("flat.jpg").Path();
    EXPECT_TRUE(image_testing::WriteJpeg(path, f));
    const std::string b = DeclaringJpeg(test_world::ReadText(path), 20000);
    const size_t sos = b.find("\xFF\xDA");
    const size_t data = sos + 2 + ((size_t(uint8_t(b[sos + 2])) << 8) | uint8_t(b[sos + 3]));
    return b.substr(0, data) + std::string(800 * 1000, '\0') + "\xFF\xD9";
  };
  // A camera's raw file of 2 × 2 sensor sites whose directory says 8000²
  // of lossless JPEG.
  auto dng = [&](int compression) {
    const std::string path = File("small.dng").Path();
    EXPECT_TRUE(image_testing::WriteDng(path, 2, 2, 0.2, 0.8));
    std::string bytes = test_world::ReadText(path);
    for (const auto& [tag, value] : std::vector<std::pair<uint16_t, uint32_t>>{
             {256, 8000}, {257, 8000}, {278, 8000}, {279, 8000u * 8000u * 2u}, {259, uint32_t(compression)}}) {
      SetEntry(bytes, tag, value);
    }
    return bytes;
  };
  // The same of 8000² with 100 bytes of strip, padded to the size the
  // whole file would need.
  std::string paddedLjpeg = dng(7);
  SetEntry(paddedLjpeg, 279, 100);
  paddedLjpeg += std::string(8000u * 8000u / 8u + 4096u, '\0');
  // The same of 20,000² with 100 bytes of strip, its directory the first
  // of 70 sub-directories of a directory of no picture, and 50 MB of zeros
  // after the last of them.
  std::string deepLjpeg = dng(7);
  for (const uint16_t tag : {256, 257, 278}) SetEntry(deepLjpeg, tag, 20000);
  SetEntry(deepLjpeg, 279, 100);
  deepLjpeg = UnderSubDirectories(deepLjpeg, 70) + std::string(50u << 20, '\0');
  // Lossy camera raw: a real-size picture of 128 tiles whose last 64 are
  // cut short, and one tile after 127 KB of padding whose directory then
  // declares 8000² in a tile of that size.
  auto lossy = [&](int cutFrom, int width, int height, size_t padding, int side) {
    image_testing::LossyDng d;
    d.width = width;
    d.height = height;
    d.rgb.resize(size_t(width) * height * 3);
    for (size_t i = 0; i < d.rgb.size(); ++i) d.rgb[i] = uint8_t(i / 3 % size_t(width) / 16 + i % 3 * 40);
    d.padding = padding;
    d.cutFrom = cutFrom;
    const std::string path = File("lossy.dng").Path();
    EXPECT_TRUE(image_testing::WriteLossyDng(path, d));
    std::string bytes = test_world::ReadText(path);
    if (side) {
      for (const uint16_t tag : {256, 257, 322, 323}) SetEntry(bytes, tag, uint32_t(side));
    }
    return bytes;
  };
  // One progressive tile whose band 1–5 scan is repeated 1,500 times: more
  // scans than a JPEG stream may have. The data after the tile (the
  // directory at the file's end) moves with it.
  std::string manyScanTile = lossy(-1, 256, 256, 0, 0);
  {
    const size_t from = manyScanTile.find("\xFF\xD8"), to = manyScanTile.find("\xFF\xD9", from) + 2;
    image_testing::JpegFile tile = image_testing::PatternJpeg(256, 256, image_testing::JpegKind::kYCbCr);
    tile.progressive = true;
    const std::string path = File("tile.jpg").Path();
    EXPECT_TRUE(image_testing::WriteJpeg(path, tile));
    const std::string scans = WithBandScanRepeated(test_world::ReadText(path), 1500);
    manyScanTile.replace(from, to - from, scans);
    uint32_t directory = 0;
    std::memcpy(&directory, &manyScanTile[4], 4);
    directory += uint32_t(scans.size() - (to - from));
    std::memcpy(&manyScanTile[4], &directory, 4);
    SetEntry(manyScanTile, 325, uint32_t(scans.size()));
  }
  // A tile libjpeg cannot decode at all (12-bit samples): its fatal error
  // ends the processor's unpacking, not the process.
  std::string fatalTile = lossy(-1, 256, 256, 0, 0);
  fatalTile[fatalTile.find("\xFF\xC0") + 4] = 12;
  auto heicGrid = [&](const image_testing::SharedTileGrid& grid) {
    const std::string path = File("grid.heic").Path();
    EXPECT_TRUE(image_testing::WriteSharedTileHeicGrid(path, grid));
    return test_world::ReadText(path);
  };
  auto heicSps = [&](const image_testing::SpsCoding& sps) {
    const std::string path = File("sps.heic").Path();
    EXPECT_TRUE(image_testing::WriteHeicCodingOtherSize(path, 64, 64, sps));
    return test_world::ReadText(path);
  };
  // One 512² tile on a 1024² overlay canvas, at (x, y).
  auto overlayAt = [](int32_t x, int32_t y) {
    return image_testing::SharedTileGrid{.width = 1024, .height = 1024, .overlay = {{x, y}}};
  };
  // 1000 rows, half the first tenth, then an IDAT chunk of zeros after the
  // stream's end: bytes enough for what Deflate could make of them, a
  // stream that ends in the first tenth.
  std::string firstTenth = image_testing::GreyPng(20000, 20000, 1000);
  const std::string headerOnly = firstTenth.substr(0, 33);  // the signature and IHDR
  firstTenth.insert(firstTenth.size() - 12,
                    image_testing::InsertPngChunk(headerOnly, "IDAT", std::string(300 * 1000, '\0')).substr(33));
  ASSERT_GT(firstTenth.size(), 20000u * 20001u / 1032u);
  // AV1 pictures of 64² whose sequence header codes a larger one.
  auto avif = [&](const image_testing::SequenceHeaderCoding& coding) {
    const std::string path = File("coded.heic").Path();
    EXPECT_TRUE(image_testing::WriteAvifCodingOtherSize(path, 64, 64, coding));
    return test_world::ReadText(path);
  };
  // A 64² HEIC with a colour profile of this many bytes.
  auto heicProfile = [&](size_t bytes) {
    const std::string path = File("profile.heic").Path();
    EXPECT_TRUE(image_testing::WriteHeic(path, 64, 64, std::vector<uint8_t>(64 * 64 * 3, 0x70),
                                         image_testing::HeicLayout{.profileBytes = bytes}));
    return test_world::ReadText(path);
  };
  // A grey TIFF of side² whose strips of one row or tiles of tile² all
  // name the same bytes, one row's or one tile's.
  auto sharedData = [&](int side, int bits, int tile, int compression) {
    image_testing::TiffFile t;
    t.width = t.height = side;
    t.bitsPerSample = bits;
    t.samplesPerPixel = 1;
    t.photometric = 1;
    t.tileSide = tile;
    t.rowsPerStrip = tile ? 0 : 1;
    const size_t rowBytes = tile ? size_t(tile) : (size_t(side) * size_t(bits) + 7) / 8;
    std::vector<uint8_t> raw(rowBytes * size_t(tile ? tile : 1));
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = uint8_t(i * 13);
    t.compression = compression;
    t.samples = compression == 1 ? raw : image_testing::CompressStrip(compression, raw, rowBytes);
    const std::string path = File("shared.tif").Path();
    EXPECT_TRUE(image_testing::WriteTiff(path, t));
    return test_world::ReadText(path);
  };
  auto tiff = [&](image_testing::TiffFile t) {
    const std::string path = File("small.tif").Path();
    EXPECT_TRUE(image_testing::WriteTiff(path, t));
    return test_world::ReadText(path);
  };
  image_testing::TiffFile float16 = Tiff(16, 16, 16, 1, 1);
  float16.sampleFormat = 3;
  image_testing::TiffFile mixedDepths = Tiff(16, 16, 8, 3, 2);
  mixedDepths.depths = {8, 16, 8};
  mixedDepths.samples.resize(16 * 16 * 4);
  image_testing::TiffFile shortMap = Tiff(16, 16, 4, 1, 3);
  shortMap.samples.resize(16 * 8);
  shortMap.colourMap.assign(3 * 4, 0x8000);
  // An 8 × 8 PNG with two profiles, the first of 3,000 bytes, the second
  // its first 2,000 (each chunk goes in right after the header).
  const std::string twoProfiles = image_testing::InsertPngChunk(
      image_testing::InsertPngChunk(
          image_testing::EncodePicture(Gradient(8, 8), PixelLayout::kRGB8, image_testing::FileFormat::kPNG), "iCCP",
          image_testing::IccpBody(Profile().substr(0, 2000))),
      "iCCP", image_testing::IccpBody(Profile()));
  const std::string jpegAlert = "alert: Error: allocating and opening a JPEG.\nrefused\n",
                    pngAlert = "alert: Error: allocating and opening a PNG.\nrefused\n",
                    bandsAlert = "alert: Error: reading a TIFF image in bands.\nrefused\n",
                    depthAlert = "alert: Error: unsupported bit depth.\nrefused\n";
  const struct {
    const char* name;
    const char* file;
    std::string bytes;
    std::string output;
  } cases[] = {
      {"JPEG: zeros after the end marker", "after-end.jpg", jpeg(image_testing::JpegKind::kYCbCr, false) + zeros,
       jpegAlert},
      {"progressive JPEG: zeros after the end marker", "after-end-progressive.jpg",
       jpeg(image_testing::JpegKind::kYCbCr, true) + zeros, jpegAlert},
      {"grey progressive JPEG: zeros after the end marker", "after-end-grey.jpg",
       jpeg(image_testing::JpegKind::kGrey, true) + zeros, jpegAlert},
      {"JPEG: zeros as scan data, no end marker", "zeros-as-data.jpg", noEnd + zeros, jpegAlert},
      {"progressive JPEG: zeros as scan data, no end marker", "zeros-as-data-progressive.jpg",
       noEndProgressive + zeros, jpegAlert},
      {"progressive 4:4:4 JPEG: a DC scan of 800 KB of zeros", "zero-dc-scan.jpg",
       zeroScan(image_testing::JpegKind::kYCbCr, true), jpegAlert},
      {"grey JPEG: a scan of 800 KB of zeros", "zero-scan-grey.jpg", zeroScan(image_testing::JpegKind::kGrey, false),
       jpegAlert},
      {"PNG: image data of 16 rows", "short.png", image_testing::GreyPng(20000, 20000, 16), pngAlert},
      {"interlaced PNG: image data of 16 rows", "short-interlaced.png",
       image_testing::GreyPng(20000, 20000, 16, true), pngAlert},
      {"PNG: image data enough for the bound, ending in the first tenth", "first-tenth.png",
       firstTenth, pngAlert},
      // The system decoders give no message of their own.
      {"lossless-JPEG DNG", "short-ljpeg.dng", dng(7), "refused\n"},
      {"lossless-JPEG DNG: 100 bytes of strip in a file padded to the size", "padded-ljpeg.dng", paddedLjpeg,
       "refused\n"},
      {"lossless-JPEG DNG: 100 bytes of strip in the first of 70 sub-directories, 50 MB of zeros after",
       "deep-ljpeg.dng", deepLjpeg, "refused\n"},
      {"HEIC: a grid of 1600 tiles sharing one extent, declaring 20,000²", "shared-tile.heic", heicGrid({}),
       "refused\n"},
      {"HEIC: the same with its tile data cut to a third", "shared-tile-cut.heic", heicGrid({.cut = true}),
       "refused\n"},
      // Tiles that start left of or above an overlay's canvas and still
      // reach into it: libheif would copy them from past their rows.
      {"HEIC: an overlay tile at (-1, -1)", "overlay-left-top.heic", heicGrid(overlayAt(-1, -1)), "refused\n"},
      {"HEIC: an overlay tile at (-1, 0)", "overlay-left.heic", heicGrid(overlayAt(-1, 0)), "refused\n"},
      {"HEIC: an overlay tile at (0, -300)", "overlay-top.heic", heicGrid(overlayAt(0, -300)), "refused\n"},
      {"HEIC: an overlay tile at (-300, -300)", "overlay-far.heic", heicGrid(overlayAt(-300, -300)), "refused\n"},
      // The canvas libheif makes is the descriptor's, whatever the size
      // property says.
      {"HEIC: a grid of one 512² tile whose descriptor says 30,000², its ispe 64²", "grid-descriptor.heic",
       heicGrid({.columns = 1, .rows = 1, .width = 30000, .height = 30000, .ispeWidth = 64, .ispeHeight = 64}),
       "refused\n"},
      {"HEIC: an overlay of one 512² tile on a 30,000² canvas, its ispe 512²", "overlay-descriptor.heic",
       heicGrid({.width = 30000, .height = 30000, .overlay = {{0, 0}}, .ispeWidth = 512, .ispeHeight = 512}),
       "refused\n"},
      // libheif pastes a grid tile at the size it decodes to, leaving the
      // rest of its cell as the heap had it.
      {"HEIC: a 2 × 2 grid of 512² tiles whose ispe says 1024², declaring 2048²", "tile-smaller-than-ispe.heic",
       heicGrid({.columns = 2, .rows = 2, .width = 2048, .height = 2048, .tileIspe = 1024}), "refused\n"},
      // libde265 makes a picture at the size the active sequence parameter
      // set codes, the last one of its id it was given.
      {"HEIC: a 64² image whose sequence parameter set codes 30,000²", "sps-larger.heic",
       heicSps({.width = 30000, .height = 30000}), "refused\n"},
      {"HEIC: a 64² image whose own sequence parameter set is followed by one coding 30,000²",
       "second-sps-larger.heic", heicSps({.width = 30000, .height = 30000, .afterOriginal = true}), "refused\n"},
      {"HEIC: a 2 × 2 grid of 512² tiles, a second sequence parameter set coding 30,000²", "tile-second-sps.heic",
       heicGrid({.columns = 2, .rows = 2, .width = 1024, .height = 1024,
                 .tileSps = {.width = 30000, .height = 30000, .afterOriginal = true}}),
       "refused\n"},
      // An overlay's tile is decoded at its coded size beside the canvas.
      {"HEIC: an overlay of one 512² tile on a 1024² canvas, a second sequence parameter set coding 30,000²",
       "overlay-tile-second-sps.heic",
       heicGrid({.width = 1024, .height = 1024, .overlay = {{0, 0}},
                 .tileSps = {.width = 30000, .height = 30000, .afterOriginal = true}}),
       "refused\n"},
      // More NAL units than the weighing reads: one past them could be a
      // sequence parameter set of any size.
      {"HEIC: an overlay of one 512² tile followed by 2^18 empty filler NAL units", "overlay-many-units.heic",
       heicGrid({.width = 1024, .height = 1024, .overlay = {{0, 0}}, .fillerUnits = size_t{1} << 18}),
       "refused\n"},
      {"HEIC: an overlay whose tile is an item of no image type", "overlay-of-no-image.heic",
       [&] {
         std::string bytes = heicGrid({.width = 1024, .height = 1024, .overlay = {{0, 0}}});
         bytes.replace(bytes.find("hvc1"), 4, "hvc0");
         return bytes;
       }(),
       "refused\n"},
      // Bytes that make no pixels: a filler NAL unit in the shared tile's
      // extent, zeros after a descriptor.
      {"HEIC: the 1600-tile grid with 100 KB of filler in its tile", "filler.heic", heicGrid({.filler = 100000}),
       "refused\n"},
      {"HEIC: the 1600-tile grid with its descriptor padded by 100 KB", "padded-grid.heic",
       heicGrid({.descriptorPadding = 100000}), "refused\n"},
      {"HEIC: an overlay on a 20,000² canvas with its descriptor padded by 100 KB", "padded-overlay.heic",
       heicGrid({.overlay = {{0, 0}}, .descriptorPadding = 100000}), "refused\n"},
      // dav1d makes a picture at the size the sequence header codes,
      // whatever the size property says.
      {"AVIF: a 64² image whose sequence header codes 16,384²", "av1-larger.heic", avif({16384, 16384}),
       "refused\n"},
      {"AVIF: a 64² image whose decoder configuration's sequence header codes 8,192²", "av1-configured.heic",
       avif({.codedWidth = 8192, .codedHeight = 8192, .inConfiguration = true}), "refused\n"},
      // libheif takes an item's last size property; each item has one.
      {"HEIC: a 2 × 2 grid of 512² tiles, each with a second ispe of 256²", "two-ispe-grid.heic",
       heicGrid({.columns = 2, .rows = 2, .width = 1024, .height = 1024, .secondTileIspe = 256}), "refused\n"},
      {"HEIC: an overlay of one 512² tile with a second ispe of 256²", "two-ispe-overlay.heic",
       heicGrid({.width = 1024, .height = 1024, .overlay = {{0, 0}}, .secondTileIspe = 256}), "refused\n"},
      // libheif reads a colour profile slowly, every time it opens the file.
      {"HEIC: a 64² image with a colour profile of 64 MB", "large-profile.heic", heicProfile(64u << 20),
       "refused\n"},
      // Strips or tiles that name the same bytes count them once.
      {"Deflate TIFF of 20,000²: 20,000 strips naming one row", "shared-row.tif", sharedData(20000, 8, 0, 8),
       bandsAlert},
      {"TIFF of 20,000²: 1,562,500 tiles of 16² naming one", "shared-tile.tif", sharedData(20000, 8, 16, 1),
       bandsAlert},
      {"1-bit TIFF of 65,535²: 65,535 strips naming one row", "shared-bits.tif", sharedData(65535, 1, 0, 1),
       bandsAlert},
      {"TIFF: 16-bit floating-point samples", "float16.tif", tiff(float16), depthAlert},
      {"TIFF: bits per sample 8/16/8", "mixed-depths.tif", tiff(mixedDepths), depthAlert},
      {"TIFF: a 4-bit palette whose colour map has 4 of its 16 entries", "short-map.tif", tiff(shortMap),
       bandsAlert},
      // One profile: the first, as a PNG may have only one.
      {"PNG: two iCCP chunks", "two-profiles.png", twoProfiles, "buffer asked\nopened 8 x 8\nprofile: 3000 bytes\n"},
      {"lossy DNG: the last 64 of 128 tiles cut short", "cut-tiles.dng", lossy(64, 4096, 2048, 0, 0), "refused\n"},
      {"lossy DNG: a tile libjpeg cannot decode", "fatal-tile.dng", fatalTile, "refused\n"},
      {"lossy DNG: a progressive tile of 1,500 scans", "many-scan-tile.dng", manyScanTile, "refused\n"},
      {"lossy DNG: one tile after padding, declaring 8000²", "padded-lossy.dng", lossy(-1, 256, 256, 127 * 1024, 8000),
       "refused\n"},
  };
  for (const auto& c : cases) {
    const std::string path = Put(c.file, c.bytes).Path();
    const PeakRun run = ImportAlone(path);
    EXPECT_EQ(run.output, c.output) << c.name;
    EXPECT_GT(run.peakKiB, 0) << c.name;
    EXPECT_LT(run.peakKiB, 300 * 1024) << c.name;
    EXPECT_GE(run.decoderPeakKiB, 0) << c.name;
    EXPECT_LT(run.decoderPeakKiB, 300 * 1024) << c.name;
    std::printf("%s: %lld bytes, peak %lld KiB\n", c.name, static_cast<long long>(c.bytes.size()),
                static_cast<long long>(run.peakKiB));
  }
}

TEST_F(PictureImport, AJpegTheLibraryCannotDecodeInReasonIsRefusedInTheImportsWords) {
  auto written = [&](image_testing::JpegFile f) {
    const std::string path = File("written.jpg").Path();
    EXPECT_TRUE(image_testing::WriteJpeg(path, f));
    return test_world::ReadText(path);
  };
  // A flat grey progressive picture of 2000², its band 1–5 scan (a few
  // bytes of end-of-band runs, after the Huffman table made for them) then
  // repeated 100,000 times: every scan is a pass of the library over the
  // whole picture.
  image_testing::JpegFile flat = image_testing::PatternJpeg(2000, 2000, image_testing::JpegKind::kGrey);
  std::fill(flat.samples.begin(), flat.samples.end(), uint8_t{128});
  flat.progressive = true;
  const std::string manyScans = WithBandScanRepeated(written(flat), 100000);
  EXPECT_LT(manyScans.size(), 5000000u);
  // A picture whose frame leaves its height to the DNL marker after its
  // scan, and one of 12-bit samples.
  const std::string baseline = written(image_testing::PatternJpeg(64, 48, image_testing::JpegKind::kYCbCr));
  const size_t sof = baseline.find("\xFF\xC0");
  std::string dnl = baseline;
  dnl[sof + 5] = dnl[sof + 6] = '\0';
  dnl.insert(dnl.size() - 2, std::string("\xFF\xDC\x00\x04\x00\x30", 6));
  std::string twelveBits = baseline;
  twelveBits[sof + 4] = 12;
  const struct {
    const char* name;
    const char* file;
    std::string bytes;
  } cases[] = {
      {"a progressive JPEG of 100,000 scans", "many-scans.jpg", manyScans},
      {"a JPEG whose height is in its DNL marker", "dnl.jpg", dnl},
      {"a JPEG of 12-bit samples", "12-bit.jpg", twelveBits},
  };
  for (const auto& c : cases) {
    const fw::FolderItem file = Put(c.file, c.bytes);
    // The header gives the declared size, so that the window goes on to the
    // import and its message.
    int64_t w = 0, h = 0, model = -1;
    EXPECT_TRUE(softproof::GetJPEGInfo(file, w, h, model)) << c.name;
    EXPECT_EQ(w, c.bytes.size() > 1000000 ? 2000 : 64) << c.name;
    EXPECT_EQ(h, c.bytes.size() > 1000000 ? 2000 : 48) << c.name;
    const PeakRun run = ImportAlone(file.Path());
    EXPECT_EQ(run.output, "alert: Error: allocating and opening a JPEG.\nrefused\n") << c.name;
    EXPECT_GT(run.peakKiB, 0) << c.name;
    EXPECT_LT(run.peakKiB, 300 * 1024) << c.name;
  }
  // The same picture with its own scans opens.
  const PeakRun run = ImportAlone(Put("progressive.jpg", written(flat)).Path());
  EXPECT_EQ(run.output, "buffer asked\nopened 2000 x 2000\n");
}

TEST_F(PictureImport, ALargePngTakesWhatTheSamePictureAsTiffTakes) {
  // 6000 × 4000 grey: the picture's 72 MB and a band, no decoded copy.
  const std::string png = Put("real.png", image_testing::GreyPng(6000, 4000)).Path(),
                    tiff = File("real.tif").Path();
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(tiff, 6000, 4000, 50000));
  const PeakRun fromPng = ImportAlone(png), fromTiff = ImportAlone(tiff);
  EXPECT_EQ(fromPng.output, "buffer asked\nopened 6000 x 4000\n");
  EXPECT_EQ(fromTiff.output, "buffer asked\nopened 6000 x 4000\n");
  // At most a tenth more than the TIFF (less is fine: a TIFF band of this
  // picture is larger than a PNG row).
  EXPECT_LT(fromPng.peakKiB, fromTiff.peakKiB + fromTiff.peakKiB / 10);
  std::printf("6000 x 4000: PNG peak %lld KiB, TIFF peak %lld KiB\n", static_cast<long long>(fromPng.peakKiB),
              static_cast<long long>(fromTiff.peakKiB));
}

TEST_F(PictureImport, AValidHeicTakesTheDecodersPlanesAndThePictureAlone) {
  // 4000 × 3000, 4:2:0. libheif hands back its picture as planes of R, G
  // and B (its own conversion, freed YCbCr and decoder buffers behind it);
  // the import makes its picture from them row by row: twice the picture's
  // 36 MB over what a small picture takes, and no interleaved copy of the
  // whole beside them.
  auto gradient = [](int w, int h) {
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {uint8_t(x / 16), uint8_t(y / 12), uint8_t(120)});
    return rgb;
  };
  const std::string small = File("small.heic").Path(), real = File("real.heic").Path();
  ASSERT_TRUE(image_testing::WriteHeic(small, 64, 48, gradient(64, 48)));
  ASSERT_TRUE(image_testing::WriteHeic(real, 4000, 3000, gradient(4000, 3000)));
  const PeakRun base = ImportAlone(small), run = ImportAlone(real);
  EXPECT_EQ(base.output, "buffer asked\nopened 64 x 48\n");
  EXPECT_EQ(run.output, "buffer asked\nopened 4000 x 3000\n");
  EXPECT_GT(run.peakKiB, base.peakKiB);
  // The planes and the picture, 2 × 36 MB, and 4 MiB for the heap's own
  // rounding and what the library keeps of the file. Under the address
  // sanitizer what the decoder freed stays resident in the sanitizer's
  // quarantine (its YCbCr planes and its own picture buffers, about 1.5 ×
  // the picture), beside the shadow and redzones: 4.5 × the picture and
  // 8 MiB.
  // The decoder's process alone stays within that bound, which once held
  // the picture as well; the program holds the picture the decoder wrote
  // and little more (under the sanitizer, the rows read from it stay in its
  // quarantine).
  constexpr int64_t kPictureKiB = int64_t{4000} * 3000 * 3 / 1024;
  EXPECT_LT(run.decoderPeakKiB - base.decoderPeakKiB,
            kAddressSanitizer ? 9 * kPictureKiB / 2 + 8 * 1024 : 2 * kPictureKiB + 4 * 1024);
  EXPECT_LT((run.peakKiB - run.decoderPeakKiB) - (base.peakKiB - base.decoderPeakKiB),
            kAddressSanitizer ? 2 * kPictureKiB + 8 * 1024 : kPictureKiB + 4 * 1024);
  std::printf("HEIC 4000 x 3000: peak %lld KiB, small picture %lld KiB\n", static_cast<long long>(run.peakKiB),
              static_cast<long long>(base.peakKiB));
}

TEST_F(PictureImport, AGridBehindAnIdentityItemOpensAsThePlainGridDoes) {
  // A valid grid of 4100², past the size any data opens at: its tiles'
  // data is weighed through the identity item as it is for the grid.
  auto write = [&](const char* name, bool wrapped) {
    const std::string path = File(name).Path();
    EXPECT_TRUE(image_testing::WriteSharedTileHeicGrid(
        path, {.tile = 2050, .columns = 2, .rows = 2, .width = 4100, .height = 4100, .wrapped = wrapped}));
    return path;
  };
  const PeakRun plain = ImportAlone(write("grid.heic", false)), wrapped = ImportAlone(write("wrapped.heic", true));
  EXPECT_EQ(plain.output, "buffer asked\nopened 4100 x 4100\n");
  EXPECT_EQ(wrapped.output, plain.output);
  // Within a fifth: the decoder's threads make the peaks vary by several
  // MiB from run to run.
  EXPECT_LT(wrapped.peakKiB, plain.peakKiB + plain.peakKiB / 5);
  std::printf("HEIC grid 4100 x 4100: peak %lld KiB, behind an identity item %lld KiB\n",
              static_cast<long long>(plain.peakKiB), static_cast<long long>(wrapped.peakKiB));
}

TEST_F(PictureImport, AValidCameraRawFileTakesTheProcessorsWorkingBuffersAndNoCopyOfThePicture) {
  // A camera's uncompressed sensor image (16 bits a site, demosaiced) and a
  // lossy one of RGB tiles, each imported alone over a small raw file.
  const std::string small = File("small.dng").Path(), bayer = File("bayer.dng").Path(),
                    lossy = File("lossy.dng").Path();
  ASSERT_TRUE(image_testing::WriteDng(small, 32, 24, 0.2, 0.8));
  ASSERT_TRUE(image_testing::WriteDng(bayer, 3000, 2000, 0.2, 0.8));
  image_testing::LossyDng d;
  d.width = 4096;
  d.height = 2048;
  d.rgb.resize(size_t(d.width) * d.height * 3);
  for (size_t i = 0; i < d.rgb.size(); ++i) d.rgb[i] = uint8_t(i / 3 % size_t(d.width) / 16 + i % 3 * 40);
  ASSERT_TRUE(image_testing::WriteLossyDng(lossy, d));
  const PeakRun base = ImportAlone(small);
  EXPECT_EQ(base.output, "buffer asked\nopened 32 x 24\n");
  // The processor's demosaic works in tiles of 512² pixels 506 apart, a
  // row of tiles to a thread, with 26 bytes of scratch a tile pixel.
  auto demosaicScratch = [](int64_t height) { return ((height - 8) / 506 + 1) * 26 * 512 * 512; };
  const struct {
    const char* name;
    std::string path;
    int64_t width, height;
    int64_t rawBytesPerPixel;  // the unpacked raw data: a 16-bit site, or four 16-bit samples
    bool demosaiced;
  } cases[] = {
      {"uncompressed sensor image", bayer, 3000, 2000, 2, true},
      {"lossy RGB tiles", lossy, 4096, 2048, 8, false},
  };
  for (const auto& c : cases) {
    const PeakRun run = ImportAlone(c.path);
    EXPECT_EQ(run.output, "buffer asked\nopened " + std::to_string(c.width) + " x " + std::to_string(c.height) + "\n")
        << c.name;
    const int64_t pixels = c.width * c.height;
    // The processor's working image, four 16-bit samples a pixel, lives
    // throughout; beside it, at any one time, no more than one of: the raw
    // data while it is copied in, the demosaic's scratch, and the picture
    // (three bytes a pixel) while the import fills it from the rows the
    // working image was cut to. A few MiB more for the processor itself,
    // its tables and the threads.
    const int64_t workingImage = pixels * 8, rawData = pixels * c.rawBytesPerPixel,
                  scratch = c.demosaiced ? demosaicScratch(c.height) : 0, picture = pixels * 3;
    const int64_t boundKiB = (workingImage + std::max({rawData, scratch, picture})) / 1024 + 8 * 1024;
    EXPECT_GT(run.peakKiB, base.peakKiB) << c.name;
    // The address sanitizer's shadow and redzones take as much again. The
    // decoder's process alone stays within the bound, which once held the
    // picture as well; the program holds the picture and little more. Under
    // the sanitizer the program's peak moves with the machine's load (8 MiB
    // over twice the picture was once passed by 188 KiB beside stress-ng);
    // 16 MiB still fails a second copy of the picture (twice 17 or 24 MiB).
    EXPECT_LT(run.decoderPeakKiB - base.decoderPeakKiB, (kAddressSanitizer ? 2 : 1) * boundKiB) << c.name;
    EXPECT_LT((run.peakKiB - run.decoderPeakKiB) - (base.peakKiB - base.decoderPeakKiB),
              kAddressSanitizer ? 2 * picture / 1024 + 16 * 1024 : picture / 1024 + 4 * 1024)
        << c.name;
    std::printf("%s: peak %lld KiB over a small file's %lld KiB, bound %lld KiB, picture %lld KiB\n", c.name,
                static_cast<long long>(run.peakKiB - base.peakKiB), static_cast<long long>(base.peakKiB),
                static_cast<long long>(boundKiB), static_cast<long long>(picture / 1024));
  }
}

TEST_F(PngImport, AnInterlacedFileOpensWithItsExactPixels) {
  for (const bool interlaced : {false, true}) {
    ASSERT_TRUE(OpenPng(Put("grey.png", image_testing::GreyPng(37, 21, -1, interlaced)))) << interlaced;
    std::vector<uint8_t> want;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 37; ++x) want.insert(want.end(), 3, uint8_t(x + 3 * y));
    EXPECT_EQ(Pixels(), want) << interlaced;
  }
}

TEST_F(TiffImport, AOneStripJbigPageOpensWithItsExactPixels) {
  // An A4 page at 300 dpi in one strip, as a scanner writes it: squares of
  // 64 black and white.
  constexpr int kW = 2480, kH = 3508;
  const auto f = File("page.tif");
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(f.Path(), kW, kH, 34661));
  ASSERT_TRUE(OpenTiff(f));
  ASSERT_EQ(picture_->Width(), kW);
  ASSERT_EQ(picture_->Height(), kH);
  for (const int y : {0, 63, 64, 1000, kH - 1}) {
    const std::string row = picture_->RowInFormat(y, 1);
    for (int x = 0; x < kW; ++x) {
      const char v = ((x / 64 + y / 64) & 1) ? '\0' : '\xff';
      ASSERT_TRUE(row[x * 3] == v && row[x * 3 + 1] == v && row[x * 3 + 2] == v) << x << ", " << y;
    }
  }
  EXPECT_TRUE(alerts_.empty());
}

TEST_F(TiffImport, LargeCompressedImagesOpenUpToTheirSchemesLargestExpansion) {
  // 6000 × 4000: a flat colour, near the most PackBits and Deflate expand
  // a byte to, and a gradient through the framework's LZW writer.
  constexpr int kW = 6000, kH = 4000;
  auto flat = [&](int compression) {
    auto t = Tiff(1, 1, 8, 3, 2);
    t.width = kW;
    t.height = kH;
    std::vector<uint8_t> raw(size_t{kW} * kH * 3);
    for (size_t i = 0; i < raw.size(); i += 3) {
      raw[i] = 200;
      raw[i + 1] = 100;
      raw[i + 2] = 50;
    }
    t.samples = image_testing::CompressStrip(compression, raw, size_t{kW} * 3);
    t.compression = compression;
    return WriteTiff(File("large.tif"), t);
  };
  auto lzw = [&] {
    const auto f = File("large.tif");
    EXPECT_TRUE(image_testing::SavePicture(f.Path(), Gradient(kW, kH), PixelLayout::kRGB8,
                                           image_testing::FileFormat::kLzwTIFF));
    return f;
  };
  // Schemes without a bound on their expansion, as libtiff writes them: a
  // grey ramp (x + 3y) and a 1-bit chequer of 64-pixel squares, white
  // first.
  auto libtiff = [&](int compression) {
    const auto f = File("large.tif");
    EXPECT_TRUE(image_testing::WriteTiffThroughLibtiff(f.Path(), kW, kH, compression));
    return f;
  };
  const std::string ramp = std::string(3, '\0'), rampEnd = std::string(3, char((kW - 1 + 3 * (kH - 1)) & 0xFF));
  struct Case {
    const char* name;
    std::function<fw::FolderItem()> write;
    std::string firstPixel, lastPixel;
  } cases[] = {
      {"PackBits", [&] { return flat(32773); }, "\xC8\x64\x32", "\xC8\x64\x32"},
      {"Deflate", [&] { return flat(8); }, "\xC8\x64\x32", "\xC8\x64\x32"},
      {"LZW", lzw, std::string("\xFF\0\0", 3), "\xFE\xFE\x0E"},
      {"ZSTD", [&] { return libtiff(50000); }, ramp, rampEnd},
      {"CCITT G4", [&] { return libtiff(4); }, std::string(3, '\xFF'), std::string(3, '\0')},
  };
  for (const Case& c : cases) {
    const fw::FolderItem f = c.write();
    ASSERT_TRUE(OpenTiff(f)) << c.name;
    EXPECT_TRUE(alerts_.empty()) << c.name;
    ASSERT_EQ(picture_->Width(), kW) << c.name;
    ASSERT_EQ(picture_->Height(), kH) << c.name;
    EXPECT_EQ(picture_->RowInFormat(0, 1).substr(0, 3), c.firstPixel) << c.name;
    EXPECT_EQ(picture_->RowInFormat(kH - 1, 1).substr(size_t{kW - 1} * 3), c.lastPixel) << c.name;
  }
}

// One budget holds every import, the picture's own buffer counted: codings
// whose stored bytes set no bound on what they decode to open at a real
// size, and a valid picture past the budget is refused at its header,
// before anything of its size is made, the whole import far under the
// budget. A large uncompressed TIFF whose directory follows its strips
// opens in the picture's memory and little more.
TEST_F(TiffImport, OneBudgetCountingThePictureHoldsEveryCodingAndALateDirectoryIsFound) {
  const int64_t budgetKiB = static_cast<int64_t>(image::ImportMemoryBudget() / 1024);
  const std::string small = File("small.tif").Path();
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(small, 60, 40, 1));
  const PeakRun base = ImportAlone(small);
  ASSERT_EQ(base.output, "buffer asked\nopened 60 x 40\n");
  const int64_t baseProgramKiB = base.peakKiB - base.decoderPeakKiB;
  constexpr int kG4 = 4, kZstd = 50000;
  const std::string allocAlert = "alert: Error: allocating and opening a large TIFF.\nrefused\n";
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> write;
    int64_t width, height;
    bool opens;
  } cases[] = {
      {"CCITT G4 at 12,000²", [](const std::string& p) { return image_testing::WriteTiffThroughLibtiff(p, 12000, 12000, kG4); },
       12000, 12000, true},
      {"ZSTD at 12,000²", [](const std::string& p) { return image_testing::WriteTiffThroughLibtiff(p, 12000, 12000, kZstd); },
       12000, 12000, true},
      {"white CCITT G4 at 65,535 × 40,000",
       [](const std::string& p) { return image_testing::WriteFlatTiffThroughLibtiff(p, 65535, 40000, kG4); }, 65535,
       40000, false},
      {"flat ZSTD at 65,535 × 40,000",
       [](const std::string& p) { return image_testing::WriteFlatTiffThroughLibtiff(p, 65535, 40000, kZstd); }, 65535,
       40000, false},
      {"uncompressed RGB at 10,000², its directory after 300 MB of strips",
       [](const std::string& p) { return image_testing::WriteRgbTiffThroughLibtiff(p, 10000, 10000); }, 10000, 10000,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = File("budget.tif").Path();
    ASSERT_TRUE(c.write(path));
    const auto start = std::chrono::steady_clock::now();
    const PeakRun run = ImportAlone(path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int64_t pictureKiB = c.width * c.height * 3 / 1024;
    EXPECT_GT(run.peakKiB, 0);
    EXPECT_LT(run.peakKiB, budgetKiB) << "the program and its decoder together";
    if (c.opens) {
      EXPECT_EQ(run.output, "buffer asked\nopened " + std::to_string(c.width) + " x " + std::to_string(c.height) + "\n");
      // The program holds the picture and what a small picture takes; the
      // address sanitizer keeps the rows read (a string each) in its
      // quarantine of 256 MiB besides.
      EXPECT_LT(run.peakKiB - run.decoderPeakKiB - baseProgramKiB, pictureKiB + (kAddressSanitizer ? 384 : 32) * 1024);
    } else {
      EXPECT_EQ(run.output, allocAlert);
      EXPECT_LT(run.peakKiB, 300 * 1024);
      EXPECT_LT(seconds, kAddressSanitizer ? 15 : 5);
    }
    std::printf("%s: %lld bytes, peak %lld KiB (decoder %lld KiB), %.1f s\n", c.name,
                static_cast<long long>(std::filesystem::file_size(path)), static_cast<long long>(run.peakKiB),
                static_cast<long long>(run.decoderPeakKiB), seconds);
  }
  // The late directory's pixels are the file's.
  const fw::FolderItem rgb = File("budget.tif");
  ASSERT_TRUE(OpenTiff(rgb));
  for (const int y : {0, 1, 4321, 9999}) {
    const std::string row = picture_->RowInFormat(y, 1);
    for (const int x : {0, 1, 255, 256, 7777, 9999}) {
      EXPECT_EQ(row.substr(static_cast<size_t>(x) * 3, 3), image_testing::RgbTiffPixel(x, y)) << x << ", " << y;
    }
  }
  EXPECT_TRUE(alerts_.empty());
}

// Past the budget in memory, a picture whose decoder alone fits it goes to
// the backing file where the import may use one, and is refused with the
// import's message where it may not.
TEST_F(TiffImport, APictureThatFitsTheBudgetOnlyOnDiskIsHeldInTheBackingFile) {
  constexpr int kW = 6000, kH = 4000;
  const fw::FolderItem f = File("scan.tif");
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(f.Path(), kW, kH, 5));
  const uint64_t onDisk = image::ImportMemoryNeed(image::PictureKind::kTiff, kW, kH, false),
                 inMemory = image::ImportMemoryNeed(image::PictureKind::kTiff, kW, kH, true);
  ASSERT_EQ(inMemory - onDisk, uint64_t{kW} * kH * 3);
  image::SetImportMemoryBudgetForTesting((onDisk + inMemory) / 2);
  struct Reset {
    ~Reset() { image::SetImportMemoryBudgetForTesting(0); }
  } reset;
  ASSERT_TRUE(OpenTiff(f, 0));
  EXPECT_TRUE(picture_->FileBacked());
  EXPECT_EQ(picture_->RowInFormat(kH - 1, 1).substr(0, 3), std::string(3, char((3 * (kH - 1)) & 0xFF)));
  EXPECT_FALSE(OpenTiff(f, 1));
  EXPECT_FALSE(picture_);
  EXPECT_EQ(alerts_, std::vector<std::string>{"Error: allocating and opening a large TIFF."});
}

// A file written through a shared map keeps its times: between the look
// at it and its decode it may become another picture of the same length.
// The decoder's header then drops the answer kept, the file is looked at
// once more, and it opens at its new size, which every look after tells.
TEST_F(ImportTest, AFileChangedThroughASharedMapAfterItsLookOpensAtItsNewSizeAndIsLookedAtAgain) {
  const struct {
    const char* extension;
    std::function<bool(const std::string& path, int width)> write;
  } kinds[] = {
      {".png", [](const std::string& path, int w) {
         const std::string png = image_testing::EncodePicture(Gradient(w, 48), PixelLayout::kRGB8,
                                                              image_testing::FileFormat::kPNG);
         std::ofstream(path, std::ios::binary) << png;
         return !png.empty();
       }},
      {".jpg", [](const std::string& path, int w) {
         return image_testing::WriteJpeg(path, image_testing::PatternJpeg(w, 48, image_testing::JpegKind::kYCbCr));
       }},
      {".tif", [](const std::string& path, int w) { return image_testing::WriteTiffThroughLibtiff(path, w, 48, 1); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.extension);
    // The picture of 64 × 48 and the one of 32 × 48, of one length.
    const fw::FolderItem file = File(std::string("changing") + kind.extension), other = File("other.bin");
    ASSERT_TRUE(kind.write(file.Path(), 64));
    ASSERT_TRUE(kind.write(other.Path(), 32));
    std::string before, after;
    {
      std::ifstream in(file.Path(), std::ios::binary);
      before.assign(std::istreambuf_iterator<char>(in), {});
      std::ifstream in2(other.Path(), std::ios::binary);
      after.assign(std::istreambuf_iterator<char>(in2), {});
    }
    const size_t length = std::max(before.size(), after.size());
    before.resize(length, '\0');
    after.resize(length, '\0');
    Put(file.Name(), before);
    // Mapped and written whole once before the look, so that the write
    // after it faults no page and sets no time.
    const int fd = ::open(file.Path().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    void* map = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(map, MAP_FAILED);
    std::memcpy(map, before.data(), length);
    int64_t model = -1;
    auto look = [&](int64_t& w, int64_t& h) {
      bool four = false;
      if (std::string(kind.extension) == ".png") return softproof::GetPNGInfo(file, w, h);
      if (std::string(kind.extension) == ".jpg") return softproof::GetJPEGInfo(file, w, h, model);
      return softproof::GetTIFFInfo(file, w, h, four);
    };
    int64_t w = 0, h = 0;
    ASSERT_TRUE(look(w, h));
    EXPECT_EQ(w, 64);
    struct stat was {}, is {};
    ASSERT_EQ(::fstat(fd, &was), 0);
    std::memcpy(map, after.data(), length);
    ASSERT_EQ(::fstat(fd, &is), 0);
    ASSERT_EQ(std::tie(was.st_mtim.tv_sec, was.st_mtim.tv_nsec, was.st_ctim.tv_sec, was.st_ctim.tv_nsec),
              std::tie(is.st_mtim.tv_sec, is.st_mtim.tv_nsec, is.st_ctim.tv_sec, is.st_ctim.tv_nsec));
    alerts_.clear();
    bool opened = false;
    if (std::string(kind.extension) == ".png") {
      opened = OpenPng(file);
    } else if (std::string(kind.extension) == ".jpg") {
      softproof::JPEGImporterMBS importer = std::make_shared<image::JpegDecoder>();
      opened = softproof::OpenJPEG(file, importer, model, picture_, File("backing.vm"), profile_, 1, shown_, host_);
    } else {
      opened = OpenTiff(file);
    }
    EXPECT_TRUE(opened);
    EXPECT_TRUE(alerts_.empty()) << alerts_.front();
    ASSERT_TRUE(picture_);
    EXPECT_EQ(picture_->Width(), 32);
    ASSERT_TRUE(look(w, h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 48);
    ::munmap(map, length);
    ::close(fd);
  }
}

// The stand-in decoder with these bounds, for as long as it lives.
struct StandIn {
  explicit StandIn(std::function<image::DecoderBounds(image::PictureKind)> bounds) {
    image::SetDecoderBoundsForTesting(std::move(bounds));
    image::SetDecoderProgramForTesting(STANDIN_DECODER);
  }
  ~StandIn() {
    image::SetDecoderProgramForTesting("");
    image::SetDecoderBoundsForTesting(nullptr);
  }
};

// A decoder that crashes half-way, allocates past its bound, answers
// garbage or tells its rows out of order (the same rows without end, more
// rows than the picture has) is the refusal of each kind's import, in its
// words; one that spins or stalls is ended for its time, which is told as
// such. The program goes on and nothing the import started stays behind.
TEST_F(PictureImport, ADecoderThatFailsIsTheImportsRefusalAndLeavesNothingRunning) {
  std::map<image::PictureKind, image::DecoderBounds> bounds;
  for (const auto kind : {image::PictureKind::kJpeg, image::PictureKind::kPng, image::PictureKind::kTiff,
                          image::PictureKind::kHeif}) {
    image::DecoderBounds& b = bounds[kind] = image::DecoderBoundsFor(kind);
    b.baseBytes = std::min<uint64_t>(b.baseBytes, 192 << 20);
    b.ceilingBytes = 1024 << 20;
    b.cpuSeconds = 1;
    b.wallSeconds = 3;
  }
  const StandIn standIn([&bounds](image::PictureKind kind) { return bounds.at(kind); });
  constexpr int kW = 64, kH = 48;  // the size the stand-in tells
  std::vector<uint8_t> rgb(size_t{kW} * kH * 3, 90);
  const struct {
    const char* extension;
    std::function<void(const std::string& name)> write;
    const char* message;
  } kinds[] = {
      {".png", [&](const std::string& n) { SavePng(n, Gradient(kW, kH)); },
       "Error: allocating and opening a PNG."},
      {".jpg",
       [&](const std::string& n) {
         ASSERT_TRUE(image_testing::WriteJpeg(File(n).Path(),
                                              image_testing::PatternJpeg(kW, kH, image_testing::JpegKind::kYCbCr)));
       },
       "Error: allocating and opening a JPEG."},
      {".tif", [&](const std::string& n) { ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(File(n).Path(), kW, kH, 8)); },
       "Error: reading a TIFF image in bands."},
      {".heic", [&](const std::string& n) { ASSERT_TRUE(image_testing::WriteHeic(File(n).Path(), kW, kH, rgb)); },
       "Error: allocating and opening a PNG."},
  };
  const std::vector<pid_t> before = image_testing::ChildProcesses();
  for (const auto& kind : kinds) {
    for (const char* behaviour : {"segv", "spin", "stall", "alloc", "garbage", "flood", "overrun"}) {
      const bool forTime = std::string(behaviour) == "spin" || std::string(behaviour) == "stall";
      const std::string name = std::string(behaviour) + kind.extension;
      SCOPED_TRACE(name);
      kind.write(name);
      alerts_.clear();
      std::string profile;
      softproof::JPEGImporterMBS jpeg;
      softproof::PNGReaderMBS png;
      PictureMBS picture;
      EXPECT_FALSE(softproof::DecodeProofImage(File(name), picture, profile, jpeg, png, host_).read);
      EXPECT_FALSE(picture);
      EXPECT_EQ(alerts_, std::vector<std::string>{forTime ? kTooLongToRead : kind.message});
      EXPECT_EQ(image_testing::ChildProcesses(), before);
    }
  }
}

// The time bound judges the decoder's own processor time, more for a larger
// declared picture: a decoder that works slowly in real time (a busy
// machine) opens its picture long after that bound; one that spins is ended
// at it, told as a picture that took too long to read.
TEST_F(PictureImport, TheTimeBoundJudgesTheDecodersWorkScaledWithTheDeclaredSize) {
  // 1 s whatever the size, 1 s more for the stand-in's 64 × 48 pixels; the
  // real-time backstop is the same.
  image::DecoderBounds bounds = image::DecoderBoundsFor(image::PictureKind::kTiff);
  bounds.cpuSeconds = bounds.wallSeconds = 1;
  bounds.cpuSecondsPerMegapixel = 1.0 / (64 * 48 / 1e6);
  const StandIn standIn([&bounds](image::PictureKind) { return bounds; });
  EXPECT_DOUBLE_EQ(image::DecoderCpuBound(bounds, 64, 48), 2.0);
  EXPECT_DOUBLE_EQ(image::DecoderCpuBound(bounds, 0, 0), 1.0);
  const std::vector<pid_t> before = image_testing::ChildProcesses();
  // 48 rows 30 ms apart: 1.4 s, past the bound of no size.
  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(File("slow.tif").Path(), 64, 48, 8));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(OpenTiff(File("slow.tif"), 0));
  EXPECT_GT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
  EXPECT_EQ(alerts_, std::vector<std::string>{});
  ASSERT_TRUE(picture_);
  EXPECT_EQ(picture_->Height(), 48);

  ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(File("spin.tif").Path(), 64, 48, 8));
  EXPECT_FALSE(OpenTiff(File("spin.tif"), 0));
  EXPECT_FALSE(picture_);
  EXPECT_EQ(alerts_, std::vector<std::string>{kTooLongToRead});
  EXPECT_EQ(image_testing::ChildProcesses(), before);
}

}  // namespace
