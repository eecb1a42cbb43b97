#include "image/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <iterator>
#include <vector>


#include <jpeglib.h>
#include <jerror.h>

#include "descriptor_file.h"
#include "image/bands.h"
#include "image/dimensions.h"

namespace image {
namespace {

// The warnings that the entropy-coded data ended or does not decode: the
// library goes on with filler or guessed blocks. Extraneous bytes before
// a marker are not among them: they stand outside the picture's data.
// Arithmetic-coded data reaching a marker is no warning: the coder reads
// zeros from there on, as its encoder left off the zeros its data ends in,
// so that only a stream cut short (the end of the file or buffer) tells.
bool DataWarning(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: return true;
    default: return false;
  }
}

}  // namespace

// The library reports fatal errors through error_exit, which must not
// return: it jumps back to the call that entered the library. Only plain
// data lives between a setjmp here and the library's frames.
struct JpegDecoder::State {
  jpeg_decompress_struct cinfo{};
  struct Error {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool prematureEnd = false;
    int prematureEndScan = 0;  // the scan (1 the first) the data ended in
    bool damaged = false;      // the data ended or was corrupt
  } error{};
  FILE* file = nullptr;
  bool created = false, started = false;
  std::vector<uint8_t> row;

  static void ErrorExit(j_common_ptr cinfo) {
    Error* e = reinterpret_cast<Error*>(cinfo->err);
    longjmp(e->jump, 1);
  }
  static void EmitMessage(j_common_ptr cinfo, int level) {
    Error* e = reinterpret_cast<Error*>(cinfo->err);
    if (level < 0 && DataWarning(cinfo->err->msg_code)) e->damaged = true;
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF && !e->prematureEnd) {
      e->prematureEnd = true;
      e->prematureEndScan = reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number;
    }
  }
  static void OutputMessage(j_common_ptr) {}

  void Destroy() {
    if (created) jpeg_destroy_decompress(&cinfo);
    created = started = false;
    if (file) fclose(file);
    file = nullptr;
  }
};

