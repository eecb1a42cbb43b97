/*
 * Compresses raw samples into a JPEG file with libjpeg and prepares input for that: a gradient
 * pattern and a profile cut into APP2 bodies. PatternJpeg fills in the description that WriteJpeg
 * takes, and the bodies from IccChunks fit its app2 list. A libjpeg error jumps back into
 * WriteJpeg, which cleans up and returns false.
 */
#include "image_testing/jpeg_writer.h"

#include <csetjmp>
#include <algorithm>
#include <cstdio>

#include <jpeglib.h>

namespace image_testing {
namespace {

// `mgr` has to stay the first member: libjpeg hands back a pointer to it, which ErrorExit casts to
// the whole struct.
struct Error {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg's own handler ends the process, and one that replaces it must not return to the library.
void ErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<Error*>(cinfo->err)->jump, 1); }

}  // namespace

bool WriteJpeg(const std::string& path, const JpegFile& f) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct cinfo{};
  Error error{};
  cinfo.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = ErrorExit;
  // Set before jpeg_create_compress, since that call can fail too; cinfo is zeroed, so it can be
  // destroyed even then.
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&cinfo);
    fclose(out);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = static_cast<JDIMENSION>(f.width);
  cinfo.image_height = static_cast<JDIMENSION>(f.height);
  J_COLOR_SPACE stored = JCS_YCbCr;
  switch (f.kind) {
    case JpegKind::kGrey: cinfo.input_components = 1; cinfo.in_color_space = JCS_GRAYSCALE; stored = JCS_GRAYSCALE; break;
    case JpegKind::kRGB: cinfo.input_components = 3; cinfo.in_color_space = JCS_RGB; stored = JCS_RGB; break;
    case JpegKind::kYCbCr: cinfo.input_components = 3; cinfo.in_color_space = JCS_RGB; stored = JCS_YCbCr; break;
    case JpegKind::kCMYK:
    case JpegKind::kCMYKWithoutAdobe: cinfo.input_components = 4; cinfo.in_color_space = JCS_CMYK; stored = JCS_CMYK; break;
    case JpegKind::kYCCK: cinfo.input_components = 4; cinfo.in_color_space = JCS_CMYK; stored = JCS_YCCK; break;
  }
  jpeg_set_defaults(&cinfo);
  // Replaces the stored colour space that jpeg_set_defaults picked. The call also sets the Adobe
  // marker flag and the sampling factors, so changes to either have to come after it.
  jpeg_set_colorspace(&cinfo, stored);
  if (f.kind == JpegKind::kCMYKWithoutAdobe) cinfo.write_Adobe_marker = FALSE;
  jpeg_set_quality(&cinfo, f.quality, TRUE);
  // Full-resolution chroma keeps the colour of small patterns.
  for (int c = 0; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  if (f.progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = f.arithmetic ? TRUE : FALSE;
  if (f.optimize) cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  // Markers have to follow jpeg_start_compress and precede the first scan line.
  for (const std::string& body : f.app2) {
    jpeg_write_marker(&cinfo, JPEG_APP0 + 2, reinterpret_cast<const JOCTET*>(body.data()),
                      static_cast<unsigned>(body.size()));
  }
  const size_t rowBytes = static_cast<size_t>(f.width) * static_cast<size_t>(cinfo.input_components);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(f.samples.data() + cinfo.next_scanline * rowBytes);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return fclose(out) == 0;
}

std::vector<std::string> IccChunks(const std::string& profile, int chunks) {
  std::vector<std::string> out;
  // Rounded up so that no byte is left over: 3000 bytes in 2 chunks give 1500 each, and 5 bytes in
  // 4 chunks give 2, 2, 1 and 0. The clamp on `from` keeps substr in range for such empty chunks.
  const size_t piece = (profile.size() + static_cast<size_t>(chunks) - 1) / static_cast<size_t>(chunks);
  for (int i = 0; i < chunks; ++i) {
    std::string body("ICC_PROFILE\0", 12);
    body += static_cast<char>(i + 1);
    body += static_cast<char>(chunks);
    const size_t from = std::min(profile.size(), piece * static_cast<size_t>(i));
    body += profile.substr(from, piece);
    out.push_back(body);
  }
  return out;
}

std::vector<uint8_t> Pattern(int width, int height, int components) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(width) * height * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c) {
        // Even components rise from left to right and odd ones from top to bottom, from 40 to 210:
        // a width of 3 gives 40, 125, 210. The fourth runs diagonally from 60 to 160. The max
        // avoids a division by zero when a side is 1.
        const int v = c % 2 == 0 ? 40 + (x * 170) / std::max(1, width - 1) : 40 + (y * 170) / std::max(1, height - 1);
        out.push_back(static_cast<uint8_t>(c == 3 ? 60 + (x + y) * 100 / std::max(1, width + height - 2) : v));
      }
    }
  }
  return out;
}

JpegFile PatternJpeg(int width, int height, JpegKind kind) {
  JpegFile f;
  f.width = width;
  f.height = height;
  f.kind = kind;
  const int components = kind == JpegKind::kGrey ? 1 : kind == JpegKind::kRGB || kind == JpegKind::kYCbCr ? 3 : 4;
  f.samples = Pattern(width, height, components);
  return f;
}

}  // namespace image_testing
