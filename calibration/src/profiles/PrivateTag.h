// The private calibration block 'QRPt' that display profiles and target files
// carry: how the display was calibrated and what was measured.
//
// The head (bytes 0-31) and the byte-order field are big-endian; every other
// number is in the byte order of the machine that wrote the block, which the
// byte-order field records (1 little-endian, 2 big-endian).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ColorTypes.h"

class Gamma;

constexpr uint32_t kPrivateTagSignature = 0x51525074;  // 'QRPt'
constexpr size_t kPrivateBlockSize = 8152;
constexpr size_t kPrivateHeadSize = 32;

// Offsets of the block's fields.
namespace qrpt {
constexpr size_t kVersion = 8;
constexpr size_t kFlags = 12;
constexpr size_t kKelvin = 16;
constexpr size_t kBlackWhole = 20;
constexpr size_t kBlackFraction = 22;
constexpr size_t kWhiteWhole = 24;
constexpr size_t kWhiteFraction = 26;
constexpr size_t kDaylight = 28;
constexpr size_t kAppVersion = 72;
constexpr size_t kHostText3 = 76;
constexpr size_t kFixedValues = 108;
constexpr size_t kPrefFileVersion = 156;
constexpr size_t kPrefCamMode = 160;
constexpr size_t kPrefSensorType = 164;
constexpr size_t kPrefSensorPort = 168;
constexpr size_t kSensorVersion = 172;
constexpr size_t kSensorSerial = 204;
constexpr size_t kHostTextWidth = 32;
constexpr size_t kUncStamps = 236;
constexpr size_t kUncCounts = 284;
constexpr size_t kUncRamps = 300;  // red, green, blue, grey: 768 bytes each
constexpr size_t kCorStamps = 3372;
constexpr size_t kCorCounts = 3420;
constexpr size_t kCorRamps = 3436;
constexpr size_t kRampBytes = 64 * 12;
constexpr size_t kTargetGamma = 6508;
constexpr size_t kTargetWhite = 6512;
constexpr size_t kTargetKelvin = 6524;
constexpr size_t kMonitorKind = 6528;
constexpr size_t kTargetBlack = 6532;
constexpr size_t kTargetWhiteLum = 6536;
constexpr size_t kLuminanceMode = 6540;
constexpr size_t kCurveTables = 6544;  // red, green, blue: 256 bytes each
constexpr size_t kGammaOn = 7312;
constexpr size_t kByteOrder = 7316;
constexpr size_t kGrayBalanced = 7320;
constexpr size_t kAmbientLight = 7324;
constexpr size_t kAmbientReading = 7328;
constexpr size_t kTargetName = 7368;
constexpr size_t kCalType = 7624;
constexpr size_t kCurveName = 7628;
constexpr size_t kDisplayName = 7884;
constexpr size_t kNameWidth = 256;
constexpr size_t kUncWhiteTrue = 8140;
}  // namespace qrpt

// Flags of the head.
constexpr uint32_t kHeadKelvin = 0x01;
constexpr uint32_t kHeadBlack = 0x02;
constexpr uint32_t kHeadWhite = 0x04;
constexpr uint32_t kHeadDaylight = 0x08;
constexpr uint32_t kHeadNative = 0x10;

// The private block as held in memory: exactly 8152 bytes.
struct CMColorparType {
  uint8_t bytes[kPrivateBlockSize];
};

// Fills the head (signature, version, flags and the fields they select), all
// big-endian. whitePointKelvin: -1 native, 0 none (the 'wtpt' white), a
// positive colour temperature, or minus a daylight illuminant number. A
// luminance of -1 is left out.
void PutPrivateHead(uint8_t* block, uint32_t version, int32_t whitePointKelvin, double black, double white);

// The whole display-profile block (version 5) for a calibration object and
// the luminances of the profile; records in the object the sensor serial
// number and the display name written.
std::vector<uint8_t> BuildPrivateBlock(Gamma& gamma, double whiteLuminance, double blackLuminance);

// True when every ramp count lies in 0..64 and every text field holds its
// terminator, so that the block can be read without leaving its fields. The
// block is in host order after its head (as written on this machine).
bool PrivateBlockIsUsable(const uint8_t* block);

// Twelve characters "%y%m%d%H%M%S" of a local time; twelve spaces for 0.
void FormatStamp(int64_t time, char out[12]);
// The time of a stamp; 0 for twelve spaces or a stamp that does not parse.
int64_t ParseStamp(const char stamp[12]);
