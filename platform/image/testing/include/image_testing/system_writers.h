// Writes files for the system decoders' tests: a HEIC photograph encoded
// with libheif's HEVC encoder, a minimal uncompressed DNG of a flat sensor
// image whose camera space is linear sRGB, a lossy one of RGB tiles, and a
// HEIC grid or overlay whose tiles share one coded tile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace image_testing {

// False when no HEVC encoder is at hand or the file cannot be written.
bool WriteHeic(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
// The same in a chosen coded layout: the encoder's chroma ("420", "422" or
// "444"), the bits a sample (the pixels' 8 bits widened), or monochrome (the
// green of `rgb`); with `matrix` 0 or more, a colour property (nclx) that
// names these matrix coefficients and range for the coded samples; with
// `alpha` (8 bits), an alpha image of a ramp beside it; with `av1`, coded
// by libheif's AV1 encoder instead (an AVIF); with `profileBytes` not 0, a
// colour property (colr) of an ICC profile of that many bytes (a pattern,
// not read as a profile by the decoders).
struct HeicLayout {
  const char* chroma = "420";
  int bits = 8;
  bool monochrome = false;
  int matrix = -1;
  bool fullRange = true;
  bool alpha = false;
  bool av1 = false;
  size_t profileBytes = 0;
};
bool WriteHeic(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
               const HeicLayout& layout);

// A DNG of width × height sensor sites (an RGGB pattern, 16 bits) whose top
// half holds linear light `top` and bottom half `bottom` (0 to 1) in every
// channel, white level 65535, neutral white balance.
bool WriteDng(const std::string& path, int width, int height, double top, double bottom);

// The same of width × height sensor sites whose site (x, y) holds `site(x,
// y)`, in the 2 × 2 colour pattern `pattern` (0 red, 1 green, 2 blue, 3
// cyan, ...; the first row left to right, then the second), the picture
// turned as TIFF orientation `orientation` says (1: as stored).
struct BayerDng {
  int width = 0, height = 0;
  std::function<uint16_t(int x, int y)> site;
  uint8_t pattern[4] = {0, 1, 1, 2};
  int orientation = 1;
};
bool WriteBayerDng(const std::string& path, const BayerDng& dng);

// A lossy DNG (compression 34892, LinearRaw, 8 bits) of width × height RGB
// pixels `rgb`, in baseline JPEG tiles of tile × tile, `padding` zero bytes
// before the first tile's data; from tile `cutFrom` on (when 0 or more)
// each tile's data is cut to its first third, the next tile's following;
// the picture turned as TIFF orientation `orientation` says.
struct LossyDng {
  int width = 0, height = 0, tile = 256;
  std::vector<uint8_t> rgb;
  size_t padding = 0;
  int cutFrom = -1;
  int orientation = 1;
};
bool WriteLossyDng(const std::string& path, const LossyDng& dng);

// How a decoder configuration (hvcC) is changed: with `width` 0 it is
// kept; otherwise its sequence parameter set is made to code width ×
// height, and with `afterOriginal` the changed one (of the same id) follows
// the encoder's own, which libde265 then replaces with it. With `none` the
// configuration holds no sequence parameter set.
struct SpsCoding {
  uint32_t width = 0, height = 0;
  bool afterOriginal = false, none = false;
};

// An AVIF of one width × height image coded by libheif's AV1 encoder, its
// sequence header (in the item's data, before the frame) made to code a
// picture of codedWidth × codedHeight; with `inConfiguration` it is moved
// into the decoder configuration (av1C) instead, the data keeping none.
struct SequenceHeaderCoding {
  uint32_t codedWidth = 0, codedHeight = 0;
  bool inConfiguration = false;
};
bool WriteAvifCodingOtherSize(const std::string& path, int width, int height, const SequenceHeaderCoding& coding);

// A HEIC whose primary image is a grid of columns × rows tile items of
// tile × tile that all name one extent, the data of one tile coded by
// libheif's HEVC encoder (cut to its first third when `cut`), the grid
// declaring width × height. With `overlay` not empty, the derived image
// is an overlay (iovl) of one tile at each of these places (left, top) on
// a width × height canvas instead. The derived image's size property
// (ispe) says ispeWidth × ispeHeight (0: the descriptor's size), the
// tiles' tileIspe² (0: their coded size); `filler`
// bytes of a filler NAL unit follow the tile's coded data in its extent,
// then `fillerUnits` empty filler NAL units; `descriptorPadding` zero bytes
// follow the descriptor in its own; when
// `wrapped`, the primary item is an identity item (iden) of the same size
// naming the derived one; the tiles' decoder configuration is changed as
// `tileSps` says; with `secondTileIspe`, each tile has a second size
// property after its own, of secondTileIspe².
struct SharedTileGrid {
  int tile = 512, columns = 40, rows = 40, width = 20000, height = 20000;
  bool cut = false;
  std::vector<std::pair<int32_t, int32_t>> overlay = {};
  int ispeWidth = 0, ispeHeight = 0, tileIspe = 0, secondTileIspe = 0;
  size_t filler = 0, fillerUnits = 0, descriptorPadding = 0;
  bool wrapped = false;
  SpsCoding tileSps = {};
};
bool WriteSharedTileHeicGrid(const std::string& path, const SharedTileGrid& grid);

// A HEIC of one width × height coded image as WriteHeic writes it, its
// decoder configuration's sequence parameter set changed as `sps` says.
bool WriteHeicCodingOtherSize(const std::string& path, int width, int height, const SpsCoding& sps);

}  // namespace image_testing
