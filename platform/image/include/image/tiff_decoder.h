// Band-by-band TIFF decoding over libtiff: rows [top, top + count) of the
// first image as 8-bit RGBA, four bytes a pixel (16-bit samples reduced to
// 8, images without alpha given 255), in the order the file stores them.
// Strips are decoded a scan line at a time, so that memory follows the band
// being read, not the picture (JBIG, which decodes whole strips only, a
// strip at a time, once the size its data declares is found to be the
// strip's); tiles and the layouts only libtiff's RGBA
// reader converts go through it one strip or tile at a time. Data that ends
// before the rows it declares is a failure, whichever scheme reports it:
// the decoders' warnings while pixels are read ("Premature EOF", "premature
// end of data segment") fail the band instead of leaving blank rows, and
// arithmetic-coded JPEG strips must carry their rows before their marker.
// For the schemes whose bytes set no bound on what they decode to (CCITT,
// JBIG, old-style JPEG, ZSTD, LZMA, WebP, ...), the first band reads the
// whole data once through, a row or a strip at a time, so that a caller
// that waits for the first band before it makes room for the picture makes
// none for data that ends early.
// Every band delivered is reported to the band seam of image/bands.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace image {

class TiffDecoder {
 public:
  TiffDecoder();
  ~TiffDecoder();
  TiffDecoder(const TiffDecoder&) = delete;
  TiffDecoder& operator=(const TiffDecoder&) = delete;

  // Opens the file and reads its first directory; false when it is no TIFF
  // libtiff reads, or one whose pixels it cannot convert.
  bool Open(const std::string& path);
  // The same over an open file, read from its start (the descriptor stays
  // the caller's).
  bool Open(int descriptor);
  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }

  // Rows [top, top + count) as RGBA into `rows` (count × Width() × 4
  // bytes); false when the rows lie outside the image or do not decode.
  // `rows` grows with the rows decoded, never ahead of them.
  bool ReadBand(int64_t top, int64_t count, std::vector<uint8_t>& rows);
  // Called while the first band reads the whole data once through (the
  // schemes whose bytes set no bound) with the rows of it read so far:
  // growing, about every hundredth of the height and at the last row, so a
  // hundred or so times at most; never for the other schemes.
  void SetCheckProgress(std::function<void(int64_t rows)> progress);
  // The decoder's last error in words ("" when none).
  const std::string& ErrorText() const;
  // Whether the last failure was a buffer the layout needs (a scan line,
  // strip, tile or band) past what the decoder may hold for the picture.
  bool TooLarge() const;
  // Releases the file; safe to call more than once.
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
  int64_t width_ = 0, height_ = 0;
};

}  // namespace image
