#include "image/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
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
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) e->prematureEnd = true;
  }
  static void OutputMessage(j_common_ptr) {}

  void Destroy() {
    if (created) jpeg_destroy_decompress(&cinfo);
    created = started = false;
    if (file) fclose(file);
    file = nullptr;
  }
};

JpegDecoder::JpegDecoder() : state_(std::make_unique<State>()) {}

JpegDecoder::~JpegDecoder() { Finish(); }

bool JpegDecoder::Open(const std::string& path) {
  Finish();
  width_ = height_ = nextRow_ = 0;
  components_ = colorSpace_ = rowComponents_ = 0;
  State& s = *state_;
  s.error.prematureEnd = false;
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
  return true;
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

void JpegDecoder::Finish() {
  State& s = *state_;
  if (s.created && s.started && nextRow_ >= height_) {
    if (!setjmp(s.error.jump)) jpeg_finish_decompress(&s.cinfo);
  }
  s.Destroy();
}

}  // namespace image
