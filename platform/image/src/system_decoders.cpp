#include "image/system_decoders.h"

#include <libheif/heif.h>
#include <libraw/libraw.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "image/dimensions.h"
#include "image/jpeg_decoder.h"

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

// The boxes of a HEIF file that say where the primary image's coded data
// lies, read from the file's bytes with every length checked: the primary
// item, each item's type and extents (a construction method other than the
// file's offsets, such as data kept in the metadata, counts its lengths),
// and the items a grid or overlay is made of.
class HeifItems {
 public:
  // `meta`: the body of the file's meta box; `fileBytes`: the file's size.
  HeifItems(std::vector<uint8_t> meta, uint64_t fileBytes) : b_(std::move(meta)), fileBytes_(fileBytes) {
    if (b_.size() >= 4) Meta(4, b_.size());  // a full box: version and flags first
  }
  // The bytes of the primary image's coded data: its own extents, and for
  // a derived image (a grid) those of the items it is made of, each byte
  // of the file counted once however many items name it. 0 when the
  // boxes do not say.
  uint64_t PrimaryCodedBytes() const {
    std::vector<uint32_t> items{primary_};
    for (const auto& [from, to] : derived_)
      if (from == primary_) items.push_back(to);
    std::vector<std::pair<uint64_t, uint64_t>> extents;
    uint64_t inline_ = 0;
    for (const uint32_t id : items) {
      for (const Extent& e : extents_) {
        if (e.item != id) continue;
        if (e.inFile) extents.emplace_back(e.offset, e.offset + e.length);
        else inline_ += e.length;
      }
    }
    std::sort(extents.begin(), extents.end());
    uint64_t bytes = inline_, reach = 0;
    for (const auto& [from, to] : extents) {
      const uint64_t start = std::max(from, reach);
      if (to > start) bytes += to - start;
      reach = std::max(reach, to);
    }
    return bytes;
  }
  // The primary image's size as its properties give it; 0 × 0 when they
  // do not (the item properties come after the primary item).
  uint32_t PrimaryWidth() const { return width_; }
  uint32_t PrimaryHeight() const { return height_; }

