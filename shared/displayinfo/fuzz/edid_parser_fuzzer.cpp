// Bytes of an EDID block in, monitor facts out: a block shorter than 128
// bytes is refused with the framework's out-of-bounds exception and nothing
// is read past its end; any other gives all nine facts within their ranges,
// and texts of whole UTF-8 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "displayinfo/MonitorInfo.h"
#include "fw/exceptions.h"
#include "utf8/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that a read past the end is caught by the sanitizer.
  const std::vector<uint8_t> bytes(data, data + size);
  const std::span<const uint8_t> block(bytes.data(), bytes.size());
  (void)MonitorInfo::IsValidEdidBlock(block);
  if (size < 128) {
    try {
      MonitorInfo::ParseWindowsEDID(block);
      std::abort();
    } catch (const fw::OutOfBoundsException&) {
    }
    try {
      MonitorInfo::XParseMonitorNameFromEDID(block);
      std::abort();
    } catch (const fw::OutOfBoundsException&) {
    }
    return 0;
  }
  const fw::Dictionary facts = MonitorInfo::ParseWindowsEDID(block);
  if (facts.Count() != 9) std::abort();
  if (facts.Value("Manufacturer").StringValue().size() != 3) std::abort();
  const int64_t year = facts.Value("Manufacture Year").IntegerValue();
  if (year < 1990 || year > 1990 + 255) std::abort();
  const double gamma = facts.Value("Gamma").DoubleValue();
  if (gamma < 1.0 || gamma > 3.55 + 1e-9) std::abort();
  if (facts.Value("ProductCode").IntegerValue() > 0xFFFF || facts.Value("SerialNumber").IntegerValue() < 0)
    std::abort();
  for (const char* key : {"MonitorName", "MonitorSerial", "Input Type"})
    if (!utf8::IsValid(facts.Value(key).StringValue())) std::abort();
  if (!utf8::IsValid(MonitorInfo::XParseMonitorNameFromEDID(block))) std::abort();
  (void)MonitorInfo::PnPIdentifier(facts);
  return 0;
}
