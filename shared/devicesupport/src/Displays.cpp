// The shared display list, rectangles as values and their byte image.
#include "devicesupport/Displays.h"

#include <algorithm>
#include <cstring>

#include "devicesupport/DeviceSupportMac.h"
#include "displays/displays.h"

namespace STRUCTs {

namespace {
// Unsigned, so the right shifts bring in zeros and not sign bits: 0x11223344 becomes 0x44332211.
uint32_t Swapped(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
void Swap(int32_t& field) { field = static_cast<int32_t>(Swapped(static_cast<uint32_t>(field))); }
}  // namespace

void MyRect::EndianSwap() {
  Swap(left);
  Swap(top);
  Swap(right);
  Swap(bottom);
}

void MyRect::StringValue(bool littleEndian, std::string_view image) {
  int32_t* fields[] = {&left, &top, &right, &bottom};
  // Only whole fields are taken: a 10-byte image sets left and top and ignores its last two bytes.
  for (size_t i = 0; i < 4 && (i + 1) * 4 <= image.size(); ++i) {
    uint32_t v = 0;
    // Lowest byte first, whatever the machine's order. The step through unsigned char keeps bytes
    // from 0x80 up from spreading their sign.
    for (size_t b = 0; b < 4; ++b) v |= static_cast<uint32_t>(static_cast<unsigned char>(image[i * 4 + b])) << (8 * b);
    *fields[i] = static_cast<int32_t>(v);
  }
  if (!littleEndian) EndianSwap();
}

// The view points into this object: it must not outlive it, and it shows later changes to the
// fields.
std::string_view MyRect::Image() const {
  static_assert(sizeof(MyRect) == kImageSize, "the image is the four fields with nothing between them");
  return {reinterpret_cast<const char*>(this), kImageSize};
}

}  // namespace STRUCTs

std::string RectObject::ToText() const {
  return std::to_string(top) + ", " + std::to_string(left) + ", " + std::to_string(bottom) + ", " +
         std::to_string(right);
}

int64_t Displays::Load() { return Load_Mac(); }

// Passes the shared count and array by reference, so a load overwrites the list from slot 0 and
// does not append.
int64_t Displays::Load_Mac() { return DeviceSupportMac::GetDisplayList_Mac(mCount, mHandle); }

int64_t Displays::Callback(uint32_t handle, uint32_t, uint32_t, uint32_t) {
  // A handle that finds the list full is dropped, yet the answer is still 1.
  if (mCount >= 0 && static_cast<size_t>(mCount) < kSlots) mHandle[static_cast<size_t>(mCount++)] = handle;
  return 1;
}

namespace DeviceSupportMac {

uint32_t GetDisplayList_Mac(int64_t& count, std::array<uint32_t, 65>& ids) {
  constexpr size_t kMaxListed = 32;
  const std::vector<displays::DisplayInfo> active = displays::ActiveDisplays();
  const size_t n = std::min(active.size(), kMaxListed);
  for (size_t i = 0; i < n; ++i) ids[i] = active[i].id;
  count = static_cast<int64_t>(n);
  return 0;
}

}  // namespace DeviceSupportMac
