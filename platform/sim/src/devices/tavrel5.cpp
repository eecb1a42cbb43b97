// The virtual older colorimeter. It answers the vendor requests of the real
// device on the default pipe (EEPROM reads, registers, enable bytes, LED,
// ambient-light converter, counts request) and sends each counts reply as
// ten 8-byte packets on its bulk IN pipe: a status packet after the
// integration time, then the time stamps and counts of the eight raw
// channels (24-bit little-endian each).
//
// A channel with rate r pulses per second integrating for t seconds counts
// n = floor(r t) pulses; its first pulse falls at a fixed tick and its last
// (n - 1) / r seconds later, in timer ticks of 65/8 µs. The four-channel
// variant (version 5) counts round(r t) + 1 over the whole integration.
#include "sim/tavrel5.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "../internal.h"
#include "devices.h"
#include "sim/sim.h"

namespace sim {
namespace {

constexpr uint16_t kVendor = 0x085C;
constexpr uint16_t kProduct = 0x0500;
constexpr uint8_t kBulkIn = 0x81;
// Tick of raw channel 0's first pulse; Measure adds the channel number, so channel 3 starts at
// 0x43.
constexpr uint32_t kFirstTick = 0x40;
constexpr uint32_t kLargest24 = 0xFFFFFF;

usb::DeviceDescriptor Descriptor() {
  usb::DeviceDescriptor d;
  d.vendorId = kVendor;
  d.productId = kProduct;
  usb::InterfaceDescriptor itf;
  itf.number = 0;
  itf.interfaceClass = 0xFF;
  itf.interfaceSubClass = 0;
  itf.endpoints = {{kBulkIn, usb::kTransferTypeBulk, 64, 0}};
  usb::ConfigurationDescriptor c;
  c.value = 1;
  c.interfaces.push_back(itf);
  d.configurations.push_back(c);
  return d;
}

// Stores the float big-endian: 1.0f, bits 0x3F800000, becomes 3F 80 00 00. The image must already
// hold all four bytes, as nothing is appended.
void PutFloat(std::vector<uint8_t>& image, size_t at, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 4; ++i) image[at + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (24 - 8 * i));
}

void PutFloats(std::vector<uint8_t>& image, size_t at, const std::vector<float>& values) {
  for (size_t i = 0; i < values.size(); ++i) PutFloat(image, at + 4 * i, values[i]);
}

// The standard CRC-32 (reflected polynomial 0xEDB88320), bit by bit.
uint32_t Crc32(const uint8_t* data, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void Put24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
}

}  // namespace

