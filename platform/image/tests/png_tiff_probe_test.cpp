// The PNG chunk walk and the TIFF directory probe: sizes, depths and
// profiles of sound files, and damaged files refused without a crash.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <tiffio.h>
#include <sys/mman.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "image/decoder_process.h"
#include "image/png_decoder.h"
#include "image/png_probe.h"
#include "image/tiff_decoder.h"
#include "image/tiff_probe.h"
#include "image_testing/png_chunks.h"
#include "image_testing/short_pictures.h"
#include "image_testing/tiff_writer.h"

namespace {

std::string PngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "PNG"));
  return bytes.toStdString();
}

image::PngInfo Probe(const std::string& png) {
  return image::ProbePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
}

std::string Profile() {
  std::string p(2500, '\0');
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<char>(i * 11 + 3);
  return p;
}

struct PngCase {
  const char* name;
  QImage::Format format;
  int bitDepth, colorType;
};

TEST(PngImport, TheChunkWalkReadsTheHeaderOfEachKind) {
  const PngCase cases[] = {
      {"grey", QImage::Format_Grayscale8, 8, 0},
      {"rgb", QImage::Format_RGB888, 8, 2},
      {"rgba16", QImage::Format_RGBA64, 16, 6},
      {"palette", QImage::Format_Indexed8, 8, 3},
  };
  for (const PngCase& c : cases) {
    QImage q(23, 11, c.format);
    if (c.format == QImage::Format_Indexed8) q.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0)});
    q.fill(1);
    const image::PngInfo info = Probe(PngOf(q));
    EXPECT_TRUE(info.ok) << c.name;
    EXPECT_TRUE(info.complete) << c.name;
    EXPECT_EQ(info.width, 23) << c.name;
    EXPECT_EQ(info.height, 11) << c.name;
    EXPECT_EQ(info.bitDepth, c.bitDepth) << c.name;
    EXPECT_EQ(info.colorType, c.colorType) << c.name;
    EXPECT_EQ(info.profile, "") << c.name;
    EXPECT_FALSE(info.profileRefused) << c.name;
  }
}

TEST(PngImport, AnICCPProfileIsInflatedByteForByteAndDamageIsRefused) {
  QImage q(8, 8, QImage::Format_RGB888);
  q.fill(Qt::red);
  const std::string png = PngOf(q);
  const std::string body = image_testing::IccpBody(Profile());
  EXPECT_EQ(Probe(image_testing::InsertPngChunk(png, "iCCP", body)).profile, Profile());

  const image::PngInfo badCrc = Probe(image_testing::InsertPngChunk(png, "iCCP", body, 1));
  EXPECT_TRUE(badCrc.ok);
  EXPECT_TRUE(badCrc.profileRefused);
  EXPECT_EQ(badCrc.profile, "");

  // A length that runs past the file.
  std::string lying = image_testing::InsertPngChunk(png, "iCCP", body);
  lying[33] = '\x7f';
  const image::PngInfo past = Probe(lying);
  EXPECT_TRUE(past.profileRefused);
  EXPECT_EQ(past.profile, "");

  // Data that does not inflate, and a chunk without a name.
  std::string broken = body;
  broken[20] ^= 0x55;
  EXPECT_TRUE(Probe(image_testing::InsertPngChunk(png, "iCCP", broken)).profileRefused);
  EXPECT_TRUE(Probe(image_testing::InsertPngChunk(png, "iCCP", std::string("\0\0xx", 4))).profileRefused);

  // A header whose CRC is wrong, a file cut inside it, not a PNG.
  std::string header = png;
  header[29] ^= 1;
  EXPECT_FALSE(Probe(header).ok);
  EXPECT_FALSE(Probe(png.substr(0, 20)).ok);
  EXPECT_FALSE(Probe("GIF89a and more text").ok);
}

struct TiffCase {
  const char* name;
  int bits, samples, photometric;
  bool bigEndian;
};

TEST(TiffImport, TheDirectoryProbeReadsDepthSamplesPhotometricAndProfile) {
  const TiffCase cases[] = {
      {"rgb8", 8, 3, 2, false}, {"rgb16", 16, 3, 2, true}, {"grey", 8, 1, 1, false},
      {"cmyk", 8, 4, 5, true},  {"twelve", 12, 3, 2, false},
  };
  for (const TiffCase& c : cases) {
    image_testing::TiffFile f;
    f.width = 5;
    f.height = 3;
    f.bitsPerSample = c.bits;
    f.samplesPerPixel = c.samples;
    f.photometric = c.photometric;
    f.bigEndian = c.bigEndian;
    f.samples.assign(size_t(5) * 3 * c.samples * ((c.bits + 7) / 8), 0x40);
    f.profile = Profile();
    const std::string path = testing::TempDir() + "/probe_" + std::to_string(getpid()) + ".tif";
    ASSERT_TRUE(image_testing::WriteTiff(path, f));
    const image::TiffInfo info = image::ProbeTiffFile(path);
    EXPECT_TRUE(info.ok) << c.name;
    EXPECT_EQ(info.width, 5) << c.name;
    EXPECT_EQ(info.height, 3) << c.name;
    EXPECT_EQ(info.bitsPerSample, c.bits) << c.name;
    EXPECT_EQ(info.samplesPerPixel, c.samples) << c.name;
    EXPECT_EQ(info.photometric, c.photometric) << c.name;
    EXPECT_EQ(info.profile, Profile()) << c.name;
    std::remove(path.c_str());
  }
}