 private:
  struct Box {
    bool ok = false;
    uint32_t type = 0;
    size_t body = 0, end = 0;
  };
  struct Extent {
    uint32_t item = 0;
    bool inFile = true;
    uint64_t offset = 0, length = 0;
  };
  static uint32_t Fourcc(const char* t) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
           uint8_t(t[3]);
  }
  bool Has(size_t at, size_t n, size_t end) const { return at <= end && n <= end - at; }
  uint64_t Be(size_t at, int n) const {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b_[at + static_cast<size_t>(i)];
    return v;
  }
  Box BoxAt(size_t at, size_t end) const {
    Box box;
    if (!Has(at, 8, end)) return box;
    uint64_t size = Be(at, 4);
    box.type = static_cast<uint32_t>(Be(at + 4, 4));
    box.body = at + 8;
    if (size == 1) {
      if (!Has(at, 16, end)) return box;
      size = Be(at + 8, 8);
      box.body = at + 16;
    } else if (size == 0) {
      size = end - at;
    }
    if (size < box.body - at || !Has(at, static_cast<size_t>(std::min<uint64_t>(size, SIZE_MAX)), end)) return box;
    box.end = at + static_cast<size_t>(size);
    box.ok = true;
    return box;
  }
  void Meta(size_t at, size_t end) {
    for (; at < end;) {
      const Box box = BoxAt(at, end);
      if (!box.ok) return;
      if (box.type == Fourcc("pitm") && Has(box.body, 6, box.end)) {
        primary_ = static_cast<uint32_t>(b_[box.body] == 0 ? Be(box.body + 4, 2)
                                                           : Has(box.body, 8, box.end) ? Be(box.body + 4, 4) : 0);
      } else if (box.type == Fourcc("iloc")) {
        Iloc(box.body, box.end);
      } else if (box.type == Fourcc("iref")) {
        Iref(box.body, box.end);
      } else if (box.type == Fourcc("iprp")) {
        Iprp(box.body, box.end);
      }
      at = box.end;
    }
  }
  // The item properties: the image sizes ("ispe") among them, by their
  // place (from 1), and the items they belong to.
  void Iprp(size_t at, size_t end) {
    std::vector<std::pair<uint32_t, uint32_t>> sizes;  // by property index - 1; 0 × 0 for other properties
    for (; at < end;) {
      const Box box = BoxAt(at, end);
      if (!box.ok) return;
      if (box.type == Fourcc("ipco")) {
        for (size_t p = box.body; p < box.end;) {
          const Box property = BoxAt(p, box.end);
          if (!property.ok) break;
          const bool ispe = property.type == Fourcc("ispe") && Has(property.body, 12, property.end);
          sizes.emplace_back(ispe ? static_cast<uint32_t>(Be(property.body + 4, 4)) : 0,
                             ispe ? static_cast<uint32_t>(Be(property.body + 8, 4)) : 0);
          p = property.end;
        }
      } else if (box.type == Fourcc("ipma") && Has(box.body, 8, box.end)) {
        const int version = b_[box.body];
        const bool wide = b_[box.body + 3] & 1;
        const uint64_t entries = Be(box.body + 4, 4);
        size_t p = box.body + 8;
        const size_t idSize = version < 1 ? 2 : 4;
        for (uint64_t e = 0; e < entries && Has(p, idSize + 1, box.end); ++e) {
          const uint32_t item = static_cast<uint32_t>(Be(p, static_cast<int>(idSize)));
          const uint64_t count = b_[p + idSize];
          p += idSize + 1;
          for (uint64_t k = 0; k < count && Has(p, wide ? 2 : 1, box.end); ++k) {
            const uint64_t index = wide ? Be(p, 2) & 0x7FFF : b_[p] & 0x7F;
            p += wide ? 2 : 1;
            if (item == primary_ && index >= 1 && index <= sizes.size() && sizes[index - 1].first) {
              width_ = sizes[index - 1].first;
              height_ = sizes[index - 1].second;
            }
          }
        }
      }
      at = box.end;
    }
  }
  void Iloc(size_t at, size_t end) {
    if (!Has(at, 6, end)) return;
    const int version = b_[at];
    const int offsetSize = b_[at + 4] >> 4, lengthSize = b_[at + 4] & 15, baseSize = b_[at + 5] >> 4,
              indexSize = version == 1 || version == 2 ? b_[at + 5] & 15 : 0;
    at += 6;
    const int idSize = version < 2 ? 2 : 4, countSize = version < 2 ? 2 : 4;
    if (!Has(at, static_cast<size_t>(countSize), end)) return;
    const uint64_t items = Be(at, countSize);
    at += static_cast<size_t>(countSize);
    for (uint64_t i = 0; i < items; ++i) {
      const size_t head = static_cast<size_t>(idSize + (version >= 1 ? 2 : 0) + 2 + baseSize + 2);
      if (!Has(at, head, end)) return;
      Extent e;
      e.item = static_cast<uint32_t>(Be(at, idSize));
      at += static_cast<size_t>(idSize);
      if (version >= 1) {
        e.inFile = (Be(at, 2) & 15) == 0;
        at += 2;
      }
      at += 2;  // data reference index
      const uint64_t base = Be(at, baseSize);
      at += static_cast<size_t>(baseSize);
      const uint64_t count = Be(at, 2);
      at += 2;
      for (uint64_t k = 0; k < count; ++k) {
        if (!Has(at, static_cast<size_t>(indexSize + offsetSize + lengthSize), end)) return;
        at += static_cast<size_t>(indexSize);
        const uint64_t offset = Be(at, offsetSize);
        at += static_cast<size_t>(offsetSize);
        e.length = Be(at, lengthSize);
        at += static_cast<size_t>(lengthSize);
        e.offset = base + offset;
        // An extent of length 0 runs to the end of the file.
        if (e.inFile && (e.offset < base || e.offset >= fileBytes_)) continue;
        if (e.inFile && (e.length == 0 || e.length > fileBytes_ - e.offset)) e.length = fileBytes_ - e.offset;
        extents_.push_back(e);
      }
    }
  }
  void Iref(size_t at, size_t end) {
    if (!Has(at, 4, end)) return;
    const int idSize = b_[at] == 0 ? 2 : 4;
    for (at += 4; at < end;) {
      const Box box = BoxAt(at, end);
      if (!box.ok) return;
      if (box.type == Fourcc("dimg") && Has(box.body, static_cast<size_t>(idSize + 2), box.end)) {
        const uint32_t from = static_cast<uint32_t>(Be(box.body, idSize));
        const uint64_t count = Be(box.body + static_cast<size_t>(idSize), 2);
        size_t p = box.body + static_cast<size_t>(idSize) + 2;
        for (uint64_t k = 0; k < count && Has(p, static_cast<size_t>(idSize), box.end); ++k, p += static_cast<size_t>(idSize)) {
          derived_.emplace_back(from, static_cast<uint32_t>(Be(p, idSize)));
        }
      }
      at = box.end;
    }
  }

  std::vector<uint8_t> b_;
  uint64_t fileBytes_ = 0;
  uint32_t primary_ = 0;
  uint32_t width_ = 0, height_ = 0;
  std::vector<Extent> extents_;
  std::vector<std::pair<uint32_t, uint32_t>> derived_;  // a derived image, an item it is made of
};

