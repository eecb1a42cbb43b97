// Camera raw (CR2, CR3, DNG, NEF, ARW) through LibRaw, over an open file:
// the size processing gives, or the whole picture, the raw data checked
// against the header before the processor allocates for it.
#include <libraw/libraw.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "byte_ranges.h"
#include "descriptor_file.h"
#include "image/dimensions.h"
#include "image/jpeg_decoder.h"
#include "system_images.h"

namespace image {
namespace {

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
// The processor's stream over an open file, as its own stream over a named
// file reads one.
class RawFile : public LibRaw_abstract_datastream {
 public:
  explicit RawFile(int descriptor) : file_(OpenStream(descriptor)), size_(FileBytes(descriptor)) {}
  ~RawFile() override {
    if (file_) fclose(file_);
  }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;
  int valid() override { return file_ && size_ >= 0; }
  int read(void* to, size_t size, size_t count) override {
    return static_cast<int>(fread(to, size, count, file_));
  }
  int seek(INT64 offset, int whence) override { return fseeko(file_, static_cast<off_t>(offset), whence); }
  INT64 tell() override { return ftello(file_); }
  INT64 size() override { return size_; }
  int get_char() override { return getc_unlocked(file_); }
  char* gets(char* to, int size) override { return fgets(to, size, file_); }
  int scanf_one(const char* format, void* value) override { return fscanf(file_, format, value); }
  int eof() override { return feof(file_); }
  void* make_jas_stream() override { return nullptr; }

 private:
  FILE* file_;
  INT64 size_;
};

class WatchedRawFile : public RawFile {
 public:
  explicit WatchedRawFile(int descriptor) : RawFile(descriptor) {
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
uint64_t RawDataBytes(int descriptor, uint64_t dataOffset, uint64_t fileBytes) {
  const uint64_t fromOffset = dataOffset < fileBytes ? fileBytes - dataOffset : 0;
  uint8_t head[8];
  uint64_t walked = 0;  // the bytes the walk has read
  // Read beside the processor's stream, which keeps its place.
  auto read = [&](uint64_t at, void* to, size_t n) {
    walked += n;
    return at <= fileBytes && n <= fileBytes - at && ReadAt(descriptor, at, to, n);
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
  explicit RawDecoding(int descriptor) : stream(descriptor) {}
  WatchedRawFile stream;
  RawProcessor raw;
};

bool RawImageOf(int descriptor, DecodedImage* out, int64_t& width, int64_t& height, const SizeSeen& sized) {
  // The processor is large: it lives on the heap.
  auto decoding = std::make_shared<RawDecoding>(descriptor);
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
  const int64_t fileBytes = FileBytes(descriptor);
  if (fileBytes < 0 ||
      !RawDataFits(raw, RawDataBytes(descriptor, static_cast<uint64_t>(raw.DataOffset()), static_cast<uint64_t>(fileBytes)))) {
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
  if (out && sized) {
    int w = 0, h = 0, colors = 0, bits = 0;
    raw.get_mem_image_format(&w, &h, &colors, &bits);
    if (!sized(w, h)) return false;
  }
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

bool RawImage(int descriptor, DecodedImage* out, int64_t& width, int64_t& height, const SizeSeen& sized) {
  return RawImageOf(descriptor, out, width, height, sized);
}

}  // namespace image