TEST(TiffImport, TheBitDepthRuleTakesEightOrLessAndSixteen) {
  for (int bits : {1, 2, 4, 8, 16}) EXPECT_TRUE(image::IsSupportedTiffBitDepth(bits)) << bits;
  for (int bits : {0, 9, 12, 15, 17, 32}) EXPECT_FALSE(image::IsSupportedTiffBitDepth(bits)) << bits;
}

TEST(TiffImport, DamagedDirectoriesAreRefusedWithoutACrash) {
  auto probe = [](const std::string& s) {
    return image::ProbeTiff(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  EXPECT_FALSE(probe("II*\0\xff\xff\xff\x7f").ok);             // directory past the end
  EXPECT_FALSE(probe(std::string("II*\0\x08\0\0\0\xff\xff", 10)).ok);  // entries past the end
  EXPECT_FALSE(probe("MM\0+\0\0\0\x08").ok);                   // not 42
  EXPECT_FALSE(probe("not a tiff").ok);
  // A sound directory whose profile offset points past the file.
  std::string d("II*\0\x08\0\0\0", 8);
  auto u16 = [&](uint16_t v) { d += char(v); d += char(v >> 8); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  u16(3);
  u16(256); u16(4); u32(1); u32(10);
  u16(257); u16(4); u32(1); u32(10);
  u16(34675); u16(7); u32(4000); u32(100000);
  u32(0);
  const image::TiffInfo info = probe(d);
  EXPECT_TRUE(info.ok);
  EXPECT_EQ(info.profile, "");
}

// A little-endian TIFF: header, `data` bytes of samples at offset 8, the
// directory (10 × 10 8-bit RGB, `compression`), then the tables' values.
struct Table {
  uint16_t tag;
  std::vector<uint32_t> values;  // LONGs; one is stored in the entry
};
std::string TiffWith(uint32_t width, uint32_t height, uint32_t compression, size_t data, std::vector<Table> tables) {
  std::string d("II*\0", 4);
  auto u16 = [&](std::string& s, uint32_t v) { s += char(v); s += char(v >> 8); };
  auto u32 = [&](std::string& s, uint32_t v) { u16(s, v & 0xFFFF); u16(s, v >> 16); };
  const uint32_t ifd = 8 + uint32_t(data);
  u32(d, ifd);
  d.append(data, '\x40');
  tables.push_back({256, {width}});
  tables.push_back({257, {height}});
  tables.push_back({259, {compression}});
  tables.push_back({277, {3}});
  std::string values;
  const uint32_t valuesAt = ifd + 2 + uint32_t(tables.size()) * 12 + 4;
  u16(d, uint32_t(tables.size()));
  for (const Table& t : tables) {
    u16(d, t.tag);
    u16(d, 4);
    u32(d, uint32_t(t.values.size()));
    if (t.values.size() == 1) {
      u32(d, t.values[0]);
    } else {
      u32(d, valuesAt + uint32_t(values.size()));
      for (uint32_t v : t.values) u32(values, v);
    }
  }
  u32(d, 0);
  return d + values;
}

TEST(TiffImport, StripsAndTilesMustLieInTheFileAndUncompressedOnesHoldTheImage) {
  struct Case {
    const char* name;
    uint32_t width, compression;
    size_t data;
    std::vector<Table> tables;
    bool fits;
  };
  const Case cases[] = {
      {"one strip holding the image", 10, 1, 300, {{273, {8}}, {279, {300}}}, true},
      {"two strips holding it", 10, 1, 300, {{273, {8, 158}}, {278, {5}}, {279, {150, 150}}}, true},
      {"tiles inside the file", 10, 1, 300, {{324, {8}}, {325, {300}}}, true},
      {"a compressed strip shorter than the pixels", 40000, 8, 300, {{273, {8}}, {279, {300}}}, true},
      {"strip running past the end", 10, 1, 300, {{273, {8}}, {279, {3000}}}, false},
      {"second strip starting past the end", 10, 1, 300, {{273, {8, 90000}}, {278, {5}}, {279, {150, 150}}}, false},
      {"tile past the end", 10, 8, 300, {{324, {70000}}, {325, {10}}}, false},
      {"uncompressed strips too short for the image", 40000, 1, 300, {{273, {8}}, {279, {300}}}, false},
      {"no strip or tile table", 10, 1, 300, {}, false},
      {"uncompressed strips without byte counts, the file holding the image", 10, 1, 300, {{273, {8}}}, true},
      {"uncompressed strips without byte counts, the file too short for the image", 40000, 1, 300, {{273, {8}}},
       false},
  };
  for (const Case& c : cases) {
    const std::string bytes = TiffWith(c.width, 10, c.compression, c.data, c.tables);
    const image::TiffInfo info =
        image::ProbeTiff(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(info.ok) << c.name;
    EXPECT_EQ(info.dataFits, c.fits) << c.name;
  }
  // The byte counts are the file's last 8 bytes: beyond the bytes given of
  // a longer file they ask for a longer read; cut off, they are past its end.
  const std::string whole = TiffWith(10, 10, 1, 300, {{273, {8, 158}}, {278, {5}}, {279, {150, 150}}});
  const auto* start = reinterpret_cast<const uint8_t*>(whole.data());
  const image::TiffInfo partial = image::ProbeTiff(start, whole.size() - 8, whole.size());
  EXPECT_FALSE(partial.complete);
  EXPECT_TRUE(partial.dataFits);
  EXPECT_FALSE(image::ProbeTiff(start, whole.size() - 8).dataFits);
}

TEST(TiffImport, ABigTiffDirectoryIsReadThroughItsEightByteOffsets) {
  // libtiff's BigTIFF of an uncompressed 40 × 30 RGB picture, one strip a
  // row, and the same picture as a classic TIFF (the control); a BigTIFF
  // header of another offset size, or its reserved word set, is none.
  auto read = [](const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char chunk[4096];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
      std::fclose(f);
    }
    return bytes;
  };
  const std::string path = testing::TempDir() + "/bigtiff_probe_" + std::to_string(getpid()) + ".tif";
  ASSERT_TRUE(image_testing::WriteRgbTiffThroughLibtiff(path, 40, 30, 1, true));
  const std::string big = read(path);
  ASSERT_TRUE(image_testing::WriteRgbTiffThroughLibtiff(path, 40, 30, 1, false));
  const std::string classic = read(path);
  std::remove(path.c_str());
  ASSERT_EQ(big.substr(0, 8), std::string("II+\0\x08\0\0\0", 8));
  // The same file declaring 3000 rows: its strips no longer hold the image.
  std::string taller = big;
  uint64_t ifd = 0, entries = 0;
  std::memcpy(&ifd, taller.data() + 8, 8);
  std::memcpy(&entries, taller.data() + ifd, 8);
  for (uint64_t e = 0; e < entries; ++e) {
    char* entry = taller.data() + ifd + 8 + e * 20;
    if (static_cast<uint8_t>(entry[0]) == 1 && entry[1] == 1) {  // tag 257
      const uint32_t rows = 3000;
      std::memcpy(entry + 12, &rows, static_cast<uint8_t>(entry[2]) == 3 ? 2 : 4);
    }
  }
  auto with = [&](size_t at, char byte) {
    std::string b = big;
    b[at] = byte;
    return b;
  };
  const struct {
    const char* name;
    std::string bytes;
    bool ok, fits;
  } cases[] = {
      {"classic", classic, true, true},
      {"BigTIFF", big, true, true},
      {"BigTIFF declaring more rows than it holds", taller, true, false},
      {"offsets of four bytes", with(4, 4), false, true},
      {"the reserved word set", with(6, 1), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const image::TiffInfo info = image::ProbeTiff(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(info.ok, c.ok);
    if (!c.ok) continue;
    EXPECT_TRUE(info.complete);
    EXPECT_EQ(info.dataFits, c.fits);
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, c.fits ? 30 : 3000);
    EXPECT_EQ(info.samplesPerPixel, 3);
    EXPECT_EQ(info.bitsPerSample, 8);
    EXPECT_EQ(info.photometric, 2);
    EXPECT_EQ(info.compression, 1u);
  }
}

TEST(TiffImport, TheProbeTellsWhetherTheLibraryDecodesTheCoding) {
  const struct {
    uint32_t compression;
    bool known;
  } cases[] = {{1, true}, {4, true}, {5, true}, {50000, true}, {99, false}, {65000, false}};
  for (const auto& c : cases) {
    const std::string bytes = TiffWith(10, 10, c.compression, 300, {});
    const image::TiffInfo info = image::ProbeTiff(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(info.compression, c.compression);
    EXPECT_EQ(info.codingKnown, c.known) << c.compression;
  }
}

TEST(TiffImport, CompressedStripsMustHoldTheImageAtTheirSchemesLargestExpansion) {
  // 300 stored bytes of a 10-row 8-bit RGB image, W pixels wide: 30 × W
  // bytes to decode.
  struct Case {
    const char* name;
    uint32_t width, compression;
    std::vector<Table> tables;
    bool fits;
    const char* data = nullptr;  // the strip's first bytes when not 0x40s
  };
  const std::vector<Table> strip = {{273, {8}}, {279, {300}}, {258, {8}}};
  auto with = [&](std::vector<Table> more) {
    more.insert(more.begin(), strip.begin(), strip.end());
    return more;
  };
  const Case cases[] = {
      {"PackBits at 64 to 1", 640, 32773, strip, true},
      {"PackBits beyond", 641, 32773, strip, false},
      {"LZW at 4096 to 1", 40960, 5, strip, true},
      {"LZW beyond", 40961, 5, strip, false},
      {"Deflate at 1032 to 1", 10320, 8, strip, true},
      {"Deflate beyond", 10321, 8, strip, false},
      {"old-style Deflate beyond", 10321, 32946, strip, false},
      {"YCbCr Deflate, the luma alone at full size", 30960, 8, with({{262, {6}}}), true},
      {"YCbCr Deflate beyond", 30961, 8, with({{262, {6}}}), false},
      {"Huffman JPEG at a bit for each 8 x 8 block", 15360, 7, strip, true},
      {"Huffman JPEG beyond", 15361, 7, strip, false},
      {"arithmetic JPEG", 4000000, 7, strip, true, "\xFF\xD8\xFF\xC9"},
      {"a scheme without a bound", 4000000, 4, strip, true},
      // Each strip reads to the end of the file; its bytes count once.
      {"Deflate without byte counts, two strips reading the file from the same offset", 10000, 8,
       {{273, {8, 8}}, {278, {5}}, {258, {8}}}, true},
      {"Deflate without byte counts beyond", 20000, 8, {{273, {8, 8}}, {278, {5}}, {258, {8}}}, false},
      {"Deflate strips of one stream each naming the same 300 bytes", 10320, 8,
       {{273, {8, 8}}, {278, {5}}, {279, {300, 300}}, {258, {8}}}, true},
      {"Deflate strips naming the same 300 bytes beyond", 10321, 8,
       {{273, {8, 8}}, {278, {5}}, {279, {300, 300}}, {258, {8}}}, false},
  };
  for (const Case& c : cases) {
    std::string bytes = TiffWith(c.width, 10, c.compression, 300, c.tables);
    if (c.data) bytes.replace(8, std::strlen(c.data), c.data);
    const image::TiffInfo info = image::ProbeTiff(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(info.ok) << c.name;
    EXPECT_EQ(info.dataFits, c.fits) << c.name;
  }
}

// The decoder process runs without the leak checker (it works by tracing
// the process, which the decoder's walls refuse), so the TIFF and PNG
// decoders also decode here, in the test program, where the leak check at
// its exit judges them; JPEG, HEIF and camera raw do so in their own tests.
TEST(TiffImport, EachCodingAndAPngDecodeInTheTestProgramItself) {
  enum Fill { kGreyRows, kWhite, kRgb };
  const struct {
    const char* name;
    int compression;  // libtiff's numbers
    Fill fill;
  } cases[] = {{"none", 1, kGreyRows},     {"lzw", 5, kGreyRows},  {"deflate", 8, kGreyRows},
               {"packbits", 32773, kGreyRows}, {"zstd", 50000, kGreyRows}, {"g4", 4, kWhite},
               {"rgb", 1, kRgb}};
  const int width = 37, height = 21;
  for (const auto& c : cases) {
    const std::string path = testing::TempDir() + "/decode_" + c.name + "_" + std::to_string(getpid()) + ".tif";
    const bool written = c.fill == kRgb     ? image_testing::WriteRgbTiffThroughLibtiff(path, width, height)
                         : c.fill == kWhite ? image_testing::WriteFlatTiffThroughLibtiff(path, width, height, c.compression)
                                            : image_testing::WriteTiffThroughLibtiff(path, width, height, c.compression);
    ASSERT_TRUE(written) << c.name;
    image::TiffDecoder decoder;
    ASSERT_TRUE(decoder.Open(path)) << c.name << ": " << decoder.ErrorText();
    std::vector<uint8_t> rows;
    ASSERT_TRUE(decoder.ReadBand(0, height, rows)) << c.name << ": " << decoder.ErrorText();
    ASSERT_EQ(rows.size(), size_t(width) * height * 4) << c.name;
    for (int y = 0; y < height; y += 5) {
      for (int x = 0; x < width; x += 6) {
        const uint8_t* px = &rows[(size_t(y) * width + x) * 4];
        const std::string rgb = c.fill == kRgb     ? image_testing::RgbTiffPixel(x, y)
                                : c.fill == kWhite ? std::string(3, '\xFF')
                                                   : std::string(3, static_cast<char>((x + 3 * y) & 0xFF));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(px), 3), rgb) << c.name << " at " << x << ", " << y;
      }
    }
    decoder.Close();
    std::remove(path.c_str());
  }

  const std::string path = testing::TempDir() + "/decode_" + std::to_string(getpid()) + ".png";
  const std::string png = image_testing::GreyPng(width, height);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fwrite(png.data(), 1, png.size(), f), png.size());
  std::fclose(f);
  image::PngDecoder decoder;
  ASSERT_TRUE(decoder.Open(path));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = decoder.ReadRow();
    ASSERT_TRUE(row) << "row " << y;
    for (int x = 0; x < width; x += 6) {
      EXPECT_EQ(row[x * 4], (x + 3 * y) & 0xFF) << "png at " << x << ", " << y;
    }
  }
  EXPECT_FALSE(decoder.ReadRow()) << "every row was read";
  decoder.Close();
  std::remove(path.c_str());
}

}  // namespace

namespace {

// A folder of the test's own, removed when the test ends, pass or fail.
struct Folder {
  std::filesystem::path path =
      std::filesystem::path(testing::TempDir()) / ("tiff_probe_" + std::to_string(getpid()));
  Folder() { std::filesystem::create_directories(path); }
  ~Folder() { std::filesystem::remove_all(path); }
  // Writes `bytes` as `name`, lengthened to `size` when that is more: the
  // bytes past those written are zeros the disk does not hold.
  std::string Write(const std::string& name, const std::string& bytes, uint64_t size = 0) const {
    const std::string file = (path / name).string();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0) << file;
    if (fd < 0) return file;
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())) << file;
    if (size > bytes.size()) {
      EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0) << file;
    }
    ::close(fd);
    return file;
  }
};

