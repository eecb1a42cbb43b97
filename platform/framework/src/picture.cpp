// Pictures over QImage: 32-bit pictures are premultiplied ARGB, 24-bit ones
// RGB32. The image is the picture's resolution carrier too (dots per
// metre); the scale factor says how many pixels make a point for its
// graphics. Before anything reads the image, the graphics' painter is ended,
// so that a copy of the image never shares memory with a live painter.
#include "fw/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cmath>

#include "fw/exceptions.h"
#include "fw/graphics.h"
#include "graphics_internal.h"

namespace fw {

// The state behind a picture. A single picture uses the image, scale and graphics; one of several
// leaves its image null and holds its pixels in the representations, with the scale copied from
// the first.
struct Picture::Data {
  QImage image;
  double scale = 1;
  // Made by the first GetGraphics and then kept. Declared after the image, it is destroyed before
  // it.
  std::unique_ptr<Graphics> graphics;
  std::vector<Picture> representations;  // set only for a picture of several

  // Ends the painter but keeps the Graphics object, so a reference handed out by GetGraphics still
  // refers to a live object afterwards.
  void Finish() {
    if (graphics) detail::FinishPainting(*graphics);
  }
};

// Gives the free functions of this file a way to a picture's data and its constructor from data.
// Of returns mutable data even for a const picture, which is how const readers can end the
// painter.
struct PictureAccess {
  static Picture Make(std::shared_ptr<Picture::Data> d) { return Picture(std::move(d)); }
  static Picture::Data& Of(const Picture& p) {
    if (!p.d_) throw NilObjectException("the picture is nil");
    return *p.d_;
  }
  // The data holding the pixels: the first representation's for a picture of several.
  static Picture::Data& Pixels(const Picture& p) {
    // One step down is enough, because FromRepresentations refuses nested pictures. The front one
    // has the lowest scale factor, since the list is sorted there.
    Picture::Data& d = Of(p);
    return d.representations.empty() ? d : Of(d.representations.front());
  }
};

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kBaseResolution = 72;

// QImage keeps whole dots per metre, so a resolution is rounded: 72 per inch becomes 2835 per
// metre, which reads back as about 72.009.
void SetDpi(QImage& image, double h, double v) {
  image.setDotsPerMeterX(static_cast<int>(std::lround(h / kMetresPerInch)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(v / kMetresPerInch)));
}

QImage NewImage(int width, int height, int depth) {
  if (width < 0 || height < 0)
    throw InvalidArgumentException("a picture cannot have a negative size (" + std::to_string(width) + " x " +
                                   std::to_string(height) + ")");
  if (depth != 32 && depth != 24)
    throw InvalidArgumentException("a picture's depth is 32 or 24, not " + std::to_string(depth));
  QImage image(width, height, depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  // QImage is also null for a zero width or height, which is allowed here; a null image counts as
  // a failure only when both sides are positive.
  if (width > 0 && height > 0 && image.isNull())
    throw OutOfMemoryException("no memory for a picture of " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels");
  // A new QImage holds uninitialised memory, so it must be filled before use: transparent at depth
  // 32, white at depth 24.
  image.fill(depth == 32 ? Qt::transparent : Qt::white);
  return image;
}

// Takes the image as it is, without converting it. Callers pass one of the two 32-bit formats,
// which Mask relies on when it reads scan lines as QRgb.
Picture FromImage(QImage image, double scale) {
  auto d = std::make_shared<Picture::Data>();
  d->image = std::move(image);
  d->scale = scale;
  return PictureAccess::Make(std::move(d));
}

void CheckPixel(const QImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
    throw OutOfBoundsException("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                               ") is outside the picture of " + std::to_string(image.width()) + " x " +
                               std::to_string(image.height()));
}

// Also the search order of PictureOpenFromApp for a name without one of these extensions, so a png
// is preferred to a jpg of the same name.
const char* const kExtensions[] = {"png", "jpg", "jpeg", "tif", "tiff"};

std::string Lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for the negative values that a plain
  // char can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

Picture::Picture(int width, int height, int depth) : Picture(FromImage(NewImage(width, height, depth), 1)) {
  SetDpi(d_->image, kBaseResolution, kBaseResolution);
}

Picture Picture::ForScale(double width, double height, double scaleFactor, int depth) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(scaleFactor > 0) || !std::isfinite(scaleFactor))
    throw InvalidArgumentException("a picture's scale factor must be positive");
  if (!(width >= 0) || !(height >= 0) || !std::isfinite(width) || !std::isfinite(height))
    throw InvalidArgumentException("a picture cannot have a negative size");
  auto pixels = [&](double points) {
    // Rounds up so that a partial pixel is still covered, less a tiny allowance for floating-point
    // error: 100 points at 1.1 multiply to slightly over 110, which would otherwise become 111
    // pixels.
    double p = std::ceil(points * scaleFactor - 1e-9);
    // Checked before the cast, since converting a double beyond the range of int is undefined.
    if (p > 1 << 20) throw OutOfMemoryException("a picture of that size does not fit in memory");
    return static_cast<int>(p);
  };
  Picture p = FromImage(NewImage(pixels(width), pixels(height), depth), scaleFactor);
  // The resolution grows with the scale, so the physical size stays the same: 100 points at scale
  // 2 are 200 pixels at 144 per inch.
  SetDpi(p.d_->image, kBaseResolution * scaleFactor, kBaseResolution * scaleFactor);
  return p;
}