// HEVC codes flat areas in far less than a bit a pixel, so a picture of up
// to 4096 × 4096 opens whatever its data; beyond, each coded byte (each
// extent counted once) holds no more than 4096 pixels, so that a few kB
// shared by many grid tiles make no picture of gigabytes.
constexpr uint64_t kHeifFreePixels = uint64_t{4096} * 4096;
constexpr uint64_t kHeifPixelsPerByte = 4096;

// Whether the primary image's coded data can hold width × height pixels;
// with a width below 0, the size the file's properties declare (none fits).
bool HeifDataFits(const std::string& path, int64_t width, int64_t height) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "rbe"), fclose);
  std::error_code error;
  const uintmax_t fileBytes = std::filesystem::file_size(path, error);
  if (!file || error) return false;
  // The top-level boxes up to the meta box, whose body is read whole (it
  // is the file's index, a small part of it).
  std::vector<uint8_t> meta;
  for (uint64_t at = 0; at + 8 <= fileBytes;) {
    uint8_t head[16];
    if (fseeko(file.get(), static_cast<off_t>(at), SEEK_SET) != 0 || fread(head, 1, 8, file.get()) != 8) break;
    uint64_t size = 0, body = 8;
    for (int i = 0; i < 4; ++i) size = size << 8 | head[i];
    if (size == 1) {
      if (fread(head + 8, 1, 8, file.get()) != 8) break;
      size = 0;
      for (int i = 8; i < 16; ++i) size = size << 8 | head[i];
      body = 16;
    } else if (size == 0) {
      size = fileBytes - at;
    }
    if (size < body || size > fileBytes - at) break;
    if (std::memcmp(head + 4, "meta", 4) == 0) {
      if (size - body > (uint64_t{1} << 28)) return false;
      meta.resize(static_cast<size_t>(size - body));
      if (fread(meta.data(), 1, meta.size(), file.get()) != meta.size()) return false;
      break;
    }
    at += size;
  }
  const HeifItems items(std::move(meta), fileBytes);
  if (width < 0) {
    width = items.PrimaryWidth();
    height = items.PrimaryHeight();
  }
  using Wide = unsigned __int128;
  return static_cast<Wide>(width) * static_cast<uint64_t>(height) <=
         kHeifFreePixels + static_cast<Wide>(items.PrimaryCodedBytes()) * kHeifPixelsPerByte;
}