// libtiff's reading of a file's first directory: its size, or none where
// it refuses the directory.
struct LibtiffReading {
  bool opened = false;
  uint32_t width = 0, height = 0;
};
LibtiffReading ReadThroughLibtiff(const std::string& path) {
  auto quiet = [](TIFF*, void*, const char*, const char*, va_list) { return 1; };
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
  TIFF* tif = TIFFOpenExt(path.c_str(), "r", options);
  TIFFOpenOptionsFree(options);
  LibtiffReading r;
  if (!tif) return r;
  r.opened = TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &r.width) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &r.height);
  TIFFClose(tif);
  return r;
}

constexpr auto Tag = image_testing::TiffTag;
constexpr auto TagAt = image_testing::TiffTagAt;

// A crafted file: a 64 × 64 8-bit grey picture in one strip of 4,096 bytes
// at the start of the data, which each case changes; `size` lengthens the
// file (sparse) past its bytes.
struct Crafted {
  image_testing::TiffDirectory d;
  uint64_t size = 0;
  uint64_t DataAt() const { return image_testing::TiffDataOffset(d); }
  // The offset data appended now begins at.
  uint64_t Append(const std::string& bytes) {
    const uint64_t at = DataAt() + d.data.size();
    d.data += bytes;
    return at;
  }
  std::string Values(const std::vector<uint64_t>& values, int size) const {
    return image_testing::TiffValues(values, size, d.bigEndian);
  }
  image_testing::TiffEntry& Find(uint16_t tag) {
    for (auto& e : d.entries) {
      if (e.tag == tag) return e;
    }
    d.entries.push_back(Tag(tag, 4, {}));
    return d.entries.back();
  }
};
Crafted Grey(bool big, bool bigEndian) {
  Crafted c;
  c.d.big = big;
  c.d.bigEndian = bigEndian;
  c.d.data.assign(4096, '\x40');
  c.d.entries = {Tag(256, 4, {64}), Tag(257, 4, {64}),       Tag(258, 3, {8}),   Tag(259, 3, {1}),
                 Tag(262, 3, {1}),  Tag(273, 4, {c.DataAt()}), Tag(277, 3, {1}), Tag(278, 4, {64}),
                 Tag(279, 4, {4096})};
  return c;
}
std::string Bytes(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + seed);
  return s;
}
// An RGB picture of 32 × 32 in the 4,096 bytes, its depths as given.
void Rgb(Crafted& c, uint16_t type, std::vector<uint64_t> depths) {
  c.Find(256).values = {32};
  c.Find(257).values = {32};
  c.Find(258) = Tag(258, type, std::move(depths));
  c.Find(262).values = {2};
  c.Find(277) = Tag(277, 3, {3});
}

