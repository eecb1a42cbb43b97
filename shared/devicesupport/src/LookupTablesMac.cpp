// Reading and loading a display's video lookup table through the display
// services' float transfer tables (0.0 black … 1.0 full per channel).
//
// The plain read gives entry × (n − 1) truncated, computed in single
// precision: a table the plain write loaded (value ÷ D stored as a float)
// then reads back as the values it was given. The plain write divides by the
// smallest 2^k − 1 (k = 8 … 32) not below the largest value of any channel,
// so one scale serves all three channels and no entry exceeds 1.0.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devicesupport/DeviceSupport.h"
#include "devicesupport/DeviceSupportMac.h"
#include "displays/displays.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/services.h"
#include "prefs/Utils.h"

namespace DeviceSupportMac {
namespace {

constexpr uint32_t kWhitePointEntries = 256;

// A float table value on the plain scale: value × (n − 1) in single
// precision, truncated, so that value ÷ D stored by the plain write reads back
// as the value; kept inside 0 … top (not a number: 0).
uint32_t ToPlainScale(float value, uint32_t top) {
  const float scaled = value * static_cast<float>(top);
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= static_cast<float>(top)) return top;
  return static_cast<uint32_t>(scaled);
}

// The nearest 16-bit value, kept inside 0 … 65535.
uint32_t To16BitScale(float value) {
  const double scaled = static_cast<double>(value) * 65535.0;
  if (!(scaled > 0.0)) return 0;
  if (scaled >= 65535.0) return 65535;
  return static_cast<uint32_t>(std::lround(scaled));
}

// Reads the display's whole table: sizes the arrays to its capacity n and
// fills them with the identity ramp of the read's scale, then converts what
// the display holds. The ramp stays when the display services fail.
int64_t ReadTable(uint32_t displayID, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
                  std::vector<uint32_t>& blue, int64_t& entryCount, bool sixteenBit) {
  const uint32_t n = displays::TransferTableCapacity(displayID);
  entryCount = n;
  for (std::vector<uint32_t>* channel : {&red, &green, &blue}) {
    channel->assign(n, 0);
    for (uint32_t i = 0; i < n; ++i) {
      (*channel)[i] = !sixteenBit ? i : n < 2 ? 0 : static_cast<uint32_t>(std::lround(i * 65535.0 / (n - 1)));
    }
  }
  std::vector<float> r(n), g(n), b(n);
  uint32_t sampleCount = 0;
  const int32_t status = displays::GetTransferByTable(displayID, n, r.data(), g.data(), b.data(), &sampleCount);
  if (sampleCount != n) Utils::DebugMsgBox("DeviceSupportMac.GetLUT_Mac - sampleCount <> entryCount");
  if (status != displays::kSuccess) return status;
  for (uint32_t i = 0; i < n; ++i) {
    red[i] = sixteenBit ? To16BitScale(r[i]) : ToPlainScale(r[i], n - 1);
    green[i] = sixteenBit ? To16BitScale(g[i]) : ToPlainScale(g[i], n - 1);
    blue[i] = sixteenBit ? To16BitScale(b[i]) : ToPlainScale(b[i], n - 1);
  }
  return 0;
}

// The smallest 2^k − 1, k = 8 … 32, that is not below value.
double PlainDivisor(uint32_t value) {
  for (int k = 8; k <= 32; ++k) {
    const uint64_t d = (uint64_t{1} << k) - 1;
    if (d >= value) return static_cast<double>(d);
  }
  return 4294967295.0;
}

// Builds the float tables (value ÷ divisor, clamped to 0 … 1) and loads them
// unless the check is asked for and fails. divisor 0: the plain scale.
int64_t WriteTable(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                   const std::vector<uint32_t>& blue, int64_t entryCount, bool sanityCheck, double divisor) {
  if (entryCount != static_cast<int64_t>(red.size())) {
    fw::MsgBox("DeviceSupportMac.SetLUT_Mac - length(red) <> entryCount (" + std::to_string(red.size()) + " " +
               std::to_string(entryCount) + ")");
  }
  if (entryCount < 0 || red.size() < static_cast<size_t>(entryCount) ||
      green.size() < static_cast<size_t>(entryCount) || blue.size() < static_cast<size_t>(entryCount)) {
    throw fw::OutOfBoundsException("SetLUT: the arrays hold fewer than " + std::to_string(entryCount) + " entries");
  }
  const size_t n = static_cast<size_t>(entryCount);
  if (divisor == 0.0) {
    uint32_t largest = 0;
    for (const std::vector<uint32_t>* channel : {&red, &green, &blue})
      for (size_t i = 0; i < n; ++i) largest = std::max(largest, (*channel)[i]);
    divisor = PlainDivisor(largest);
  }
  std::vector<float> r(n), g(n), b(n);
  for (size_t i = 0; i < n; ++i) {
    r[i] = static_cast<float>(std::min(red[i] / divisor, 1.0));
    g[i] = static_cast<float>(std::min(green[i] / divisor, 1.0));
    b[i] = static_cast<float>(std::min(blue[i] / divisor, 1.0));
  }
  if (sanityCheck && n >= 2 && !SanityCheckLUT_Mac(r, g, b, entryCount)) return DeviceSupport::kLUTSanityCheckFailed;
  return displays::SetTransferByTable(displayID, static_cast<uint32_t>(n), r.data(), g.data(), b.data());
}

}  // namespace

