// HEIC through libheif, over an open file: the size its primary image
// decodes to, or the whole picture, the coded data checked against the
// canvases before the library allocates for them.
#include <libheif/heif.h>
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

#include "byte_ranges.h"
#include "descriptor_file.h"
#include "image/dimensions.h"
#include "system_images.h"

namespace image {
namespace {

struct HeifContext {
  heif_context* ctx = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  ~HeifContext() {
    if (image) heif_image_release(image);
    if (handle) heif_image_handle_release(handle);
    heif_context_free(ctx);
  }
  // The library reads the file through `file` for as long as the context
  // lives.
  bool Open(int descriptor) {
    if (!ctx) return false;
    file = {descriptor, 0, FileBytes(descriptor)};
    if (file.size < 0) return false;
    static const heif_reader reader = {
        1,
        [](void* f) { return static_cast<File*>(f)->at; },
        [](void* data, size_t size, void* f) {
          File& file = *static_cast<File*>(f);
          if (!ReadAt(file.descriptor, static_cast<uint64_t>(file.at), data, size)) return 1;
          file.at += static_cast<int64_t>(size);
          return 0;
        },
        [](int64_t position, void* f) {
          File& file = *static_cast<File*>(f);
          if (position < 0 || position > file.size) return 1;
          file.at = position;
          return 0;
        },
        [](int64_t target, void* f) {
          return target <= static_cast<File*>(f)->size ? heif_reader_grow_status_size_reached
                                                        : heif_reader_grow_status_size_beyond_eof;
        },
    };
    if (heif_context_read_from_reader(ctx, &reader, &file, nullptr).code != heif_error_Ok) return false;
    return heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok;
  }

 private:
  struct File {
    int descriptor;
    int64_t at, size;
  } file{-1, 0, 0};
};

// The boxes of a HEIF file that say what its primary image is made of,
// read from the file's bytes with every length checked: the primary item,
// each item's type, size property (ispe) and extents (in the file or in
// the metadata's own data box, idat), and the items a derived image (a
// grid, an overlay or an identity item) is made of, in their order.
class HeifItems {
 public:
  // Reads `n` bytes of the file at `at`; false when the file holds fewer.
  using ReadAt = std::function<bool(uint64_t at, size_t n, uint8_t* to)>;
  // `meta`: the body of the file's meta box, which starts at `metaAt` in
  // the file; `fileBytes`: the file's size.
  HeifItems(std::vector<uint8_t> meta, uint64_t metaAt, uint64_t fileBytes, ReadAt read)
      : b_(std::move(meta)), metaAt_(metaAt), fileBytes_(fileBytes), read_(std::move(read)) {
    if (b_.size() >= 4) Meta(4, b_.size());  // a full box: version and flags first
  }
  // What decoding the primary image takes, as the boxes say: `pixels`, the
  // canvases libheif makes for it (a grid's or overlay's at its
  // descriptor's size, once for each time it is decoded; a coded image's at
  // its size property or the larger size a sequence parameter set or AV1
  // sequence header of it codes); `bytes`, those of its data that can
  // become pixels: the coded slices (VCL NAL units) of the HEVC images it
  // is made of and the whole data of the others, down through the derived
  // images, each byte of the file counted once however many items name it,
  // and each descriptor by its own length. False for a file whose derived
  // images the import refuses: a cycle or more than kMaxDepth of them one
  // in another, an item of more than one size property (libheif takes the
  // last, the weighing here would have to choose), a descriptor that
  // cannot be read or whose size its size property contradicts, a grid its
  // tiles do not cover, an overlay tile placed outside the canvas (libheif
  // pastes one that starts left of or above it from past the tile's rows),
  // a part of a derived image that is no image libheif knows, an HEVC or
  // AV1 image whose decoder configuration, sequence parameter sets or
  // sequence headers cannot be read, and coded data of more than
  // kMaxNalUnits NAL units or OBUs.
  bool Weigh(uint64_t& pixels, uint64_t& bytes) const {
    // A reference box that runs past its parent is read by libheif all the
    // same, so its parts are not those this walk found.
    if (damagedReferences_) return false;
    Walk walk;
    const Weight w = Visit(primary_, 0, walk);
    if (!w.ok) return false;
    pixels = w.pixels;
    bytes = walk.descriptorBytes + UnionBytes(std::move(walk.ranges));
    return true;
  }