struct CraftedCase {
  const char* name;
  std::function<void(Crafted&)> make;
  bool ok = true, fits = true, agree = true;
  int64_t width = 64, height = 64;
  int bits = 8;
  std::string profile = "";
  bool libtiffOpens = true;
  bool askLibtiff = true;  // false for the sparse files, whose gigabyte libtiff would read
};

// Each crafted file in a classic TIFF and a BigTIFF, in either byte order:
// the probe's answer, and where it reads a size, libtiff's own reading of
// the same file (the first of a tag given twice; the first of the samples'
// depths; the strips the image has, a longer table passed over and a
// shorter one padded; the refusals). The gigabyte tables of the sparse
// files are not read: the benchmark measures the probe's time and memory.
TEST(TiffImport, CraftedDirectoriesReadAsLibtiffReadsThem) {
  const Folder folder;
  constexpr uint64_t kGiB = uint64_t{1} << 30;
  const CraftedCase cases[] = {
      {.name = "a sound file", .make = [](Crafted&) {}},
      {.name = "width and height twice, 32 then 64",
       .make = [](Crafted& c) {
         c.Find(256).values = {32};
         c.Find(257).values = {32};
         c.d.entries.push_back(Tag(256, 4, {64}));
         c.d.entries.push_back(Tag(257, 4, {64}));
       },
       .width = 32, .height = 32},
      {.name = "width and height twice, 64 then 32",
       .make = [](Crafted& c) {
         c.d.entries.push_back(Tag(256, 4, {32}));
         c.d.entries.push_back(Tag(257, 4, {32}));
       }},
      {.name = "the depth twice, 8 then 16", .make = [](Crafted& c) { c.d.entries.push_back(Tag(258, 3, {16})); }},
      {.name = "the strip twice, the second past the end",
       .make = [](Crafted& c) { c.d.entries.push_back(Tag(273, 4, {1u << 30})); }},
      {.name = "the profile twice",
       .make = [](Crafted& c) {
         image_testing::TiffEntry first = Tag(34675, 7, {}), second = first;
         first.bytes = Bytes(300, 1);
         second.bytes = Bytes(500, 2);
         c.d.entries.push_back(first);
         c.d.entries.push_back(second);
       },
       .profile = Bytes(300, 1)},
      {.name = "RGB listing five depths, the two past its samples differing",
       .make = [](Crafted& c) { Rgb(c, 3, {8, 8, 8, 16, 16}); }, .width = 32, .height = 32},
      {.name = "RGB listing two depths for three samples", .make = [](Crafted& c) { Rgb(c, 3, {8, 8}); }, .agree = false, .width = 32, .height = 32,
       .libtiffOpens = false},
      {.name = "RGB of differing depths", .make = [](Crafted& c) { Rgb(c, 3, {8, 16, 8}); }, .agree = false, .width = 32, .height = 32, .libtiffOpens = false},
      {.name = "RGB of depths in BYTEs", .make = [](Crafted& c) { Rgb(c, 1, {8, 8, 8}); }, .width = 32, .height = 32},
      {.name = "4,000 depth entries naming one table of 65,536",
       .make = [](Crafted& c) {
         const uint64_t at = c.Append(c.Values(std::vector<uint64_t>(65536, 8), 2));
         c.Find(258) = TagAt(258, 3, 65536, at);
         for (int i = 0; i < 4000; ++i) c.d.entries.push_back(TagAt(258, 3, 65536, at));
       }},
      {.name = "4,000 profile entries naming one region of 64 KiB",
       .make = [](Crafted& c) {
         const uint64_t at = c.Append(Bytes(65536, 3));
         for (int i = 0; i < 4000; ++i) c.d.entries.push_back(TagAt(34675, 7, 65536, at));
       },
       .profile = Bytes(65536, 3)},
      {.name = "4,000 strip entries naming one table of 65,536",
       .make = [](Crafted& c) {
         const uint64_t at = c.Append(c.Values(std::vector<uint64_t>(65536, c.DataAt()), 4));
         c.Find(273) = TagAt(273, 4, 65536, at);
         for (int i = 0; i < 4000; ++i) c.d.entries.push_back(TagAt(273, 4, 65536, at));
       }},
      {.name = "4,097 entries, one past the most libtiff reads",
       .make = [](Crafted& c) {
         while (c.d.entries.size() < 4097) c.d.entries.push_back(Tag(258, 3, {8}));
       },
       .ok = false, .width = 0, .height = 0, .bits = 1, .libtiffOpens = false},
      {.name = "strip tables declaring more values than the file holds",
       .make = [](Crafted& c) {
         const uint64_t offsets = c.Append(c.Values({c.DataAt()}, 4)), counts = c.Append(c.Values({4096}, 4));
         c.Find(273) = TagAt(273, 4, 1u << 20, offsets);
         c.Find(279) = TagAt(279, 4, 1u << 20, counts);
       }},
      {.name = "a strip a row, the tables giving the first alone", .make = [](Crafted& c) { c.Find(278).values = {1}; }},
      {.name = "two million strips, the tables giving three",
       .make = [](Crafted& c) {
         c.Find(256).values = {1};
         c.Find(257).values = {2000000};
         c.Find(278).values = {1};
         c.Find(273).values = {c.DataAt(), c.DataAt(), c.DataAt()};
         c.Find(279).values = {1, 1, 1};
       },
       .fits = false, .width = 1, .height = 2000000, .libtiffOpens = false},
      {.name = "no rows in a strip", .make = [](Crafted& c) { c.Find(278).values = {0}; }, .fits = false, .libtiffOpens = false},
      {.name = "tiles of 16 x 16",
       .make = [](Crafted& c) {
         std::vector<uint64_t> offsets, counts(16, 256);
         for (uint64_t i = 0; i < 16; ++i) offsets.push_back(c.DataAt() + 256 * i);
         c.d.entries = {Tag(256, 4, {64}), Tag(257, 4, {64}), Tag(258, 3, {8}), Tag(259, 3, {1}),
                        Tag(262, 3, {1}), Tag(277, 3, {1}), Tag(322, 4, {16}), Tag(323, 4, {16}),
                        Tag(324, 4, offsets), Tag(325, 4, counts)};
       }},
      {.name = "planes apart, one strip each",
       .make = [](Crafted& c) {
         Rgb(c, 3, {8, 8, 8});
         c.Find(273).values = {c.DataAt(), c.DataAt() + 1024, c.DataAt() + 2048};
         c.Find(278).values = {32};
         c.Find(279).values = {1024, 1024, 1024};
         c.d.entries.push_back(Tag(284, 3, {2}));
       },
       .width = 32, .height = 32},
      {.name = "planes apart, the tables giving the first plane's strip alone",
       .make = [](Crafted& c) {
         Rgb(c, 3, {8, 8, 8});
         c.Find(279).values = {1024};
         c.d.entries.push_back(Tag(284, 3, {2}));
       },
       .fits = false, .width = 32, .height = 32},
      {.name = "a sparse gigabyte whose profile declares all of it",
       .make = [](Crafted& c) {
         c.d.entries.push_back(TagAt(34675, 7, kGiB, 65536));
         c.size = 65536 + kGiB;
       },
       .askLibtiff = false},
      {.name = "a sparse file whose profile is as long as the cap",
       .make = [](Crafted& c) {
         c.d.entries.push_back(TagAt(34675, 7, image::kMaxProfileBytes, 65536));
         c.size = 65536 + image::kMaxProfileBytes;
       },
         .profile = std::string(image::kMaxProfileBytes, '\0'), .askLibtiff = false},
      {.name = "a sparse file whose profile is a byte longer than the cap",
       .make = [](Crafted& c) {
         c.d.entries.push_back(TagAt(34675, 7, image::kMaxProfileBytes + 1, 65536));
         c.size = 65536 + image::kMaxProfileBytes + 1;
       },
       .askLibtiff = false},
      {.name = "a sparse file whose strip tables declare a gigabyte each, a strip a row",
       .make = [](Crafted& c) {
         // Their first 64 values written; each table runs over the other
         // and on through the gigabyte of zeros after the directory.
         std::vector<uint64_t> offsets, counts(64, 64);
         for (uint64_t i = 0; i < 64; ++i) offsets.push_back(c.DataAt() + 64 * i);
         const uint64_t at = c.Append(c.Values(offsets, 4)), countsAt = c.Append(c.Values(counts, 4));
         c.Find(273) = TagAt(273, 4, kGiB / 4, at);
         c.Find(278).values = {1};
         c.Find(279) = TagAt(279, 4, kGiB / 4, countsAt);
         c.size = countsAt + kGiB;
       },
       .askLibtiff = false},
  };
  const struct {
    const char* name;
    bool big, bigEndian;
  } layouts[] = {{"classic II", false, false}, {"classic MM", false, true}, {"BigTIFF II", true, false},
                 {"BigTIFF MM", true, true}};
  for (const auto& layout : layouts) {
    for (const CraftedCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + layout.name);
      Crafted file = Grey(layout.big, layout.bigEndian);
      c.make(file);
      const std::string path = folder.Write("crafted.tif", image_testing::TiffBytes(file.d), file.size);
      const image::TiffInfo info = image::ProbeTiffFile(path);
      EXPECT_EQ(info.ok, c.ok);
      EXPECT_TRUE(info.complete);
      EXPECT_EQ(info.dataFits, c.fits);
      EXPECT_EQ(info.depthsAgree, c.agree);
      EXPECT_EQ(info.width, c.width);
      EXPECT_EQ(info.height, c.height);
      EXPECT_EQ(info.bitsPerSample, c.bits);
      EXPECT_EQ(info.profile.size(), c.profile.size());
      EXPECT_TRUE(info.profile == c.profile);
      if (!c.askLibtiff) continue;
      const LibtiffReading libtiff = ReadThroughLibtiff(path);
      EXPECT_EQ(libtiff.opened, c.libtiffOpens);
      if (libtiff.opened) {
        EXPECT_EQ(libtiff.width, info.width);
        EXPECT_EQ(libtiff.height, info.height);
      }
    }
  }
}

