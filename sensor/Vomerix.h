// The native base class of every colorimeter driver. A plain Vomerix object
// stands for "no sensor": every operation answers with a default that tells
// the host no device replied. Drivers override the operations their device
// can answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The native record behind the host structure XYZColor.
struct xyzColor {
  double X, Y, Z;
};

struct RGBColour {
  uint16_t red, green, blue;
};

// Parameter block of GetParam/SetParam: a selector and its value; the older
// model's selectors use the further fields.
struct CS_Param {
  int32_t selector;
  int32_t value;
  float floatValue;  // the older model's selector 2 (frame rate)
  int32_t extra[5];
  void* data;        // the older model's readings and colour blocks
};

// Sensor kinds (GetSensorType).
constexpr long kNoSensor = 0;
constexpr long kTavrel5USB = 1;
constexpr long kTavrelXUSB = 2;
constexpr long kTavrelHUSB = 3;

// Result codes of the colorimeter library.
constexpr long kSensorNoError = 0;
constexpr long kSensorNoDevice = 1;  // device absent, or a transaction refused
constexpr long kSensorNotSupported = 0x10002;  // or an argument out of range
constexpr long kSensorSendFailed = 0x10003;
constexpr long kSensorReceiveFailed = 0x10005;
constexpr long kSensorStillSaturated = 0x10016;
constexpr long kSensorBaseReadXYZ = -9898;
constexpr long kSensorBaseReadAdaptive = -8989;
constexpr long kSensorBaseAmbient = -7676;
constexpr long kSensorBaseParam = -43;

// Size of the text buffers the host wrappers hand to GetDeviceInformation and
// GetPortName.
constexpr size_t kSensorTextSize = 256;

// Copies at most `limit` bytes of `text` (less when a NUL comes first) into
// `buffer` of `capacity` bytes, always terminated. A text that does not fit
// is cut before the UTF-8 character that would be split, so the buffer never
// ends inside a character; the same holds when `limit` ends a fixed-width
// field inside a character.
void CopySensorText(char* buffer, size_t capacity, const char* text, size_t limit);
inline void CopySensorText(char* buffer, size_t capacity, std::string_view text) {
  CopySensorText(buffer, capacity, text.data(), text.size());
}

class Vomerix {
 public:
  Vomerix();
  virtual ~Vomerix();
  Vomerix(const Vomerix&) = delete;
  Vomerix& operator=(const Vomerix&) = delete;

  // --- virtual operations, in slot order ----------------------------------------
  virtual short DeviceIsPresent();
  virtual bool IsDisplayTypeSupported(int display);
  virtual long Release();
  virtual long Initialize(int a, int b);
  virtual void ResetCalibration(int calType);
  virtual long DoDetectFrequency();
  virtual long DoBlackCalibration();
  virtual long SetSampleTime(short time);
  virtual long ReadXYZ(xyzColor* color, int display, int method);
  virtual long SetLED(unsigned char mode, unsigned short rate);
  virtual long ReadXYZ(int duration, xyzColor* color, int display, int method);
  virtual long ReadLuminance(double* luminance);
  virtual long ReadXYZAdaptive(xyzColor* color);
  virtual long GetSensorType();
  virtual long GetSensorPort();
  virtual long GetVersion_();
  virtual long GetParam(CS_Param* param);
  virtual long SetParam(CS_Param* param);
  virtual long GetFlags(int selector, void* value);
  virtual long GetDeviceFlags(unsigned long* flags);
  // version and serial are buffers of kSensorTextSize bytes.
  virtual long GetDeviceInformation(char* version, char* serial);
  // A four-character code, the first character in the lowest byte.
  virtual uint32_t GetPortType();
  // name is a buffer of kSensorTextSize bytes.
  virtual void GetPortName(char* name);
  virtual long ReadAmbientLight(xyzColor* color);

  // --- plain members ------------------------------------------------------------
  bool NeedsDetectFrequency() const { return mNeedsDetectFrequency != 0; }
  bool NeedsBlackCalibration() const { return mNeedsBlackCalibration != 0; }
  bool Attached() const { return mAttached != 0; }
  void SetAttached(int a) { mAttached = a; }
  void SetColor(const RGBColour* color);
  const RGBColour& PatchColor() const { return mPatchColor; }

  // Test-data hooks; the stores are never filled in this system.
  void AddXYZ(xyzColor* color);
  double AddLuminance(double luminance);
  void ReadTestData(const char* path);
  void WriteTestData();

  // Error reports through the application's callback object; dropped when no
  // object is registered or it lacks the method.
  static void DisplayError(const char* message, unsigned err, const char* file, int line, unsigned char fatal,
                           unsigned infoID);
  static void DisplayStrError(int id, unsigned err, const char* file, int line, unsigned char fatal,
                              unsigned infoID);

  static constexpr int kTestDataEntries = 128;

 protected:
  int32_t mAttached = 0;
  int16_t mPresent = 0;
  int16_t mNeedsBlackCalibration = 0;
  int16_t mNeedsDetectFrequency = 0;
  RGBColour mPatchColor{};
  RGBColour* mColor = nullptr;
  xyzColor* mReading = nullptr;
  int32_t* mReadingType = nullptr;
  int32_t mReadingCount = 0;
};

// Writes a driver's port name ("USB") into a kSensorTextSize buffer.
void WriteUsbPortName(char* name);
// The four-character code "USB ".
constexpr uint32_t kUsbPortType = 'U' | ('S' << 8) | ('B' << 16) | (uint32_t{' '} << 24);
