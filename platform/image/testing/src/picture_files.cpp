/*
 * Encodes 8-bit RGB pictures through Qt in a chosen pixel layout and file format, and reads files
 * back as packed RGB. EncodePicture does the conversion in memory, and SavePicture writes its
 * result to a path. Failure shows as an empty result or false, not as an exception of this code's
 * own.
 */
#include "image_testing/picture_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <fstream>

namespace image_testing {
namespace {

QImage::Format QtFormat(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::kGrey8: return QImage::Format_Grayscale8;
    case PixelLayout::kRGB8: return QImage::Format_RGB888;
    case PixelLayout::kRGBA16: return QImage::Format_RGBA64;
    case PixelLayout::kIndexed8: return QImage::Format_Indexed8;
    case PixelLayout::kRGBX16: return QImage::Format_RGBX64;
    case PixelLayout::kRGBA8: return QImage::Format_RGBA8888;
  }
  return QImage::Format_RGB888;
}

const char* FormatName(FileFormat format) {
  switch (format) {
    case FileFormat::kPNG: return "PNG";
    case FileFormat::kTIFF:
    case FileFormat::kLzwTIFF: return "TIFF";
    case FileFormat::kJPEG: return "JPEG";
  }
  return "PNG";
}

}  // namespace

const char* LayoutName(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::kGrey8: return "grey8";
    case PixelLayout::kRGB8: return "rgb8";
    case PixelLayout::kRGBA16: return "rgba16";
    case PixelLayout::kIndexed8: return "indexed8";
    case PixelLayout::kRGBX16: return "rgbx16";
    case PixelLayout::kRGBA8: return "rgba8";
  }
  return "?";
}

std::string EncodePicture(const RgbPicture& picture, PixelLayout layout, FileFormat format, int quality) {
  // The samples have to fill the picture exactly, three bytes to a pixel. Empty bytes stand for
  // failure here and when the writer refuses, and SavePicture depends on that.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3)
    return {};
  QImage rgb(picture.width, picture.height, QImage::Format_RGB888);
  // Rows are copied one by one because QImage pads each to a multiple of 4 bytes: 5 pixels are 15
  // bytes in a line of 16.
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(picture.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width) * 3,
                static_cast<size_t>(picture.width) * 3, rgb.scanLine(y));
  const QImage stored = rgb.convertToFormat(QtFormat(layout));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, FormatName(format));
  writer.setQuality(quality);
  // Qt's TIFF handler takes 1 as LZW. Both TIFF formats share one name in FormatName, so this
  // setting is all that tells them apart.
  if (format == FileFormat::kLzwTIFF) writer.setCompression(1);
  if (!writer.write(stored)) return {};
  return bytes.toStdString();
}

bool SavePicture(const std::string& path, const RgbPicture& picture, PixelLayout layout, FileFormat format,
                 int quality) {
  const std::string bytes = EncodePicture(picture, layout, format, quality);
  // Checked before the stream opens, so a failed encoding leaves a file already at `path` as it
  // was.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<uint8_t> ReadRgbPixels(const std::string& path) {
  // A file Qt cannot load gives a null image of height 0, and so an empty result.
  const QImage q = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
  std::vector<uint8_t> out;
  for (int y = 0; y < q.height(); ++y) out.insert(out.end(), q.constScanLine(y), q.constScanLine(y) + q.width() * 3);
  return out;
}

}  // namespace image_testing
