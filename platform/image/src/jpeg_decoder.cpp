#include "image/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>


#include <jpeglib.h>
#include <jerror.h>

#include "image/bands.h"
#include "image/dimensions.h"

namespace image {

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
  // The warnings that the entropy-coded data ended or does not decode: the
  // library goes on with filler or guessed blocks. Extraneous bytes before
  // a marker are not among them: they stand outside the picture's data.
  static bool DataWarning(int code) {
    switch (code) {
      case JWRN_JPEG_EOF:
      case JWRN_HIT_MARKER:
      case JWRN_HUFF_BAD_CODE:
      case JWRN_ARITH_BAD_CODE:
      case JWRN_MUST_RESYNC: return true;
      default: return false;
    }
  }

  void Destroy() {
    if (created) jpeg_destroy_decompress(&cinfo);
    created = started = false;
    if (file) fclose(file);
    file = nullptr;
  }
};

namespace {

// The bytes of entropy-coded data from `start` on: the coded segments of
// every scan, without the marker segments between them and the restart
// markers inside them, up to the end marker. What follows the end marker
// (zeros, another file) holds no part of the picture.
uint64_t EntropyCodedBytes(FILE* file, uint64_t start) {
  if (fseeko(file, static_cast<off_t>(start), SEEK_SET) != 0) return 0;
  uint64_t coded = 0;
  int c = 0;
  while ((c = fgetc(file)) != EOF) {
    if (c != 0xFF) {
      ++coded;
      continue;
    }
    int marker = fgetc(file);
    while (marker == 0xFF) marker = fgetc(file);  // fill bytes
    if (marker == EOF || marker == 0xD9) break;
    if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) {
      coded += marker == 0x00;  // a stuffed 0xFF is data; a restart marker is not
      continue;
    }
    // A marker segment (tables, the next scan's header): its length.
    const int high = fgetc(file), low = fgetc(file);
    if (high == EOF || low == EOF) break;
    const long length = (high << 8 | low) - 2;
    if (length < 0 || fseek(file, length, SEEK_CUR) != 0) break;
  }
  return coded;
}

// Whether the entropy-coded data after the first scan's header can hold the
// image a Huffman-coded header declares. Every component is coded in some
// scan, and its first scan (the whole of it in a sequential file, the DC
// scan in a progressive one) spends at least one bit on each of its 8 × 8
// blocks: no Huffman code is shorter. The component with the most blocks
// thus needs at least blocks / 8 bytes. Real files, even flat ones, spend
// two bits or more on every block of every component, so the rule refuses
// only headers that promise more than the file holds. Arithmetic coding
// can spend far less than a bit on a block, so no such floor is set there.
bool HuffmanDataFits(const jpeg_decompress_struct& cinfo, FILE* file) {
  if (cinfo.arith_code) return true;
  const long read = ftell(file);
  if (read < 0) return true;
  // Where the scan's entropy-coded data starts: what the library took from
  // the file less what it still holds unread.
  const uint64_t start = static_cast<uint64_t>(read) - cinfo.src->bytes_in_buffer;
  const uint64_t available = EntropyCodedBytes(file, start);
  // The library reads on from where it was.
  if (fseek(file, read, SEEK_SET) != 0) return false;
  int maxH = 1, maxV = 1;
  for (int c = 0; c < cinfo.num_components; ++c) {
    maxH = std::max(maxH, cinfo.comp_info[c].h_samp_factor);
    maxV = std::max(maxV, cinfo.comp_info[c].v_samp_factor);
  }
  const uint64_t w = cinfo.image_width, h = cinfo.image_height;
  uint64_t mostBlocks = 0;
  for (int c = 0; c < cinfo.num_components; ++c) {
    const uint64_t cw = (w * cinfo.comp_info[c].h_samp_factor + maxH - 1) / maxH;
    const uint64_t ch = (h * cinfo.comp_info[c].v_samp_factor + maxV - 1) / maxV;
    mostBlocks = std::max(mostBlocks, ((cw + 7) / 8) * ((ch + 7) / 8));
  }
  return available >= mostBlocks / 8;
}

