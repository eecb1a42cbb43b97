// Line-by-line JPEG decoding over libjpeg-turbo: a file is opened, its
// header read, decoding started in one of three output layouts and scan
// lines read one at a time, so that an image of any size passes through one
// row of memory. Errors inside the library end decoding and are reported as
// values; nothing is thrown and nothing is read past the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace image {

enum class JpegOutput {
  kRGB,   // 3 bytes per pixel: R, G, B (grey, RGB and YCbCr files)
  kCMYK,  // 4 bytes per pixel: C, M, Y, K as stored (CMYK and YCCK files)
  kGrey,  // 1 byte per pixel (grey files)
};

// The most scans a JPEG stream may have: progressive encoders write ten or
// so for a colour picture and six for a grey one (cjpeg, libjpeg-turbo's
// and ImageMagick's alike). The library makes a pass over the whole
// picture for each scan, however few its bytes: far more scans than any
// encoder writes take minutes for a file of a megabyte.
constexpr size_t kMaxJpegScans = 1000;

class JpegDecoder {
 public:
  JpegDecoder();
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // Opens the file and reads its header; false when it is not a readable
  // JPEG. A decoder may be opened again for another file.
  bool Open(const std::string& path);
  // The same over an open file, read from its start (the descriptor stays
  // the caller's).
  bool Open(int descriptor);
  // True when the header has the Adobe marker (CMYK is then stored
  // inverted, 255 − ink).
  bool Adobe() const { return adobe_; }
  // After an Open that failed: true when the header read but declares a
  // picture the library does not decode (samples of other than 8 bits, or a
  // height left to a DNL marker, which the file has); Width(), Height() and
  // Components() then give its size, the DNL marker's height for the
  // latter, and ColorSpace() is 0.
  bool Unsupported() const { return unsupported_; }
  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }
  int Components() const { return components_; }
  // The library's colour space (1 grey, 2 RGB, 3 YCbCr, 4 CMYK, 5 YCCK).
  int ColorSpace() const { return colorSpace_; }
  // False when the opened file is too short for the image its header
  // declares: each component's first pass over its blocks (the scan of a
  // sequential file, the first DC scan of a progressive one) spends at
  // least two bits a block (sequential) or one (progressive) under Huffman
  // coding, so a pass of fewer coded bytes (its entropy-coded segment, up
  // to the end marker, nothing after it) cannot be a real picture; a
  // component no scan codes has no data. An arithmetic-coded pass may hold
  // the blocks of 4096 × 4096 samples whatever its bytes, and beyond them
  // 4096 blocks a byte; such a file is decoded once through, a row at a
  // time (several scans a row of blocks at a time), on the first call, and
  // fits when the library never warned that its data ended or is corrupt.
  // A file of more than kMaxJpegScans scans never fits.
  bool DataFits();

  // Starts decoding in `output`; false when the library cannot (a layout
  // the file cannot be converted to, damaged tables).
  bool Start(JpegOutput output);
  // Bytes per pixel of the started output.
  int RowComponents() const { return rowComponents_; }
  // The next scan line, Width() × RowComponents() bytes, valid until the
  // next call; nullptr when decoding failed or every line was read.
  const uint8_t* ReadRow();
  // The number of the next line ReadRow gives.
  int64_t NextRow() const { return nextRow_; }
  // True when the data ended before the image did: the library goes on
  // with filler lines, as it does for a file cut short. Arithmetic-coded
  // data that reaches its marker early has not ended: the coder reads zeros
  // past it, as the encoder left them off.
  bool PrematureEnd() const;
  // True when the data ended inside the file's first scan: for a file of
  // one scan, lines read until then are all the picture there is.
  bool EndedInFirstScan() const;
  // True when the data ended early (PrematureEnd) or the library warned
  // that it is corrupt (a bad code, a marker inside the data): lines read
  // from then on are filler, not the picture.
  bool Damaged() const;
  // Ends decoding and closes the file; safe to call more than once.
  void Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
  int64_t width_ = 0, height_ = 0, nextRow_ = 0;
  int components_ = 0, colorSpace_ = 0, rowComponents_ = 0;
  bool dataFits_ = true, arithmetic_ = false, arithmeticChecked_ = false, unsupported_ = false;
  bool adobe_ = false;
};

// Whether a JPEG stream, after `tables` (an abbreviated stream of its
// tables, as a TIFF keeps them; empty when the stream has its own), is no
// arithmetic-coded one whose scans are too short for its blocks (as
// JpegDecoder::DataFits bounds them) or whose decoding warns that its data
// ended or is corrupt; `arithmetic` tells whether it is arithmetic-coded, in
// any of its scans. Only such streams are decoded, a single scan in one row
// of memory, several a row of blocks at a time: Huffman-coded ones report
// their own end while the pixels are read. False when the header does not
// read.
bool ArithmeticJpegDataLasts(const std::vector<uint8_t>& tables, const std::vector<uint8_t>& data, bool& arithmetic);

}  // namespace image