namespace {

// One scan of a JPEG stream as its header names it: the components it
// codes, the first coefficient of its band and its successive-approximation
// high bit (a scan of Ss 0 and Ah 0 is a component's first pass over its
// blocks), and the bytes of its entropy-coded segment, without its restart
// markers.
struct Scan {
  std::vector<int> components;  // component identifiers
  int ss = 0, ah = 0;
  uint64_t bytes = 0;
};

// The scans of a stream read byte by byte through `next` (EOF at its end),
// from its start-of-image marker to its end marker or its last byte. What
// follows the end marker (zeros, another file) holds no part of the
// picture; a scan the stream ends inside counts the bytes it has. With
// `dnlLines`, the number of lines the first DNL marker gives (0 without
// one).
template <class Next>
std::vector<Scan> ScansOf(Next next, int64_t* dnlLines = nullptr) {
  std::vector<Scan> scans;
  if (dnlLines) *dnlLines = 0;
  if (next() != 0xFF || next() != 0xD8) return scans;
  int marker = -1;  // a marker already read, that the walk goes on from
  for (;;) {
    if (marker < 0) {
      int c = next();
      while (c != EOF && c != 0xFF) c = next();  // stray bytes between segments
      while (c == 0xFF) c = next();              // fill bytes
      if (c == EOF) break;
      marker = c;
    }
    const int m = marker;
    marker = -1;
    if (m == 0xD9) break;
    if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no segment
    const int high = next(), low = next();
    if (high == EOF || low == EOF) break;
    long length = (high << 8 | low) - 2;
    if (length < 0) break;
    if (m == 0xDC && length == 2 && dnlLines && *dnlLines == 0) {
      const int lines = next() << 8;
      *dnlLines = lines | next();
      continue;
    }
    if (m != 0xDA) {
      for (; length > 0; --length)
        if (next() == EOF) return scans;
      continue;
    }
    Scan scan;
    const int count = next();
    --length;
    for (int i = 0; i < count && length >= 2; ++i, length -= 2) {
      scan.components.push_back(next());
      next();  // its tables
    }
    if (length < 3) break;
    scan.ss = next();
    next();  // Se
    scan.ah = next() >> 4;
    for (length -= 3; length > 0; --length)
      if (next() == EOF) break;
    // The entropy-coded segment, up to the next marker but a restart.
    for (int c = next(); c != EOF; c = next()) {
      if (c != 0xFF) {
        ++scan.bytes;
        continue;
      }
      int after = next();
      while (after == 0xFF) after = next();
      if (after == 0x00) {
        ++scan.bytes;  // a stuffed 0xFF is data
      } else if (after < 0xD0 || after > 0xD7) {
        marker = after;  // EOF included
        break;
      }
    }
    scans.push_back(std::move(scan));
    if (marker == EOF) break;
  }
  return scans;
}

// Arithmetic coding can spend far less than a bit on a block: flat data
// codes a picture of any size in a few bytes. A picture of up to the blocks
// of 4096 × 4096 samples opens whatever its data; beyond, each byte of a
// first pass holds no more than 4096 blocks (a bit for every 512), so that a
// few hundred bytes make no picture of gigabytes.
constexpr uint64_t kArithmeticFreeBlocks = (4096 / 8) * (4096 / 8);
constexpr uint64_t kArithmeticBlocksPerByte = 4096;

// Whether the scans can hold the blocks of every component the frame
// declares: each component has a first pass over its blocks (the whole
// scan in a sequential file, the first DC scan in a progressive one). A
// Huffman code is a bit at the least, and a sequential scan spends one on
// each block's DC difference and one on its first AC code (the end of
// block at the least), a progressive DC scan one; so a first pass of fewer
// bytes than its blocks / 4 (sequential) or / 8 (progressive) holds no
// picture of the declared size. Real files, even flat ones, spend more.
// Arithmetic-coded passes are bounded as above. A component that no scan
// codes has no data at all.
// A stream of more scans than kMaxJpegScans holds no picture either: each
// scan is a pass of the decoder over all the picture's coefficients,
// however few its bytes.
bool ScansHoldTheirBlocks(const jpeg_decompress_struct& cinfo, const std::vector<Scan>& scans) {
  if (scans.size() > kMaxJpegScans) return false;
  using Wide = unsigned __int128;
  std::vector<bool> coded(static_cast<size_t>(cinfo.num_components), false);
  for (const Scan& scan : scans) {
    if (scan.ss != 0 || scan.ah != 0) continue;
    Wide blocks = 0;
    for (const int id : scan.components) {
      for (int c = 0; c < cinfo.num_components; ++c) {
        if (cinfo.comp_info[c].component_id != id) continue;
        blocks += static_cast<Wide>(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
        coded[static_cast<size_t>(c)] = true;
        break;
      }
    }
    const Wide bytes = scan.bytes;
    if (cinfo.arith_code) {
      if (blocks > kArithmeticFreeBlocks + bytes * kArithmeticBlocksPerByte) return false;
    } else if (bytes * 8 < blocks * (cinfo.progressive_mode ? 1 : 2)) {
      return false;
    }
  }
  return std::all_of(coded.begin(), coded.end(), [](bool b) { return b; });
}

// The same over a file the library has read the header of: the file is
// walked from its start, and left where the library was.
bool FileScansHoldTheirBlocks(const jpeg_decompress_struct& cinfo, FILE* file) {
  const off_t read = ftello(file);
  if (read < 0 || fseeko(file, 0, SEEK_SET) != 0) return false;
  const std::vector<Scan> scans = ScansOf([file] { return getc_unlocked(file); });
  return fseeko(file, read, SEEK_SET) == 0 && ScansHoldTheirBlocks(cinfo, scans);
}

}  // namespace

bool ArithmeticJpegDataLasts(const std::vector<uint8_t>& tables, const std::vector<uint8_t>& data, bool& arithmetic) {
  arithmetic = false;
  struct Error {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool ended = false;
  } error{};
  jpeg_decompress_struct cinfo{};
  cinfo.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<Error*>(c->err)->jump, 1); };
  error.mgr.emit_message = [](j_common_ptr c, int level) {
    if (level < 0 && DataWarning(c->err->msg_code)) reinterpret_cast<Error*>(c->err)->ended = true;
  };
  error.mgr.output_message = [](j_common_ptr) {};
  std::vector<uint8_t> bytes(tables);
  bytes.insert(bytes.end(), data.begin(), data.end());
  std::vector<uint8_t> row;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (!tables.empty() && jpeg_read_header(&cinfo, FALSE) != JPEG_HEADER_TABLES_ONLY) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  bool lasts = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
  arithmetic = lasts && cinfo.arith_code;
  if (arithmetic) {
    size_t at = 0;
    lasts = ScansHoldTheirBlocks(cinfo, ScansOf([&] { return at < data.size() ? int{data[at++]} : EOF; }));
  }
  if (lasts && arithmetic && jpeg_has_multiple_scans(&cinfo)) {
    // Scans are taken in a row of blocks at a time, so that one whose data
    // ends early is told before the rest of the picture's coefficients
    // are made; the coefficients themselves are the picture's size, as
    // for decoding.
    cinfo.buffered_image = TRUE;
    jpeg_start_decompress(&cinfo);
    for (int state = JPEG_ROW_COMPLETED; lasts && state != JPEG_REACHED_EOI;) {
      state = jpeg_consume_input(&cinfo);
      lasts = state != JPEG_SUSPENDED && !error.ended;
    }
  } else if (lasts && arithmetic) {
    cinfo.out_color_space = cinfo.jpeg_color_space;  // the samples as coded: only the data is in question
    jpeg_start_decompress(&cinfo);
    row.resize(static_cast<size_t>(cinfo.output_width) * static_cast<size_t>(cinfo.output_components));
    JSAMPROW rows[1] = {row.data()};
    while (lasts && cinfo.output_scanline < cinfo.output_height) {
      lasts = jpeg_read_scanlines(&cinfo, rows, 1) == 1 && !error.ended;
    }
  }
  jpeg_destroy_decompress(&cinfo);
  return lasts;
}