// The look at a JPEG-coded strip for its frame marker (arithmetic coding
// holds any size, Huffman coding a bit for each block) reads the strip's
// own bytes alone, and a few markers and KiB of them: a stream whose
// frame marker lies beyond that is taken as sound and left to the
// decoder. Here a picture of 32,768 × 32,768, whose Huffman-coded data
// takes 2 MiB at the least, in strips of less.
TEST(TiffImport, TheLookForAJpegStripsFrameMarkerIsBoundedByTheStripAndAFewMarkers) {
  const Folder folder;
  const std::string fill = "\xFF", segment("\xFF\xE1\x00\x02", 4), tables("\xFF\xDB\x00\x04\x00\x00", 6);
  const std::string huffman("\xFF\xC0\x00\x02", 4), arithmetic("\xFF\xC9\x00\x02", 4);
  const struct {
    const char* name;
    image_testing::JpegStrip strip;
    bool fits;
  } cases[] = {
      // The controls: a frame marker after a few tables is found.
      {"Huffman after a few tables", {.bytes = 66, .unit = tables, .last = huffman}, false},
      {"arithmetic after a few tables", {.bytes = 66, .unit = tables, .last = arithmetic}, true},
      {"Huffman after a few fill bytes", {.bytes = 40, .unit = fill, .last = huffman}, false},
      // Past the look: taken as sound, whatever comes after.
      {"Huffman after 100 KiB of fill bytes", {.bytes = 100 << 10, .unit = fill, .last = huffman}, true},
      {"Huffman after 1 MiB of fill bytes", {.bytes = 1 << 20, .unit = fill, .last = huffman}, true},
      {"Huffman after 2 MiB less a byte of fill bytes", {.bytes = (2 << 20) - 1, .unit = fill, .last = huffman}, true},
      {"Huffman after 100 empty segments", {.bytes = 404, .unit = segment, .last = huffman}, true},
      {"Huffman after 1 MiB of empty segments", {.bytes = 1 << 20, .unit = segment, .last = huffman}, true},
      // Within the strip's own bytes: a frame marker after them is none.
      {"fill bytes to the strip's end, an arithmetic frame after it",
       {.bytes = 40, .unit = fill, .after = arithmetic}, false},
      {"tables to the strip's end, an arithmetic frame after it",
       {.bytes = 62, .unit = tables, .after = arithmetic}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    image_testing::JpegStrip strip = c.strip;
    strip.side = 32768;
    const std::string path = (folder.path / "jpeg.tif").string();
    ASSERT_TRUE(image_testing::WriteJpegStripTiff(path, strip));
    const image::TiffInfo info = image::ProbeTiffFile(path);
    EXPECT_TRUE(info.ok);
    EXPECT_TRUE(info.complete);
    EXPECT_EQ(info.compression, 7u);
    EXPECT_EQ(info.dataFits, c.fits);
  }
}

// The probe and the decoder agree on a picture's profile: one the probe
// takes (up to its cap) the decoder holds beside the picture, and one
// past it both pass over; the picture opens and decodes to its last row
// either way. The profiles are sparse zeros after the picture's strip.
TEST(TiffImport, APictureOpensWhateverItsProfilesSizeAndTheProbeAndDecoderAgreeOnIt) {
  const Folder folder;
  constexpr uint64_t kMiB = uint64_t{1} << 20;
  const struct {
    const char* name;
    uint64_t profile;  // its bytes, 0 for none
    bool taken;
  } cases[] = {
      {"no profile", 0, false},
      {"a profile of a MiB", kMiB, true},
      {"a profile as long as the cap", image::kMaxProfileBytes, true},
      {"a profile a byte past the cap", image::kMaxProfileBytes + 1, false},
      {"a profile of 150 MiB", 150 * kMiB, false},
      {"a profile of a GiB", 1024 * kMiB, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Crafted file = Grey(false, false);
    constexpr uint64_t kProfileAt = 65536;
    if (c.profile) file.d.entries.push_back(TagAt(34675, 7, c.profile, kProfileAt));
    file.size = kProfileAt + c.profile;
    const std::string path = folder.Write("profile.tif", image_testing::TiffBytes(file.d), file.size);
    const image::TiffInfo info = image::ProbeTiffFile(path);
    ASSERT_TRUE(info.ok);
    EXPECT_TRUE(info.dataFits);
    EXPECT_EQ(info.profile.size(), c.taken ? c.profile : 0);

    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(path, image::PictureKind::kTiff, image::DecoderProcess::Mode::kLook));
    image::DecoderMessage m;
    EXPECT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage) << decoder.Failure();
    if (m.type != image::DecoderMessage::kInfo) {
      ADD_FAILURE() << "no size told";
      continue;
    }
    EXPECT_EQ(m.a, 64);
    EXPECT_EQ(m.b, 64);
    ASSERT_TRUE(decoder.GoOn(image::DecoderProcess::Mode::kDecode));
    bool done = false;
    int64_t rows = 0;
    int buffer = -1;
    while (decoder.Next(m) == image::DecoderProcess::Wait::kMessage) {
      if (m.type == image::DecoderMessage::kBuffer) {
        buffer = memfd_create("picture", MFD_CLOEXEC);
        EXPECT_EQ(ftruncate(buffer, m.a * m.b * 3), 0);
        decoder.HandBuffer(buffer);
      } else if (m.type == image::DecoderMessage::kRows) {
        rows = m.a;
      } else if (m.type == image::DecoderMessage::kDone || m.type == image::DecoderMessage::kRefused) {
        done = m.type == image::DecoderMessage::kDone && decoder.Finish();
        break;
      }
    }
    if (buffer >= 0) close(buffer);
    EXPECT_TRUE(done) << decoder.Failure();
    EXPECT_EQ(rows, 64);
  }
}

