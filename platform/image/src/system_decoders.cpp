#include "image/system_decoders.h"

#include <libheif/heif.h>
#include <libraw/libraw.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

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

// The processor with what it keeps to itself that the checks below need:
// where the raw data it decodes starts.
class RawProcessor : public LibRaw {
 public:
  RawProcessor() : LibRaw(LIBRAW_OPTIONS_NONE) {}
  INT64 DataOffset() const { return libraw_internal_data.unpacker_data.data_offset; }
};

// The raw file as the processor reads it, through a stream that also
// watches the JPEG decoding of lossy raw data (whose tiles the processor
// hands to libjpeg): the library's warnings that the data ended or is
// corrupt, after which it goes on with grey filler, mark the data damaged,
// and a fatal error ends the unpacking instead of the process.
class WatchedRawFile : public LibRaw_bigfile_datastream {
 public:
  explicit WatchedRawFile(const char* path) : LibRaw_bigfile_datastream(path) {}
  bool Damaged() const { return damaged_; }
  int jpeg_src(void* jpegdata) override {
    const int result = LibRaw_abstract_datastream::jpeg_src(jpegdata);
    auto* cinfo = static_cast<j_decompress_ptr>(jpegdata);
    if (result == 0 && cinfo->err) {
      cinfo->client_data = this;
      cinfo->err->emit_message = [](j_common_ptr c, int level) {
        if (level >= 0) return;
        switch (c->err->msg_code) {
          case JWRN_JPEG_EOF:
          case JWRN_HIT_MARKER:
          case JWRN_HUFF_BAD_CODE:
          case JWRN_ARITH_BAD_CODE:
          case JWRN_MUST_RESYNC: static_cast<WatchedRawFile*>(c->client_data)->damaged_ = true; break;
          default: break;
        }
      };
      cinfo->err->output_message = [](j_common_ptr) {};
      cinfo->err->error_exit = [](j_common_ptr c) {
        static_cast<WatchedRawFile*>(c->client_data)->damaged_ = true;
        jpeg_destroy(c);
        throw LIBRAW_EXCEPTION_DECODE_JPEG;
      };
    }
    return result;
  }

 private:
  bool damaged_ = false;
};

// The bytes of a TIFF-structured raw file's image data: the directory (in
// the chain from the header, or one of its sub-directories) whose strips or
// tiles start at `dataOffset` (its first strip, or its table of offsets),
// each extent clipped to the file and counted once however many entries
// name it. The whole file when no directory is found.
uint64_t RawDataBytes(const std::string& path, uint64_t dataOffset, uint64_t fileBytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "rbe"), fclose);
  if (!file) return fileBytes;
  uint8_t head[8];
  auto read = [&](uint64_t at, void* to, size_t n) {
    return at <= fileBytes && n <= fileBytes - at && fseeko(file.get(), static_cast<off_t>(at), SEEK_SET) == 0 &&
           fread(to, 1, n, file.get()) == n;
  };
  if (!read(0, head, 8) || !((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M'))) {
    return fileBytes;
  }
  const bool little = head[0] == 'I';
  auto u = [&](const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t{p[little ? i : n - 1 - i]} << (8 * i);
    return v;
  };
  // An entry's values, of a type of 2 or 4 bytes; none when they are not
  // within the file or too many to be a directory's table.
  auto values = [&](const uint8_t* entry) {
    std::vector<uint64_t> out;
    const uint64_t type = u(entry + 2, 2), count = u(entry + 4, 4);
    const int size = type == 3 ? 2 : type == 4 || type == 13 ? 4 : 0;
    if (size == 0 || count == 0 || count > (uint64_t{1} << 24)) return out;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * size);
    if (count * size <= 4) std::memcpy(bytes.data(), entry + 8, bytes.size());
    else if (!read(u(entry + 8, 4), bytes.data(), bytes.size())) return out;
    for (uint64_t i = 0; i < count; ++i) out.push_back(u(&bytes[static_cast<size_t>(i) * size], size));
    return out;
  };
  std::vector<uint64_t> pending{u(head + 4, 4)}, seen;
  while (!pending.empty() && seen.size() < 64) {
    const uint64_t ifd = pending.back();
    pending.pop_back();
    if (ifd == 0 || std::find(seen.begin(), seen.end(), ifd) != seen.end()) continue;
    seen.push_back(ifd);
    uint8_t countBytes[2];
    if (!read(ifd, countBytes, 2)) continue;
    const size_t entries = static_cast<size_t>(u(countBytes, 2));
    std::vector<uint8_t> dir(entries * 12 + 4);
    if (!read(ifd + 2, dir.data(), dir.size())) continue;
    std::vector<uint64_t> offsets, counts;
    uint64_t tableAt = 0;
    for (size_t e = 0; e < entries; ++e) {
      const uint8_t* entry = &dir[e * 12];
      const uint64_t tag = u(entry, 2);
      if (tag == 273 || tag == 324) {
        offsets = values(entry);
        tableAt = u(entry + 8, 4);
      } else if (tag == 279 || tag == 325) {
        counts = values(entry);
      } else if (tag == 330) {
        for (uint64_t sub : values(entry)) pending.push_back(sub);
      }
    }
    pending.push_back(u(&dir[entries * 12], 4));
    if (offsets.empty() || (offsets[0] != dataOffset && tableAt != dataOffset)) continue;
    std::vector<std::pair<uint64_t, uint64_t>> extents;
    for (size_t i = 0; i < offsets.size() && i < counts.size(); ++i) {
      if (offsets[i] >= fileBytes) continue;
      extents.emplace_back(offsets[i], offsets[i] + std::min(counts[i], fileBytes - offsets[i]));
    }
    std::sort(extents.begin(), extents.end());
    uint64_t bytes = 0, reach = 0;
    for (const auto& [from, to] : extents) {
      const uint64_t start = std::max(from, reach);
      if (to > start) bytes += to - start;
      reach = std::max(reach, to);
    }
    return bytes;
  }
  return fileBytes;
}

