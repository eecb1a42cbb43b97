/*
 * Writes pictures that declare a large size, mostly 20000 × 20000, over a small amount of coded
 * data, one for each compression scheme, and also ordinary complete TIFFs. Where a libtiff codec
 * can end a strip early, WriteLines simply stops after a few lines. For the other schemes a small
 * picture is coded into a scratch file, its bytes are taken out, and WriteRaw or Save puts them in
 * the final file. WriteShortPictures runs all of this and returns either the full list or an empty
 * one.
 */
#include "image_testing/short_pictures.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "image_testing/jpeg_writer.h"

namespace image_testing {
namespace {

// A square of this side has 400 million pixels. TallJpeg stores it as the two bytes 4E 20, so it
// has to fit in 16 bits.
constexpr int kSide = 20000;

// The bilevel schemes: 1-bit samples, 0 white.
bool IsFax(int compression) {
  return compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4 ||
         compression == COMPRESSION_JBIG;
}

// Opens `path` for writing with the tags of a one-strip image; the
// caller writes the strip and closes.
TIFF* Start(const std::string& path, int width, int height, int compression, int photometric, int samples,
            int bits, bool big = false) {
  TIFF* tif = TIFFOpen(path.c_str(), big ? "w8" : "w");
  if (!tif) return nullptr;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bits));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(samples));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, static_cast<uint16_t>(photometric));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
  TIFFSetField(tif, TIFFTAG_COMPRESSION, static_cast<uint16_t>(compression));
  return tif;
}

// Writes the first `rows` scan lines of a `height`-row image: the codec
// ends the strip where the lines end. `flat` lines are 0 (white for the
// CCITT schemes), others a pattern.
bool WriteLines(const std::string& path, int width, int height, int rows, int compression, bool flat) {
  const bool fax = IsFax(compression);
  TIFF* tif = Start(path, width, height, compression, fax ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK, 1,
                    fax ? 1 : 8);
  if (!tif) return false;
  // Bilevel lines are packed and rounded up to whole bytes, so 20000 pixels take 2500. The zeros
  // set here are what a flat picture writes.
  std::vector<uint8_t> line(fax ? (static_cast<size_t>(width) + 7) / 8 : static_cast<size_t>(width));
  bool ok = true;
  // JBIG codes a strip as one image: its lines go to the codec together.
  const bool wholeStrip = compression == COMPRESSION_JBIG;
  std::vector<uint8_t> strip;
  for (int y = 0; ok && y < rows; ++y) {
    for (size_t i = 0; !flat && i < line.size(); ++i) {
      // Bilevel pictures get a chequerboard of 64 × 64 pixels, as 8 bytes hold 64 of them; grey
      // samples wrap round at 256.
      line[i] = fax ? (((i / 8 + y / 64) & 1) ? 0xFF : 0x00) : static_cast<uint8_t>(i + 3 * y);
    }
    if (wholeStrip) strip.insert(strip.end(), line.begin(), line.end());
    else ok = TIFFWriteScanline(tif, line.data(), static_cast<uint32_t>(y), 0) >= 0;
  }
  // The codec takes the strip to have the directory's size, so JBIG needs `rows` equal to
  // `height`.
  if (ok && wholeStrip) ok = TIFFWriteEncodedStrip(tif, 0, strip.data(), static_cast<tmsize_t>(strip.size())) >= 0;
  // Closing flushes the codec's last bytes and writes the directory, whose height stays as
  // declared however few lines were given.
  TIFFClose(tif);
  return ok;
}