// No directory is walked past the strips or tiles whose tables the
// decoder holds within its base memory beside a profile (16 bytes each):
// here bounds of 100 of them.
TEST(TiffImport, ADirectoryOfMoreStripsThanTheDecoderHoldsIsRefused) {
  const Folder folder;
  image::DecoderBounds bounds = image::DecoderBoundsFor(image::PictureKind::kTiff);
  bounds.baseBytes = 16 * 100;
  image::SetDecoderBoundsForTesting([bounds](image::PictureKind) { return bounds; });
  struct Restore {
    ~Restore() { image::SetDecoderBoundsForTesting(nullptr); }
  } restore;
  for (const uint64_t rows : {100, 101}) {
    SCOPED_TRACE(rows);
    Crafted c = Grey(false, false);
    c.Find(256).values = {8};
    c.Find(257).values = {rows};
    c.Find(278).values = {1};
    std::vector<uint64_t> offsets;
    for (uint64_t i = 0; i < rows; ++i) offsets.push_back(c.DataAt() + 8 * i);
    c.Find(273).values = offsets;
    c.Find(279).values = std::vector<uint64_t>(rows, 8);
    const image::TiffInfo info = image::ProbeTiffFile(folder.Write("rows.tif", image_testing::TiffBytes(c.d)));
    EXPECT_TRUE(info.ok);
    EXPECT_EQ(info.dataFits, rows == 100);
  }
}

