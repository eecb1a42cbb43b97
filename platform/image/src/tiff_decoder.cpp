#include "image/tiff_decoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tiffio.h>

#include "descriptor_file.h"
#include "image/bands.h"
#include "image/decoder_process.h"
#include "image/dimensions.h"
#include "image/jpeg_decoder.h"
#include "image/png_probe.h"
#include "image/tiff_probe.h"

namespace image {

struct TiffDecoder::State {
  TIFF* tif = nullptr;
  // Once pixels are read, a warning that the data ended or is damaged is a
  // failure: the decoders go on with blank rows after it.
  bool readingPixels = false;
  bool failed = false;
  std::string error;

  uint16_t photometric = PHOTOMETRIC_MINISBLACK, bits = 1, samples = 1;
  int alpha = -1;             // the sample that holds alpha, -1 for none
  bool premultiplied = false;  // alpha is associated: colours are scaled by it
  bool scanLines = false;     // strips read a scan line at a time
  // A codec that decodes whole strips only (JBIG): the strip holding the
  // rows asked for is decoded whole into `strip`, one strip at a time.
  bool wholeStrips = false;
  uint32_t rowsPerStrip = 0;
  tmsize_t lineBytes = 0;
  int64_t stripNumber = -1;
  std::vector<uint8_t> strip;
  bool jpeg = false, unbounded = false, dataChecked = false;
  std::vector<uint8_t> line;
  std::vector<uint8_t> red, green, blue;  // the palette, reduced to 8 bits

  static State& Of(void* user) { return *static_cast<State*>(user); }
  static std::string Text(const char* module, const char* fmt, va_list ap) {
    char text[512];
    vsnprintf(text, sizeof text, fmt, ap);
    return module && *module ? std::string(module) + ": " + text : text;
  }
  void Fail(std::string text) {
    failed = true;
    if (error.empty()) error = std::move(text);  // the first message says what went wrong
  }
  static int OnError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    State& state = Of(user);
    std::string text = Text(module, fmt, ap);
    // A tag whose values would take more than the decoder may hold is
    // dropped by libtiff while it reads the directory, which goes on
    // without it (a profile or private tag declaring a gigabyte); a tag the
    // picture needs fails the opening itself.
    if (state.readingDirectory && (text.find(kBeyondTheLimit) != std::string::npos ||
                                   text.find(kTagNotAllocated) != std::string::npos)) {
      return 1;
    }
    state.Fail(std::move(text));
    return 1;  // handled: nothing reaches libtiff's handler on stderr
  }
  static constexpr const char* kBeyondTheLimit = "byte limit defined in open options";
  static constexpr const char* kTagNotAllocated = "Failed to allocate memory for ReadDirEntryArray";
  // The most one of libtiff's allocations may take: what the decoder may
  // hold for a picture of the size read (before any: its base), so that a
  // count declaring more than that is refused by the library instead of
  // being read into memory until the decoder is ended for it.
  uint64_t mostAllocation = 0;
  // A profile past the probe's cap is none to the program, and the decoder
  // passes over it as well: its one allocation is held to the cap, which
  // libtiff refuses the profile's tag by (and any other allocation past it).
  // Otherwise UINT64_MAX.
  uint64_t profileCap = UINT64_MAX;
  bool readingDirectory = false;
  // Whether a buffer of `bytes` that the decoder makes itself for the
  // layout the directory declares (a scan line, a strip, a tile, a band)
  // lies within the bound libtiff's own allocations are held to. One past
  // it fails the decoding as a picture too large for the decoder, before it
  // is asked of the allocator: a few hundred bytes of directory can declare
  // terabytes (65,535 samples a pixel, a strip of the whole picture).
  bool tooLarge = false;
  bool Holds(uint64_t bytes) {
    if (bytes <= mostAllocation) return true;
    tooLarge = true;
    Fail("a buffer of " + std::to_string(bytes) + " bytes is more than the decoder holds");
    return false;
  }
  // The warnings by which the codecs say that the data ended before the
  // rows did, or is damaged, and that they go on with blank or guessed
  // rows: CCITT's "Premature EOF" and "Line length mismatch", JPEG's
  // "Premature end of JPEG file" and "Corrupt JPEG data: ...", JBIG's
  // "Decoded ... whereas ... requested". Others (a deprecated scheme, a tag
  // the codec ignores) leave the pixels as they are.
  static bool DataWarning(const std::string& text) {
    for (const char* sign : {"remature", "Not enough data", "Corrupt JPEG data", "whereas", "Line length mismatch"}) {
      if (text.find(sign) != std::string::npos) return true;
    }
    return false;
  }
  static int OnWarning(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    if (!Of(user).readingPixels) return 1;
    std::string text = Text(module, fmt, ap);
    if (DataWarning(text)) Of(user).Fail(std::move(text));
    return 1;
  }