// The strip is stored as given, without any coding, so the tags can declare a size that the bytes
// do not reach.
bool WriteRaw(const std::string& path, int width, int height, int compression, int photometric, int samples,
              const std::vector<uint8_t>& strip, int bits = 8) {
  TIFF* tif = Start(path, width, height, compression, photometric, samples, bits);
  if (!tif) return false;
  const bool ok = TIFFWriteRawStrip(tif, 0, const_cast<uint8_t*>(strip.data()),
                                    static_cast<tmsize_t>(strip.size())) >= 0;
  TIFFClose(tif);
  return ok;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A grey JPEG `kSide` wide of `rows` flat rows whose frame header then
// declares `kSide` rows; when `keep` is above 0, its coded data cut after
// that many bytes and closed with the end marker.
std::vector<uint8_t> TallJpeg(const std::string& scratch, int rows, bool arithmetic, size_t keep = 0) {
  JpegFile f;
  f.width = kSide;
  f.height = rows;
  f.kind = JpegKind::kGrey;
  f.samples.assign(static_cast<size_t>(kSide) * static_cast<size_t>(rows), 128);
  f.arithmetic = arithmetic;
  f.quality = 50;
  if (!WriteJpeg(scratch, f)) return {};
  std::vector<uint8_t> jpeg = Bytes(scratch);
  const uint8_t frame = arithmetic ? 0xC9 : 0xC0;
  bool tall = false;
  for (size_t i = 2; !tall && i + 7 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == frame) {
      tall = true;
      // The height comes after the marker, the 2-byte length and the precision byte, hence offsets
      // 5 and 6 from the FF.
      jpeg[i + 5] = static_cast<uint8_t>(kSide >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(kSide & 0xFF);
    }
  }
  if (!tall) return {};
  if (keep == 0) return jpeg;
  for (size_t i = 2; i + 4 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {  // the scan header, then its coded data
      // The scan header's length counts itself but not the marker: the 8 of a single component
      // puts the data at i + 10.
      const size_t data = i + 2 + ((size_t{jpeg[i + 2]} << 8) | jpeg[i + 3]);
      // Data too short to be cut is a failure, so a result with `keep` set always ends early.
      if (data + keep >= jpeg.size()) return {};
      jpeg.resize(data + keep);
      jpeg.push_back(0xFF);
      jpeg.push_back(0xD9);
      return jpeg;
    }
  }
  return {};
}

// The strip libtiff's WebP codec makes of a small RGB picture, or its
// JBIG codec of `width` × 16 white, which it codes as an image of the
// directory's size (it cannot write a strip that ends early).
std::vector<uint8_t> CodecStrip(const std::string& scratch, int compression, int width = 64) {
  constexpr int kH = 16;
  const bool jbig = compression == COMPRESSION_JBIG;
  TIFF* tif = jbig ? Start(scratch, width, kH, compression, PHOTOMETRIC_MINISWHITE, 1, 1)
                   : Start(scratch, width, kH, compression, PHOTOMETRIC_RGB, 3, 8);
  if (!tif) return {};
  // For JBIG at a width of 20000 this is 16 rows of 2500 bytes, 40000 in all; for WebP at 64 it is
  // 64 × 16 × 3 = 3072 samples.
  std::vector<uint8_t> pixels(jbig ? (size_t(width) + 7) / 8 * kH : size_t(width) * kH * 3, jbig ? 0 : 90);
  const bool ok = TIFFWriteEncodedStrip(tif, 0, pixels.data(), static_cast<tmsize_t>(pixels.size())) >= 0;
  TIFFClose(tif);
  if (!ok || !(tif = TIFFOpen(scratch.c_str(), "r"))) return {};
  // The file was opened again because the coded bytes are wanted, not the pixels. libtiff owns the
  // array `counts` points to, so it is used before the handle closes.
  uint64_t* counts = nullptr;
  std::vector<uint8_t> strip;
  if (TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts) && counts) {
    strip.resize(static_cast<size_t>(counts[0]));
    if (TIFFReadRawStrip(tif, 0, strip.data(), static_cast<tmsize_t>(strip.size())) < 0) strip.clear();
  }
  TIFFClose(tif);
  return strip;
}

}  // namespace

bool WriteTiffThroughLibtiff(const std::string& path, int width, int height, int compression) {
  return WriteLines(path, width, height, height, compression, false);
}

bool WriteFlatTiffThroughLibtiff(const std::string& path, int width, int height, int compression) {
  return WriteLines(path, width, height, height, compression, true);
}

bool WriteRgbTiffThroughLibtiff(const std::string& path, int width, int height) {
  return WriteRgbTiffThroughLibtiff(path, width, height, COMPRESSION_NONE, false);
}

