/*
 * Reads the 128-byte EDID base block of monitors into dictionaries of facts and builds an
 * inventory of the connected ones. For the inventory, each connector's block must first pass the
 * header and checksum test; it is then parsed, tagged with the connector's name and filed under an
 * identifier made from its maker and product code. The parsers can also be called directly, and
 * then check the length alone. Nothing is kept between calls.
 */
#include "displayinfo/MonitorInfo.h"

#include <map>

#include "devicesupport/DeviceSupportMac.h"
#include "fw/exceptions.h"
#include "fw/text.h"
#include "monitorlist/MonitorList.h"
#include "sysinfo/sysinfo.h"
#include "utf8/utf8.h"

namespace MonitorInfo {
namespace {

constexpr size_t kBlockSize = 128;
// Four descriptors of 18 bytes each; the last ends at byte 125, so once CheckBlock has passed, no
// descriptor read leaves the block.
constexpr size_t kDescriptorOffsets[] = {54, 72, 90, 108};
constexpr uint8_t kProductNameTag = 0xFC;
constexpr uint8_t kSerialTag = 0xFF;

// Tests the length alone and accepts longer data; header and checksum are the business of
// IsValidEdidBlock.
void CheckBlock(std::span<const uint8_t> edid) {
  if (edid.size() < kBlockSize)
    throw fw::OutOfBoundsException("an EDID base block has 128 bytes, not " + std::to_string(edid.size()));
}

// A byte as the Latin-1 character of that code, in UTF-8.
void AppendLatin1(std::string& text, uint8_t byte) { utf8::Append(text, byte); }

// A display descriptor starts with three bytes 0; its fourth is the tag.
bool IsDisplayDescriptor(std::span<const uint8_t> edid, size_t offset, uint8_t tag) {
  return edid[offset] == 0 && edid[offset + 1] == 0 && edid[offset + 2] == 0 && edid[offset + 3] == tag;
}

// The descriptor's text bytes 5 to 17, up to the first byte 0 and, when
// `lineFeedEnds`, the first line feed.
std::string DescriptorText(std::span<const uint8_t> edid, size_t offset, bool lineFeedEnds) {
  std::string text;
  for (size_t i = offset + 5; i < offset + 18; ++i) {
    const uint8_t c = edid[i];
    if (c == 0 || (lineFeedEnds && c == 0x0A)) break;
    // A byte from 0x80 up becomes two bytes in UTF-8, so the 13 characters at most can take more
    // than 13 bytes.
    AppendLatin1(text, c);
  }
  return text;
}

}  // namespace

fw::Dictionary ParseWindowsEDID(std::span<const uint8_t> edid) {
  CheckBlock(edid);
  fw::Dictionary facts;
  // The maker's bytes come high byte first, unlike the product code and serial number below: 0x10,
  // 0xAC make 0x10AC.
  const uint32_t id = static_cast<uint32_t>(edid[8]) << 8 | edid[9];
  std::string manufacturer;
  // Adding 64 turns 1 into 'A'. A field of 0 becomes '@', so this text always has three
  // characters, whereas ManufacturerNames::VendorCode drops such fields.
  for (int shift : {10, 5, 0}) manufacturer.push_back(static_cast<char>(((id >> shift) & 0x1F) + 64));
  facts.SetValue("Manufacturer", manufacturer);
  // Low byte first: 0x34, 0x12 give 52 + 256 * 18 = 4660, which is 0x1234.
  facts.SetValue("ProductCode", int64_t{edid[10]} + 256 * int64_t{edid[11]});
  // Each byte is widened before the shift; in 32 bits, a last byte of 0x80 or more would reach the
  // sign bit and could make the serial number negative.
  facts.SetValue("SerialNumber", int64_t{edid[12]} | int64_t{edid[13]} << 8 | int64_t{edid[14]} << 16 |
                                     int64_t{edid[15]} << 24);
  facts.SetValue("Manufacture Week", int64_t{edid[16]});
  facts.SetValue("Manufacture Year", int64_t{edid[17]} + 1990);
  facts.SetValue("Input Type", (edid[20] & 0x80) != 0 ? "Digital" : "Analog");
  // The stored byte is the gamma times 100, less 100: 120 gives 2.2.
  facts.SetValue("Gamma", (edid[23] + 100) / 100.0);

  std::string name, serial;
  for (size_t offset : kDescriptorOffsets) {
    // Texts of several descriptors with the same tag are joined in block order, so a name split
    // over two of them comes out whole.
    if (IsDisplayDescriptor(edid, offset, kProductNameTag)) name += DescriptorText(edid, offset, true);
    if (IsDisplayDescriptor(edid, offset, kSerialTag)) serial += DescriptorText(edid, offset, true);
  }
  facts.SetValue("MonitorName", name.empty() ? DeviceSupportMac::kBuiltInDisplayEnglish() : fw::Trim(name));
  facts.SetValue("MonitorSerial", fw::Trim(serial));
  return facts;
}

// Differs from ParseWindowsEDID: the first name descriptor alone counts, a line feed does not end
// its text, and a missing name gives an empty text instead of the built-in display's name.
std::string XParseMonitorNameFromEDID(std::span<const uint8_t> edid) {
  CheckBlock(edid);
  for (size_t offset : kDescriptorOffsets) {
    if (IsDisplayDescriptor(edid, offset, kProductNameTag)) return fw::Trim(DescriptorText(edid, offset, false));
  }
  return "";
}

bool IsValidEdidBlock(std::span<const uint8_t> edid) {
  constexpr uint8_t kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  if (edid.size() < kBlockSize) return false;
  // The sum wraps at 256 on purpose: a valid block's 128 bytes, checksum byte included, add up to
  // a multiple of 256.
  uint8_t sum = 0;
  for (size_t i = 0; i < kBlockSize; ++i) {
    if (i < 8 && edid[i] != kHeader[i]) return false;
    sum = static_cast<uint8_t>(sum + edid[i]);
  }
  return sum == 0;
}

std::string PnPIdentifier(const fw::Dictionary& facts) {
  return facts.Value("Manufacturer").StringValue() + MonitorList::Hex4(facts.Value("ProductCode").IntegerValue());
}

fw::Dictionary GetWindowsMonitorInfoFromRegistry() {
  fw::Dictionary inventory;
  std::map<std::string, int64_t> positions;  // per identifier, the last position given
  for (const sysinfo::DrmConnector& connector : sysinfo::DrmConnectors()) {
    // A corrupt block names no monitor reliably; it is passed over like a missing one.
    if (!IsValidEdidBlock(connector.edid)) continue;
    // The test above has already ensured 128 bytes, so the parser's length check cannot throw here
    // and end the whole inventory.
    fw::Dictionary facts = ParseWindowsEDID(connector.edid);
    facts.SetValue("DeviceKey", connector.name);
    const std::string model = PnPIdentifier(facts);
    // A new identifier starts at 0 and is raised before use, so two equal monitors get "-1" and
    // "-2". Without the number the second would take the first one's key.
    inventory.SetValue(model + "-" + std::to_string(++positions[model]), facts);
  }
  return inventory;
}

std::string GetWindowsSystemHardware() { return ""; }

}  // namespace MonitorInfo
