// Colour spaces from profile bytes: the container checks the layout, Little
// CMS opens the profile, and the name is read from its description tag.
#include "colorsync/color_space.h"

#include <lcms2.h>

#include "colorsync/profile_name.h"
#include "files.h"

namespace colorsync {

namespace {

// Makes RGB colour spaces from the built-in sRGB profile, given bytes or a display profile's file.
// All three routes end in FromICCData, which fills the shared data that ICCData and Name later
// read.
constexpr Signature kRGBData = MakeSignature("RGB ");

// The first save, without a buffer, only reports the size; the second fills the bytes. A failure
// in either gives an empty vector.
std::vector<uint8_t> BuiltInSRGB() {
  std::vector<uint8_t> bytes;
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsUInt32Number size = 0;
  if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
    bytes.resize(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
  }
  if (profile) cmsCloseProfile(profile);
  return bytes;
}

}  // namespace

ColorSpace ColorSpace::SRGB() {
  // Built once, on the first call; if that fails, every later call returns the same empty space.
  static const ColorSpace srgb = [] {
    ColorSpace space;
    const Status status = FromICCData(BuiltInSRGB(), &space);
    return status == Status::kOk ? space : ColorSpace();
  }();
  return srgb;
}

Status ColorSpace::FromICCData(const std::vector<uint8_t>& bytes, ColorSpace* out) {
  Profile profile;
  if (Status s = Profile::Parse(bytes, &profile); s != Status::kOk) return s;
  if (profile.header().dataColorSpace != kRGBData) return Status::kNotRGB;
  if (Status s = CheckWithLcms(bytes); s != Status::kOk) return s;
  auto data = std::make_shared<Data>();
  data->name = ProfileName(profile, "en", "US");
  data->bytes = bytes;
  // The only write to out, so a failed check leaves the caller's object as it was.
  out->d_ = std::move(data);
  return Status::kOk;
}

Status ColorSpace::FromDisplayProfileFile(const std::string& path, ColorSpace* out) {
  std::vector<uint8_t> bytes;
  if (path.empty() || !detail::ReadWholeFile(path, detail::kMaxProfileFileSize, &bytes)) return Status::kIOError;
  Profile profile;
  if (Status s = Profile::Parse(bytes, &profile); s != Status::kOk) return s;
  // Only this route demands the display class; FromICCData itself checks just for RGB data.
  if (profile.header().profileClass != kDisplayClass) return Status::kNotDisplayProfile;
  return FromICCData(bytes, out);
}

const std::vector<uint8_t>& ColorSpace::ICCData() const {
  // Static, so the returned reference stays valid for a space without data.
  static const std::vector<uint8_t> none;
  return d_ ? d_->bytes : none;
}

const std::string& ColorSpace::Name() const {
  static const std::string none;
  return d_ ? d_->name : none;
}

std::string ColorManagementVersion() {
  const int v = cmsGetEncodedCMMversion();  // 2140 for 2.14
  // The last digit is dropped: 2161 gives 2 and 161 / 10 = 16, so "lcms2 2.16".
  return "lcms2 " + std::to_string(v / 1000) + "." + std::to_string(v % 1000 / 10);
}

}  // namespace colorsync