bool WriteRgbTiffThroughLibtiff(const std::string& path, int width, int height, int compression, bool big) {
  TIFF* tif = Start(path, width, height, compression, PHOTOMETRIC_RGB, 3, 8, big);
  if (!tif) return false;
  // Replaces the single strip that Start set, and has to come before the first line is written.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t{1});
  std::vector<uint8_t> line(static_cast<size_t>(width) * 3);
  bool ok = true;
  for (int y = 0; ok && y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::string p = RgbTiffPixel(x, y);
      // Each pixel has room for three bytes in `line`, so RgbTiffPixel must not return more.
      std::copy(p.begin(), p.end(), line.begin() + static_cast<ptrdiff_t>(x) * 3);
    }
    ok = TIFFWriteScanline(tif, line.data(), static_cast<uint32_t>(y), 0) >= 0;
  }
  TIFFClose(tif);
  return ok;
}

std::vector<ShortPicture> WriteShortPictures(const std::string& folder) {
  std::vector<ShortPicture> out;
  // The `written` argument is worked out before the call, so a file is complete by the time its
  // entry is added, and a failed write adds none.
  auto add = [&](const std::string& name, const std::string& file, bool written) {
    if (written) out.push_back({name, folder + "/" + file});
    return written;
  };
  // The rows each scheme's data holds: as many as a few hundred bytes take.
  struct Lines {
    const char* name;
    // In G4 a white line under a white line takes one bit, so 3000 lines come to about 375 bytes.
    // A PackBits run covers at most 128 bytes in 2, so a single line of 20000 already takes 157
    // runs, or 314 bytes.
    int compression, rows;
  } lines[] = {
      {"CCITT G3", COMPRESSION_CCITTFAX3, 8}, {"CCITT G4", COMPRESSION_CCITTFAX4, 3000},
      {"LZW", COMPRESSION_LZW, 1},           {"Deflate", COMPRESSION_ADOBE_DEFLATE, 16},
      {"PackBits", COMPRESSION_PACKBITS, 1}, {"LZMA", COMPRESSION_LZMA, 64},
      {"ZSTD", COMPRESSION_ZSTD, 256},
  };
  for (const Lines& l : lines) {
    const std::string file = std::string("short-") + std::to_string(l.compression) + ".tif";
    // One scheme that fails empties the whole list, though files written before it stay in the
    // folder.
    if (!add(l.name, file, WriteLines(folder + "/" + file, kSide, kSide, l.rows, l.compression, true))) return {};
  }
  const std::string scratch = folder + "/scratch";
  // These calls share one scratch file: each reads its result into memory before the next
  // overwrites it. The arithmetic stream keeps all of its 16 rows, while the Huffman one is cut
  // after 300 bytes of data.
  const std::vector<uint8_t> arithmetic = TallJpeg(scratch, 16, true), huffman = TallJpeg(scratch, 8, false, 300);
  const std::vector<uint8_t> webp = CodecStrip(scratch, COMPRESSION_WEBP),
                             jbig = CodecStrip(scratch, COMPRESSION_JBIG, kSide);
  std::remove(scratch.c_str());
  if (arithmetic.empty() || huffman.empty() || webp.empty() || jbig.empty()) return {};
  // The chain stops at the first write that fails. WebP allows no side above 16383, which is why
  // its picture declares 16000 and not kSide.
  if (!add("arithmetic JPEG", "short-arithmetic.jpg", Save(folder + "/short-arithmetic.jpg", arithmetic)) ||
      !add("arithmetic JPEG in TIFF", "short-arithmetic.tif",
           WriteRaw(folder + "/short-arithmetic.tif", kSide, kSide, COMPRESSION_JPEG, PHOTOMETRIC_MINISBLACK, 1,
                    arithmetic)) ||
      !add("old-style JPEG", "short-ojpeg.tif",
           WriteRaw(folder + "/short-ojpeg.tif", kSide, kSide, COMPRESSION_OJPEG, PHOTOMETRIC_MINISBLACK, 1,
                    huffman)) ||
      !add("WebP", "short-webp.tif",
           WriteRaw(folder + "/short-webp.tif", 16000, 16000, COMPRESSION_WEBP, PHOTOMETRIC_RGB, 3, webp)) ||
      !add("JBIG", "short-jbig.tif",
           WriteRaw(folder + "/short-jbig.tif", kSide, kSide, COMPRESSION_JBIG, PHOTOMETRIC_MINISWHITE, 1, jbig, 1))) {
    return {};
  }
  return out;
}

}  // namespace image_testing
