// The test host: loads libVomerix.so as an application does, binds the
// methods it uses by their declaration texts, runs a virtual world with one
// display and the described colorimeters, and reads back the USB trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "plugin/plugin.h"
#include "sim/sim.h"
#include "sim/usb_device.h"

namespace sensor_test {

struct XYZColor {
  double X, Y, Z;
};

using plugin::Object;
using plugin::Proxy;
using plugin::String;

// The methods of one class (the base class's texts for "Vomerix", the
// drivers' own texts otherwise). IsDisplayTypeSupported is bound for the
// classes that declare it.
struct SensorApi {
  explicit SensorApi(const std::string& className);
  Proxy<long(Object*)> Release, GetSensorType, GetVersion, DoDetectFrequency;
  Proxy<long(Object*, long, long)> Initialize, SetLED;
  Proxy<void(Object*, long)> ResetCalibration;
  Proxy<long(Object*, XYZColor*, long, long)> ReadXYZ;
  Proxy<long(Object*, long, XYZColor*, long, long)> ReadXYZFor;
  Proxy<long(Object*, double*)> ReadLuminance;
  Proxy<long(Object*, long, uint8_t*)> GetFlags;
  Proxy<long(Object*, long*)> GetDeviceFlags;
  Proxy<long(Object*, String**, String**)> GetDeviceInformation;
  Proxy<String*(Object*)> GetPortType;
  Proxy<void(Object*, String**)> GetPortName;
  Proxy<bool(Object*, long)> IsDisplayTypeSupported;
  Proxy<long(Object*)> ReadAmbient;  // drivers only
};

// Members only the base class declares.
struct BaseApi {
  BaseApi();
  Proxy<bool(Object*)> DeviceIsPresent, NeedsDetectFrequency, NeedsBlackCalibration, Attached;
  Proxy<void(Object*, long)> SetAttached;
  Proxy<long(Object*)> DoBlackCalibration, GetSensorPort;
  Proxy<long(Object*, long)> SetSampleTime;
  Proxy<void(Object*, long, long, long)> SetColor;
  Proxy<long(Object*, XYZColor*)> ReadAmbientLight;
};

// Loads the calibration library and then this one, once per process, as the
// applications do (XYZColor comes from the calibration library).
void LoadVomerix();

// One transfer of the trace.
struct Transfer {
  std::string kind;  // "control out", "bulk out", "bulk in"
  std::vector<uint8_t> setup;  // control transfers
  std::vector<uint8_t> data;
  int result = 0;
};

// A raw reading's settings, as sent.
struct Settings {
  int time, gain;
  bool operator==(const Settings&) const = default;
};

class SensorTest : public ::testing::Test {
 protected:
  // Loaded before the fixtures bind their methods.
  SensorTest() { LoadVomerix(); }
  void SetUp() override;
  void TearDown() override;

  // A description with one noise-free display (white at `peak` cd/m², black
  // 0) and the given colorimeters; the screen under every sensor shows
  // `shown`.
  void UseWorld(const nlohmann::json& colorimeters, double lux = 100, double peak = 100);
  // Just the colorimeter entry of a kind with its own keys.
  static nlohmann::json Colorimeter(const std::string& kind, nlohmann::json keys = nlohmann::json::object());

  std::vector<Transfer> Trace() const;
  void ClearTrace() const;
  // The command bytes of the bulk requests in the trace.
  std::vector<int> Commands() const;
  // The requests and replies of one command, payloads only.
  std::vector<std::vector<uint8_t>> Requests(int command) const;
  std::vector<std::vector<uint8_t>> Replies(int command) const;
  // The (time, gain) of each raw reading of this command.
  std::vector<Settings> Readings(int command) const;
  // The 16-bit counts of each reply of this command.
  std::vector<std::vector<uint32_t>> ReplyCounts(int command) const;

  std::shared_ptr<sim::UsbDevice> Device(size_t index = 0) const;

  Object* New(const std::string& className);
  static std::string Text(String* s) { return plugin::ToStdString(s); }

  std::string trace_;
  sim::Rgb8 shown_{255, 255, 255};
  std::vector<Object*> objects_;
};

}  // namespace sensor_test