 private:
  static constexpr int kMaxDepth = 8;
  // NAL units (or AV1 OBUs) looked at in all the coded items together; a
  // file that has more is refused, since a sequence parameter set or
  // sequence header past them would go unweighed.
  static constexpr uint64_t kMaxNalUnits = uint64_t{1} << 18;
  struct Box {
    bool ok = false;
    uint32_t type = 0;
    size_t body = 0, end = 0;
  };
  struct Extent {
    int method = 0;  // 0: the file's offsets, 1: the idat box's, other: none read here
    uint64_t offset = 0, length = 0;
  };
  struct Item {
    uint32_t type = 0;
    std::vector<Extent> extents;
    std::vector<uint32_t> parts;    // the items it is derived from
    std::vector<uint64_t> properties;  // property indices (from 1)
  };
  // A picture a sequence parameter set codes: its size, and what its
  // conformance window cuts from it.
  struct CodedSize {
    bool ok = false;
    uint64_t width = 0, height = 0, cutWidth = 0, cutHeight = 0;
  };
  // A canvas's size and what decoding an item takes.
  // `exact`: an HEVC image every sequence parameter set of which codes its
  // size property's size (before or after its conformance window's cut).
  struct Weight {
    bool ok = false, derived = false;
    uint64_t width = 0, height = 0, pixels = 0;
    bool exact = false;
  };
  // A descriptor's canvas, and a grid's rows and columns or an overlay's
  // tile places.
  struct Layout {
    uint64_t width = 0, height = 0, rows = 0, columns = 0;
    std::vector<std::pair<int64_t, int64_t>> places;
  };
  struct Walk {
    std::map<uint32_t, int> state;  // 1 while its parts are visited, 2 once weighed
    std::map<uint32_t, Weight> weights;
    std::vector<std::pair<uint64_t, uint64_t>> ranges;  // coded slices in the file
    uint64_t descriptorBytes = 0, nalUnits = 0;
  };
  static uint32_t Fourcc(const char* t) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
           uint8_t(t[3]);
  }
  static uint64_t Saturated(unsigned __int128 v) { return v > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(v); }
  static uint64_t BeOf(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
  }
  bool Has(size_t at, size_t n, size_t end) const { return at <= end && n <= end - at; }
  uint64_t Be(size_t at, int n) const { return BeOf(b_.data() + at, n); }

