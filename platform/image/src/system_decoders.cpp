#include "image/system_decoders.h"

#include <libheif/heif.h>
#include <libraw/libraw.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>

#include "image/dimensions.h"

namespace image {
namespace {

std::string Extension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = path.substr(dot + 1);
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
}

struct HeifContext {
  heif_context* ctx = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  ~HeifContext() {
    if (image) heif_image_release(image);
    if (handle) heif_image_handle_release(handle);
    heif_context_free(ctx);
  }
  bool Open(const std::string& path) {
    if (!ctx) return false;
    if (heif_context_read_from_file(ctx, path.c_str(), nullptr).code != heif_error_Ok) return false;
    return heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok;
  }
};

bool HeifImage(const std::string& path, DecodedImage* out, int64_t& width, int64_t& height) {
  HeifContext h;
  if (!h.Open(path)) return false;
  width = heif_image_handle_get_width(h.handle);
  height = heif_image_handle_get_height(h.handle);
  if (!CheckImageDimensions(width, height)) return false;
  if (!out) return true;
  if (heif_decode_image(h.handle, &h.image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code !=
      heif_error_Ok) {
    return false;
  }
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(h.image, heif_channel_interleaved, &stride);
  if (!plane || heif_image_get_width(h.image, heif_channel_interleaved) != width ||
      heif_image_get_height(h.image, heif_channel_interleaved) != height || stride < width * 3) {
    return false;
  }
  out->width = width;
  out->height = height;
  out->rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int64_t y = 0; y < height; ++y) {
    std::memcpy(out->rgb.data() + static_cast<size_t>(y * width * 3), plane + y * stride, static_cast<size_t>(width) * 3);
  }
  return true;
}

// Whether a file of `fileBytes` can hold the raw data its header declares.
// Uncompressed data takes its bits; the Huffman codes of lossless JPEG
// and the other compressed schemes at least one bit a sample; lossy JPEG
// a bit a block of 64; Deflate expands a byte to at most 1032.
bool RawDataFits(LibRaw& raw, uint64_t fileBytes) {
  const uint64_t samples = uint64_t{raw.imgdata.sizes.raw_width} * raw.imgdata.sizes.raw_height;
  if (samples == 0) return false;
  libraw_decoder_info_t decoder{};
  if (raw.get_decoder_info(&decoder) != LIBRAW_SUCCESS) return false;
  const std::string name = decoder.decoder_name ? decoder.decoder_name : "";
  uint64_t least = samples / 8;
  if (name.find("deflate") != std::string::npos) least = samples * 2 / 1032;
  else if (name.find("lossy") != std::string::npos) least = samples / 64 / 8;
  else if (decoder.decoder_flags & LIBRAW_DECODER_FLATDATA) least = samples * std::max(1u, raw.imgdata.color.raw_bps) / 8;
  return fileBytes >= least;
}

bool RawImage(const std::string& path, DecodedImage* out, int64_t& width, int64_t& height) {
  // The processor is large; it closes its file on every path when it goes.
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  if (raw->open_file(path.c_str()) != LIBRAW_SUCCESS) return false;
  if (!CheckImageDimensions(raw->imgdata.sizes.width, raw->imgdata.sizes.height) ||
      !CheckImageDimensions(raw->imgdata.sizes.raw_width, raw->imgdata.sizes.raw_height)) {
    return false;
  }
  // A header that declares more raw data than the file holds is refused
  // before the decoder makes room for it, and so is data the decoder found
  // ending early or damaged before it is processed into the picture.
  std::error_code error;
  const uintmax_t fileBytes = std::filesystem::file_size(path, error);
  if (error || !RawDataFits(*raw, fileBytes)) return false;
  bool dataError = false;
  raw->set_dataerror_handler([](void* flag, const char*, const int) { *static_cast<bool*>(flag) = true; },
                             &dataError);
  raw->imgdata.params.output_bps = 8;
  if (raw->unpack() != LIBRAW_SUCCESS || dataError || raw->dcraw_process() != LIBRAW_SUCCESS) return false;
  int makeError = 0;
  libraw_processed_image_t* image = raw->dcraw_make_mem_image(&makeError);
  if (!image) return false;
  std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> owned(image, LibRaw::dcraw_clear_mem);
  width = image->width;
  height = image->height;
  // What came back must be the 8-bit RGB bitmap of the size it names.
  if (image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3 || image->bits != 8 ||
      !CheckImageDimensions(width, height) ||
      image->data_size != static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3) {
    return false;
  }
  if (out) {
    out->width = width;
    out->height = height;
    out->rgb.assign(image->data, image->data + image->data_size);
  }
  return true;
}

}  // namespace

bool IsHeifFile(const std::string& path) { return Extension(path) == "heic"; }

bool IsCameraRawFile(const std::string& path) {
  const std::string e = Extension(path);
  return e == "cr2" || e == "cr3" || e == "dng" || e == "nef" || e == "arw";
}

bool SystemImageSize(const std::string& path, int64_t& width, int64_t& height) {
  width = height = 0;
  bool ok = false;
  if (IsHeifFile(path)) ok = HeifImage(path, nullptr, width, height);
  else if (IsCameraRawFile(path)) ok = RawImage(path, nullptr, width, height);
  if (!ok) width = height = 0;
  return ok;
}

bool DecodeSystemImage(const std::string& path, DecodedImage& out) {
  out = DecodedImage{};
  int64_t w = 0, h = 0;
  bool ok = false;
  if (IsHeifFile(path)) ok = HeifImage(path, &out, w, h);
  else if (IsCameraRawFile(path)) ok = RawImage(path, &out, w, h);
  if (!ok) out = DecodedImage{};
  return ok;
}

}  // namespace image