  bool AllDataDecodes(int64_t height);
  bool ReadAllData(int64_t height);
  // Rows [0, rows) of `height` read by ReadAllData: told to `checkProgress`
  // a hundredth of the height (rounded up) on from the last told, and at
  // the last row: a hundred and one times at most.
  void Checked(int64_t rows, int64_t height) {
    if (!checkProgress || rows <= checkedTold || (rows < checkedTold + (height + 99) / 100 && rows < height)) {
      return;
    }
    checkedTold = rows;
    checkProgress(rows);
  }
  std::function<void(int64_t rows)> checkProgress;
  int64_t checkedTold = 0;
  bool DecodeStrip(uint32_t number, int64_t height);
  const uint8_t* Line(int64_t y, int64_t height);

  // The file, the decoder's own descriptor of it; each opening of the
  // library's reads it from its start through a copy, which the library
  // closes.
  int descriptor = -1;
  bool OpenFile() {
    const int own = descriptor < 0 ? -1 : fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (own < 0 || lseek(own, 0, SEEK_SET) != 0) {
      if (own >= 0) close(own);
      return false;
    }
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, &State::OnError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &State::OnWarning, this);
    TIFFOpenOptionsSetMaxSingleMemAlloc(
        options, static_cast<tmsize_t>(std::min<uint64_t>({mostAllocation, profileCap, INT64_MAX})));
    readingDirectory = true;
    tif = TIFFFdOpenExt(own, "picture", "r", options);
    readingDirectory = false;
    TIFFOpenOptionsFree(options);
    if (!tif) close(own);
    return tif != nullptr;
  }
  ~State() {
    Close();
    if (descriptor >= 0) close(descriptor);
  }

  void Close() {
    if (tif) TIFFClose(tif);
    tif = nullptr;
    stripNumber = -1;
    std::vector<uint8_t>().swap(strip);
  }
};

namespace {

// Whether every strip or tile of a JPEG-compressed TIFF carries its rows:
// arithmetic-coded data far too short for its blocks would decode to rows
// of nothing, without a warning, and data cut short is told before any
// buffer is made for it. Huffman-coded files are told apart by their first
// strip and left to the codec, which warns when their data ends.
bool JpegDataLasts(TIFF* tif) {
  uint32_t tableBytes = 0;
  const uint8_t* tableData = nullptr;
  std::vector<uint8_t> tables;
  if (TIFFGetField(tif, TIFFTAG_JPEGTABLES, &tableBytes, &tableData) && tableData) {
    tables.assign(tableData, tableData + tableBytes);
  }
  const bool tiled = TIFFIsTiled(tif);
  uint64_t* counts = nullptr;
  if (!TIFFGetField(tif, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) || !counts) return false;
  struct stat st{};
  if (fstat(TIFFFileno(tif), &st) != 0) return false;
  const uint32_t units = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  std::vector<uint8_t> raw;
  for (uint32_t i = 0; i < units; ++i) {
    if (counts[i] > static_cast<uint64_t>(st.st_size)) return false;
    raw.resize(static_cast<size_t>(counts[i]));
    const tmsize_t n = tiled ? TIFFReadRawTile(tif, i, raw.data(), static_cast<tmsize_t>(raw.size()))
                             : TIFFReadRawStrip(tif, i, raw.data(), static_cast<tmsize_t>(raw.size()));
    if (n < 0) return false;
    raw.resize(static_cast<size_t>(n));
    bool arithmetic = false;
    if (!ArithmeticJpegDataLasts(tables, raw, arithmetic)) return false;
    if (!arithmetic) return true;
  }
  return true;
}

uint8_t From16(uint32_t v) { return static_cast<uint8_t>((v * 255 + 32767) / 65535); }

// Sample `i` of a row of `bits`-bit samples (1 to 8, or 16), packed from
// the most significant bit, unscaled. A sample under 8 bits may span two
// bytes: the row has one byte to spare after its end.
uint32_t Sample(const uint8_t* row, size_t i, int bits) {
  switch (bits) {
    case 8: return row[i];
    case 16: return reinterpret_cast<const uint16_t*>(row)[i];  // libtiff hands 16-bit samples in host order
    default: {
      const size_t bit = i * static_cast<size_t>(bits);
      const uint32_t two = (uint32_t{row[bit / 8]} << 8) | row[bit / 8 + 1];
      return (two >> (16 - bits - static_cast<int>(bit % 8))) & ((1u << bits) - 1);
    }
  }
}

// A sample scaled to 8 bits.
uint8_t Scaled(uint32_t v, int bits) {
  if (bits == 8) return static_cast<uint8_t>(v);
  if (bits == 16) return From16(v);
  return static_cast<uint8_t>(v * 255 / ((1u << bits) - 1));
}

}  // namespace