JpegDecoder::JpegDecoder() : state_(std::make_unique<State>()) {}

JpegDecoder::~JpegDecoder() { Finish(); }

bool JpegDecoder::Open(const std::string& path) {
  return WithFile(path, false, [this](int descriptor) { return Open(descriptor); });
}

bool JpegDecoder::Open(int descriptor) {
  Finish();
  unsupported_ = false;
  width_ = height_ = nextRow_ = 0;
  components_ = colorSpace_ = rowComponents_ = 0;
  State& s = *state_;
  s.error.prematureEnd = false;
  s.error.prematureEndScan = 0;
  s.error.damaged = false;
  dataFits_ = true;
  adobe_ = false;
  s.file = OpenStream(descriptor);
  if (!s.file) return false;
  s.cinfo.err = jpeg_std_error(&s.error.mgr);
  s.error.mgr.error_exit = State::ErrorExit;
  s.error.mgr.emit_message = State::EmitMessage;
  s.error.mgr.output_message = State::OutputMessage;
  if (setjmp(s.error.jump)) {
    // A header that reads but declares samples of other than 8 bits, or
    // leaves its height to the DNL marker after its first scan: a picture
    // the library does not decode, of the size the header declares.
    const int code = s.error.mgr.msg_code;
    if (code == JERR_BAD_PRECISION || (code == JERR_EMPTY_IMAGE && s.cinfo.image_height == 0 &&
                                       s.cinfo.image_width > 0 && s.cinfo.num_components > 0)) {
      int64_t lines = s.cinfo.image_height;
      if (lines == 0 && fseeko(s.file, 0, SEEK_SET) == 0) ScansOf([f = s.file] { return getc_unlocked(f); }, &lines);
      if (lines > 0) {
        unsupported_ = true;
        width_ = s.cinfo.image_width;
        height_ = lines;
        components_ = s.cinfo.num_components;
      }
    }
    s.Destroy();
    return false;
  }
  jpeg_create_decompress(&s.cinfo);
  s.created = true;
  jpeg_stdio_src(&s.cinfo, s.file);
  if (jpeg_read_header(&s.cinfo, TRUE) != JPEG_HEADER_OK) {
    s.Destroy();
    return false;
  }
  width_ = s.cinfo.image_width;
  height_ = s.cinfo.image_height;
  components_ = s.cinfo.num_components;
  colorSpace_ = s.cinfo.jpeg_color_space;
  dataFits_ = FileScansHoldTheirBlocks(s.cinfo, s.file);
  arithmetic_ = s.cinfo.arith_code;
  arithmeticChecked_ = false;
  adobe_ = s.cinfo.saw_Adobe_marker;
  return true;
}