Picture Picture::FromRepresentations(std::vector<Picture> representations) {
  if (representations.empty()) throw InvalidArgumentException("a picture needs at least one representation");
  for (const Picture& r : representations) {
    if (r.IsNil()) throw NilObjectException("a representation of the picture is nil");
    if (!PictureAccess::Of(r).representations.empty())
      throw InvalidArgumentException("a representation cannot itself have several");
  }
  // Lowest scale first, because the front representation supplies the size and pixels of the
  // whole. The sort is stable, so equal scales keep the caller's order.
  std::stable_sort(representations.begin(), representations.end(),
                   [](const Picture& a, const Picture& b) { return a.ScaleFactor() < b.ScaleFactor(); });
  auto d = std::make_shared<Data>();
  d->representations = std::move(representations);
  d->scale = d->representations.front().ScaleFactor();
  return Picture(std::move(d));
}

Picture Picture::Open(const FolderItem& file) {
  // A picture file of a person's may be large; none is a gigabyte.
  std::optional<std::string> bytes = ReadFile(file.Path(), size_t{1} << 30);
  if (!bytes) throw IOException("the picture file " + file.Path() + " cannot be read");
  QByteArray data = QByteArray::fromStdString(*bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Applies the orientation stored in the file, so width and height can be swapped against the
  // stored pixels.
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull())
    throw UnsupportedFormatException("the file " + file.Path() + " does not decode as a picture (" +
                                     reader.errorString().toStdString() + ")");
  double h = image.dotsPerMeterX() * kMetresPerInch, v = image.dotsPerMeterY() * kMetresPerInch;
  // The scale is 1 whatever resolution the file states; PictureOpenFromApp sets another one
  // afterwards from the file name.
  Picture p = detail::PictureFromImage(image, 1);
  if (!(h > 0) || !(v > 0)) SetDpi(p.d_->image, kBaseResolution, kBaseResolution);
  return p;
}

std::string Picture::PNGData(int quality) const {
  if (!d_) throw IOException("a nil picture cannot be encoded as PNG");
  QImage& image = detail::ImageOf(*this);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // A negative quality leaves the writer's default in place; values above 100 count as 100.
  if (quality >= 0) writer.setQuality(std::min(quality, 100));
  if (!writer.write(image))
    throw IOException("the picture could not be encoded as PNG: " + writer.errorString().toStdString());
  return data.toStdString();
}

// The encoding is complete before the file is touched, so a failure to encode leaves an existing
// file as it was.
void Picture::SaveAsPNG(const FolderItem& file) const { WriteFileAtomically(file.Path(), PNGData()); }

// Sizes are in pixels, not points. For a picture of several they are those of the lowest scale.
int Picture::Width() const { return PictureAccess::Pixels(*this).image.width(); }
int Picture::Height() const { return PictureAccess::Pixels(*this).image.height(); }
int Picture::Depth() const { return PictureAccess::Pixels(*this).image.hasAlphaChannel() ? 32 : 24; }
double Picture::ScaleFactor() const { return PictureAccess::Of(*this).scale; }
double Picture::HorizontalResolution() const {
  return PictureAccess::Pixels(*this).image.dotsPerMeterX() * kMetresPerInch;
}
double Picture::VerticalResolution() const {
  return PictureAccess::Pixels(*this).image.dotsPerMeterY() * kMetresPerInch;
}

// Changes the stated resolution only; the pixels and the scale factor stay as they are.
void Picture::SetResolution(double horizontal, double vertical) {
  if (!(horizontal > 0) || !(vertical > 0) || !std::isfinite(horizontal) || !std::isfinite(vertical))
    throw InvalidArgumentException("a picture's resolution must be positive");
  SetDpi(detail::ImageOf(*this), horizontal, vertical);
}

