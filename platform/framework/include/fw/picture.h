// Picture: an image in memory with its own graphics, a transparency per
// pixel, a resolution and a scale factor; pictures read from files and from
// the installed resources by name, at 1×, 2× and 3×.
//
// A Picture is held by reference: copies share one image, so drawing through
// one copy's graphics shows in all. A default-made Picture is nil; every
// operation on it but IsNil raises NilObjectException.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/files.h"

namespace fw {

class Graphics;

class Picture {
 public:
  Picture() = default;  // nil
  // A picture of width × height pixels at scale 1 and 72 pixels per inch.
  // Depth 32 has a transparency per pixel and starts fully transparent;
  // depth 24 is opaque and starts white. InvalidArgumentException for a
  // negative size or another depth.
  Picture(int width, int height, int depth = 32);
  // A picture for drawing width × height points at `scaleFactor` pixels per
  // point (the pixel size rounded up; 72 × scale pixels per inch); its
  // graphics draws in points.
  static Picture ForScale(double width, double height, double scaleFactor, int depth = 32);
  // A picture made of representations of one image at several scales (each
  // with its own scale factor), smallest scale first. Its own size, depth and
  // pixels are those of its first representation; it has no graphics.
  static Picture FromRepresentations(std::vector<Picture> representations);

  // Reads a JPEG, PNG or TIFF file. IOException when it cannot be read,
  // UnsupportedFormatException when its content does not decode as a picture.
  static Picture Open(const FolderItem& file);
  // Writes the picture as PNG (atomically); IOException on failure.
  void SaveAsPNG(const FolderItem& file) const;
  // The picture encoded as PNG in memory; IOException when it cannot be
  // encoded (a nil picture, an empty one). `quality` trades size for speed:
  // 0 the smallest file, 100 the fastest; -1 the encoder's default. Safe on
  // any thread while nothing draws into the picture.
  std::string PNGData(int quality = -1) const;

  bool IsNil() const { return !d_; }
  explicit operator bool() const { return static_cast<bool>(d_); }
  bool SameObject(const Picture& other) const { return d_ == other.d_; }

  int Width() const;   // pixels
  int Height() const;  // pixels
  int Depth() const;   // 32 or 24
  double ScaleFactor() const;  // pixels per point
  double HorizontalResolution() const;  // pixels per inch
  double VerticalResolution() const;
  void SetResolution(double horizontal, double vertical);  // InvalidArgumentException unless positive

  // The picture's drawing surface, in points (pixels / scale factor). The
  // same object every time. UnsupportedOperationException for a picture of
  // several representations.
  Graphics& GetGraphics();

  // Pixels; OutOfBoundsException outside the picture. The colour's alpha is
  // the pixel's transparency (always 0 at depth 24).
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);

  // The transparency as a grey picture of the same size (depth 24): 0 where
  // the pixel is opaque, 255 where it is fully transparent.
  Picture Mask() const;
  // Sets each pixel's transparency from the grey level of the mask there
  // (white transparent, black opaque); the mask is scaled to the picture's
  // size when it differs. A picture of depth 24 becomes depth 32.
  void ApplyMask(const Picture& mask);

  // A new picture like this one (size, depth, scale, resolution,
  // transparency, every representation) with each colour channel moved
  // linearly towards white by amount / 255 of its distance (amount > 0) or
  // towards black (amount < 0): c + (255 - c) * amount / 255, or
  // c * (255 + amount) / 255. The amount is limited to -255 ... 255.
  Picture ChangeBrightnessLinear(double amount) const;

  // A picture with its own copy of the pixels (size, depth, scale,
  // resolution and transparency alike); the first representation's for a
  // picture of several.
  Picture Clone() const;
  // The pixels as 8-bit red, green, blue, rows top first and without
  // padding; transparency is dropped (the colour as stored, over black).
  std::vector<uint8_t> RGB8Pixels() const;
  // An opaque picture (depth 24, scale 1, 72 pixels per inch) of such
  // pixels; InvalidArgumentException when their count is not w × h × 3.
  static Picture FromRGB8Pixels(int width, int height, const std::vector<uint8_t>& rgb);

  // The representations (one for a plain picture: itself).
  std::vector<Picture> Representations() const;
  // The representation to draw width × height points at scaleFactor pixels
  // per point: the smallest that covers that many pixels, else the largest.
  Picture BestRepresentation(double width, double height, double scaleFactor) const;

  struct Data;

 private:
  friend struct PictureAccess;
  explicit Picture(std::shared_ptr<Data> d) : d_(std::move(d)) {}
  std::shared_ptr<Data> d_;
};

// The picture named `name` among the installed resources
// (GetSpecialFolder(Resources)): "name.png" (or .jpg, .jpeg, .tif, .tiff)
// with "name@2x" and "name@3x" files of the same kind as its 2× and 3×
// representations, or the file itself when the name carries its extension.
// A nil Picture when there is none. InvalidArgumentException for an empty
// name or one holding "/", "\" or ".."; the errors of Picture::Open when a
// file is there but does not decode.
Picture PictureOpenFromApp(const std::string& name);

}  // namespace fw
