// Colour profiles and transforms of the proof windows, over Little CMS 2:
// handles that close what they own, a profile from bytes or a file, its
// name and class, multi-profile and proofing transforms, and 8-bit RGB rows
// converted in place. The gamut alarm colour is process-wide in Little CMS:
// set it on the main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace proofcore {

class Profile {
 public:
  // Nil (nullptr) when the bytes or the file are not a readable profile.
  static std::shared_ptr<Profile> FromBytes(const std::string& bytes);
  static std::shared_ptr<Profile> FromFile(const std::string& path);
  // Little CMS's built-in sRGB profile.
  static std::shared_ptr<Profile> BuiltInSRGB();
  ~Profile();
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  void* Handle() const { return handle_; }  // the cmsHPROFILE
  // The description for no particular language or country; "" when none.
  std::string Name() const;
  // The profile saved to ICC bytes; "" when Little CMS cannot save it.
  std::string Bytes() const;
  // The file the profile was opened from; "" for one made from bytes.
  const std::string& Path() const { return path_; }
  uint32_t DeviceClass() const;  // the header's class signature ('mntr', 'prtr', …)
  uint32_t ColourSpace() const;  // the header's data colour space ('RGB ', 'CMYK', …)
  bool IsTag(uint32_t signature) const;
  // The text of a text tag (such as 'cprt') for no particular language or
  // country, read as a profile's name is (colorsync/profile_name.h: at most
  // a few hundred characters on one line, no more of the tag read than
  // those need); "" with found false when the tag is missing or not of a
  // text type.
  std::string TextTag(uint32_t signature, bool& found) const;
  // Little CMS's pixel format for the profile's colour space at one byte
  // a channel, integer.
  uint32_t Formatter8() const;

 private:
  Profile(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::string path_;
};

using ProfileRef = std::shared_ptr<Profile>;

class Transform {
 public:
  // Nil when a profile is nil, the list is empty or Little CMS refuses.
  static std::shared_ptr<Transform> Multiprofile(const std::vector<ProfileRef>& profiles, uint32_t inputFormat,
                                                 uint32_t outputFormat, uint32_t intent, uint32_t flags);
  static std::shared_ptr<Transform> Proofing(const ProfileRef& input, uint32_t inputFormat, const ProfileRef& output,
                                             uint32_t outputFormat, const ProfileRef& proofing, uint32_t intent,
                                             uint32_t proofingIntent, uint32_t flags);
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  void* Handle() const { return handle_; }  // the cmsHTRANSFORM
  // Converts height rows of width 8-bit RGB pixels, `stride` bytes apart, in
  // place. False (nothing changed) unless both ends are 8-bit RGB.
  bool ApplyRGB8(uint8_t* pixels, int width, int height, size_t stride) const;

 private:
  Transform(void* handle, uint32_t in, uint32_t out) : handle_(handle), input_(in), output_(out) {}
  void* handle_;
  uint32_t input_, output_;
};

using TransformRef = std::shared_ptr<Transform>;

// The alarm colour of gamut checks: each 8-bit component × 256 (so 255
// gives 65280) into the first three codes; the other codes are kept.
// Main thread only.
void SetGamutAlarmColour(int red, int green, int blue);

// How many transforms were created since the process started; tests read
// the difference to see what a rendering rebuilt.
int64_t TransformCreationsForTesting();

// Four ASCII characters as a big-endian signature ("vcgt" → 0x76636774).
constexpr uint32_t Signature(const char (&s)[5]) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
         uint32_t(uint8_t(s[3]));
}

}  // namespace proofcore