std::vector<uint8_t> BuildTavrel5Eeprom(const Tavrel5Eeprom& e) {
  // Bytes that no field claims stay 0xFF, as in erased memory. Versions 4 and 6 share one layout,
  // the others a second one, and both leave the last four bytes to the checksum.
  std::vector<uint8_t> image(kTavrel5EepromSize, 0xFF);
  image[5] = e.version;
  image[6] = e.flags;
  std::copy(e.serial.begin(), e.serial.end(), image.begin() + 8);
  image[16] = e.flags2;
  image[17] = e.deviceFlags;
  const bool old = e.version == 4 || e.version == 6;
  if (!old) {
    image[20] = e.calibrationGain;
    image[21] = static_cast<uint8_t>(e.spectralScale >> 8);
    image[22] = static_cast<uint8_t>(e.spectralScale);
    PutFloats(image, 25, e.quill);
  }
  // The trims fill bytes 41 to 56, the dark values 170 to 185, and their divisor follows at 186.
  if (e.version == 5 || e.version == 8) {
    for (size_t i = 0; i < 16; ++i) {
      image[41 + i] = static_cast<uint8_t>(e.trims[i]);
      image[170 + i] = e.dark[i];
    }
    image[186] = e.darkDivisor;
  }
  std::vector<float> level2 = e.level2;
  // The matrix is three rows of nine, so entries 0, 10 and 20 are row 0 column 0, row 1 column 1
  // and row 2 column 2: the default passes the first three inputs through.
  if (level2.empty()) {
    level2.assign(27, 0.0f);
    level2[0] = level2[10] = level2[20] = 1.0f;
  }
  if (old) {
    PutFloats(image, 256, e.level1);
    PutFloats(image, 384, level2);
    // A level 1 matrix of 27 floats at 256 ends at byte 363, so the last three of these floats fit
    // in 364 to 375, below level 2 at 384.
    static constexpr size_t kQuill[7] = {240, 244, 248, 252, 364, 368, 372};
    for (size_t i = 0; i < 7; ++i) PutFloat(image, kQuill[i], e.quillData[i]);
  } else {
    PutFloats(image, 60, level2);
  }
  // Version 7 can start its table at 170 because it has no dark values there. The loop bound keeps
  // entries off the checksum: from 200, 410 entries fit and further ones are dropped.
  const size_t at = e.version == 10 ? 300 : e.version == 7 ? 170 : 200;
  for (size_t i = 0; i < e.sensitivities.size() && at + 2 * i + 1 < 1020; ++i) {
    const uint16_t v = e.sensitivities[i];
    const bool little = e.version == 10;
    image[at + 2 * i] = static_cast<uint8_t>(little ? v : v >> 8);
    image[at + 2 * i + 1] = static_cast<uint8_t>(little ? v >> 8 : v);
  }
  // This step has to stay last, since a field written later would no longer match the sum. kBad
  // flips one bit of the right value, which guarantees a mismatch; kErased leaves four 0xFF bytes.
  uint32_t crc = 0xFFFFFFFFu;
  if (e.checksum != Tavrel5Eeprom::Checksum::kErased) {
    crc = Crc32(image.data(), 1020);
    if (e.checksum == Tavrel5Eeprom::Checksum::kBad) crc ^= 0x00010000u;
  }
  for (int i = 0; i < 4; ++i) image[1020 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return image;
}

// Pulses per second that one unit of X, Y and Z adds to each raw channel. Channels 1, 2 and 5
// respond to a single axis with 1000, which the matrix built in Make relies on.
std::array<std::array<double, 3>, 8> DefaultTavrel5Response() {
  return {{{300, 400, 300}, {1000, 0, 0}, {0, 1000, 0}, {500, 500, 0},
           {0, 500, 500}, {0, 0, 1000}, {600, 300, 100}, {400, 200, 400}}};
}

Tavrel5Device::Tavrel5Device(Tavrel5Config config) : UsbDevice(Descriptor()), config_(std::move(config)) {
  if (config_.eeprom.empty()) config_.eeprom = BuildTavrel5Eeprom(Tavrel5Eeprom{});
}

uint8_t Tavrel5Device::enableByte(uint8_t port, int index) const {
  auto it = enable_.find(port);
  return it == enable_.end() || index < 0 || index > 7 ? 0 : it->second[static_cast<size_t>(index)];
}

std::array<uint16_t, 2> Tavrel5Device::AmbientChannels() const {
  // Both channels read zero unless ambientControl_, set by request 0xF3, is exactly 3.
  if (ambientControl_ != 3) return {0, 0};
  // Visible light with a quarter of it in infrared: the lux formula's second
  // row, lux = channel0 x (0x214 - 0x2D1 / 4) / 2^14.
  const unsigned integration = config_.ambientTiming & 3;
  // The scale is a factor in 1/1024 units, and a clear gain bit (0x10) makes it 16 times larger,
  // hence the counts 16 times smaller. With timing 0x12 and 100 lux, channel 0 is 100 x 16384 /
  // 351.75 = 4658 and channel 1 is 1164.
  uint64_t scale = integration == 0 ? 0x7517 : integration == 1 ? 0x0FE7 : 1u << 10;
  if (!(config_.ambientTiming & 0x10)) scale <<= 4;
  const double channel0 = RoomLux() * 16384.0 / (0x214 - 0x2D1 / 4.0);
  const double ch0 = std::min(65535.0, std::round(channel0 * 1024.0 / static_cast<double>(scale)));
  return {static_cast<uint16_t>(ch0), static_cast<uint16_t>(ch0 / 4)};
}

void Tavrel5Device::Measure(unsigned int t) {
  lastIntegration_ = t;
  const Xyz xyz = internal::MeasureForColorimeter(config_.place, config_.display, config_.x, config_.y);
  // Byte 5 of the image, not the config, decides the variant, so a caller's own image changes how
  // counts are made. The size checks allow for an image that is too short.
  const bool four = config_.eeprom.size() > 5 && config_.eeprom[5] == 5;
  double gainFactor = 1;
  if (four) {
    static constexpr int kGains[4] = {1, 4, 16, 64};
    // Bits 4-5 of register 7 pick the gain; without a write index 2 applies, which is 16. A write
    // of 0x30 gives 64, so against a calibration gain of 16 the light part of the rate is four
    // times as high. The dark rate is not scaled.
    const int current = kGains[(registers_.count(7) ? registers_[7] >> 4 : 2) & 3];
    const double calibrated = config_.eeprom.size() > 20 && config_.eeprom[20] ? config_.eeprom[20] : 16;
    gainFactor = current / calibrated;
  }
  const double seconds = t / 1e6;
  std::vector<uint8_t> data(72, 0);
  for (size_t i = 0; i < 8; ++i) {
    const auto& r = config_.response[i];
    const double rate =
        std::max(0.0, config_.darkRate[i] + gainFactor * (r[0] * xyz.X + r[1] * xyz.Y + r[2] * xyz.Z));
    uint32_t n = 0, first = 0, last = 0;
    if (four) {
      n = static_cast<uint32_t>(std::min<double>(kLargest24, std::round(rate * seconds) + 1));
    } else {
      // The cap is applied while the value is still a double, because converting one too large for
      // uint32_t is undefined. At 100 pulses per second over 1 s, n is 100 here and 101 in the
      // four-channel branch.
      n = static_cast<uint32_t>(std::min<double>(kLargest24, std::floor(rate * seconds)));
      if (n >= 1) {
        first = kFirstTick + static_cast<uint32_t>(i);
        // n >= 1 implies a rate above zero, so the division is defined. For n = 100 at 100 per
        // second the span is 0.99 s, or 121846 ticks; a single pulse gives last equal to first.
        last = first + static_cast<uint32_t>(std::llround((n - 1) / rate * 1e6 * 8 / 65));
      }
    }
    // The 72 bytes hold eight last ticks, then eight first ticks, then eight counts. The tick
    // values wrap at 24 bits, while n is already capped.
    Put24(&data[3 * i], last & kLargest24);
    Put24(&data[24 + 3 * i], first & kLargest24);
    Put24(&data[48 + 3 * i], n);
  }
  // The status packet carries the whole integration delay and goes in ahead of the nine data
  // packets, so a host reading in order waits on it first.
  QueueIn(kBulkIn, {config_.status, 0, 0, 0, 0, 0, 0, 0}, seconds);
  for (size_t p = 0; p < 9; ++p) QueueIn(kBulkIn, std::vector<uint8_t>(data.begin() + 8 * p, data.begin() + 8 * (p + 1)));
}

int Tavrel5Device::OnControl(const usb::SetupPacket& s, std::vector<uint8_t>& data) {
  const bool in = (s.requestType & usb::kEndpointIn) != 0;
  // With the direction bit masked off, what remains must be a vendor request to the device itself;
  // anything else stalls.
  if ((s.requestType & 0x7F) != 0x40) return usb::kUsbErrorPipe;
  switch (s.request) {
    case 0xC4: {  // EEPROM read: value = address, index = length
      if (!in) break;
      // The shorter of the two lengths wins, and addresses past the end of the image read as 0xFF
      // instead of failing.
      const size_t n = std::min<size_t>(s.index, s.length);
      for (size_t i = 0; i < n; ++i) {
        const size_t at = size_t{s.value} + i;
        data.push_back(at < config_.eeprom.size() ? config_.eeprom[at] : 0xFF);
      }
      return usb::kUsbSuccess;
    }
    case 0xD2: {  // enable register block of a port
      if (!in) break;
      const auto& block = enable_[static_cast<uint8_t>(s.value)];
      data.assign(block.begin(), block.begin() + std::min<size_t>(8, s.length));
      return usb::kUsbSuccess;
    }
    case 0xD3: {  // one enable byte
      if (in) break;
      const uint8_t port = static_cast<uint8_t>(s.value);
      // A port's byte lands at the index equal to its number, capped at 7, except port 0xFF, which
      // uses index 0. Port 3 writes byte 3 of block 3.
      enable_[port][port == 0xFF ? 0 : std::min<size_t>(port, 7)] = static_cast<uint8_t>(s.index);
      return usb::kUsbSuccess;
    }
    case 0xE2:  // register write: value = register << 8 | byte
      if (in) break;
      registers_[static_cast<uint8_t>(s.value >> 8)] = static_cast<uint8_t>(s.value);
      // registers_ keeps the latest value of a register, while writes_ keeps every write in order,
      // repeats included.
      writes_.emplace_back(static_cast<uint8_t>(s.value >> 8), static_cast<uint8_t>(s.value));
      return usb::kUsbSuccess;
    case 0xF0:
    case 0xF1: {  // light-sensor channels, big-endian
      if (!in) break;
      const uint16_t v = AmbientChannels()[s.request == 0xF0 ? 0 : 1];
      data = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
      data.resize(std::min<size_t>(data.size(), s.length));
      return usb::kUsbSuccess;
    }
    case 0xF3:  // light-sensor control
      if (in) break;
      ambientControl_ = static_cast<uint8_t>(s.value);
      controlWrites_.push_back(ambientControl_);
      return usb::kUsbSuccess;
    case 0xF4:  // light-sensor timing
      if (!in || s.length < 1) break;
      data = {config_.ambientTiming};
      return usb::kUsbSuccess;
    case 0xF6:  // LED
      if (in) break;
      ledMode_ = static_cast<uint8_t>(s.value);
      ledRate_ = s.index;
      return usb::kUsbSuccess;
    case 0xC1: {  // counts: bytes 2-4 of the setup carry the time, MSB first
      if (in || data.size() != 8) break;
      // The value field is little-endian on the wire, so its low byte is the time's top byte. For
      // 1000000 µs, 0x0F4240, value is 0x420F and index 0x40.
      const unsigned t = (s.value & 0xFFu) << 16 | (s.value >> 8) << 8 | (s.index & 0xFFu);
      // Clearing comes before Measure: it drops what an unfinished reading left behind, and
      // afterwards it would drop the new packets too.
      ClearQueues();
      Measure(t);
      return usb::kUsbSuccess;
    }
    default:
      break;
  }
  return usb::kUsbErrorPipe;
}

namespace {

std::shared_ptr<UsbDevice> Make(const ColorimeterDesc& d, ObjectReader& r) {
  Tavrel5Eeprom e;
  e.version = static_cast<uint8_t>(r.Integer("version", 4, 4, 10));
  const bool old = e.version == 4 || e.version == 6;
  e.flags = static_cast<uint8_t>(r.Integer("hardwareFlags", old ? 0x03 : 0x00, 0, 255));
  e.deviceFlags = static_cast<uint8_t>(r.Integer("deviceFlags", 0x01, 0, 255));
  const std::string checksum = r.String("checksum", "good");
  if (checksum == "bad") {
    e.checksum = Tavrel5Eeprom::Checksum::kBad;
  } else if (checksum == "erased") {
    e.checksum = Tavrel5Eeprom::Checksum::kErased;
  } else if (checksum != "good") {
    r.FailAt("checksum", "must be \"good\", \"bad\" or \"erased\"");
  }
  // At most eight characters are taken; a shorter serial leaves the remaining bytes at their
  // defaults.
  for (size_t i = 0; i < 8 && i < d.serial.size(); ++i) e.serial[i] = static_cast<uint8_t>(d.serial[i]);
  Tavrel5Config c;
  c.response = DefaultTavrel5Response();
  // Raw channels 1, 2 and 5 (output channels 2, 3 and 4) give X, Y and Z.
  e.level1.assign(27, 0.0f);
  // Nine weights per row, with output channel k in column 1 + k. X = 50 gives 50000 pulses per
  // second on raw channel 1, and 1/1000 turns that back into 50. Level 1 reaches the image for
  // versions 4 and 6 alone.
  e.level1[1 + 2] = e.level1[9 + 1 + 3] = e.level1[18 + 1 + 4] = 1.0f / 1000;
  c.eeprom = BuildTavrel5Eeprom(e);
  c.ambientTiming = static_cast<uint8_t>(r.Integer("ambientTiming", 0x12, 0, 255));
  c.display = d.display;
  c.x = d.x;
  c.y = d.y;
  c.place = d.place;
  return std::make_shared<Tavrel5Device>(std::move(c));
}

}  // namespace

void RegisterTavrel5Kind() { RegisterBuiltInKind("Tavrel5", Make); }

}  // namespace sim
