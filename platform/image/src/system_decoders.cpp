/*
 * Routes HEIF and camera raw pictures to HeifImage or RawImage, for the size alone or the decoded
 * picture. Given just a path, the kind comes from the file name's extension, not its content; the
 * next overload opens the file, and the last picks the decoder for its descriptor. A caller that
 * knows the kind or holds a descriptor enters further down.
 */
#include "image/system_decoders.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "descriptor_file.h"
#include "system_images.h"

namespace image {
namespace {

std::string Extension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory: in a.b/photo the dot is at 1 and the slash
  // at 3, so the result is empty.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = path.substr(dot + 1);
  // Taken as unsigned char because tolower is undefined for the negative values a plain char can
  // hold.
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
}

}  // namespace

bool IsHeifFile(const std::string& path) { return Extension(path) == "heic"; }

bool IsCameraRawFile(const std::string& path) {
  const std::string e = Extension(path);
  return e == "cr2" || e == "cr3" || e == "dng" || e == "nef" || e == "arw";
}

bool SystemImageSize(const std::string& path, int64_t& width, int64_t& height) {
  if (IsHeifFile(path)) return SystemImageSize(path, SystemKind::kHeif, width, height);
  if (IsCameraRawFile(path)) return SystemImageSize(path, SystemKind::kCameraRaw, width, height);
  width = height = 0;
  return false;
}

bool DecodeSystemImage(const std::string& path, DecodedImage& out) {
  if (IsHeifFile(path)) return DecodeSystemImage(path, SystemKind::kHeif, out);
  if (IsCameraRawFile(path)) return DecodeSystemImage(path, SystemKind::kCameraRaw, out);
  out = DecodedImage{};
  return false;
}

bool SystemImageSize(const std::string& path, SystemKind kind, int64_t& width, int64_t& height) {
  // Cleared before the file is opened, so a failed open leaves no earlier size behind.
  width = height = 0;
  return WithFile(path, false, [&](int descriptor) { return SystemImageSize(descriptor, kind, width, height); });
}

bool DecodeSystemImage(const std::string& path, SystemKind kind, DecodedImage& out, const SizeSeen& sized) {
  out = DecodedImage{};
  return WithFile(path, false, [&](int descriptor) { return DecodeSystemImage(descriptor, kind, out, sized); });
}

bool SystemImageSize(int descriptor, SystemKind kind, int64_t& width, int64_t& height) {
  return SystemImageSizeBy(kind == SystemKind::kHeif ? HeifImage : RawImage, descriptor, width, height);
}

bool DecodeSystemImage(int descriptor, SystemKind kind, DecodedImage& out, const SizeSeen& sized) {
  return DecodeSystemImageBy(kind == SystemKind::kHeif ? HeifImage : RawImage, descriptor, out, sized);
}

}  // namespace image