  // The item's data as pieces of the file, in order; false when it lies
  // elsewhere.
  bool Pieces(const Item& item, std::vector<std::pair<uint64_t, uint64_t>>& pieces) const {
    for (const Extent& e : item.extents) {
      if (e.method == 0) {
        pieces.emplace_back(e.offset, e.length);
      } else if (e.method == 1 && idat_.ok && e.offset < idat_.end - idat_.body) {
        const uint64_t room = idat_.end - idat_.body - e.offset;
        pieces.emplace_back(metaAt_ + idat_.body + e.offset, e.length == 0 ? room : std::min(e.length, room));
      } else {
        return false;
      }
    }
    return true;
  }
  // Reads n bytes at `at` of the data the pieces make.
  bool ReadPieces(const std::vector<std::pair<uint64_t, uint64_t>>& pieces, uint64_t at, size_t n,
                  uint8_t* to) const {
    for (const auto& [offset, length] : pieces) {
      if (n == 0) break;
      if (at >= length) {
        at -= length;
        continue;
      }
      const size_t part = static_cast<size_t>(std::min<uint64_t>(n, length - at));
      if (!read_(offset + at, part, to)) return false;
      to += part;
      n -= part;
      at = 0;
    }
    return n == 0;
  }
  // The file's ranges that bytes from `from` to `to` of the pieces' data are.
  static void FileRanges(const std::vector<std::pair<uint64_t, uint64_t>>& pieces, uint64_t from, uint64_t to,
                         std::vector<std::pair<uint64_t, uint64_t>>& ranges) {
    for (const auto& [offset, length] : pieces) {
      if (from < length && to > 0) ranges.emplace_back(offset + from, offset + std::min(to, length));
      from = from > length ? from - length : 0;
      to = to > length ? to - length : 0;
    }
  }
  // A coded item's slices: HEVC NAL units behind four-byte lengths (as
  // libheif hands them to its decoder), of the types below 32; any other
  // coding counts whole. The sizes its sequence parameter sets (or AV1
  // sequence headers) there code are added to `sizes`. False once more
  // than kMaxNalUnits were looked at.
  bool CodedRanges(const Item& item, Walk& walk, std::vector<CodedSize>& sizes) const {
    std::vector<std::pair<uint64_t, uint64_t>> pieces;
    if (!Pieces(item, pieces)) return true;
    uint64_t total = 0;
    for (const auto& piece : pieces) total += piece.second;
    if (item.type != Fourcc("hvc1")) {
      FileRanges(pieces, 0, total, walk.ranges);
      if (item.type != Fourcc("av01")) return true;
      return Obus(total, walk, sizes, [&](uint64_t at, size_t n, uint8_t* to) {
        return ReadPieces(pieces, at, n, to);
      });
    }
    for (uint64_t at = 0; at < total; ++walk.nalUnits) {
      if (walk.nalUnits >= kMaxNalUnits) return false;
      uint8_t head[6];
      if (total - at < sizeof head || !ReadPieces(pieces, at, sizeof head, head)) return true;
      const uint64_t size = BeOf(head, 4);
      const uint64_t end = size > total - at - 4 ? total : at + 4 + size;
      const int type = head[4] >> 1 & 0x3F;
      if (type < 32) FileRanges(pieces, at + 4, end, walk.ranges);
      if (type == 33) {
        // The picture's size lies within its first bytes.
        std::vector<uint8_t> sps(static_cast<size_t>(std::min<uint64_t>(end - at - 4, 512)));
        sizes.push_back(ReadPieces(pieces, at + 4, sps.size(), sps.data()) ? SpsSize(sps.data(), sps.size())
                                                                           : CodedSize{});
      }
      at = end;
    }
    return true;
  }
  // How many properties of this type the item has.
  size_t Properties(const Item& item, const char* type) const {
    size_t n = 0;
    for (const uint64_t index : item.properties)
      n += index >= 1 && index <= properties_.size() && properties_[index - 1].type == Fourcc(type);
    return n;
  }
  // The item's property of this type; not ok when it has none.
  Box Property(const Item& item, const char* type) const {
    for (const uint64_t index : item.properties)
      if (index >= 1 && index <= properties_.size() && properties_[index - 1].type == Fourcc(type)) {
        return properties_[index - 1];
      }
    return {};
  }
  // The size property of an item; 0 × 0 when it has none.
  std::pair<uint64_t, uint64_t> Size(const Item& item) const {
    const Box ispe = Property(item, "ispe");
    if (!ispe.ok || !Has(ispe.body, 12, ispe.end)) return {0, 0};
    return {Be(ispe.body + 4, 4), Be(ispe.body + 8, 4)};
  }
  // The sizes the sequence parameter sets in an HEVC item's decoder
  // configuration (hvcC) code, added to `sizes`; false when the
  // configuration cannot be read. libde265 takes every one, a later one
  // replacing an earlier of its id, so any of them may be the one a slice
  // names.
  bool ConfiguredSizes(const Item& item, std::vector<CodedSize>& sizes) const {
    const Box hvcC = Property(item, "hvcC");
    if (!hvcC.ok || !Has(hvcC.body, 23, hvcC.end)) return false;
    size_t at = hvcC.body + 23;
    for (uint64_t array = 0, arrays = b_[hvcC.body + 22]; array < arrays; ++array) {
      if (!Has(at, 3, hvcC.end)) return false;
      const int type = b_[at] & 0x3F;
      const uint64_t units = Be(at + 1, 2);
      at += 3;
      for (uint64_t u = 0; u < units; ++u) {
        if (!Has(at, 2, hvcC.end)) return false;
        const size_t length = static_cast<size_t>(Be(at, 2));
        if (!Has(at + 2, length, hvcC.end)) return false;
        if (type == 33) sizes.push_back(SpsSize(b_.data() + at + 2, length));
        at += 2 + length;
      }
    }
    return true;
  }
  // The sizes the AV1 sequence headers among the OBUs of `total` bytes that
  // `read` gives code, added to `sizes`: OBUs of the low-overhead format,
  // each with its size field or, without one, running to the end, as
  // libheif hands an AV1 decoder its configuration's OBUs and then the
  // item's data. False once more than kMaxNalUnits were looked at.
  template <typename Read>
  bool Obus(uint64_t total, Walk& walk, std::vector<CodedSize>& sizes, Read read) const {
    for (uint64_t at = 0; at < total; ++walk.nalUnits) {
      if (walk.nalUnits >= kMaxNalUnits) return false;
      uint8_t head[10] = {};
      const size_t got = static_cast<size_t>(std::min<uint64_t>(sizeof head, total - at));
      if (!read(at, got, head)) return true;
      const int type = head[0] >> 3 & 15;
      size_t p = head[0] & 4 ? 2 : 1;  // past the extension byte
      uint64_t size = total - at - std::min<uint64_t>(p, total - at);
      if (head[0] & 2) {
        size = 0;
        for (int shift = 0;; shift += 7, ++p) {
          if (p >= got || shift > 56) return true;  // a size field that does not end
          size |= uint64_t{head[p] & 0x7Fu} << shift;
          if (!(head[p] & 0x80)) break;
        }
        ++p;
      }
      if (p > total - at) return true;
      const uint64_t end = size > total - at - p ? total : at + p + size;
      if (type == 1) {
        // The picture's size lies within its first bytes.
        std::vector<uint8_t> header(static_cast<size_t>(std::min<uint64_t>(end - at - p, 512)));
        sizes.push_back(read(at + p, header.size(), header.data()) ? SequenceHeaderSize(header.data(), header.size())
                                                                  : CodedSize{});
      }
      at = end;
    }
    return true;
  }
  // The sizes the AV1 sequence headers among the OBUs of an AV1 item's
  // decoder configuration (av1C) code, added to `sizes`; false when it
  // has no configuration or too many OBUs were looked at.
  bool ConfiguredAv1Sizes(const Item& item, Walk& walk, std::vector<CodedSize>& sizes) const {
    const Box av1C = Property(item, "av1C");
    if (!av1C.ok || !Has(av1C.body, 4, av1C.end)) return false;
    const size_t from = av1C.body + 4;  // the OBUs follow the four bytes of the configuration
    return Obus(av1C.end - from, walk, sizes, [&](uint64_t at, size_t n, uint8_t* to) {
      if (!Has(from + static_cast<size_t>(at), n, av1C.end)) return false;
      std::memcpy(to, b_.data() + from + at, n);
      return true;
    });
  }
  // The largest picture an AV1 sequence header (an OBU's payload, as many
  // of its bytes as are at hand) lets its frames have, at which dav1d makes
  // them; not ok when it cannot be read that far.
  static CodedSize SequenceHeaderSize(const uint8_t* p, size_t n) {
    size_t bit = 0;
    bool ok = true;
    auto f = [&](int k) {
      uint64_t v = 0;
      for (int i = 0; i < k; ++i, ++bit) {
        if (bit / 8 >= n) ok = false;
        v = v << 1 | (ok ? p[bit / 8] >> (7 - bit % 8) & 1 : 0);
      }
      return v;
    };
    f(3);  // the profile
    f(1);  // a still picture
    if (f(1)) {
      f(5);  // the reduced header's one level
    } else {
      bool decoderModel = false;
      int delayBits = 0;
      if (f(1)) {  // timing information
        f(64);
        if (f(1)) {  // an equal picture interval, of a variable-length code
          int zeros = 0;
          while (ok && f(1) == 0) ++zeros;
          if (zeros < 32) f(zeros);
        }
        decoderModel = f(1);
        if (decoderModel) {
          delayBits = static_cast<int>(f(5)) + 1;
          f(32 + 5 + 5);
        }
      }
      const bool displayDelay = f(1);
      for (uint64_t points = f(5) + 1, i = 0; ok && i < points; ++i) {
        f(12);
        if (f(5) > 7) f(1);
        if (decoderModel && f(1)) f(2 * delayBits + 1);
        if (displayDelay && f(1)) f(4);
      }
    }
    const int widthBits = static_cast<int>(f(4)) + 1, heightBits = static_cast<int>(f(4)) + 1;
    CodedSize size;
    size.width = f(widthBits) + 1;
    size.height = f(heightBits) + 1;
    size.ok = ok;
    return size;
  }
  // The picture a sequence parameter set of `n` bytes (its NAL unit, as
  // many of its bytes as are at hand) codes; not ok when it cannot be read
  // that far.
  static CodedSize SpsSize(const uint8_t* p, size_t n) {
    // The payload without its emulation prevention bytes, after the
    // two-byte NAL unit header.
    std::vector<uint8_t> rbsp;
    for (size_t i = 2, zeros = 0; i < n; ++i) {
      if (zeros >= 2 && p[i] == 3) {
        zeros = 0;
        continue;
      }
      zeros = p[i] == 0 ? zeros + 1 : 0;
      rbsp.push_back(p[i]);
    }
    size_t bit = 0;
    bool ok = true;
    auto u = [&](int n) {
      uint64_t v = 0;
      for (int i = 0; i < n; ++i, ++bit) {
        if (bit / 8 >= rbsp.size()) ok = false;
        v = v << 1 | (ok ? rbsp[bit / 8] >> (7 - bit % 8) & 1 : 0);
      }
      return v;
    };
    auto ue = [&] {
      int zeros = 0;
      while (ok && u(1) == 0) {
        if (++zeros > 32) ok = false;
      }
      return ok ? (uint64_t{1} << zeros) - 1 + u(zeros) : 0;
    };
    u(4);  // video parameter set
    const int subLayers = static_cast<int>(u(3));
    u(1);
    u(96);  // the general profile, tier and level
    std::vector<std::pair<bool, bool>> present;
    for (int i = 0; i < subLayers; ++i) present.emplace_back(u(1), u(1));
    if (subLayers > 0) u(2 * (8 - subLayers));
    for (const auto& [profile, level] : present) u((profile ? 88 : 0) + (level ? 8 : 0));
    ue();  // sequence parameter set
    const uint64_t chroma = ue();
    if (chroma == 3) u(1);
    CodedSize size;
    size.width = ue();
    size.height = ue();
    if (u(1)) {
      const uint64_t sub = chroma == 1 || chroma == 2 ? 2 : 1;
      size.cutWidth = sub * (ue() + ue());
      size.cutHeight = (chroma == 1 ? 2 : 1) * (ue() + ue());
    }
    size.ok = ok;
    return size;
  }
  // A grid's or overlay's descriptor of `tiles` tiles; its length is
  // counted.
  bool Descriptor(const Item& item, bool overlay, size_t tiles, Layout& layout, Walk& walk) const {
    std::vector<std::pair<uint64_t, uint64_t>> pieces;
    uint8_t head[2];
    if (tiles > (size_t{1} << 20) || !Pieces(item, pieces) || !ReadPieces(pieces, 0, 2, head) || head[0] != 0) {
      return false;
    }
    const size_t field = head[1] & 1 ? 4 : 2;
    const size_t sizeAt = overlay ? 10 : 4;
    const size_t length = sizeAt + 2 * field * (overlay ? 1 + tiles : 1);
    std::vector<uint8_t> d(length);
    if (!ReadPieces(pieces, 0, length, d.data())) return false;
    const int n = static_cast<int>(field);
    layout.width = BeOf(&d[sizeAt], n);
    layout.height = BeOf(&d[sizeAt + field], n);
    layout.rows = uint64_t{d[2]} + 1;
    layout.columns = uint64_t{d[3]} + 1;
    auto signedOf = [field](uint64_t v) {
      return field == 4 ? int64_t{int32_t(uint32_t(v))} : int64_t{int16_t(uint16_t(v))};
    };
    for (size_t t = 0; overlay && t < tiles; ++t) {
      const size_t at = sizeAt + 2 * field * (t + 1);
      layout.places.emplace_back(signedOf(BeOf(&d[at], n)), signedOf(BeOf(&d[at + field], n)));
    }
    walk.descriptorBytes += length;
    return true;
  }
  // Whether libheif can make a grid or overlay of these parts soundly: a
  // canvas of the size its size property gives; a grid's tiles all HEVC
  // images of one size that their coded data has (libheif pastes a tile
  // at the size it decodes to, leaving the rest of its cell unwritten), as
  // many as its rows and columns, which cover the canvas; an overlay's
  // tiles each placed inside the canvas.
  static bool Sound(bool grid, const Layout& layout, uint64_t width, uint64_t height,
                    const std::vector<Weight>& parts) {
    if (layout.width == 0 || layout.height == 0 || (width && (width != layout.width || height != layout.height))) {
      return false;
    }
    if (grid) {
      if (parts.size() != layout.rows * layout.columns) return false;
      for (const Weight& part : parts)
        if (!part.exact || part.width != parts[0].width || part.height != parts[0].height) return false;
      return layout.columns * parts[0].width >= layout.width && layout.rows * parts[0].height >= layout.height;
    }
    for (const auto& [x, y] : layout.places)
      if (x < 0 || y < 0 || uint64_t(x) >= layout.width || uint64_t(y) >= layout.height) return false;
    return true;
  }
  Weight Visit(uint32_t id, int depth, Walk& walk) const {
    const auto found = items_.find(id);
    if (found == items_.end() || depth > kMaxDepth || walk.state[id] == 1) return {};
    if (walk.state[id] == 2) return walk.weights[id];
    walk.state[id] = 1;
    const Item& item = found->second;
    // libheif asserts that a derived image's parts are images it knows.
    if (depth > 0 && item.type != Fourcc("hvc1") && item.type != Fourcc("av01") && item.type != Fourcc("grid") &&
        item.type != Fourcc("iovl") && item.type != Fourcc("iden")) {
      return {};
    }
    if (Properties(item, "ispe") > 1) return {};
    const auto [width, height] = Size(item);
    const bool grid = item.type == Fourcc("grid"), overlay = item.type == Fourcc("iovl"),
               identity = item.type == Fourcc("iden");
    Weight w;
    if (!grid && !overlay && !identity) {
      // libde265 makes an HEVC image at the size its sequence parameter
      // set codes, before the conformance window's cut, and dav1d an AV1
      // image at the largest its sequence header allows, whatever the size
      // property says: the image is weighed at the largest of them.
      std::vector<CodedSize> sizes;
      const bool hevc = item.type == Fourcc("hvc1");
      if (hevc && !ConfiguredSizes(item, sizes)) return {};
      if (item.type == Fourcc("av01") && !ConfiguredAv1Sizes(item, walk, sizes)) return {};
      if (!CodedRanges(item, walk, sizes)) return {};
      unsigned __int128 pixels = static_cast<unsigned __int128>(width) * height;
      w.exact = hevc && !sizes.empty();
      for (const CodedSize& s : sizes) {
        if (!s.ok) return {};
        pixels = std::max(pixels, static_cast<unsigned __int128>(s.width) * s.height);
        w.exact = w.exact && ((s.width == width && s.height == height) ||
                              (s.cutWidth <= s.width && s.cutHeight <= s.height &&
                               s.width - s.cutWidth == width && s.height - s.cutHeight == height));
      }
      w.ok = true;
      w.width = width;
      w.height = height;
      w.pixels = Saturated(pixels);
    } else {
      std::vector<Weight> parts;
      for (const uint32_t part : item.parts) {
        parts.push_back(Visit(part, depth + 1, walk));
        if (!parts.back().ok) return {};
      }
      // A derived image is made of at least one image.
      if (parts.empty()) return {};
      if (identity) {
        if (parts.size() != 1) return {};
        w = parts[0];
      } else {
        Layout layout;
        if (!Descriptor(item, overlay, parts.size(), layout, walk) || !Sound(grid, layout, width, height, parts)) {
          return {};
        }
        // The canvas, each derived part's as often as it is decoded, and
        // the largest coded part's picture, which the decoder makes beside
        // the canvas (at the size its sequence parameter sets code) before
        // it is pasted.
        unsigned __int128 pixels = static_cast<unsigned __int128>(layout.width) * layout.height;
        uint64_t largestCoded = 0;
        for (const Weight& part : parts) {
          if (part.derived) pixels += part.pixels;
          else largestCoded = std::max(largestCoded, part.pixels);
        }
        pixels += largestCoded;
        w = {true, true, layout.width, layout.height, Saturated(pixels)};
      }
    }
    walk.state[id] = 2;
    walk.weights[id] = w;
    return w;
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
      } else if (box.type == Fourcc("iinf")) {
        Iinf(box.body, box.end);
      } else if (box.type == Fourcc("iref")) {
        Iref(box.body, box.end);
      } else if (box.type == Fourcc("iprp")) {
        Iprp(box.body, box.end);
      } else if (box.type == Fourcc("idat")) {
        idat_ = box;
      }
      at = box.end;
    }
  }
  // The item types: item information entries of version 2 or 3.
  void Iinf(size_t at, size_t end) {
    if (!Has(at, 4, end)) return;
    const size_t countSize = b_[at] == 0 ? 2 : 4;
    for (at += 4 + countSize; at < end;) {
      const Box box = BoxAt(at, end);
      if (!box.ok) return;
      const int version = Has(box.body, 1, box.end) ? b_[box.body] : 0;
      const size_t idSize = version == 3 ? 4 : 2;
      if (box.type == Fourcc("infe") && version >= 2 && Has(box.body, 4 + idSize + 2 + 4, box.end)) {
        items_[static_cast<uint32_t>(Be(box.body + 4, static_cast<int>(idSize)))].type =
            static_cast<uint32_t>(Be(box.body + 4 + idSize + 2, 4));
      }
      at = box.end;
    }
  }
  // The item properties, by their place (from 1), and the items they
  // belong to.
  void Iprp(size_t at, size_t end) {
    for (; at < end;) {
      const Box box = BoxAt(at, end);
      if (!box.ok) return;
      if (box.type == Fourcc("ipco")) {
        for (size_t p = box.body; p < box.end;) {
          const Box property = BoxAt(p, box.end);
          if (!property.ok) break;
          properties_.push_back(property);
          p = property.end;
        }
      } else if (box.type == Fourcc("ipma") && Has(box.body, 8, box.end)) {
        const int version = b_[box.body];
        const bool wide = b_[box.body + 3] & 1;
        const uint64_t entries = Be(box.body + 4, 4);
        size_t p = box.body + 8;
        const size_t idSize = version < 1 ? 2 : 4;
        for (uint64_t e = 0; e < entries && Has(p, idSize + 1, box.end); ++e) {
          std::vector<uint64_t>& properties =
              items_[static_cast<uint32_t>(Be(p, static_cast<int>(idSize)))].properties;
          const uint64_t count = b_[p + idSize];
          p += idSize + 1;
          for (uint64_t k = 0; k < count && Has(p, wide ? 2 : 1, box.end); ++k) {
            properties.push_back(wide ? Be(p, 2) & 0x7FFF : b_[p] & 0x7F);
            p += wide ? 2 : 1;
          }
        }
      }
      at = box.end;
    }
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
      std::vector<Extent>& extents = items_[static_cast<uint32_t>(Be(at, idSize))].extents;
      at += static_cast<size_t>(idSize);
      Extent e;
      if (version >= 1) {
        e.method = static_cast<int>(Be(at, 2) & 15);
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
        if (e.method == 0 && (e.offset < base || e.offset >= fileBytes_)) continue;
        if (e.method == 0 && (e.length == 0 || e.length > fileBytes_ - e.offset)) e.length = fileBytes_ - e.offset;
        extents.push_back(e);
      }
    }
  }
  void Iref(size_t at, size_t end) {
    if (!Has(at, 4, end)) return;
    const int idSize = b_[at] == 0 ? 2 : 4;
    for (at += 4; at < end;) {
      const Box box = BoxAt(at, end);
      if (!box.ok) {
        damagedReferences_ = true;
        return;
      }
      if (box.type == Fourcc("dimg") && Has(box.body, static_cast<size_t>(idSize + 2), box.end)) {
        std::vector<uint32_t>& parts = items_[static_cast<uint32_t>(Be(box.body, idSize))].parts;
        const uint64_t count = Be(box.body + static_cast<size_t>(idSize), 2);
        size_t p = box.body + static_cast<size_t>(idSize) + 2;
        for (uint64_t k = 0; k < count && Has(p, static_cast<size_t>(idSize), box.end); ++k, p += static_cast<size_t>(idSize)) {
          parts.push_back(static_cast<uint32_t>(Be(p, idSize)));
        }
      }
      at = box.end;
    }
  }

  std::vector<uint8_t> b_;
  uint64_t metaAt_ = 0, fileBytes_ = 0;
  ReadAt read_;
  uint32_t primary_ = 0;
  bool damagedReferences_ = false;
  Box idat_;
  std::map<uint32_t, Item> items_;
  std::vector<Box> properties_;  // by property index - 1
};