// Whether `dataBytes` of raw data can hold what the header declares.
// Uncompressed data takes its bits; the Huffman codes of lossless JPEG
// and the other compressed schemes at least one bit a sample; lossy JPEG
// a bit a block of 64; Deflate expands a byte to at most 1032.
bool RawDataFits(LibRaw& raw, uint64_t dataBytes) {
  const uint64_t samples = uint64_t{raw.imgdata.sizes.raw_width} * raw.imgdata.sizes.raw_height;
  if (samples == 0) return false;
  libraw_decoder_info_t decoder{};
  if (raw.get_decoder_info(&decoder) != LIBRAW_SUCCESS) return false;
  const std::string name = decoder.decoder_name ? decoder.decoder_name : "";
  uint64_t least = samples / 8;
  if (name.find("deflate") != std::string::npos) least = samples * 2 / 1032;
  else if (name.find("lossy") != std::string::npos) least = samples / 64 / 8;
  else if (decoder.decoder_flags & LIBRAW_DECODER_FLATDATA) least = samples * std::max(1u, raw.imgdata.color.raw_bps) / 8;
  return dataBytes >= least;
}

bool RawImage(const std::string& path, DecodedImage* out, int64_t& width, int64_t& height) {
  // The processor is large; the stream outlives it.
  WatchedRawFile stream(path.c_str());
  if (!stream.valid()) return false;
  auto raw = std::make_unique<RawProcessor>();
  if (raw->open_datastream(&stream) != LIBRAW_SUCCESS) return false;
  if (!CheckImageDimensions(raw->imgdata.sizes.width, raw->imgdata.sizes.height) ||
      !CheckImageDimensions(raw->imgdata.sizes.raw_width, raw->imgdata.sizes.raw_height)) {
    return false;
  }
  // A header that declares more raw data than its strips or tiles hold is
  // refused before the decoder makes room for it, and so is data the
  // decoder (or libjpeg under it) found ending early or damaged before it
  // is processed into the picture.
  std::error_code error;
  const uintmax_t fileBytes = std::filesystem::file_size(path, error);
  if (error || !RawDataFits(*raw, RawDataBytes(path, static_cast<uint64_t>(raw->DataOffset()), fileBytes))) {
    return false;
  }
  bool dataError = false;
  raw->set_dataerror_handler([](void* flag, const char*, const int) { *static_cast<bool*>(flag) = true; },
                             &dataError);
  raw->imgdata.params.output_bps = 8;
  if (raw->unpack() != LIBRAW_SUCCESS || dataError || stream.Damaged() || raw->dcraw_process() != LIBRAW_SUCCESS) {
    return false;
  }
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
