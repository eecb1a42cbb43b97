/*
 * Wraps Little CMS profiles and transforms in reference-held objects that close or delete the
 * library handle in their destructors. The factory functions return null instead of throwing when
 * an input is missing or Little CMS refuses it, so callers test the reference before use. Names
 * and text tags go round the library's own text reading: the raw head of the tag is fetched and
 * handed to the shared profile-name routine. Transforms are built from profiles and then run on
 * 8-bit RGB rows. The gamut alarm colour is state of the library, not of one transform.
 */
#include "proofcore/ColourTransforms.h"

#include <lcms2.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "colorsync/profile_name.h"

namespace proofcore {
namespace {

// Counts attempts, not successes: it goes up after the null checks but before Little CMS is
// called, so a creation the library refuses is counted too.
std::atomic<int64_t> gCreations{0};

}  // namespace

ProfileRef Profile::FromBytes(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  // Little CMS takes its own copy of the block here, so the caller's bytes need not outlive the
  // call.
  cmsHPROFILE h = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
  return h ? ProfileRef(new Profile(h, "")) : nullptr;
}

ProfileRef Profile::FromFile(const std::string& path) {
  if (path.empty()) return nullptr;
  cmsHPROFILE h = cmsOpenProfileFromFile(path.c_str(), "r");
  return h ? ProfileRef(new Profile(h, path)) : nullptr;
}

ProfileRef Profile::BuiltInSRGB() {
  cmsHPROFILE h = cmsCreate_sRGBProfile();
  return h ? ProfileRef(new Profile(h, "")) : nullptr;
}

Profile::~Profile() { cmsCloseProfile(handle_); }

std::string Profile::Bytes() const {
  cmsUInt32Number size = 0;
  // The first call, with no buffer, only asks for the size; the second fills the buffer and may
  // correct the size, hence the resize. A failure in either gives an empty string.
  if (!cmsSaveProfileToMem(handle_, nullptr, &size) || size == 0) return "";
  std::string bytes(size, '\0');
  if (!cmsSaveProfileToMem(handle_, bytes.data(), &size)) return "";
  bytes.resize(size);
  return bytes;
}

namespace {

// A text tag's raw bytes, read from the tag's start no further than its text
// needs as the profile-name routine reads it (Little CMS's own reading would
// decode all of it, however long).
std::vector<uint8_t> TextHead(cmsHPROFILE handle, uint32_t signature) {
  const auto sig = static_cast<cmsTagSignature>(signature);
  // With no buffer the call returns the tag's full size; 0 means there is no such tag to read, and
  // the result is empty.
  const cmsUInt32Number size = cmsReadRawTag(handle, sig, nullptr, 0);
  if (size == 0) return {};
  std::vector<uint8_t> bytes(std::min<size_t>(size, colorsync::kNameHeadBytes));
  bytes.resize(cmsReadRawTag(handle, sig, bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
  // A tag Little CMS has read already is written out again whole, into a
  // buffer that must hold all of it.
  if (bytes.empty()) {
    bytes.resize(size);
    bytes.resize(cmsReadRawTag(handle, sig, bytes.data(), size));
  }
  // The head read so far tells how many bytes the text needs. Only when that exceeds what is in
  // hand is the tag read again, from its start because the raw read takes no offset, and the
  // vector is cut to what was really delivered.
  const uint64_t needed = colorsync::ProfileNameBytes(bytes.data(), bytes.size(), size);
  if (needed > bytes.size()) {
    bytes.resize(static_cast<size_t>(needed));
    bytes.resize(cmsReadRawTag(handle, sig, bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
  }
  return bytes;
}

}  // namespace

std::string Profile::Name() const {
  const std::vector<uint8_t> bytes = TextHead(handle_, colorsync::kDescriptionTag);
  return colorsync::ProfileName(bytes.data(), bytes.size());
}

uint32_t Profile::DeviceClass() const { return cmsGetDeviceClass(handle_); }
uint32_t Profile::ColourSpace() const { return cmsGetColorSpace(handle_); }
bool Profile::IsTag(uint32_t signature) const { return cmsIsTag(handle_, static_cast<cmsTagSignature>(signature)); }

// Here `found` means present and of a text type, so a tag of another type looks like an absent
// one. An empty result with `found` true is a text tag that decoded to nothing.
std::string Profile::TextTag(uint32_t signature, bool& found) const {
  found = false;
  if (!cmsIsTag(handle_, static_cast<cmsTagSignature>(signature))) return "";
  // The types Little CMS reads as text in the text tags; it reads no other
  // type there.
  const std::vector<uint8_t> bytes = TextHead(handle_, signature);
  if (bytes.size() < 4) return "";
  // The tag's type is its first four bytes, most significant first: 64 65 73 63 in hex gives
  // 0x64657363, which is "desc".
  const uint32_t type =
      uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
  found = type == colorsync::MakeSignature("text") || type == colorsync::MakeSignature("desc") ||
          type == colorsync::MakeSignature("mluc");
  return found ? colorsync::ProfileName(bytes.data(), bytes.size()) : "";
}

// One byte per sample, integer. For an RGB profile this equals TYPE_RGB_8, the only format
// ApplyRGB8 accepts.
uint32_t Profile::Formatter8() const { return cmsFormatterForColorspaceOfProfile(handle_, 1, FALSE); }

TransformRef Transform::Multiprofile(const std::vector<ProfileRef>& profiles, uint32_t inputFormat,
                                     uint32_t outputFormat, uint32_t intent, uint32_t flags) {
  if (profiles.empty()) return nullptr;
  std::vector<cmsHPROFILE> handles;
  for (const ProfileRef& p : profiles) {
    // One null profile refuses the whole chain; leaving it out would convert through a different
    // chain without notice. The order of the vector is the order in which colours pass.
    if (!p) return nullptr;
    handles.push_back(p->Handle());
  }
  ++gCreations;
  cmsHTRANSFORM t = cmsCreateMultiprofileTransform(handles.data(), static_cast<cmsUInt32Number>(handles.size()),
                                                   inputFormat, outputFormat, intent, flags);
  return t ? TransformRef(new Transform(t, inputFormat, outputFormat)) : nullptr;
}

TransformRef Transform::Proofing(const ProfileRef& input, uint32_t inputFormat, const ProfileRef& output,
                                 uint32_t outputFormat, const ProfileRef& proofing, uint32_t intent,
                                 uint32_t proofingIntent, uint32_t flags) {
  if (!input || !output || !proofing) return nullptr;
  ++gCreations;
  // Little CMS simulates the proofing profile only if `flags` asks for soft proofing or a gamut
  // check; otherwise it converts straight from input to output.
  cmsHTRANSFORM t = cmsCreateProofingTransform(input->Handle(), inputFormat, output->Handle(), outputFormat,
                                               proofing->Handle(), intent, proofingIntent, flags);
  return t ? TransformRef(new Transform(t, inputFormat, outputFormat)) : nullptr;
}

Transform::~Transform() { cmsDeleteTransform(handle_); }

bool Transform::ApplyRGB8(uint8_t* pixels, int width, int height, size_t stride) const {
  if (input_ != TYPE_RGB_8 || output_ != TYPE_RGB_8 || !pixels || width <= 0 || height <= 0) return false;
  // Three bytes a pixel: a row of 100 pixels needs a stride of at least 300. The pixels are
  // converted in place, and a refused call leaves them untouched.
  if (stride < static_cast<size_t>(width) * 3) return false;
  cmsDoTransformLineStride(handle_, pixels, pixels, static_cast<cmsUInt32Number>(width),
                           static_cast<cmsUInt32Number>(height), static_cast<cmsUInt32Number>(stride),
                           static_cast<cmsUInt32Number>(stride), 0, 0);
  return true;
}

void SetGamutAlarmColour(int red, int green, int blue) {
  cmsUInt16Number codes[cmsMAXCHANNELS];
  // Setting replaces the codes of every channel, so the current ones are read first and those
  // beyond the third survive. Components are expected in 0 to 255 and are scaled to 16 bits: 255
  // becomes 65280.
  cmsGetAlarmCodes(codes);
  codes[0] = static_cast<cmsUInt16Number>(red * 256);
  codes[1] = static_cast<cmsUInt16Number>(green * 256);
  codes[2] = static_cast<cmsUInt16Number>(blue * 256);
  cmsSetAlarmCodes(codes);
}

int64_t TransformCreationsForTesting() { return gCreations.load(); }

}  // namespace proofcore