// Whether every row of the image decodes: the whole data read once
// through, a scan line or one strip or tile at a time, for the schemes
// whose stored bytes set no bound on what they decode to (CCITT, JBIG,
// old-style JPEG, ZSTD, LZMA, WebP and the rest): a few hundred bytes of
// those can declare gigabytes, and only decoding tells whether they hold
// them. The file is opened anew afterwards: not every codec can go back to
// a strip it has read to its end.
bool TiffDecoder::State::AllDataDecodes(int64_t height) {
  if (!ReadAllData(height)) return false;
  Close();
  return OpenFile();
}

bool TiffDecoder::State::ReadAllData(int64_t height) {
  if (wholeStrips) {
    for (uint32_t i = 0; i < TIFFNumberOfStrips(tif); ++i) {
      if (!DecodeStrip(i, height)) return false;
      Checked(std::min<int64_t>(height, int64_t{i + 1} * rowsPerStrip), height);
    }
    return true;
  }
  if (scanLines) {
    for (int64_t y = 0; y < height; ++y) {
      if (TIFFReadScanline(tif, line.data(), static_cast<uint32_t>(y), 0) < 0 || failed) return false;
      Checked(y + 1, height);
    }
    return true;
  }
  const bool tiled = TIFFIsTiled(tif);
  const tmsize_t size = tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
  uint32_t unitRows = 0;
  if (size <= 0 || !TIFFGetFieldDefaulted(tif, tiled ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP, &unitRows)) {
    return false;
  }
  unitRows = std::min<uint32_t>(unitRows, static_cast<uint32_t>(height));
  // Grown with the rows decoded: a unit that declares gigabytes gets its
  // buffer only as far as its data goes.
  std::vector<uint8_t> unit;
  const uint32_t units = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  for (uint32_t i = 0; i < units; ++i) {
    // A codec that warns goes on to the unit's end: each unit is decoded
    // over a first 16 rows, then twice as many each time, so that data
    // ending early stops the reading near where it ends, for at most
    // twice the work of one pass.
    for (uint32_t rows = std::min<uint32_t>(16, unitRows);; rows = std::min(unitRows, rows * 2)) {
      const tmsize_t want = std::min(size, tiled ? TIFFVTileSize(tif, rows) : TIFFVStripSize(tif, rows));
      if (want <= 0 || !Holds(static_cast<uint64_t>(want))) return false;
      if (unit.size() < static_cast<size_t>(want)) unit.resize(static_cast<size_t>(want));
      const tmsize_t n =
          tiled ? TIFFReadEncodedTile(tif, i, unit.data(), want) : TIFFReadEncodedStrip(tif, i, unit.data(), want);
      if (n < 0 || failed) return false;
      if (rows == unitRows) break;
    }
    // Tiles go across before down (and planes one after another): the
    // share of the units read stands for the rows.
    Checked(i + 1 == units ? height : static_cast<int64_t>(static_cast<double>(height) * (i + 1) / units), height);
  }
  return true;
}

