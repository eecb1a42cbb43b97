/*
 * Converts gamma tables between the integer forms callers use and the float channels the display
 * services take. SetDevGammaTable checks the entries, divides them by full scale and hands over
 * three arrays. GetVideoCardGammaV2 goes the other way: it reads floats, has Resample stretch a
 * short table to 256 entries and Quantise turn them into integers, then packs these into the
 * record. Both find the display by its UUID on each call, and nothing is remembered between calls.
 */
#include "VideoCardUtils.h"

#include <cmath>
#include <new>
#include <vector>

#include "Status.h"
#include "bridge/RBAccess.h"
#include "displays/displays.h"

namespace {

constexpr const char* kSourceUnit = "VideoCardUtils";

// Stretches a table of count entries (count >= 1) over all of out.
void Resample(const std::vector<float>& in, uint32_t count, std::vector<float>* out) {
  size_t n = out->size();
  for (size_t i = 0; i < n; ++i) {
    if (count == 1) {
      (*out)[i] = in[0];
      continue;
    }
    // The ends of both tables coincide. With count 3 and 256 outputs, i = 51 gives pos 0.4, which
    // is 40% of the way from in[0] to in[1], and i = 255 gives pos 2, the last entry. The output
    // must have more than one entry, or n - 1 is zero.
    double pos = static_cast<double>(i) * (count - 1) / (n - 1);
    size_t k = static_cast<size_t>(pos);
    // The last entry has no right-hand neighbour. The input vector may be longer than count, but
    // its elements past count hold no table data, so k + 1 must stay below count.
    if (k >= count - 1) {
      (*out)[i] = in[count - 1];
      continue;
    }
    double t = pos - static_cast<double>(k);
    (*out)[i] = static_cast<float>(in[k] + (in[k + 1] - in[k]) * t);
  }
}

// value x scale in single precision, rounded half away from zero.
long Quantise(float value, float scale) {
  // For example 0.5 gives 127.5 on the 8-bit scale and becomes 128; on the 16-bit scale 32767.5
  // becomes 32768.
  float v = value * scale;
  if (!std::isfinite(v)) return 0;
  // The bound keeps the result representable where long has 32 bits.
  if (v > 1.0e9f) v = 1.0e9f;
  if (v < -1.0e9f) v = -1.0e9f;
  return std::lround(v);
}

}  // namespace

int GetGammaTableSize(int* entries, int* bits) {
  if (entries) *entries = kGammaTableEntries;
  if (bits) *bits = 8;
  return kMVINoError;
}

int16_t SetDevGammaTable(const std::string& displayUUID, const GammaTable* table, int channelOrder, bool sixteenBit) {
  displays::DisplayID id = displays::DisplayIDForUUID(displayUUID);
  // This range also guards the indexing below: count - 1 and count / 2 stay inside entries.
  if (!table || table->count < 2 || table->count > kGammaTableEntries)
    return static_cast<int16_t>(displays::kIllegalArgument);
  const uint32_t blackLimit = sixteenBit ? 0x4000 : 64;
  const uint32_t whiteLimit = sixteenBit ? 0xC000 : 192;
  const double divisor = sixteenBit ? 65535.0 : 255.0;
  const int count = table->count;

  const GammaEntry& top = table->entries[count - 1];
  // One channel under the limit is enough to refuse the table. The limit itself passes: on the
  // 8-bit scale 64 is accepted and 63 is not. A table that fails both tests is reported as too
  // dark, since this one comes first.
  if (top.red < blackLimit || top.green < blackLimit || top.blue < blackLimit) {
    DisplayError("SetDevGammaTable - Black LUT", static_cast<uint32_t>(kGammaTooDark), kSourceUnit, 53, 0, 0);
    return kGammaTooDark;
  }
  const GammaEntry& middle = table->entries[count / 2];
  if (middle.red > whiteLimit || middle.green > whiteLimit || middle.blue > whiteLimit) {
    DisplayError("SetDevGammaTable - White LUT", static_cast<uint32_t>(kGammaTooBright), kSourceUnit, 63, 0, 0);
    return kGammaTooBright;
  }

  std::vector<float> red, green, blue;
  try {
    red.resize(count);
    green.resize(count);
    blue.resize(count);
  } catch (const std::bad_alloc&) {
    return kGammaNoMemory;
  }
  for (int i = 0; i < count; ++i) {
    red[i] = static_cast<float>(table->entries[i].red / divisor);
    green[i] = static_cast<float>(table->entries[i].green / divisor);
    blue[i] = static_cast<float>(table->entries[i].blue / divisor);
  }
  // The display services resample the table to the display's own size (and
  // give this one back when it is read).
  uint32_t size = static_cast<uint32_t>(count);
  // With order 1 the table's green goes into the first channel argument, blue into the second and
  // red into the third; any other value keeps red, green, blue.
  int32_t result = channelOrder == 1
                       ? displays::SetTransferByTable(id, size, green.data(), blue.data(), red.data())
                       : displays::SetTransferByTable(id, size, red.data(), green.data(), blue.data());
  return static_cast<int16_t>(result);
}

int64_t GetVideoCardGammaV2(const std::string& displayUUID, Local_CMVideoCardGamma* record, uint32_t* size,
                            bool sixteenBit) {
  displays::DisplayID id = displays::DisplayIDForUUID(displayUUID);
  const uint16_t entrySize = sixteenBit ? 2 : 1;
  const float scale = sixteenBit ? 65535.0f : 255.0f;
  if (!record) {
    // This is the one place size is written; a call that reads the tables leaves it alone.
    if (size) *size = 10 + 3 * kGammaTableEntries * entrySize;
    return kMVINoError;
  }

  std::vector<float> channel[3], full[3];
  try {
    for (int c = 0; c < 3; ++c) {
      channel[c].resize(kGammaTableEntries);
      full[c].resize(kGammaTableEntries);
    }
  } catch (const std::bad_alloc&) {
    return kGammaNoMemory;
  }
  uint32_t filled = 0;
  int32_t result = displays::GetTransferByTable(id, kGammaTableEntries, channel[0].data(), channel[1].data(),
                                                channel[2].data(), &filled);
  if (result != 0) return result;
  // Resample needs at least one entry, and a count above 256 would exceed the buffers.
  if (filled == 0 || filled > kGammaTableEntries) return displays::kFailure;
  // A display with a smaller table is stretched to the full 256 entries.
  for (int c = 0; c < 3; ++c) {
    if (filled < kGammaTableEntries)
      Resample(channel[c], filled, &full[c]);
    else
      full[c] = channel[c];
  }

  record->tagType = 0;
  record->channels = 3;
  record->entryCount = kGammaTableEntries;
  record->entrySize = entrySize;
  uint8_t* out = record->data;
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < kGammaTableEntries; ++i) {
      // A 16-bit value of 0x1234 is stored as 0x12, 0x34 whatever the host's byte order. On the
      // 8-bit scale only the first 768 bytes of data are written.
      long v = Quantise(full[c][i], scale);
      if (sixteenBit) {
        *out++ = static_cast<uint8_t>((v >> 8) & 0xFF);
        *out++ = static_cast<uint8_t>(v & 0xFF);
      } else {
        *out++ = static_cast<uint8_t>(v & 0xFF);
      }
    }
  }
  return kMVINoError;
}
