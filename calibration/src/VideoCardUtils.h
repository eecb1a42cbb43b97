// The library's door to the displays' video-card tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct GammaEntry {
  int16_t value;  // not read by the loader
  uint16_t red, green, blue;
};

constexpr int kGammaTableEntries = 256;

// A correction table on the 8-bit (0-255) or the 16-bit (0-65535) scale.
struct GammaTable {
  int16_t count;
  GammaEntry entries[kGammaTableEntries];
};

// The table form of the ICC video-card gamma tag: header fields in host byte
// order, 2-byte entries big-endian; red's entries, then green's, then blue's.
struct Local_CMVideoCardGamma {
  uint32_t tagType;
  uint16_t channels;
  uint16_t entryCount;
  uint16_t entrySize;
  uint8_t data[3 * kGammaTableEntries * 2];
};
static_assert(offsetof(Local_CMVideoCardGamma, data) == 10, "tag layout");

constexpr int16_t kGammaTooDark = -1333;
constexpr int16_t kGammaTooBright = -1444;
constexpr int16_t kGammaNoMemory = 12;

// 256 entries on the 8-bit scale.
int GetGammaTableSize(int* entries, int* bits);

// Loads the table into the display. Refuses a table whose top entry is below
// a quarter (too dark) or whose middle entry is above three quarters (too
// bright), reporting it. channelOrder 1: the display takes green, blue, red.
int16_t SetDevGammaTable(const std::string& displayUUID, const GammaTable* table, int channelOrder, bool sixteenBit);

// With record null, reports in size the bytes the record needs (778 or 1546);
// otherwise reads the display's current tables into record.
int64_t GetVideoCardGammaV2(const std::string& displayUUID, Local_CMVideoCardGamma* record, uint32_t* size,
                            bool sixteenBit);