Graphics& Picture::GetGraphics() {
  Data& d = PictureAccess::Of(*this);
  if (!d.representations.empty())
    throw UnsupportedOperationException("a picture of several representations has no graphics of its own");
  if (!d.graphics) d.graphics = detail::MakeGraphics(d.image, d.scale);
  return *d.graphics;
}

Color Picture::Pixel(int x, int y) const {
  const QImage& image = detail::ImageOf(*this);
  CheckPixel(image, x, y);
  QColor c = image.pixelColor(x, y);
  // Color's alpha counts transparency, the reverse of Qt's: 0 is opaque and 255 fully transparent,
  // so a Qt alpha of 64 is returned as 191.
  return Color{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()),
               static_cast<uint8_t>(image.hasAlphaChannel() ? 255 - c.alpha() : 0)};
}

void Picture::SetPixel(int x, int y, Color color) {
  QImage& image = detail::ImageOf(*this);
  CheckPixel(image, x, y);
  // In the premultiplied format a fully transparent pixel is stored as zeros, so its red, green
  // and blue are not kept.
  image.setPixelColor(x, y, QColor(color.red, color.green, color.blue, 255 - color.alpha));
}

// Returns the transparency as a grey picture, black where opaque and white where transparent,
// which is the meaning ApplyMask reads back. A 24-bit picture gives an all-black mask.
Picture Picture::Mask() const {
  const QImage& image = detail::ImageOf(*this);
  QImage mask(image.size(), QImage::Format_RGB32);
  mask.setDotsPerMeterX(image.dotsPerMeterX());
  mask.setDotsPerMeterY(image.dotsPerMeterY());
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    QRgb* dst = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      int t = image.hasAlphaChannel() ? 255 - qAlpha(src[x]) : 0;
      dst[x] = qRgb(t, t, t);
    }
  }
  return FromImage(std::move(mask), ScaleFactor());
}

void Picture::ApplyMask(const Picture& mask) {
  if (mask.IsNil()) throw NilObjectException("ApplyMask was given no mask");
  QImage& image = detail::ImageOf(*this);
  QImage m = detail::ImageOf(mask).convertToFormat(QImage::Format_ARGB32);
  // A mask of another size is stretched to the picture's, without keeping its proportions.
  if (m.size() != image.size())
    m = m.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Straight colour lets the alpha be replaced without rescaling the channels by hand; converting
  // back below premultiplies them with the new alpha.
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y) {
    QRgb* px = reinterpret_cast<QRgb*>(result.scanLine(y));
    const QRgb* mp = reinterpret_cast<const QRgb*>(m.constScanLine(y));
    // The mask's grey replaces the old alpha rather than combining with it: black gives 255, white
    // 0, and a grey of 64 gives 191.
    for (int x = 0; x < result.width(); ++x) px[x] = qRgba(qRed(px[x]), qGreen(px[x]), qBlue(px[x]), 255 - qGray(mp[x]));
  }
  // The result has alpha, so a 24-bit picture becomes a 32-bit one.
  image = result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Picture Picture::ChangeBrightnessLinear(double amount) const {
  const Data& d = PictureAccess::Of(*this);
  if (!d.representations.empty()) {
    std::vector<Picture> changed;
    // Each representation is changed by itself, so the new picture keeps the full set of scales.
    for (const Picture& r : d.representations) changed.push_back(r.ChangeBrightnessLinear(amount));
    return FromRepresentations(std::move(changed));
  }
  // An amount that is not finite counts as 0, which changes nothing.
  amount = std::clamp(std::isfinite(amount) ? amount : 0.0, -255.0, 255.0);
  const QImage& source = detail::ImageOf(*this);
  // Worked on straight (not premultiplied) colour, so that transparency
  // does not dim the change.
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  auto channel = [amount](int c) {
    // Moves a channel part of the way to 255 or to 0: for 100, an amount of 51 gives 131 and -51
    // gives 80. The ends of the range give white and black.
    const double v = amount >= 0 ? c + (255 - c) * amount / 255 : c * (255 + amount) / 255;
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
  };
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      line[x] = qRgba(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)), qAlpha(p));
    }
  }
  image = image.convertToFormat(source.format());
  image.setDotsPerMeterX(source.dotsPerMeterX());
  image.setDotsPerMeterY(source.dotsPerMeterY());
  return FromImage(std::move(image), d.scale);
}

// Copies the pixels deeply, without the graphics. From a picture of several it makes a single
// picture of the first representation, with that one's scale.
Picture Picture::Clone() const {
  QImage copy = detail::ImageOf(*this).copy();
  return FromImage(std::move(copy), PictureAccess::Pixels(*this).scale);
}

