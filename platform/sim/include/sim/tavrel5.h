// The virtual older colorimeter (vendor 0x085C, product 0x0500): an EEPROM
// image builder and a device that answers the vendor requests of the real
// one, counts pulses from what the virtual display shows under it and
// carries the ambient-light converter's registers.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/usb_device.h"

namespace sim {

// The contents of the device's EEPROM. Unset areas read 0xFF.
struct Tavrel5Eeprom {
  enum class Checksum { kGood, kBad, kErased };

  uint8_t version = 4;         // hardware version (byte 5)
  uint8_t flags = 0x03;        // hardware flags (byte 6)
  std::array<uint8_t, 8> serial{'0', '0', '0', '0', '0', '0', '0', '1'};
  uint8_t flags2 = 0;          // byte 16
  uint8_t deviceFlags = 0x01;  // byte 17
  uint8_t calibrationGain = 16;      // byte 20 (versions 5, 8)
  uint16_t spectralScale = 50000;    // bytes 21-22, divided by 100,000 on the host
  std::vector<float> quill;          // luminance-only coefficients from byte 25 (4 or 7)
  std::array<int8_t, 16> trims{};    // bytes 41-56: gain 64, 16, 4, 1
  std::array<uint8_t, 16> dark{};    // bytes 170-185: gain 64, 16, 4, 1 (versions 5, 8)
  uint8_t darkDivisor = 1;           // byte 186
  std::vector<float> level1;         // 27 singles at 256 (versions 4, 6)
  std::vector<float> level2;         // 27 singles at 60 or 384; empty: identity
  std::array<float, 7> quillData{};  // versions 4, 6: at 240, 244, 248, 252, 364, 368, 372
  // Raw sensitivity values, channel-major, 41 per channel: 4 channels in
  // tenths (versions 5, 8), 7 in hundredths (7: big-endian at 170, 10:
  // little-endian at 300).
  std::vector<uint16_t> sensitivities;
  Checksum checksum = Checksum::kGood;
};

constexpr size_t kTavrel5EepromSize = 2048;

// The image: the fields above at their addresses, the page CRC-32 at 1020.
std::vector<uint8_t> BuildTavrel5Eeprom(const Tavrel5Eeprom& contents);

// Raw channel i counts dark[i] + response[i] . XYZ pulses per second (XYZ in
// cd/m² at the sensor's place). Version 5 counts scale with the gain
// register against the calibration gain.
struct Tavrel5Config {
  std::vector<uint8_t> eeprom;
  std::array<std::array<double, 3>, 8> response{};
  std::array<double, 8> darkRate{};
  uint32_t display = 0;
  double x = 0, y = 0;
  std::string place;  // the description's place ("colorimeters[0]"); "" for a device a test plugs
  uint8_t ambientTiming = 0x12;  // high gain, 402 ms
  uint8_t status = 0;            // status byte of the counts reply
};

// The default response: raw channel 1 sees X, 2 sees Y, 5 sees Z (1000
// pulses per second per cd/m²), the others mixtures.
std::array<std::array<double, 3>, 8> DefaultTavrel5Response();

class Tavrel5Device : public UsbDevice {
 public:
  explicit Tavrel5Device(Tavrel5Config config);

  int OnControl(const usb::SetupPacket& setup, std::vector<uint8_t>& data) override;

  // What the host did, for tests.
  const std::vector<std::pair<uint8_t, uint8_t>>& registerWrites() const { return writes_; }
  uint8_t enableByte(uint8_t port, int index) const;
  uint8_t ambientControl() const { return ambientControl_; }
  // Every value written to the light sensor's control register, in order.
  const std::vector<uint8_t>& ambientControlWrites() const { return controlWrites_; }
  uint8_t ledMode() const { return ledMode_; }
  uint16_t ledRate() const { return ledRate_; }
  unsigned int lastIntegration() const { return lastIntegration_; }
  std::vector<uint8_t>& eeprom() { return config_.eeprom; }

 private:
  void Measure(unsigned int microseconds);
  std::array<uint16_t, 2> AmbientChannels() const;

  Tavrel5Config config_;
  std::vector<std::pair<uint8_t, uint8_t>> writes_;
  std::map<uint8_t, std::array<uint8_t, 8>> enable_;
  std::map<uint8_t, uint8_t> registers_;
  uint8_t ambientControl_ = 0;
  std::vector<uint8_t> controlWrites_;
  uint8_t ledMode_ = 0;
  uint16_t ledRate_ = 0;
  unsigned int lastIntegration_ = 0;
};

// Registers the colorimeter kind "Tavrel5" (devices/tavrel5.cpp).
void RegisterTavrel5Kind();

}  // namespace sim
