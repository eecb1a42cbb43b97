/*
 * Gives each sensor operation its answer for the case that no device is there, and holds the text
 * copying that the drivers share. The constructor allocates zeroed stores and clears the
 * calibration flags; the destructor frees the stores. Readings without a device carry a fixed
 * marker value and a negative result code of their own, so a caller can tell which default
 * answered.
 */
#include "Vomerix.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bridge/RBAccess.h"

namespace {

// The store must exist; a failed allocation stops the process naming it.
template <class T>
T* NewStore(const char* name) {
  // The parentheses zero the entries. Because a failure aborts below, the constructor can use the
  // result without a null test.
  T* store = new (std::nothrow) T[Vomerix::kTestDataEntries]();
  if (!store) {
    std::fprintf(stderr, "Vomerix: assertion failed: %s could not be allocated\n", name);
    std::abort();
  }
  return store;
}

// Bytes in the UTF-8 sequence that starts with `lead` (1 for anything that
// is not a lead byte of a longer sequence).
size_t SequenceLength(unsigned char lead) {
  // 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4; continuation bytes and 0xF8 upwards give 1.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

constexpr double kNoReading = 123.0;

}  // namespace

void CopySensorText(char* buffer, size_t capacity, const char* text, size_t limit) {
  if (!buffer || capacity == 0) return;
  size_t n = 0;
  if (text) {
    while (n < limit && text[n] != '\0') ++n;
  }
  // Reaching the limit counts as a cut because a fixed-width field may stop inside a character.
  // With limit 4 and the bytes 'a', 'b', 0xE2, 0x82, the scan below steps back to index 2, finds
  // that a three-byte character needs 5 bytes, and keeps n = 2. A text ended by its own NUL is
  // left whole if it fits.
  const bool cut = n > capacity - 1 || (n == limit && text && limit > 0);
  if (n > capacity - 1) n = capacity - 1;
  if (cut && n > 0) {
    // Find where the last character starts; drop it when it does not end
    // within the n bytes kept.
    size_t start = n - 1;
    size_t back = 0;
    // A UTF-8 character has at most three continuation bytes, so a longer run is not valid text
    // and is kept as it is.
    while (start > 0 && back < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
      ++back;
    }
    unsigned char lead = static_cast<unsigned char>(text[start]);
    if (lead >= 0xC0 && start + SequenceLength(lead) > n) n = start;
  }
  if (n > 0) std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}

void WriteUsbPortName(char* name) { CopySensorText(name, kSensorTextSize, "USB"); }

Vomerix::Vomerix() {
  mColor = NewStore<RGBColour>("mColor");
  mReading = NewStore<xyzColor>("mReading");
  mReadingType = NewStore<int32_t>("mReadingType");
  // The base version: a constructor does not reach a subclass's override.
  ResetCalibration(0);
}

Vomerix::~Vomerix() {
  // Called while the stores still exist.
  WriteTestData();
  delete[] mColor;
  delete[] mReading;
  delete[] mReadingType;
}

short Vomerix::DeviceIsPresent() { return mPresent; }

bool Vomerix::IsDisplayTypeSupported(int) { return false; }

long Vomerix::Release() {
  mPresent = 0;
  return kSensorNoDevice;
}

long Vomerix::Initialize(int, int) {
  mPresent = 0;
  return kSensorNoDevice;
}

void Vomerix::ResetCalibration(int) {
  mAttached = 0;
  mNeedsBlackCalibration = 0;
  mNeedsDetectFrequency = 0;
}

long Vomerix::DoDetectFrequency() { return 0; }

long Vomerix::DoBlackCalibration() { return 0; }

long Vomerix::SetSampleTime(short) { return 0; }

// The qualified name bypasses virtual dispatch: a driver that overrides only the version with a
// duration is not reached from here.
long Vomerix::ReadXYZ(xyzColor* color, int, int) { return Vomerix::ReadXYZ(50, color, 0, 0); }

long Vomerix::SetLED(unsigned char, unsigned short) { return 0; }

long Vomerix::ReadXYZ(int, xyzColor* color, int, int) {
  if (color) *color = xyzColor{kNoReading, kNoReading, kNoReading};
  return kSensorBaseReadXYZ;
}

long Vomerix::ReadLuminance(double* luminance) {
  xyzColor color{0, 0, 0};
  // This call is virtual, so a driver's own reading supplies Y. The value is stored whatever the
  // result: without a driver the caller gets 123 and kSensorBaseReadXYZ.
  long result = ReadXYZ(&color, 0, 0);
  if (luminance) *luminance = color.Y;
  return result;
}

long Vomerix::ReadXYZAdaptive(xyzColor* color) {
  if (color) *color = xyzColor{kNoReading, kNoReading, kNoReading};
  return kSensorBaseReadAdaptive;
}

long Vomerix::GetSensorType() { return kNoSensor; }

long Vomerix::GetSensorPort() { return 0; }

long Vomerix::GetVersion_() { return 0; }

long Vomerix::GetParam(CS_Param*) { return kSensorBaseParam; }

long Vomerix::SetParam(CS_Param*) { return kSensorBaseParam; }

long Vomerix::GetFlags(int, void*) { return 0; }

long Vomerix::GetDeviceFlags(unsigned long* flags) {
  if (flags) *flags = 0;
  return 0;
}

long Vomerix::GetDeviceInformation(char* version, char* serial) {
  CopySensorText(version, kSensorTextSize, "???");
  CopySensorText(serial, kSensorTextSize, "???");
  return 0;
}

uint32_t Vomerix::GetPortType() { return 'X' | ('X' << 8) | ('X' << 16) | (uint32_t{'X'} << 24); }

void Vomerix::GetPortName(char* name) { CopySensorText(name, kSensorTextSize, "???"); }

long Vomerix::ReadAmbientLight(xyzColor* color) {
  if (color) *color = xyzColor{kNoReading, kNoReading, kNoReading};
  return kSensorBaseAmbient;
}

void Vomerix::SetColor(const RGBColour* color) {
  // Null keeps the previous colour.
  if (color) mPatchColor = *color;
}

void Vomerix::AddXYZ(xyzColor*) {}

double Vomerix::AddLuminance(double luminance) { return luminance; }

void Vomerix::ReadTestData(const char*) {}

void Vomerix::WriteTestData() {}

// The leading :: in the call below selects the global function; without it this method would call
// itself.
void Vomerix::DisplayError(const char* message, unsigned err, const char* file, int line, unsigned char fatal,
                           unsigned infoID) {
  if (!message || !file) return;
  ::DisplayError(message, err, file, line, fatal, infoID);
}

void Vomerix::DisplayStrError(int id, unsigned err, const char* file, int line, unsigned char fatal,
                              unsigned infoID) {
  if (!file) return;
  ::DisplayStrError(id, err, file, line, fatal, infoID);
}
