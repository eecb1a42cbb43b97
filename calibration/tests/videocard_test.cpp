// Loading and reading video-card tables on virtual displays.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "VideoCardUtils.h"
#include "bridge/RBAccess.h"
#include "displays/displays.h"
#include "fake_backend.h"
#include "host_callback.h"
#include "sim_env.h"

namespace {

using testing_host::State;

// The identifier OneDisplay gives its virtual display; the tests pass it to the table functions,
// while Channel reads the same display by its number, 1.
const char* kUUID = "AAAAAAAA-0000-0000-0000-000000000001";

void OneDisplay(int capacity) {
  testing_host::UseDescription(R"({ "displays": [ )" +
                               testing_host::SimDisplay(1, std::string(R"("uuid": ")") + kUUID +
                                                               R"(", "capacity": )" + std::to_string(capacity) +
                                                               R"(, "bounds": { "width": 800, "height": 600 })") +
                               " ] }");
}

// A ramp of 256 entries on the given scale, one channel scaled by `blue`.
std::unique_ptr<GammaTable> Ramp(bool sixteenBit, double blue = 1.0) {
  // On the 8-bit scale entry i is simply i; on the 16-bit scale it is 257 * i, since 65535 / 255 =
  // 257. The largest product, 255 * 65535, still fits in 32 bits. The scaled blue is truncated:
  // 255 * 0.5 becomes 127.
  auto t = std::make_unique<GammaTable>();
  t->count = 256;
  uint32_t top = sixteenBit ? 65535 : 255;
  for (int i = 0; i < 256; ++i) {
    uint16_t v = static_cast<uint16_t>(i * top / 255);
    t->entries[i] = GammaEntry{0, v, v, static_cast<uint16_t>(v * blue)};
  }
  return t;
}

// Reads back what display 1 has loaded, as fractions from 0 to 1; `which` is 0 for red, 1 for
// green and 2 for blue.
std::vector<float> Channel(int which) {
  std::vector<float> c[3] = {std::vector<float>(256), std::vector<float>(256), std::vector<float>(256)};
  uint32_t n = 0;
  EXPECT_EQ(displays::GetTransferByTable(1, 256, c[0].data(), c[1].data(), c[2].data(), &n), 0);
  return c[which];
}

// Installs a callback object for the length of a test, so that error reports arrive in
// State().reports. The destructor uninstalls it before releasing it, so the bridge is not left
// with a released object.
struct Callback {
  plugin::Object* o = testing_host::NewCallback();
  Callback() { RBA_SetObject(o); }
  ~Callback() {
    RBA_SetObject(nullptr);
    plugin::Release(o);
  }
};

TEST(VideoCard, TableSize) {
  int entries = 0, bits = 0;
  EXPECT_EQ(GetGammaTableSize(&entries, &bits), 0);
  EXPECT_EQ(entries, 256);
  EXPECT_EQ(bits, 8);
}

TEST(VideoCard, DarkAndBrightTablesAreRefusedAndReported) {
  OneDisplay(256);
  Callback cb;
  // One channel is enough for a refusal. The top entry needs at least 64 of 255 in each channel,
  // so a blue of 63 is too dark; the middle entry may reach 192, or 0xC000 on the 16-bit scale,
  // but not 193 or 0xC001.
  struct Case {
    bool sixteen;
    int entry;  // 255 top, 128 middle
    uint16_t r, g, b;
    int16_t want;
  } cases[] = {
      {false, 255, 255, 255, 63, kGammaTooDark},     {false, 255, 64, 64, 64, 0},
      {false, 128, 192, 192, 192, 0},                {false, 128, 193, 100, 100, kGammaTooBright},
      {true, 255, 0xFFFF, 0x3FFF, 0xFFFF, kGammaTooDark}, {true, 128, 0xC000, 0xC000, 0xC000, 0},
      {true, 128, 0xC001, 0, 0, kGammaTooBright},
  };
  for (const auto& c : cases) {
    // The report list is shared by all cases, so it is emptied to let each one count only its own.
    State().reports.clear();
    auto before = Channel(0);
    auto t = Ramp(c.sixteen);
    t->entries[c.entry] = GammaEntry{0, c.r, c.g, c.b};
    // Keeps the top entry white, so that the middle entry alone decides the result.
    if (c.entry == 128) t->entries[255] = GammaEntry{0, 0xFFFF, 0xFFFF, 0xFFFF};
    EXPECT_EQ(SetDevGammaTable(kUUID, t.get(), 0, c.sixteen), c.want) << c.entry << " " << c.r;
    if (c.want == 0) {
      EXPECT_TRUE(State().reports.empty());
      continue;
    }
    EXPECT_EQ(Channel(0), before);  // nothing loaded
    ASSERT_EQ(State().reports.size(), 1u);
    const auto& r = State().reports[0];
    EXPECT_EQ(r.message, c.want == kGammaTooDark ? "SetDevGammaTable - Black LUT" : "SetDevGammaTable - White LUT");
    EXPECT_EQ(r.err, c.want);
    EXPECT_EQ(r.file, "VideoCardUtils");
    // The reported line is a fixed number for each kind of refusal and part of the expected
    // report.
    EXPECT_EQ(r.line, c.want == kGammaTooDark ? 53 : 63);
    EXPECT_EQ(r.fatal, 0);
  }
}

