/*
 * Moves one request and its reply at a time over the bulk endpoints and turns payload bytes into
 * levels, texts and method choices. A handle comes from InitializeLibUSB, serves the transactions
 * and goes back through ReleaseLibUSB. The functions keep no state between calls: the caller
 * passes the handle and the checksum rule each time, and transaction failures come back as result
 * codes.
 */
#include "TavrelUSB.h"

#include <cstdio>
#include <cstdlib>

namespace tavrel {

bool ValidateChecksum(const uint8_t* record, size_t length, ChecksumRule rule) {
  if (!record || length < 1) return false;
  uint8_t sum = 0;
  bool flat = true;
  for (size_t i = 0; i + 1 < length; ++i) {
    // The sum wraps at 256: 200 + 100 gives 44, which the last byte must equal. A record of zeros
    // passes this test, so only the flat test can refuse it.
    sum = static_cast<uint8_t>(sum + record[i]);
    if (record[i] != record[0]) flat = false;
  }
  if (sum != record[length - 1]) return false;
  // An erased or never-written record (all bytes alike) is not a record.
  if (rule == ChecksumRule::kSumNotFlat && flat) return false;
  return true;
}

// *handle stays null until the last step has succeeded, so OpenDevice's destructor has nothing to
// release after a failure.
long InitializeLibUSB(uint16_t productID, Handle** handle) {
  *handle = nullptr;
  if (usb::Init() < 0) {
    usb::Exit();
    return kSensorNoDevice;
  }
  Handle* h = nullptr;
  if (usb::OpenDeviceWithVidPid(kVendorID, productID, &h) < 0 || !h) {
    usb::Exit();
    return kSensorNoDevice;
  }
  if (usb::ClaimInterface(h, 0) < 0) {
    usb::Close(h);
    usb::Exit();
    return kSensorNoDevice;
  }
  if (usb::ControlTransfer(h, 0x41, 2, 2, 0, nullptr, 0, kTimeoutMs) < 0) {
    usb::Close(h);
    usb::Exit();
    return kSensorNoDevice;
  }
  *handle = h;
  return 0;
}

void ReleaseLibUSB(Handle* handle) {
  // Null means that the opening failed and has already called Exit.
  if (!handle) return;
  usb::ReleaseInterface(handle, 0);
  usb::Close(handle);
  usb::Exit();
}

long SendCommandAndReceivedResponse(Handle* handle, uint8_t command, const uint8_t* payload, size_t payloadLength,
                                    uint8_t* reply, size_t replyLength, bool check, ChecksumRule rule) {
  if (!handle) return kSensorNoDevice;
  // One buffer serves both directions, so both lengths must fit it.
  if (payloadLength > kLargestPayload || replyLength > kLargestPayload) return kSensorNotSupported;
  uint8_t packet[kHeaderSize + kLargestPayload] = {};
  const unsigned tag = static_cast<unsigned>(std::rand());
  packet[0] = command;
  packet[1] = static_cast<uint8_t>(tag);
  packet[2] = static_cast<uint8_t>(tag >> 8);
  MSB_LSB length = Split_msblsb(static_cast<uint16_t>(payloadLength));
  packet[3] = length.msb;
  packet[4] = length.lsb;
  if (payloadLength > 0) std::memcpy(packet + kHeaderSize, payload, payloadLength);

  int transferred = 0;
  if (usb::BulkTransfer(handle, kRequestEndpoint, packet, static_cast<int>(kHeaderSize + payloadLength),
                        &transferred, kTimeoutMs) < 0) {
    return kSensorSendFailed;
  }
  transferred = 0;
  const int expected = static_cast<int>(kHeaderSize + replyLength);
  if (usb::BulkTransfer(handle, kReplyEndpoint, packet, expected, &transferred, kTimeoutMs) < 0) {
    return kSensorReceiveFailed;
  }
  // Must precede the status test: after a shorter reply, packet[2] could still hold the request's
  // tag byte.
  if (transferred != expected) return kSensorNoDevice;
  if (packet[2] != 0) return kSensorNoDevice;
  if (replyLength > 0) std::memcpy(reply, packet + kHeaderSize, replyLength);
  if (check && !ValidateChecksum(reply, replyLength, rule)) return kSensorNoDevice;
  return 0;
}

long ReadAmbientLevel(Handle* handle, ChecksumRule rule, uint16_t* level) {
  const uint8_t payload[2] = {0x65, 0x10};
  uint8_t reply[6];
  long r = SendCommandAndReceivedResponse(handle, kAmbientLight, payload, sizeof payload, reply, sizeof reply, false,
                                          rule);
  // Bytes 0x01, 0x2C give 300; on failure *level keeps its old value.
  if (r == 0) *level = Combine_msblsb(reply);
  return r;
}

void FormatVersion(char* version, const uint8_t hardwareVersion[4]) {
  // Four characters and a terminator, which the field itself need not have.
  char hw[5];
  CopySensorText(hw, sizeof hw, reinterpret_cast<const char*>(hardwareVersion), 4);
  char text[32];
  int n = std::snprintf(text, sizeof text, "sw %d.%d", 1, 0);
  // n is 6, so this part overwrites the first part's terminator.
  std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "/hw %s", hw);
  CopySensorText(version, kSensorTextSize, text, sizeof text);
}

void FormatSerial(char* serial, const DEVICE_CONFIG& config) {
  CopySensorText(serial, kSensorTextSize, reinterpret_cast<const char*>(config.serialNumber),
                 sizeof config.serialNumber);
}

MeasureMethod DecodeMethod(int method) {
  bool averaging = false;
  // 22 becomes 6, averaged, while a plain 6 is a longer reading. 18 becomes 2 and is rescaled, the
  // offset then having no effect. 16 itself is not reduced and stays plain.
  if (method > 16) {
    method -= 16;
    averaging = true;
  }
  if (method == 2 || method == 3) return {MeasureMethod::kRescale, method};
  if (method >= 4 && method <= 8) return {averaging ? MeasureMethod::kAveraged : MeasureMethod::kLonger, method};
  return {MeasureMethod::kPlain, method};
}

}  // namespace tavrel
