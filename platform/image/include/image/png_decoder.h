// Row-by-row PNG decoding over libpng: every colour type and bit depth comes
// out as rows of four-byte R, G, B, A pixels (palettes and grey expanded,
// 16-bit samples scaled to 8, an opaque alpha added where the file has
// none), one row of memory at a time. Interlaced files are delivered pass by
// pass, each pass's pixels merged into a row the caller keeps. Errors inside
// the library end decoding and are reported as values; nothing is thrown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace image {

class PngDecoder {
 public:
  PngDecoder();
  ~PngDecoder();
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  // Opens the file and reads its header; false when it is not a readable
  // PNG. A decoder may be opened again for another file.
  bool Open(const std::string& path);
  // The same over an open file, read from its start (the descriptor stays
  // the caller's).
  bool Open(int descriptor);
  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }
  // Whether the image data the file carries can hold the pixels its header
  // declares: Deflate expands a byte to at most 1032, so image data smaller
  // than the declared samples / 1032 ends before them.
  bool DataFits() const { return dataFits_; }
  // The number of passes over the rows: 1, or 7 for an interlaced file.
  int Passes() const { return passes_; }
  // The next row of a file of one pass, Width() × 4 bytes, valid until the
  // next call; nullptr when the data is damaged or ends, or every row was
  // read.
  const uint8_t* ReadRow();
  // The next row of the current pass (rows go 0 … Height() − 1 in every
  // pass), its pixels of that pass written into `row` (Width() × 4 bytes)
  // and the others left; false when the data is damaged or ends.
  bool MergePassRow(uint8_t* row);
  // Closes the file; safe to call more than once.
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
  int64_t width_ = 0, height_ = 0, nextRow_ = 0;
  int passes_ = 1;
  bool dataFits_ = false;
};

}  // namespace image