// Decodes strip `number` whole. A JBIG strip carries its own size in its
// header: one that is not the strip's, or wider, is refused before the
// codec makes its planes of that size, so that a strip never takes more
// than its decoded size in the directory, whatever its few bytes declare.
bool TiffDecoder::State::DecodeStrip(uint32_t number, int64_t height) {
  const int64_t first = int64_t{number} * rowsPerStrip;
  if (first >= height) return false;
  const uint32_t rows = static_cast<uint32_t>(std::min<int64_t>(rowsPerStrip, height - first));
  const tmsize_t size = TIFFVStripSize(tif, rows);
  if (size <= 0 || size < lineBytes * static_cast<tmsize_t>(rows) || !Holds(static_cast<uint64_t>(size) + 1)) {
    return false;
  }
  uint8_t header[20];
  if (TIFFReadRawStrip(tif, number, header, sizeof header) != static_cast<tmsize_t>(sizeof header)) return false;
  // The codec reverses the bits of the stored bytes as libtiff's fill
  // order rule has it, before it reads them.
  uint16_t fillOrder = FILLORDER_MSB2LSB;
  TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
  if ((fillOrder == FILLORDER_MSB2LSB) == (TIFFIsMSB2LSB(tif) != 0)) TIFFReverseBits(header, sizeof header);
  auto be32 = [&](int at) {
    return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 | uint32_t{header[at + 2]} << 8 | header[at + 3];
  };
  if (uint64_t{be32(4)} * bits * samples > static_cast<uint64_t>(lineBytes) * 8 || be32(8) > rows) return false;
  stripNumber = -1;
  strip.assign(static_cast<size_t>(size) + 1, 0);  // a byte to spare after the last row, as for a line
  if (TIFFReadEncodedStrip(tif, number, strip.data(), size) != size || failed) return false;
  stripNumber = number;
  return true;
}

// Scan line `y`: read alone, or from its decoded strip. nullptr when it
// does not decode.
const uint8_t* TiffDecoder::State::Line(int64_t y, int64_t height) {
  if (!wholeStrips) {
    if (TIFFReadScanline(tif, line.data(), static_cast<uint32_t>(y), 0) < 0 || failed) return nullptr;
    return line.data();
  }
  const uint32_t number = static_cast<uint32_t>(y / rowsPerStrip);
  if (number != stripNumber && !DecodeStrip(number, height)) return nullptr;
  return strip.data() + static_cast<size_t>(y % rowsPerStrip) * static_cast<size_t>(lineBytes);
}

TiffDecoder::TiffDecoder() : state_(std::make_unique<State>()) {}
TiffDecoder::~TiffDecoder() { Close(); }

const std::string& TiffDecoder::ErrorText() const { return state_->error; }

bool TiffDecoder::TooLarge() const { return state_->tooLarge; }

void TiffDecoder::SetCheckProgress(std::function<void(int64_t rows)> progress) {
  state_->checkProgress = std::move(progress);
}

void TiffDecoder::Close() {
  state_->Close();
  // The check's progress is the caller's, over every file it opens.
  std::function<void(int64_t)> progress = std::move(state_->checkProgress);
  state_ = std::make_unique<State>();
  state_->checkProgress = std::move(progress);
  width_ = height_ = 0;
}

bool TiffDecoder::Open(const std::string& path) {
  return WithFile(path, false, [this](int descriptor) { return Open(descriptor); });
}