TEST(VideoCard, ChannelOrderOneLoadsGreenBlueRed) {
  OneDisplay(256);
  for (int order : {0, 1, 2, -1}) {
    auto t = Ramp(false, 0.5);
    ASSERT_EQ(SetDevGammaTable(kUUID, t.get(), order, false), 0);
    // Blue at half scale is 127 after truncation, so the loaded fraction is 127 / 255 and not 0.5.
    float half = static_cast<float>(127 / 255.0);
    if (order == 1) {  // red takes green, green takes blue, blue takes red
      EXPECT_EQ(Channel(0)[255], 1.0f);
      EXPECT_EQ(Channel(1)[255], half);
      EXPECT_EQ(Channel(2)[255], 1.0f);
    } else {
      EXPECT_EQ(Channel(1)[255], 1.0f) << order;
      EXPECT_EQ(Channel(2)[255], half) << order;
    }
  }
}

TEST(VideoCard, ReadBackInTheTagLayout) {
  OneDisplay(1024);
  uint32_t size = 0;
  // Without a record the call only reports the size needed: a 10-byte header and 3 * 256 entries
  // of one byte make 778, entries of two bytes make 1546.
  EXPECT_EQ(GetVideoCardGammaV2(kUUID, nullptr, &size, false), 0);
  EXPECT_EQ(size, 778u);
  EXPECT_EQ(GetVideoCardGammaV2(kUUID, nullptr, &size, true), 0);
  EXPECT_EQ(size, 1546u);

  auto t = Ramp(true);
  // Different values in the three channels show up a swapped channel or byte order.
  t->entries[100] = GammaEntry{0, 0x1234, 0x8000, 0x0001};
  ASSERT_EQ(SetDevGammaTable(kUUID, t.get(), 0, true), 0);
  auto record = std::make_unique<Local_CMVideoCardGamma>();
  ASSERT_EQ(GetVideoCardGammaV2(kUUID, record.get(), &size, true), 0);
  EXPECT_EQ(record->tagType, 0u);
  EXPECT_EQ(record->channels, 3);
  EXPECT_EQ(record->entryCount, 256);
  EXPECT_EQ(record->entrySize, 2);
  EXPECT_EQ(record->data[200], 0x12);  // red entry 100, big-endian
  EXPECT_EQ(record->data[201], 0x34);
  // The channels follow one another, each 256 * 2 = 512 bytes long: green starts at 512 and blue
  // at 1024, and entry 100 lies 200 bytes into its channel.
  EXPECT_EQ(record->data[512 + 200], 0x80);
  EXPECT_EQ(record->data[1024 + 201], 0x01);
  EXPECT_EQ(record->data[510], 0xFF);  // 1.0 as FF FF
  EXPECT_EQ(record->data[511], 0xFF);

  // The fill pattern makes bytes the next read does not write recognisable. The 8-bit data ends at
  // 3 * 256 = 768, so data[768] must still hold it.
  std::memset(record.get(), 0xEE, sizeof *record);
  ASSERT_EQ(GetVideoCardGammaV2(kUUID, record.get(), &size, false), 0);
  EXPECT_EQ(record->entrySize, 1);
  EXPECT_EQ(record->data[255], 0xFF);
  EXPECT_EQ(record->data[128], 128);
  EXPECT_EQ(record->data[768], 0xEE);  // nothing written past the 8-bit record
}

TEST(VideoCard, SmallerTablesAreStretchedOnRead) {
  testing_host::FakeDisplays* fake = testing_host::InstallFakeDisplay(128, "Small");
  std::string uuid = displays::UUIDForDisplayID(9);
  ASSERT_FALSE(uuid.empty());
  auto record = std::make_unique<Local_CMVideoCardGamma>();
  // Prefilled so that entries left unwritten after stretching 128 values to 256 do not pass for
  // zeros.
  std::memset(record.get(), 0xEE, sizeof *record);
  uint32_t size = 0;
  ASSERT_EQ(GetVideoCardGammaV2(uuid, record.get(), &size, false), 0);
  EXPECT_GE(fake->reads, 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(record->data[i], i) << i;  // every entry filled with the identity
  // Takes the fake display out again, so that later tests work on the displays they describe
  // themselves.
  displays::SetBackendForTesting(nullptr);
}

TEST(VideoCard, HalfReadsBackAs128AndBadTablesAreRefused) {
  OneDisplay(256);
  std::vector<float> half(256, 0.5f);
  // Loaded directly, because an integer table cannot hold exactly one half: 255 / 2 and 65535 / 2
  // both fall between two whole numbers.
  ASSERT_EQ(displays::SetTransferByTable(1, 256, half.data(), half.data(), half.data()), 0);
  auto record = std::make_unique<Local_CMVideoCardGamma>();
  uint32_t size = 0;
  ASSERT_EQ(GetVideoCardGammaV2(kUUID, record.get(), &size, false), 0);
  EXPECT_EQ(record->data[0], 128);  // 127.5 rounds away from zero

  auto t = Ramp(false);
  // The ramp itself is good, so the count alone causes each refusal; 300 is more than the 256
  // entries filled in.
  for (int16_t count : {int16_t{0}, int16_t{1}, int16_t{-5}, int16_t{300}}) {
    t->count = count;
    EXPECT_NE(SetDevGammaTable(kUUID, t.get(), 0, false), 0) << count;
  }
  EXPECT_NE(SetDevGammaTable(kUUID, nullptr, 0, false), 0);
  // With a valid count again, only the identifier, which belongs to no described display, is left
  // to cause the failure.
  t->count = 256;
  EXPECT_NE(SetDevGammaTable("00000000-0000-0000-0000-000000000000", t.get(), 0, false), 0);
}

}  // namespace