// A directory of a few hundred bytes can declare a layout whose scan line,
// strip or tile takes terabytes: 65,535 samples a pixel, a JBIG strip of
// the whole picture, a tile 2^26 samples wide. The decoder makes no buffer
// past what it may hold for the picture and refuses the file as too large,
// as it refuses a size past the size check, instead of dying of the
// allocation. The control, the same strip of one sample, gets as far as
// its data and is refused for that.
TEST(TiffImport, ALayoutWhoseBuffersPassTheDecodersBoundIsRefusedAsTooLarge) {
  const Folder folder;
  // One JBIG strip of 20,000 × 2,000 one-bit pixels of `samples` samples.
  const auto jbigStrip = [](uint64_t samples) {
    return [samples](Crafted& c) {
      c.Find(256).values = {20000};
      c.Find(257).values = {2000};
      c.Find(258).values = {1};
      c.Find(259).values = {34661};
      c.Find(277).values = {samples};
      c.Find(278).values = {2000};
    };
  };
  const struct {
    const char* name;
    std::function<void(Crafted&)> make;
    int64_t refusal;
  } cases[] = {
      {"a JBIG strip of the whole picture, 24,577 samples a pixel", jbigStrip(24577), image::kDecoderTooLarge},
      {"the same strip of one sample (the control)", jbigStrip(1), image::kDecoderData},
      {"ZSTD scan lines of 65,535 samples of 16 bits",
       [](Crafted& c) {
         c.Find(256).values = {70000};
         c.Find(257).values = {1};
         c.Find(258).values = {16};
         c.Find(259).values = {50000};
         c.Find(277).values = {65535};
         c.Find(278).values = {1};
       },
       image::kDecoderTooLarge},
      {"a ZSTD tile 2^26 samples wide",
       [](Crafted& c) {
         c.d.entries = {Tag(256, 4, {64}), Tag(257, 4, {64}), Tag(258, 3, {8}),       Tag(259, 3, {50000}),
                        Tag(262, 3, {1}),  Tag(277, 3, {1}),  Tag(322, 4, {1u << 26}), Tag(323, 4, {16}),
                        Tag(324, 4, {c.DataAt()}), Tag(325, 4, {4096})};
       },
       image::kDecoderTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Crafted file = Grey(false, false);
    // The data begins as a JBIG header of a picture of 1 × 1 (the codec
    // reverses each byte's bits before it reads them), which the decoder's
    // look at a strip's header lets through.
    file.d.data.replace(0, 20, std::string(20, '\0'));
    file.d.data[7] = file.d.data[11] = '\x80';
    c.make(file);
    const std::string path = folder.Write("layout.tif", image_testing::TiffBytes(file.d));
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(path, image::PictureKind::kTiff, image::DecoderProcess::Mode::kDecode));
    image::DecoderMessage m;
    int64_t refusal = -1;
    while (decoder.Next(m) == image::DecoderProcess::Wait::kMessage) {
      if (m.type == image::DecoderMessage::kRefused) {
        refusal = m.a;
        break;
      }
      ASSERT_NE(m.type, image::DecoderMessage::kBuffer) << "a buffer was asked for before the first band";
    }
    EXPECT_EQ(refusal, c.refusal) << decoder.Failure();
  }
}

}  // namespace