bool TiffDecoder::Open(int descriptor) {
  Close();
  State& s = *state_;
  s.descriptor = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  s.mostAllocation = DecoderMemoryBound(DecoderBoundsFor(PictureKind::kTiff), 0, 0);
  if (s.descriptor >= 0 && ProbeTiffDescriptor(s.descriptor, false).profileTagBytes > kMaxProfileBytes) {
    s.profileCap = kMaxProfileBytes;
  }
  if (!s.OpenFile()) return false;
  uint32_t w = 0, h = 0;
  if (!TIFFGetField(s.tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(s.tif, TIFFTAG_IMAGELENGTH, &h) || w == 0 ||
      h == 0) {
    if (s.error.empty()) s.error = "no image size in the directory";
    s.Close();
    return false;
  }
  width_ = w;
  height_ = h;
  // The picture's strips and tags may take what the decoder holds for its
  // size: opened again within that bound.
  const uint64_t bound = DecoderMemoryBound(DecoderBoundsFor(PictureKind::kTiff), w, h);
  if (bound > s.mostAllocation) {
    s.mostAllocation = bound;
    s.Close();
    if (!s.OpenFile()) return false;
  }
  uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE, inkSet = INKSET_CMYK;
  TIFFGetFieldDefaulted(s.tif, TIFFTAG_BITSPERSAMPLE, &s.bits);
  TIFFGetFieldDefaulted(s.tif, TIFFTAG_SAMPLESPERPIXEL, &s.samples);
  TIFFGetFieldDefaulted(s.tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(s.tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(s.tif, TIFFTAG_INKSET, &inkSet);
  s.jpeg = compression == COMPRESSION_JPEG;
  s.unbounded = !TiffSchemeBoundsItsData(compression);
  const bool havePhotometric = TIFFGetField(s.tif, TIFFTAG_PHOTOMETRIC, &s.photometric);
  if (!havePhotometric) s.photometric = s.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  // JPEG's YCbCr is converted to RGB by the codec itself.
  if (compression == COMPRESSION_JPEG && s.photometric == PHOTOMETRIC_YCBCR) {
    TIFFSetField(s.tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    s.photometric = PHOTOMETRIC_RGB;
  }
  int colours = 0;
  switch (s.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
      if (s.bits <= 8 || s.bits == 16) colours = 1;
      break;
    case PHOTOMETRIC_RGB:
      if (s.bits == 8 || s.bits == 16) colours = 3;
      break;
    case PHOTOMETRIC_SEPARATED:
      if ((s.bits == 8 || s.bits == 16) && inkSet == INKSET_CMYK) colours = 4;
      break;
    case PHOTOMETRIC_PALETTE: {
      uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
      if (s.bits > 8 || !TIFFGetField(s.tif, TIFFTAG_COLORMAP, &r, &g, &b)) break;
      // Palette entries are cut to 8 bits as the framework's reader cut
      // them before (entries written from 8 bits come back exactly).
      for (size_t i = 0; i < (size_t{1} << s.bits); ++i) {
        s.red.push_back(static_cast<uint8_t>(r[i] / 257));
        s.green.push_back(static_cast<uint8_t>(g[i] / 257));
        s.blue.push_back(static_cast<uint8_t>(b[i] / 257));
      }
      colours = 1;
      break;
    }
    default: break;
  }
  if (colours > 0 && s.samples > colours) {
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (TIFFGetField(s.tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0 &&
        (kinds[0] == EXTRASAMPLE_ASSOCALPHA || kinds[0] == EXTRASAMPLE_UNASSALPHA)) {
      s.alpha = colours;
      s.premultiplied = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    }
  }
  // Old-style JPEG decodes whole blocks of rows, never a single scan line.
  s.scanLines = colours > 0 && s.samples >= colours && !TIFFIsTiled(s.tif) && planar == PLANARCONFIG_CONTIG &&
                compression != COMPRESSION_OJPEG;
  if (s.scanLines) {
    const tmsize_t size = TIFFScanlineSize(s.tif);
    const uint64_t least = (uint64_t{w} * s.samples * s.bits + 7) / 8;
    if (size <= 0 || static_cast<uint64_t>(size) < least) {
      if (s.error.empty()) s.error = "the scan line size does not fit the image";
      s.Close();
      return false;
    }
    // A line past the bound leaves the file open, its size known: the
    // first band fails as too large.
    if (s.Holds(static_cast<uint64_t>(size) + 1)) s.line.assign(static_cast<size_t>(size) + 1, 0);
    // JBIG decodes whole strips only: a single scan line cannot be had.
    s.wholeStrips = compression == COMPRESSION_JBIG;
    s.lineBytes = size;
    if (s.wholeStrips && (!TIFFGetFieldDefaulted(s.tif, TIFFTAG_ROWSPERSTRIP, &s.rowsPerStrip) || s.rowsPerStrip == 0)) {
      s.error = "no rows per strip";
      s.Close();
      return false;
    }
    s.rowsPerStrip = static_cast<uint32_t>(std::min<int64_t>(s.rowsPerStrip, h));
    return true;
  }
  // The rest goes through libtiff's RGBA reader, when it takes the layout.
  char message[1024] = "";
  if (!TIFFRGBAImageOK(s.tif, message)) {
    s.error = message;
    s.Close();
    return false;
  }
  return true;
}

bool TiffDecoder::ReadBand(int64_t top, int64_t count, std::vector<uint8_t>& rows) {
  State& s = *state_;
  if (!s.tif || top < 0 || count <= 0 || top + count > height_) return false;
  if (s.failed) return false;
  if (!CheckImageDimensions(width_, height_)) {
    s.error = "image size refused";
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  // The band, and for libtiff's RGBA reader its raster, at four bytes a
  // pixel each.
  if (!s.Holds(uint64_t{rowBytes} * static_cast<uint64_t>(count))) return false;
  rows.clear();
  rows.reserve(rowBytes * static_cast<size_t>(count));  // reserved, not yet touched
  s.readingPixels = true;
  if (!s.dataChecked) {
    s.dataChecked = true;
    if (s.jpeg ? !JpegDataLasts(s.tif) : s.unbounded && !s.AllDataDecodes(height_)) {
      if (s.error.empty()) s.error = s.jpeg ? "the JPEG data ends before its rows" : "the data ends before its rows";
      s.failed = true;
      return false;
    }
  }
  if (s.scanLines) {
    const bool grey = s.photometric == PHOTOMETRIC_MINISWHITE || s.photometric == PHOTOMETRIC_MINISBLACK;
    for (int64_t y = top; y < top + count; ++y) {
      const uint8_t* in = s.Line(y, height_);
      if (!in || s.failed) {
        if (s.error.empty()) s.error = "row " + std::to_string(y) + " does not decode";
        s.failed = true;
        return false;
      }
      const size_t at = rows.size();
      rows.resize(at + rowBytes);
      uint8_t* out = rows.data() + at;
      for (size_t x = 0; x < static_cast<size_t>(width_); ++x, out += 4) {
        const size_t first = x * s.samples;
        auto sample = [&](int i) { return Scaled(Sample(in, first + i, s.bits), s.bits); };
        if (grey) {
          const uint8_t v = sample(0);
          out[0] = out[1] = out[2] = s.photometric == PHOTOMETRIC_MINISWHITE ? 255 - v : v;
        } else if (s.photometric == PHOTOMETRIC_PALETTE) {
          const uint32_t i = Sample(in, first, s.bits);
          out[0] = s.red[i];
          out[1] = s.green[i];
          out[2] = s.blue[i];
        } else if (s.photometric == PHOTOMETRIC_SEPARATED) {
          // As libtiff's RGBA reader turns inks into light.
          const uint32_t k = 255 - sample(3);
          out[0] = static_cast<uint8_t>(k * (255 - sample(0)) / 255);
          out[1] = static_cast<uint8_t>(k * (255 - sample(1)) / 255);
          out[2] = static_cast<uint8_t>(k * (255 - sample(2)) / 255);
        } else {
          out[0] = sample(0);
          out[1] = sample(1);
          out[2] = sample(2);
        }
        out[3] = s.alpha < 0 ? 255 : sample(s.alpha);
        if (s.premultiplied && out[3] < 255) {
          for (int c = 0; c < 3; ++c) {
            out[c] = out[3] == 0 ? 0 : static_cast<uint8_t>(std::min(255, (out[c] * 255 + out[3] / 2) / out[3]));
          }
        }
      }
    }
  } else {
    TIFFRGBAImage image;
    char message[1024] = "";
    if (!TIFFRGBAImageBegin(&image, s.tif, 1, message)) {
      if (s.error.empty()) s.error = message;
      s.failed = true;
      return false;
    }
    // Rows as stored, the file's orientation tag left aside as for strips.
    image.req_orientation = image.orientation;
    image.row_offset = static_cast<int>(top);
    image.col_offset = 0;
    // Not value-initialised: pages are touched only as rows are decoded.
    std::unique_ptr<uint32_t[]> raster(new uint32_t[static_cast<size_t>(width_) * static_cast<size_t>(count)]);
    const int ok = TIFFRGBAImageGet(&image, raster.get(), static_cast<uint32_t>(width_), static_cast<uint32_t>(count));
    TIFFRGBAImageEnd(&image);
    if (!ok || s.failed) {
      if (s.error.empty()) s.error = "rows from " + std::to_string(top) + " do not decode";
      s.failed = true;
      return false;
    }
    rows.resize(rowBytes * static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(width_) * static_cast<size_t>(count); ++i) {
      const uint32_t p = raster[i];
      rows[i * 4] = static_cast<uint8_t>(TIFFGetR(p));
      rows[i * 4 + 1] = static_cast<uint8_t>(TIFFGetG(p));
      rows[i * 4 + 2] = static_cast<uint8_t>(TIFFGetB(p));
      rows[i * 4 + 3] = static_cast<uint8_t>(TIFFGetA(p));
    }
  }
  s.readingPixels = false;
  BandDelivered(top, count);
  return true;
}

}  // namespace image