// Whether arithmetic-coded data reached its marker while rows are still to
// decode before the frame's last two MCU rows. Arithmetic decoding reads
// zeros past a marker, silently, and a real encoder leaves off the zero
// bytes its data ends in, so a scan may run out a little before its end;
// one that runs out earlier would make the rest of the picture from
// nothing.
bool ArithmeticDataEndedEarly(const jpeg_decompress_struct& cinfo) {
  return cinfo.arith_code && cinfo.unread_marker != 0 && cinfo.input_iMCU_row + 1 < cinfo.total_iMCU_rows;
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
    if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<Error*>(c->err)->ended = true;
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
  if (arithmetic && jpeg_has_multiple_scans(&cinfo)) {
    // Scans are taken in a row of blocks at a time, so that one whose data
    // ends early is told before the rest of the picture's coefficients
    // are made; the coefficients themselves are the picture's size, as
    // for decoding.
    cinfo.buffered_image = TRUE;
    jpeg_start_decompress(&cinfo);
    for (int state = JPEG_ROW_COMPLETED; lasts && state != JPEG_REACHED_EOI;) {
      state = jpeg_consume_input(&cinfo);
      lasts = state != JPEG_SUSPENDED && !error.ended && !ArithmeticDataEndedEarly(cinfo);
    }
  } else if (arithmetic) {
    cinfo.out_color_space = cinfo.jpeg_color_space;  // the samples as coded: only the data is in question
    jpeg_start_decompress(&cinfo);
    row.resize(static_cast<size_t>(cinfo.output_width) * static_cast<size_t>(cinfo.output_components));
    JSAMPROW rows[1] = {row.data()};
    while (lasts && cinfo.output_scanline < cinfo.output_height) {
      lasts = jpeg_read_scanlines(&cinfo, rows, 1) == 1 && !error.ended && !ArithmeticDataEndedEarly(cinfo);
    }
    // The decoder reads ahead of the data it has used up, and an encoder
    // leaves off the zeros its data ends in: past the last rows of a real
    // stream it has reached the marker after it. Bytes it never came to
    // the end of make a picture of nothing, however large it says it is.
    lasts = lasts && cinfo.unread_marker != 0;
  }
  jpeg_destroy_decompress(&cinfo);
  return lasts;
}

JpegDecoder::JpegDecoder() : state_(std::make_unique<State>()) {}

JpegDecoder::~JpegDecoder() { Finish(); }

bool JpegDecoder::Open(const std::string& path) {
  Finish();
  width_ = height_ = nextRow_ = 0;
  components_ = colorSpace_ = rowComponents_ = 0;
  State& s = *state_;
  s.error.prematureEnd = false;
  s.error.prematureEndScan = 0;
  s.error.damaged = false;
  dataFits_ = true;
  s.file = fopen(path.c_str(), "rbe");
  if (!s.file) return false;
  s.cinfo.err = jpeg_std_error(&s.error.mgr);
  s.error.mgr.error_exit = State::ErrorExit;
  s.error.mgr.emit_message = State::EmitMessage;
  s.error.mgr.output_message = State::OutputMessage;
  if (setjmp(s.error.jump)) {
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
  dataFits_ = HuffmanDataFits(s.cinfo, s.file);
  arithmetic_ = s.cinfo.arith_code;
  arithmeticChecked_ = false;
  path_ = path;
  return true;
}

bool JpegDecoder::DataFits() {
  if (dataFits_ && arithmetic_ && !arithmeticChecked_) {
    arithmeticChecked_ = true;
    std::ifstream in(path_, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
  if (!s.error.prematureEnd && ArithmeticDataEndedEarly(s.cinfo)) {
    s.error.prematureEnd = true;
    s.error.prematureEndScan = s.cinfo.input_scan_number;
  }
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
