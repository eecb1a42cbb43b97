// Writes the seeds of the TIFF file probe's fuzz target into the folder
// named: each structure the probe reads, classic and BigTIFF, in either
// byte order, each file under 64 KB.
//   tiff_corpus_writer platform/image/fuzz/tiff_corpus
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "image_testing/short_pictures.h"
#include "image_testing/tiff_writer.h"

namespace {

using image_testing::TiffDirectory;
using image_testing::TiffEntry;

constexpr auto Tag = image_testing::TiffTag;
constexpr auto TagAt = image_testing::TiffTagAt;

// A 16 × 16 8-bit grey picture in strips of `rows` rows, its 256 bytes at
// the start of the data.
TiffDirectory Grey(bool big, bool bigEndian, uint32_t rows = 16) {
  TiffDirectory d;
  d.big = big;
  d.bigEndian = bigEndian;
  for (int i = 0; i < 256; ++i) d.data += static_cast<char>(i);
  const uint64_t at = image_testing::TiffDataOffset(d);
  std::vector<uint64_t> offsets, counts;
  for (uint32_t y = 0; y < 16; y += rows) {
    offsets.push_back(at + 16 * y);
    counts.push_back(16 * std::min<uint32_t>(rows, 16 - y));
  }
  d.entries = {Tag(256, 4, {16}), Tag(257, 4, {16}), Tag(258, 3, {8}),    Tag(259, 3, {1}),
               Tag(262, 3, {1}),  Tag(273, 4, offsets), Tag(277, 3, {1}), Tag(278, 4, {rows}),
               Tag(279, 4, counts)};
  return d;
}

TiffEntry& Find(TiffDirectory& d, uint16_t tag) {
  for (auto& e : d.entries) {
    if (e.tag == tag) return e;
  }
  d.entries.push_back(Tag(tag, 4, {}));
  return d.entries.back();
}

bool Write(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::ofstream out(folder + "/" + name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  bool written = true;
  auto write = [&](const std::string& name, const TiffDirectory& d) {
    written &= Write(folder, name, image_testing::TiffBytes(d));
  };
  const struct {
    const char* name;
    bool big, bigEndian;
  } layouts[] = {{"classic-ii", false, false}, {"classic-mm", false, true}, {"bigtiff-ii", true, false},
                 {"bigtiff-mm", true, true}};
  for (const auto& l : layouts) {
    const std::string name = l.name;
    write(name + "-one-strip.tif", Grey(l.big, l.bigEndian));
    write(name + "-strips.tif", Grey(l.big, l.bigEndian, 4));
    {
      // 16 × 16 in tiles of 8 × 8, out of order.
      TiffDirectory d = Grey(l.big, l.bigEndian);
      const uint64_t at = image_testing::TiffDataOffset(d);
      d.entries = {Tag(256, 4, {16}), Tag(257, 4, {16}), Tag(258, 3, {8}), Tag(259, 3, {1}), Tag(262, 3, {1}),
                   Tag(277, 3, {1}), Tag(322, 4, {8}), Tag(323, 4, {8}),
                   Tag(324, 4, {at + 192, at + 128, at + 64, at}), Tag(325, 4, {64, 64, 64, 64})};
      write(name + "-tiles.tif", d);
    }
    {
      // RGB 8 × 8 in planes apart, a strip each.
      TiffDirectory d = Grey(l.big, l.bigEndian);
      const uint64_t at = image_testing::TiffDataOffset(d);
      d.entries = {Tag(256, 4, {8}), Tag(257, 4, {8}), Tag(258, 3, {8, 8, 8}), Tag(259, 3, {1}), Tag(262, 3, {2}),
                   Tag(273, 4, {at, at + 64, at + 128}), Tag(277, 3, {3}), Tag(278, 4, {8}),
                   Tag(279, 4, {64, 64, 64}), Tag(284, 3, {2})};
      write(name + "-planes.tif", d);
    }
    {
      TiffDirectory d = Grey(l.big, l.bigEndian);
      Find(d, 262).values = {3};
      std::vector<uint64_t> map(3 * 256);
      for (size_t i = 0; i < map.size(); ++i) map[i] = i * 85;
      d.entries.push_back(Tag(320, 3, map));
      write(name + "-palette.tif", d);
    }
    {
      TiffDirectory d = Grey(l.big, l.bigEndian);
      TiffEntry icc = Tag(34675, 7, {});
      for (int i = 0; i < 600; ++i) icc.bytes += static_cast<char>(i * 13);
      d.entries.push_back(icc);
      write(name + "-profile.tif", d);
    }
    {
      // The size twice, 8 × 8 first; the depth and the strips twice.
      TiffDirectory d = Grey(l.big, l.bigEndian);
      Find(d, 256).values = {8};
      Find(d, 257).values = {8};
      d.entries.push_back(Tag(256, 4, {16}));
      d.entries.push_back(Tag(257, 4, {16}));
      d.entries.push_back(Tag(258, 3, {16}));
      d.entries.push_back(Tag(273, 4, {1u << 20}));
      write(name + "-tags-twice.tif", d);
    }
    {
      // Strips in the reverse of the file's order, a table of one value for
      // the 16 a-row strips (padded), and tables declaring a million.
      TiffDirectory d = Grey(l.big, l.bigEndian, 1);
      const uint64_t at = image_testing::TiffDataOffset(d);
      std::vector<uint64_t> offsets;
      for (uint64_t y = 16; y-- > 0;) offsets.push_back(at + 16 * y);
      Find(d, 273).values = offsets;
      write(name + "-strips-out-of-order.tif", d);
      Find(d, 273).values = {at};
      Find(d, 279).values = {256};
      write(name + "-short-tables.tif", d);
      Find(d, 273) = TagAt(273, 4, 1u << 20, at);
      Find(d, 279) = TagAt(279, 4, 1u << 20, at);
      write(name + "-long-tables.tif", d);
    }
    {
      // 4,000 entries naming one table each: depths, profiles, strips.
      TiffDirectory d = Grey(l.big, l.bigEndian);
      const uint64_t table = image_testing::TiffDataOffset(d) + d.data.size();
      d.data += image_testing::TiffValues(std::vector<uint64_t>(1024, 8), 2, l.bigEndian);
      TiffDirectory depths = d, profiles = d, strips = d;
      for (int i = 0; i < 4000; ++i) {
        depths.entries.push_back(TagAt(258, 3, 1024, table));
        profiles.entries.push_back(TagAt(34675, 7, 2048, table));
        strips.entries.push_back(TagAt(273, 4, 512, table));
      }
      if (!l.big) {  // a BigTIFF's 4,000 entries take 80 KB
        write(name + "-shared-depths.tif", depths);
        write(name + "-shared-profiles.tif", profiles);
        write(name + "-shared-strips.tif", strips);
      }
    }
    {
      // A profile and strip tables that declare gigabytes past the file.
      TiffDirectory d = Grey(l.big, l.bigEndian, 1);
      d.entries.push_back(TagAt(34675, 7, 1u << 30, 8));
      Find(d, 273) = TagAt(273, 1, 1u << 30, 8);
      Find(d, 279) = TagAt(279, 1, 1u << 30, 8);
      write(name + "-declaring-gigabytes.tif", d);
    }
  }
  // A JPEG-coded strip and an LZW BigTIFF, as libtiff writes them.
  written &= image_testing::WriteTiffThroughLibtiff(folder + "/libtiff-jpeg-strip.tif", 16, 16, 7);
  written &= image_testing::WriteRgbTiffThroughLibtiff(folder + "/libtiff-bigtiff-lzw.tif", 16, 8, 5, true);
  // JPEG-coded strips whose frame marker the look does not reach: fill
  // bytes, a chain of empty segments, and a strip whose bytes end before the
  // frame marker that follows it in the file.
  const std::string huffman("\xFF\xC0\x00\x02", 4);
  written &= image_testing::WriteJpegStripTiff(folder + "/jpeg-strip-fill-bytes.tif",
                                               {.side = 4096, .bytes = 2048, .unit = "\xFF", .last = huffman});
  written &= image_testing::WriteJpegStripTiff(
      folder + "/jpeg-strip-segments.tif",
      {.side = 4096, .bytes = 2048, .unit = std::string("\xFF\xE1\x00\x02", 4), .last = huffman});
  written &= image_testing::WriteJpegStripTiff(folder + "/jpeg-strip-frame-after-it.tif",
                                               {.side = 4096, .bytes = 64, .unit = "\xFF", .after = huffman});
  if (!written) std::fprintf(stderr, "could not write every file into %s\n", folder.c_str());
  return written ? 0 : 1;
}
