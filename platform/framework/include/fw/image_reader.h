// Pixel decoding of image files through the framework's readers (PNG, TIFF
// and the rest Qt's image plug-ins read), handed over as 8-bit rows in
// bands [top, top + count), top row first: RGBA, four bytes per pixel
// (16-bit samples reduced to 8 by the reader's own conversion; images
// without alpha given alpha 255). These readers cannot decode part of a
// file, so the first band decodes the whole image and later bands are
// served from it. Every band delivered is reported to the band seam of
// image/bands.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class ImageReader {
 public:
  ImageReader();
  ~ImageReader();
  ImageReader(const ImageReader&) = delete;
  ImageReader& operator=(const ImageReader&) = delete;

  // Opens the file and reads its header; false when no reader takes it.
  // `format` names the reader ("png", "tiff"); empty lets the content decide.
  bool Open(const std::string& path, const std::string& format = "");
  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }

  // Rows [top, top + count) as RGBA into `rows` (count × Width() × 4
  // bytes); false when the file cannot be decoded or the rows lie outside
  // the image.
  bool ReadBand(int64_t top, int64_t count, std::vector<uint8_t>& rows);
  // The reader's last error in words ("" when none).
  const std::string& ErrorText() const { return error_; }
  // Releases the file and the decoded image.
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string path_, format_, error_;
  int64_t width_ = 0, height_ = 0;
};

}  // namespace fw