bool JpegDecoder::DataFits() {
  if (dataFits_ && arithmetic_ && !arithmeticChecked_) {
    arithmeticChecked_ = true;
    // The whole file, read beside the library's reading of it.
    const int descriptor = state_->file ? fileno(state_->file) : -1;
    const int64_t size = descriptor < 0 ? -1 : FileBytes(descriptor);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (size < 0 || !ReadAt(descriptor, 0, bytes.data(), bytes.size())) bytes.clear();
    bool arithmetic = false;
    dataFits_ = ArithmeticJpegDataLasts({}, bytes, arithmetic);
  }
  return dataFits_;
}

bool JpegDecoder::Start(JpegOutput output) {
  State& s = *state_;
  if (!s.created || s.started) return false;
  if (!CheckImageDimensions(width_, height_)) return false;
  if (setjmp(s.error.jump)) {
    s.Destroy();
    return false;
  }
  switch (output) {
    case JpegOutput::kRGB: s.cinfo.out_color_space = JCS_RGB; break;
    case JpegOutput::kCMYK: s.cinfo.out_color_space = JCS_CMYK; break;
    case JpegOutput::kGrey: s.cinfo.out_color_space = JCS_GRAYSCALE; break;
  }
  if (!jpeg_start_decompress(&s.cinfo)) {
    s.Destroy();
    return false;
  }
  s.started = true;
  rowComponents_ = s.cinfo.output_components;
  width_ = s.cinfo.output_width;
  height_ = s.cinfo.output_height;
  s.row.assign(static_cast<size_t>(width_) * static_cast<size_t>(rowComponents_), 0);
  nextRow_ = 0;
  return true;
}

const uint8_t* JpegDecoder::ReadRow() {
  State& s = *state_;
  if (!s.started || nextRow_ >= height_) return nullptr;
  if (setjmp(s.error.jump)) {
    s.Destroy();
    return nullptr;
  }
  JSAMPROW rows[1] = {s.row.data()};
  if (jpeg_read_scanlines(&s.cinfo, rows, 1) != 1) return nullptr;
  const int64_t top = nextRow_++;
  BandDelivered(top, 1);
  return s.row.data();
}

bool JpegDecoder::PrematureEnd() const { return state_->error.prematureEnd; }

bool JpegDecoder::Damaged() const { return state_->error.damaged || state_->error.prematureEnd; }

bool JpegDecoder::EndedInFirstScan() const {
  return state_->error.prematureEnd && state_->error.prematureEndScan <= 1;
}

void JpegDecoder::Finish() {
  State& s = *state_;
  if (s.created && s.started && nextRow_ >= height_) {
    if (!setjmp(s.error.jump)) jpeg_finish_decompress(&s.cinfo);
  }
  s.Destroy();
}

}  // namespace image