std::vector<uint8_t> Picture::RGB8Pixels() const {
  const QImage image = detail::ImageOf(*this).convertToFormat(QImage::Format_RGB888);
  const size_t row = static_cast<size_t>(image.width()) * 3;
  std::vector<uint8_t> out(row * static_cast<size_t>(image.height()));
  // Copied row by row because QImage pads scan lines to four bytes: a row 3 pixels wide has 9
  // bytes of colour in a 12-byte line.
  for (int y = 0; y < image.height(); ++y) std::copy_n(image.constScanLine(y), row, out.data() + row * y);
  return out;
}

Picture Picture::FromRGB8Pixels(int width, int height, const std::vector<uint8_t>& rgb) {
  // The sign tests come first, as a negative number cast to size_t would become huge. A 2 x 2
  // picture needs exactly 12 bytes.
  if (width < 0 || height < 0 || rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
    throw InvalidArgumentException("the pixels do not make a picture of " + std::to_string(width) + " x " +
                                   std::to_string(height));
  QImage packed(width, height, QImage::Format_RGB888);
  const size_t row = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) std::copy_n(rgb.data() + row * y, row, packed.scanLine(y));
  QImage image = packed.convertToFormat(QImage::Format_RGB32);
  SetDpi(image, kBaseResolution, kBaseResolution);
  return FromImage(std::move(image), 1);
}

std::vector<Picture> Picture::Representations() const {
  const Data& d = PictureAccess::Of(*this);
  // A single picture is its own representation, so the list is not empty; BestRepresentation
  // relies on that when it takes the last one.
  if (d.representations.empty()) return {*this};
  return d.representations;
}

// Picks the smallest representation that covers the needed pixels, or else the largest. With sizes
// 16, 32 and 48, drawing 16 x 16 points at scale 2 takes 32, and at scale 4 takes 48.
Picture Picture::BestRepresentation(double width, double height, double scaleFactor) const {
  std::vector<Picture> reps = Representations();
  double needW = width * scaleFactor, needH = height * scaleFactor;
  std::vector<Picture> bySize = reps;
  std::stable_sort(bySize.begin(), bySize.end(),
                   [](const Picture& a, const Picture& b) { return a.Width() * 1.0 * a.Height() < b.Width() * 1.0 * b.Height(); });
  for (const Picture& r : bySize)
    if (r.Width() + 1e-6 >= needW && r.Height() + 1e-6 >= needH) return r;
  return bySize.back();
}

Picture PictureOpenFromApp(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos || name.find('\0') != std::string::npos)
    throw InvalidArgumentException("\"" + name + "\" is not a picture resource name");
  FolderItem folder = GetSpecialFolder(SpecialFolder::Resources);

  std::string base = name;
  std::vector<std::string> extensions(std::begin(kExtensions), std::end(kExtensions));
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    std::string ext = Lower(name.substr(dot + 1));
    // Only a known extension is split off: "logo.v2" stays whole and is tried as "logo.v2.png". A
    // known one is kept in the spelling given.
    if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) {
      base = name.substr(0, dot);
      extensions = {name.substr(dot + 1)};
    }
  }
  for (const std::string& ext : extensions) {
    std::vector<Picture> reps;
    for (int scale = 1; scale <= 3; ++scale) {
      FolderItem file = folder.Child(base + (scale == 1 ? "" : "@" + std::to_string(scale) + "x") + "." + ext);
      if (!file.Exists() || file.IsFolder()) continue;
      Picture p = Picture::Open(file);
      // Must be set before FromRepresentations, which sorts by it.
      PictureAccess::Of(p).scale = scale;
      reps.push_back(p);
    }
    // A lone file at scale 1 stays a single picture, so it can have graphics. A lone @2x file goes
    // through FromRepresentations instead.
    if (reps.size() == 1 && reps.front().ScaleFactor() == 1) return reps.front();
    // The first extension with any file settles the search, so representations of different
    // formats are not mixed.
    if (!reps.empty()) return Picture::FromRepresentations(std::move(reps));
  }
  // Nothing found gives a nil picture, not an exception; a file that exists but does not decode
  // makes Open throw.
  return Picture();
}

namespace detail {

// Ends the painter before handing out the image, so pixel access goes through here. The reference
// is to the picture's own image, and writing to it changes the picture.
QImage& ImageOf(const Picture& picture) {
  Picture::Data& d = PictureAccess::Pixels(picture);
  d.Finish();
  return d.image;
}

Picture PictureFromImage(const QImage& image, double scaleFactor) {
  QImage copy = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
  // convertToFormat shares the pixels when the format already matches; detaching gives the picture
  // its own memory.
  copy.detach();
  return FromImage(std::move(copy), scaleFactor > 0 ? scaleFactor : 1);
}

}  // namespace detail

}  // namespace fw
