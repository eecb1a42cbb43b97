/*
 * Hands out an image file in bands of RGBA rows. Open reads just the size from the header; the
 * first ReadBand decodes the whole image into State, and later bands are copied from there. Close
 * drops both, and Open calls it first, so one reader can serve several files in turn.
 */
#include "fw/image_reader.h"

#include <QImage>
#include <QImageReader>
#include <cstring>

#include "image/bands.h"
#include "image/dimensions.h"

namespace fw {

// `decoded` with a null image means the decoding failed.
struct ImageReader::State {
  QImage image;  // the whole image, decoded on the first band
  bool decoded = false;
};

ImageReader::ImageReader() : state_(std::make_unique<State>()) {}
// Defined here because unique_ptr needs the complete State to delete it.
ImageReader::~ImageReader() = default;

namespace {

void RaiseAllocationLimit() {
  // Qt refuses images above 256 MiB by default; the imports allow what the
  // size check allows.
  QImageReader::setAllocationLimit(static_cast<int>(image::kMaxImageBytes >> 20));
}

}  // namespace

bool ImageReader::Open(const std::string& path, const std::string& format) {
  // After a failed Open the size stays 0 by 0, so ReadBand refuses every band.
  Close();
  RaiseAllocationLimit();
  path_ = path;
  format_ = format;
  QImageReader reader(QString::fromStdString(path), format.empty() ? QByteArray() : QByteArray(format.c_str()));
  if (!reader.canRead()) {
    error_ = reader.errorString().toStdString();
    return false;
  }
  const QSize size = reader.size();
  if (!size.isValid()) {
    error_ = "no image size in the header";
    return false;
  }
  width_ = size.width();
  height_ = size.height();
  return true;
}

bool ImageReader::ReadBand(int64_t top, int64_t count, std::vector<uint8_t>& rows) {
  if (path_.empty() || top < 0 || count <= 0 || top + count > height_) return false;
  State& s = *state_;
  if (!s.decoded) {
    // Set before the attempt, so a failed decoding is not repeated for each band.
    s.decoded = true;
    if (!image::CheckImageDimensions(width_, height_)) {
      error_ = "image size refused";
      return false;
    }
    RaiseAllocationLimit();
    QImageReader reader(QString::fromStdString(path_), format_.empty() ? QByteArray() : QByteArray(format_.c_str()));
    // Applying the stored orientation could swap width and height, which would then differ from
    // the size Open read.
    reader.setAutoTransform(false);
    QImage decoded = reader.read();
    if (decoded.isNull()) {
      error_ = reader.errorString().toStdString();
      return false;
    }
    s.image = decoded.convertToFormat(QImage::Format_RGBA8888);
    if (s.image.width() != width_ || s.image.height() != height_) {
      error_ = "the decoded image is not the size its header gives";
      s.image = QImage();
      return false;
    }
  }
  if (s.image.isNull()) return false;
  // Rows are packed at four bytes a pixel: at a width of 640, row top + 2 starts at byte 5120.
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  rows.resize(rowBytes * static_cast<size_t>(count));
  for (int64_t y = 0; y < count; ++y) {
    std::memcpy(rows.data() + static_cast<size_t>(y) * rowBytes, s.image.constScanLine(static_cast<int>(top + y)),
                rowBytes);
  }
  image::BandDelivered(top, count);
  return true;
}

void ImageReader::Close() {
  state_ = std::make_unique<State>();
  path_.clear();
  error_.clear();
  width_ = height_ = 0;
}

}  // namespace fw