// HEVC codes flat areas in far less than a bit a pixel, so a picture of up
// to 4096 × 4096 opens whatever its data; beyond, each coded byte (each
// byte of the file counted once) holds no more than 4096 pixels, so that a
// few kB shared by many grid tiles make no picture of gigabytes.
constexpr uint64_t kHeifFreePixels = uint64_t{4096} * 4096;
constexpr uint64_t kHeifPixelsPerByte = 4096;

// The largest meta box the import takes: the file's index, whose largest
// real part is a colour profile of a few MB. libheif reads every property
// in it whenever it opens the file (a profile at a few MB a second, and
// the import opens the file twice), used or not.
constexpr uint64_t kMaxHeifMetaBytes = uint64_t{4} << 20;

// Whether the primary image's coded data can hold the canvases its
// decoding makes, and width × height pixels when width is 0 or more;
// false for a file whose derived images the import refuses, or whose meta
// box is larger than kMaxHeifMetaBytes.
bool HeifDataFits(int descriptor, int64_t width, int64_t height) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(OpenStream(descriptor), fclose);
  const int64_t size = FileBytes(descriptor);
  if (!file || size < 0) return false;
  const uint64_t fileBytes = static_cast<uint64_t>(size);
  // The top-level boxes up to the meta box, whose body is read whole (it
  // is the file's index, a small part of it).
  std::vector<uint8_t> meta;
  uint64_t metaAt = 0;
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
      if (size - body > kMaxHeifMetaBytes) return false;
      meta.resize(static_cast<size_t>(size - body));
      metaAt = at + body;
      if (fread(meta.data(), 1, meta.size(), file.get()) != meta.size()) return false;
      break;
    }
    at += size;
  }
  const int fd = fileno(file.get());
  const HeifItems items(std::move(meta), metaAt, fileBytes, [fd, fileBytes](uint64_t at, size_t n, uint8_t* to) {
    if (at > fileBytes || n > fileBytes - at) return false;
    for (size_t done = 0; done < n;) {
      const ssize_t got = pread(fd, to + done, n - done, static_cast<off_t>(at + done));
      if (got <= 0) return false;
      done += static_cast<size_t>(got);
    }
    return true;
  });
  uint64_t pixels = 0, bytes = 0;
  if (!items.Weigh(pixels, bytes)) return false;
  using Wide = unsigned __int128;
  const Wide asked = width < 0 ? 0 : static_cast<Wide>(width) * static_cast<uint64_t>(height);
  return std::max<Wide>(pixels, asked) <= kHeifFreePixels + static_cast<Wide>(bytes) * kHeifPixelsPerByte;
}

