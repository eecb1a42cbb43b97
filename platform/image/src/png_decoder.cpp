#include "image/png_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

#include "descriptor_file.h"
#include "image/bands.h"
#include "image/dimensions.h"

namespace image {
namespace {

// The most Deflate makes of one byte of its stream.
constexpr uint64_t kDeflateMostExpansion = 1032;

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The bytes of the file's IDAT chunks, walking the chunk headers only; the
// walk stops at IEND or at a chunk that runs past the file. Kept out of the
// function that sets the library's jump point, whose locals a jump back
// could clobber.
[[gnu::noinline]] uint64_t ImageDataBytes(FILE* file) {
  uint64_t total = 0;
  if (fseeko(file, 8, SEEK_SET) != 0) return 0;
  uint8_t header[8];
  while (fread(header, 1, 8, file) == 8) {
    const uint32_t length = Be32(header);
    const off_t here = ftello(file);
    if (fseeko(file, 0, SEEK_END) != 0) break;
    const off_t end = ftello(file);
    if (here < 0 || end < here || uint64_t(end - here) < uint64_t{length} + 4) {
      // The last chunk is cut: what it holds still counts.
      if (std::memcmp(header + 4, "IDAT", 4) == 0 && end > here) total += uint64_t(end - here);
      break;
    }
    if (std::memcmp(header + 4, "IDAT", 4) == 0) total += length;
    if (std::memcmp(header + 4, "IEND", 4) == 0) break;
    if (fseeko(file, here + off_t{length} + 4, SEEK_SET) != 0) break;
  }
  return total;
}

}  // namespace

// The library reports fatal errors through its error function, which must
// not return: it jumps back to the call that entered the library.
struct PngDecoder::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  FILE* file = nullptr;
  jmp_buf jump;
  std::vector<uint8_t> row;
  int pass = 0;

  static void Error(png_structp png, png_const_charp) {
    longjmp(static_cast<State*>(png_get_error_ptr(png))->jump, 1);
  }
  static void Warning(png_structp, png_const_charp) {}

  void Destroy() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    png = nullptr;
    info = nullptr;
    if (file) fclose(file);
    file = nullptr;
    row.clear();
    pass = 0;
  }
};

PngDecoder::PngDecoder() : state_(std::make_unique<State>()) {}

PngDecoder::~PngDecoder() { Close(); }

bool PngDecoder::Open(const std::string& path) {
  return WithFile(path, false, [this](int descriptor) { return Open(descriptor); });
}

bool PngDecoder::Open(int descriptor) {
  Close();
  width_ = height_ = nextRow_ = 0;
  passes_ = 1;
  dataFits_ = false;
  State& s = *state_;
  s.file = OpenStream(descriptor);
  if (!s.file) return false;
  uint8_t signature[8];
  if (fread(signature, 1, 8, s.file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    s.Destroy();
    return false;
  }
  const uint64_t imageData = ImageDataBytes(s.file);
  if (fseeko(s.file, 8, SEEK_SET) != 0) {
    s.Destroy();
    return false;
  }
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, State::Error, State::Warning);
  if (s.png) s.info = png_create_info_struct(s.png);
  if (!s.png || !s.info) {
    s.Destroy();
    return false;
  }
  if (setjmp(s.jump)) {
    s.Destroy();
    return false;
  }
  // The header's size is checked here, against the image library's own
  // limit, not the PNG library's default one.
  png_set_user_limits(s.png, 0x7FFFFFFF, 0x7FFFFFFF);
  // Of the chunks before the image data only the header, palette and
  // transparency shape the rows (the profile is the probe's); the others
  // are walked past a kilobyte at a time, never read whole into memory, so
  // that a text chunk declaring a gigabyte costs only the walk.
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_init_io(s.png, s.file);
  png_set_sig_bytes(s.png, 8);
  png_read_info(s.png, s.info);
  const png_uint_32 w = png_get_image_width(s.png, s.info), h = png_get_image_height(s.png, s.info);
  const int depth = png_get_bit_depth(s.png, s.info), colour = png_get_color_type(s.png, s.info);
  const uint64_t bitsPerPixel = uint64_t{png_get_channels(s.png, s.info)} * static_cast<uint64_t>(depth);
  const uint64_t declared = uint64_t{h} * ((uint64_t{w} * bitsPerPixel + 7) / 8);
  dataFits_ = imageData > 0 && declared / kDeflateMostExpansion <= imageData;
  png_set_expand(s.png);
  png_set_scale_16(s.png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
  png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
  passes_ = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  width_ = w;
  height_ = h;
  return true;
}

const uint8_t* PngDecoder::ReadRow() {
  State& s = *state_;
  if (!s.png || passes_ != 1 || nextRow_ >= height_ || !CheckImageDimensions(width_, height_)) return nullptr;
  if (s.row.empty()) s.row.assign(static_cast<size_t>(width_) * 4, 0);
  if (!MergePassRow(s.row.data())) return nullptr;
  return s.row.data();
}

bool PngDecoder::MergePassRow(uint8_t* row) {
  State& s = *state_;
  if (!s.png || s.pass >= passes_) return false;
  if (setjmp(s.jump)) {
    s.Destroy();
    return false;
  }
  png_read_row(s.png, row, nullptr);
  const int64_t top = nextRow_++;
  if (nextRow_ == height_) {
    nextRow_ = 0;
    ++s.pass;
  }
  if (passes_ == 1) BandDelivered(top, 1);
  return true;
}

void PngDecoder::Close() { state_->Destroy(); }

}  // namespace image