int64_t GetLUT_Mac(uint32_t displayID, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
                   std::vector<uint32_t>& blue, int64_t& entryCount) {
  return ReadTable(displayID, red, green, blue, entryCount, false);
}

int64_t GetLUT_Mac_16bit(uint32_t displayID, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
                         std::vector<uint32_t>& blue, int64_t& entryCount) {
  return ReadTable(displayID, red, green, blue, entryCount, true);
}

int64_t SetLUT_Mac(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                   const std::vector<uint32_t>& blue, int64_t entryCount, bool sanityCheck) {
  return WriteTable(displayID, red, green, blue, entryCount, sanityCheck, 0.0);
}

int64_t SetLUT_Mac_16bit(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                         const std::vector<uint32_t>& blue, int64_t entryCount, bool sanityCheck) {
  return WriteTable(displayID, red, green, blue, entryCount, sanityCheck, 65535.0);
}

bool SanityCheckLUT_Mac(const std::vector<float>& red, const std::vector<float>& green,
                        const std::vector<float>& blue, int64_t entryCount) {
  const size_t n = static_cast<size_t>(std::max<int64_t>(entryCount, 0));
  if (n < 2 || red.size() < n || green.size() < n || blue.size() < n) return false;
  auto mean = [n](const std::vector<float>& channel) {
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) sum += channel[i];
    return sum / static_cast<double>(n);
  };
  const double threshold = (static_cast<double>(n) / 8.0) / static_cast<double>(n - 1);
  const double r = mean(red), g = mean(green), b = mean(blue);
  if (r > threshold && g > threshold && b > threshold) return true;
  fw::MsgBox("SanityCheckLUT FAILED " + fw::Format(r, "0.00000") + ", " + fw::Format(g, "0.00000") + ", " +
             fw::Format(b, "0.00000"));
  return false;
}

int64_t GetWhitepointLUT_Mac(uint32_t displayID, int64_t& red, int64_t& green, int64_t& blue) {
  std::vector<float> r(kWhitePointEntries), g(kWhitePointEntries), b(kWhitePointEntries);
  uint32_t sampleCount = 0;
  const int32_t status =
      displays::GetTransferByTable(displayID, kWhitePointEntries, r.data(), g.data(), b.data(), &sampleCount);
  if (sampleCount != kWhitePointEntries) {
    fw::MsgBox("GetWhitepointLUT: CGGetDisplayTransferByTable returned sampleCount = " + std::to_string(sampleCount));
  }
  if (status != displays::kSuccess) return status;
  const size_t top = kWhitePointEntries - 1;
  red = std::lround(255.0 * r[top]);
  green = std::lround(255.0 * g[top]);
  blue = std::lround(255.0 * b[top]);
  return 0;
}

int64_t SetWhitepointLUT_Mac(uint32_t displayID, int64_t red, int64_t green, int64_t blue) {
  auto ramp = [](int64_t trim) {
    return displays::FormulaChannel{0.0f, static_cast<float>(static_cast<double>(trim) / 255.0), 1.0f};
  };
  return displays::SetTransferByFormula(displayID, {ramp(red), ramp(green), ramp(blue)});
}

}  // namespace DeviceSupportMac