bool HeifImageOf(int descriptor, DecodedImage* out, int64_t& width, int64_t& height, const SizeSeen& sized) {
  // The library reads every item of the file on opening it; a file whose
  // canvases its coded data cannot hold, or whose derived images the
  // import refuses, goes no further.
  if (!HeifDataFits(descriptor, -1, -1)) return false;
  HeifContext h;
  if (!h.Open(descriptor)) return false;
  width = heif_image_handle_get_width(h.handle);
  height = heif_image_handle_get_height(h.handle);
  if (!CheckImageDimensions(width, height)) return false;
  if (!out) return true;
  if (sized && !sized(width, height)) return false;
  // The coded data must be able to hold the picture the library found
  // before the decoder makes it.
  if (!HeifDataFits(descriptor, width, height)) return false;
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
  auto hasSize = [&](heif_channel channel) {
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
      if (!p.data || !hasSize(channels[c]) || p.bits < 8 || p.bits > 16 || p.stride < width * bytes) return false;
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
    if (!plane || !hasSize(heif_channel_interleaved) || stride < width * 3) return false;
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

}  // namespace

bool HeifImage(int descriptor, DecodedImage* out, int64_t& width, int64_t& height, const SizeSeen& sized) {
  const bool ok = HeifImageOf(descriptor, out, width, height, sized);
  // What the decoder freed while it worked (its own picture and buffers,
  // the context) goes back to the system before the caller's picture is
  // made beside what it kept, instead of staying resident in the heap.
  if (out) malloc_trim(0);
  return ok;
}

}  // namespace image