bool HeifImage(const std::string& path, DecodedImage* out, int64_t& width, int64_t& height) {
  // The library reads every item of the file on opening it; a file whose
  // declared picture its coded data cannot hold goes no further.
  if (!HeifDataFits(path, -1, -1)) return false;
  HeifContext h;
  if (!h.Open(path)) return false;
  width = heif_image_handle_get_width(h.handle);
  height = heif_image_handle_get_height(h.handle);
  if (!CheckImageDimensions(width, height)) return false;
  if (!out) return true;
  // The coded data must be able to hold the picture the library found
  // before the decoder makes it.
  if (!HeifDataFits(path, width, height)) return false;
  // The decoder's picture in its own layout. libheif gives a YCbCr or
  // monochrome image as planes of R, G and B, 4:4:4, of the coded bit
  // depth, made by its own conversion; those planes are interleaved (and
  // scaled to 8 bits as libheif scales them, by dropping the low bits) one
  // row at a time as the rows are asked for, so no interleaved copy of the
  // whole picture is made beside them.
  if (heif_decode_image(h.handle, &h.image, heif_colorspace_undefined, heif_chroma_undefined, nullptr).code !=
      heif_error_Ok) {
    return false;
  }
  auto sized = [&](heif_channel channel) {
    return heif_image_get_width(h.image, channel) == width && heif_image_get_height(h.image, channel) == height;
  };
  const heif_chroma chroma = heif_image_get_chroma_format(h.image);
  if (heif_image_get_colorspace(h.image) == heif_colorspace_RGB && chroma == heif_chroma_444) {
    struct Plane {
      const uint8_t* data = nullptr;
      int stride = 0, bits = 0;
    };
    std::array<Plane, 3> planes;
    const heif_channel channels[3] = {heif_channel_R, heif_channel_G, heif_channel_B};
    for (size_t c = 0; c < 3; ++c) {
      Plane& p = planes[c];
      p.data = heif_image_get_plane_readonly(h.image, channels[c], &p.stride);
      p.bits = heif_image_get_bits_per_pixel_range(h.image, channels[c]);
      const int bytes = p.bits > 8 ? 2 : 1;
      if (!p.data || !sized(channels[c]) || p.bits < 8 || p.bits > 16 || p.stride < width * bytes) return false;
    }
    out->fillRow = [planes, width = width](int64_t y, uint8_t* row) {
      for (size_t c = 0; c < 3; ++c) {
        const Plane& p = planes[c];
        const uint8_t* from = p.data + static_cast<size_t>(y) * static_cast<size_t>(p.stride);
        if (p.bits == 8) {
          for (int64_t x = 0; x < width; ++x) row[x * 3 + static_cast<int64_t>(c)] = from[x];
        } else {
          const int shift = p.bits - 8;
          for (int64_t x = 0; x < width; ++x) {
            uint16_t v;
            std::memcpy(&v, from + x * 2, 2);
            row[x * 3 + static_cast<int64_t>(c)] = static_cast<uint8_t>(std::min(v >> shift, 255));
          }
        }
      }
    };
  } else {
    // Any other layout: the library's own interleaved RGB, handed over as
    // it is.
    heif_image_release(h.image);
    h.image = nullptr;
    if (heif_decode_image(h.handle, &h.image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code !=
        heif_error_Ok) {
      return false;
    }
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(h.image, heif_channel_interleaved, &stride);
    if (!plane || !sized(heif_channel_interleaved) || stride < width * 3) return false;
    out->pixels = plane;
    out->stride = static_cast<size_t>(stride);
  }
  // The library's picture is kept for the rows; the context and its handle
  // go when this returns.
  out->width = width;
  out->height = height;
  out->owner = std::shared_ptr<const void>(h.image, [](const void* image) {
    heif_image_release(static_cast<const heif_image*>(image));
  });
  h.image = nullptr;
  return true;
}

// The processor with what it keeps to itself that the decoding below needs:
// where the raw data it decodes starts, its own allocator, and the moment
// before the demosaic.
class RawProcessor : public LibRaw {
 public:
  RawProcessor() : LibRaw(LIBRAW_OPTIONS_NONE) {}
  INT64 DataOffset() const { return libraw_internal_data.unpacker_data.data_offset; }
  // Once processing has copied the raw data into its working image, nothing
  // reads the raw data again: it goes before the demosaic makes its scratch,
  // through the processor's allocator, which tracks it for recycle().
  void FreeRawDataOnceCopied() {
    callbacks.pre_interpolate_cb = [](void* self) {
      static_cast<RawProcessor*>(static_cast<LibRaw*>(self))->FreeRawData();
    };
  }
  // Writes the processed picture's 8-bit RGB rows, width × 3 bytes each and
  // top first, over the working image they are made from, and cuts that
  // buffer to them: imgdata.image then holds the rows. The processor makes
  // the rows in order, each pixel's bytes from its own samples, so that with
  // the picture unturned every byte goes where the samples are already read;
  // a turned picture reads the working image out of order and is left as it
  // is (false).
  bool RowsOverWorkingImage(int width, int height) {
    if (imgdata.sizes.flip != 0 || !imgdata.image || width != imgdata.sizes.width ||
        height != imgdata.sizes.height || copy_mem_image(imgdata.image, width * 3, 0) != LIBRAW_SUCCESS) {
      return false;
    }
    try {
      imgdata.image = static_cast<ushort(*)[4]>(realloc(imgdata.image, static_cast<size_t>(width) * height * 3));
    } catch (...) {
      // The rows stay at the start of the whole working image.
    }
    return true;
  }

 private:
  void FreeRawData() {
    libraw_rawdata_t& r = imgdata.rawdata;
    if (!r.raw_alloc) return;
    free(r.raw_alloc);
    // Memory below the allocator's threshold for its own mappings would
    // stay with the process, and the demosaic's scratch come on top of it.
    malloc_trim(0);
    r.raw_alloc = nullptr;
    r.raw_image = nullptr;
    r.color4_image = nullptr;
    r.color3_image = nullptr;
    r.float_image = nullptr;
    r.float3_image = nullptr;
    r.float4_image = nullptr;
  }
};

// The raw file as the processor reads it, through a stream that also
// watches the JPEG decoding of lossy raw data (whose tiles the processor
// hands to libjpeg): the library's warnings that the data ended or is
// corrupt, after which it goes on with grey filler, mark the data damaged,
// and a fatal error ends the unpacking instead of the process, as does a
// tile of more scans than a JPEG stream may have (each one a pass of the
// library over the tile).
class WatchedRawFile : public LibRaw_bigfile_datastream {
 public:
  explicit WatchedRawFile(const char* path) : LibRaw_bigfile_datastream(path) {
    scans_.progress_monitor = [](j_common_ptr c) {
      if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > static_cast<int>(kMaxJpegScans)) {
        c->err->error_exit(c);
      }
    };
  }
  bool Damaged() const { return damaged_; }
  int jpeg_src(void* jpegdata) override {
    const int result = LibRaw_abstract_datastream::jpeg_src(jpegdata);
    auto* cinfo = static_cast<j_decompress_ptr>(jpegdata);
    if (result == 0 && cinfo->err) {
      cinfo->client_data = this;
      cinfo->progress = &scans_;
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
  jpeg_progress_mgr scans_{};
};

// The bytes of the extents [from, to), each byte counted once however many
// extents name it.
uint64_t UnionBytes(std::vector<std::pair<uint64_t, uint64_t>> extents) {
  std::sort(extents.begin(), extents.end());
  uint64_t bytes = 0, reach = 0;
  for (const auto& [from, to] : extents) {
    const uint64_t start = std::max(from, reach);
    if (to > start) bytes += to - start;
    reach = std::max(reach, to);
  }
  return bytes;
}

// The bytes of a TIFF-structured raw file's image data: the directory (in
// the chain from the header, or among its sub-directories at any depth)
// whose strips or tiles start at `dataOffset` (its first strip, or its
// table of offsets), each extent clipped to the file and counted once
// however many entries name it. Each directory is read once, so a loop of
// them ends, and the walk reads no more bytes than the file has (a real
// file's directories and their tables never overlap). When no directory's data
// starts there, the strips and tiles of every directory found are all the
// data there can be; a file that is no TIFF holds its data from
// `dataOffset` to its end.
uint64_t RawDataBytes(const std::string& path, uint64_t dataOffset, uint64_t fileBytes) {
  const uint64_t fromOffset = dataOffset < fileBytes ? fileBytes - dataOffset : 0;
  std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "rbe"), fclose);
  if (!file) return fromOffset;
  uint8_t head[8];
  uint64_t walked = 0;  // the bytes the walk has read
  auto read = [&](uint64_t at, void* to, size_t n) {
    walked += n;
    return at <= fileBytes && n <= fileBytes - at && fseeko(file.get(), static_cast<off_t>(at), SEEK_SET) == 0 &&
           fread(to, 1, n, file.get()) == n;
  };
  if (!read(0, head, 8) || !((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M'))) {
    return fromOffset;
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
    if (size == 0 || count == 0 || count > (uint64_t{1} << 24) || count * size > fileBytes) return out;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * size);
    if (count * size <= 4) std::memcpy(bytes.data(), entry + 8, bytes.size());
    else if (!read(u(entry + 8, 4), bytes.data(), bytes.size())) return out;
    for (uint64_t i = 0; i < count; ++i) out.push_back(u(&bytes[static_cast<size_t>(i) * size], size));
    return out;
  };
  std::vector<std::pair<uint64_t, uint64_t>> found;  // the data of every directory read
  std::vector<uint64_t> pending{u(head + 4, 4)};
  std::set<uint64_t> seen;
  while (!pending.empty() && walked <= fileBytes) {
    const uint64_t ifd = pending.back();
    pending.pop_back();
    if (ifd == 0 || !seen.insert(ifd).second) continue;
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
    if (walked > fileBytes) break;
    pending.push_back(u(&dir[entries * 12], 4));
    std::vector<std::pair<uint64_t, uint64_t>> extents;
    for (size_t i = 0; i < offsets.size() && i < counts.size(); ++i) {
      if (offsets[i] >= fileBytes) continue;
      extents.emplace_back(offsets[i], offsets[i] + std::min(counts[i], fileBytes - offsets[i]));
    }
    if (!offsets.empty() && (offsets[0] == dataOffset || tableAt == dataOffset)) return UnionBytes(std::move(extents));
    found.insert(found.end(), extents.begin(), extents.end());
  }
  return UnionBytes(std::move(found));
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

// The processor and the stream it reads, kept together: the stream must
// outlive the processor, and a decoded picture is handed over inside the
// processor's working image, which goes with it.
struct RawDecoding {
  explicit RawDecoding(const std::string& path) : stream(path.c_str()) {}
  WatchedRawFile stream;
  RawProcessor raw;
};

bool RawImage(const std::string& path, DecodedImage* out, int64_t& width, int64_t& height) {
  // The processor is large: it lives on the heap.
  auto decoding = std::make_shared<RawDecoding>(path);
  WatchedRawFile& stream = decoding->stream;
  RawProcessor& raw = decoding->raw;
  if (!stream.valid()) return false;
  if (raw.open_datastream(&stream) != LIBRAW_SUCCESS) return false;
  if (!CheckImageDimensions(raw.imgdata.sizes.width, raw.imgdata.sizes.height) ||
      !CheckImageDimensions(raw.imgdata.sizes.raw_width, raw.imgdata.sizes.raw_height)) {
    return false;
  }
  // A header that declares more raw data than its strips or tiles hold is
  // refused before the decoder makes room for it, and so is data the
  // decoder (or libjpeg under it) found ending early or damaged before it
  // is processed into the picture.
  std::error_code error;
  const uintmax_t fileBytes = std::filesystem::file_size(path, error);
  if (error || !RawDataFits(raw, RawDataBytes(path, static_cast<uint64_t>(raw.DataOffset()), fileBytes))) {
    return false;
  }
  bool dataError = false;
  raw.set_dataerror_handler([](void* flag, const char*, const int) { *static_cast<bool*>(flag) = true; },
                            &dataError);
  raw.imgdata.params.output_bps = 8;
  if (raw.unpack() != LIBRAW_SUCCESS || dataError || stream.Damaged()) return false;
  // The size alone is what processing will make of the unpacked data, as
  // the processor reckons it (turned, and stretched to square pixels): the
  // picture is processed only to be decoded, and the demosaic's scratch,
  // which its threads' heaps keep after it, is not spent on a size.
  if (out) {
    raw.FreeRawDataOnceCopied();
    if (raw.dcraw_process() != LIBRAW_SUCCESS) return false;
  }
  // The picture must be 8-bit RGB of a size that passes; before processing,
  // a sensor of four colours counts, as processing makes RGB of it.
  int w = 0, h = 0, colors = 0, bits = 0;
  raw.get_mem_image_format(&w, &h, &colors, &bits);
  width = w;
  height = h;
  if (!(colors == 3 || (!out && colors == 4)) || bits != 8 || !CheckImageDimensions(width, height)) return false;
  if (!out) return true;
  const size_t stride = static_cast<size_t>(w) * 3;
  if (raw.RowsOverWorkingImage(w, h)) {
    // The rows are handed over inside the processor, whose other buffers
    // are gone or small; the file is no longer read.
    raw.recycle_datastream();
    out->pixels = reinterpret_cast<const uint8_t*>(raw.imgdata.image);
    out->owner = std::move(decoding);
  } else {
    // A turned picture's rows go into a buffer of their own, and the
    // working image goes as soon as they are written.
    std::shared_ptr<uint8_t[]> rows(new (std::nothrow) uint8_t[stride * static_cast<size_t>(h)]);
    if (!rows || raw.copy_mem_image(rows.get(), static_cast<int>(stride), 0) != LIBRAW_SUCCESS) return false;
    raw.recycle();
    out->pixels = rows.get();
    out->owner = std::move(rows);
  }
  out->width = width;
  out->height = height;
  out->stride = stride;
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
  if (IsHeifFile(path)) {
    ok = HeifImage(path, &out, w, h);
    // What the decoder freed while it worked (its own picture and buffers,
    // the context) goes back to the system before the caller's picture is
    // made beside what it kept, instead of staying resident in the heap.
    malloc_trim(0);
  } else if (IsCameraRawFile(path)) {
    ok = RawImage(path, &out, w, h);
  }
  if (!ok) out = DecodedImage{};
  return ok;
}

}  // namespace image
