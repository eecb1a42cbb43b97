// Colour spaces from profile bytes: the container checks the layout, Little
// CMS opens the profile and gives its description.
#include "colorsync/color_space.h"

#include <lcms2.h>

#include "files.h"
#include "utf8/utf8.h"

namespace colorsync {

namespace {

constexpr Signature kRGBData = MakeSignature("RGB ");

void QuietErrors(cmsContext, cmsUInt32Number, const char*) {}

// UTF-8 of the wide text Little CMS gives (one code point per wchar_t).
std::string Utf8(const std::wstring& wide) {
  std::string out;
  for (wchar_t w : wide) utf8::Append(out, static_cast<char32_t>(w));
  return out;
}

// The description of the opened profile, its English entry first.
std::string Description(cmsHPROFILE profile) {
  const cmsUInt32Number bytes = cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", nullptr, 0);
  if (bytes < sizeof(wchar_t)) return "";
  std::wstring text(bytes / sizeof(wchar_t), L'\0');
  cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", text.data(), bytes);
  if (const size_t end = text.find(L'\0'); end != std::wstring::npos) text.resize(end);
  return Utf8(text);
}

// The description Little CMS reads from the bytes; false when it cannot
// open them.
bool ReadName(const std::vector<uint8_t>& bytes, std::string* name) {
  cmsContext context = cmsCreateContext(nullptr, nullptr);
  if (!context) return false;
  cmsSetLogErrorHandlerTHR(context, QuietErrors);
  cmsHPROFILE profile =
      cmsOpenProfileFromMemTHR(context, bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
  if (profile) {
    *name = Description(profile);
    cmsCloseProfile(profile);
  }
  cmsDeleteContext(context);
  return profile != nullptr;
}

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
  if (!ReadName(bytes, &data->name)) return Status::kBadTag;
  data->bytes = bytes;
  out->d_ = std::move(data);
  return Status::kOk;
}

Status ColorSpace::FromDisplayProfileFile(const std::string& path, ColorSpace* out) {
  std::vector<uint8_t> bytes;
  if (path.empty() || !detail::ReadWholeFile(path, detail::kMaxProfileFileSize, &bytes)) return Status::kIOError;
  Profile profile;
  if (Status s = Profile::Parse(bytes, &profile); s != Status::kOk) return s;
  if (profile.header().profileClass != kDisplayClass) return Status::kNotDisplayProfile;
  return FromICCData(bytes, out);
}

const std::vector<uint8_t>& ColorSpace::ICCData() const {
  static const std::vector<uint8_t> none;
  return d_ ? d_->bytes : none;
}

const std::string& ColorSpace::Name() const {
  static const std::string none;
  return d_ ? d_->name : none;
}

std::string ColorManagementVersion() {
  const int v = cmsGetEncodedCMMversion();  // 2140 for 2.14
  return "lcms2 " + std::to_string(v / 1000) + "." + std::to_string(v % 1000 / 10);
}

}  // namespace colorsync
