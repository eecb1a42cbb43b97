// Monitor facts of EDID base blocks and the connector inventory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "displayinfo/MonitorInfo.h"
#include "fw/exceptions.h"
#include "sysinfo/sysinfo.h"

namespace {

// A base block: header, the given identity bytes and descriptors, checksum.
struct Block {
  // The parentheses matter: braces around 128 and 0 would make a vector of two elements.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(128, 0);
  // Starts with the fixed header and a vendor, leaving the checksum unset; tests that need a valid
  // block call Sealed.
  Block() {
    const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(header, header + 8, bytes.begin());
    Set(8, {0x52, 0xD2});  // "TVR"
  }
  // Copies without a range check, so offset plus the number of values must stay within 128.
  // Returns the block itself so that calls can be chained.
  Block& Set(size_t offset, std::initializer_list<uint8_t> values) {
    std::copy(values.begin(), values.end(), bytes.begin() + static_cast<long>(offset));
    return *this;
  }
  // A display descriptor in slot 0 to 3: up to 13 text bytes, ended by a
  // line feed and padded with blanks as the standard lays it out.
  Block& Descriptor(int slot, uint8_t tag, const std::string& text) {
    // The slots start at 54, 72, 90 and 108, each 18 bytes long, so the last one ends at byte 125.
    const size_t at = 54 + 18 * static_cast<size_t>(slot);
    // Zeros in the first three bytes mark a display descriptor rather than a timing; the tag in
    // the fourth tells its kind.
    Set(at, {0, 0, 0, tag, 0});
    for (size_t i = 0; i < 13; ++i) {
      // "M27" becomes three letters, a line feed and nine blanks. A text of 13 bytes or more fills
      // the field and gets no line feed.
      bytes[at + 5 + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : i == text.size() ? 0x0A : 0x20;
    }
    return *this;
  }
  // Sets byte 127 so that the 128 bytes add up to 0 modulo 256: a sum of 0x30 gives 0xD0. It must
  // come last in a chain, since a later change to the block breaks the sum again.
  Block& Sealed() {
    uint8_t sum = 0;
    for (size_t i = 0; i < 127; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    bytes[127] = static_cast<uint8_t>(-sum);
    return *this;
  }
};

fw::Variant Fact(const Block& b, const char* key) { return MonitorInfo::ParseWindowsEDID(b.bytes).Value(key); }

TEST(ParseWindowsEDID, ManufacturerLettersFromBytes8And9) {
  struct Case {
    uint8_t hi, lo;
    const char* code;
  } cases[] = {{0x10, 0xAC, "DEL"}, {0x06, 0x10, "APP"}, {0x4C, 0x2D, "SAM"}, {0x00, 0x21, "@AA"}, {0x7F, 0xFF, "___"}};
  // Each five-bit value is added to 64, so 0 gives "@" and 31 gives "_". Unlike VendorCode, which
  // drops such values, this keeps three characters in each case.
  for (const Case& c : cases) EXPECT_EQ(Fact(Block().Set(8, {c.hi, c.lo}), "Manufacturer").StringValue(), c.code);
}

TEST(ParseWindowsEDID, FixedFields) {
  Block b;
  // Product and serial are stored low byte first: A3 40 is 0x40A3, or 16547. The year counts from
  // 1990, so 30 means 2020; the top bit of byte 20 means digital; gamma is (120 + 100) / 100 =
  // 2.2.
  b.Set(10, {0xA3, 0x40}).Set(12, {0x78, 0x56, 0x34, 0x12}).Set(16, {52, 30}).Set(20, {0x80}).Set(23, {120});
  const fw::Dictionary facts = MonitorInfo::ParseWindowsEDID(b.bytes);
  // The name and serial facts are counted too, although this block has no descriptor for either.
  EXPECT_EQ(facts.Count(), 9u);
  EXPECT_EQ(facts.Value("ProductCode").IntegerValue(), 16547);
  EXPECT_EQ(facts.Value("SerialNumber").IntegerValue(), 0x12345678);
  EXPECT_EQ(facts.Value("Manufacture Week").IntegerValue(), 52);
  EXPECT_EQ(facts.Value("Manufacture Year").IntegerValue(), 2020);
  EXPECT_EQ(facts.Value("Input Type").StringValue(), "Digital");
  EXPECT_DOUBLE_EQ(facts.Value("Gamma").DoubleValue(), 2.2);
  EXPECT_EQ(Fact(Block().Set(20, {0x0E}), "Input Type").StringValue(), "Analog");
  // The serial number is unsigned, so four 0xFF bytes must not turn into -1.
  EXPECT_EQ(Fact(Block().Set(12, {0xFF, 0xFF, 0xFF, 0xFF}), "SerialNumber").IntegerValue(), 0xFFFFFFFF);
  EXPECT_EQ(Fact(Block().Set(17, {255}), "Manufacture Year").IntegerValue(), 2245);
}

TEST(ParseWindowsEDID, NameAndSerialDescriptors) {
  struct Case {
    Block block;
    const char *name, *serial;
  } cases[] = {
      {Block().Descriptor(1, 0xFC, "Maker M27\n   "), "Maker M27", ""},
      {Block(), "Built-in Display", ""},
      {Block().Descriptor(0, 0xFC, "Maker ").Descriptor(2, 0xFC, "M27 Pro\n"), "Maker M27 Pro", ""},
      {Block().Descriptor(0, 0xFC, "   "), "", ""},
      {Block().Descriptor(0, 0xFF, " SN 0042\n").Descriptor(3, 0xFC, "Panel"), "Panel", "SN 0042"},
      {Block().Descriptor(0, 0xFD, "ranges").Descriptor(1, 0xFE, "text"), "Built-in Display", ""},
      // Not a display descriptor: byte 2 is not 0.
      {Block().Descriptor(0, 0xFC, "Timing").Set(56, {1}), "Built-in Display", ""},
      {Block().Descriptor(0, 0xFC, "Caf\xE9 \xC4"), "Caf\xC3\xA9 \xC3\x84", ""},
      {Block().Descriptor(0, 0xFC, std::string("Ab\0cd", 5)), "Ab", ""},
  };
  for (const Case& c : cases) {
    const fw::Dictionary facts = MonitorInfo::ParseWindowsEDID(c.block.bytes);
    // Name descriptors are joined in slot order up to their line feed or zero byte, and bytes
    // above 127 are read as Latin-1 and returned as UTF-8. "Built-in Display" stands in when there
    // is no name descriptor; one holding only blanks gives an empty name instead.
    EXPECT_EQ(facts.Value("MonitorName").StringValue(), c.name);
    EXPECT_EQ(facts.Value("MonitorSerial").StringValue(), c.serial);
  }
}

TEST(XParseMonitorNameFromEDID, TheFirstNameDescriptorOnly) {
  struct Case {
    Block block;
    const char* name;
  } cases[] = {
      {Block().Descriptor(0, 0xFC, "First").Descriptor(1, 0xFC, "Second"), "First"},
      {Block().Descriptor(2, 0xFC, "Two\nlines"), "Two\nlines"},  // a line feed does not end it
      {Block().Descriptor(1, 0xFF, "serial"), ""},
      {Block(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MonitorInfo::XParseMonitorNameFromEDID(c.block.bytes), c.name);
}

TEST(ParseWindowsEDID, ShortBlocksAreRefusedAndOnly126BytesAreRead) {
  Block b;
  // Slot 3 is the last one, so its text runs right up to byte 125, next to the bytes changed
  // below.
  b.Descriptor(3, 0xFC, "Last");
  // One byte short of a block is refused, even though the facts need no more than the first 126
  // bytes.
  std::vector<uint8_t> shorter(b.bytes.begin(), b.bytes.begin() + 127);
  EXPECT_THROW(MonitorInfo::ParseWindowsEDID(shorter), fw::OutOfBoundsException);
  EXPECT_THROW(MonitorInfo::XParseMonitorNameFromEDID(shorter), fw::OutOfBoundsException);
  EXPECT_THROW(MonitorInfo::ParseWindowsEDID({}), fw::OutOfBoundsException);
  // Bytes 126 and 127 (extension count, checksum) never reach a fact.
  b.bytes[126] = 'X';
  b.bytes[127] = 'Y';
  EXPECT_EQ(Fact(b, "MonitorName").StringValue(), "Last");
}

TEST(IsValidEdidBlock, HeaderLengthAndChecksum) {
  Block good;
  good.Sealed();
  EXPECT_TRUE(MonitorInfo::IsValidEdidBlock(good.bytes));
  Block bad = good;
  // One flipped bit in the checksum leaves the header intact, so the sum alone must reject the
  // block.
  bad.bytes[127] ^= 1;
  EXPECT_FALSE(MonitorInfo::IsValidEdidBlock(bad.bytes));
  Block noHeader = good;
  noHeader.bytes[1] = 0;
  // Clearing byte 1 lowered the sum by 0xFF; adding that to the checksum restores it, so the
  // header check is what fails here.
  noHeader.bytes[127] = static_cast<uint8_t>(noHeader.bytes[127] + 0xFF);
  EXPECT_FALSE(MonitorInfo::IsValidEdidBlock(noHeader.bytes));
  EXPECT_FALSE(MonitorInfo::IsValidEdidBlock(std::vector<uint8_t>(good.bytes.begin(), good.bytes.end() - 1)));
  std::vector<uint8_t> withExtension = good.bytes;
  // Data behind the first 128 bytes is allowed, even while the extension count in byte 126 is 0.
  withExtension.resize(256, 0);
  EXPECT_TRUE(MonitorInfo::IsValidEdidBlock(withExtension));
}

// Points sysinfo at a temporary folder that plays the root of the file system, so the inventory
// sees just the connectors a test creates.
class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    root = std::filesystem::path(::testing::TempDir()) / ("inventory-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    sysinfo::SetRootForTesting(root.string());
  }
  void TearDown() override {
    // The root is set back before the folder it named is deleted.
    sysinfo::SetRootForTesting("");
    std::filesystem::remove_all(root);
  }
  // Creates the edid file where the kernel shows it for a connector. Empty data still makes a
  // file, of length 0, which is how a connector with nothing attached looks.
  void Connector(const std::string& folder, const std::vector<uint8_t>& edid) {
    const std::filesystem::path dir = root / "sys/class/drm" / folder;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "edid", std::ios::binary).write(reinterpret_cast<const char*>(edid.data()),
                                                        static_cast<std::streamsize>(edid.size()));
  }
  std::filesystem::path root;
};

TEST_F(InventoryTest, OneEntryPerMonitorWithAUsableEdid) {
  Block dell;
  dell.Set(8, {0x10, 0xAC}).Set(10, {0xA3, 0x40}).Descriptor(0, 0xFC, "DELL U2720Q").Sealed();
  Block panel;
  panel.Set(10, {0x01, 0x20}).Descriptor(0, 0xFC, "Tavrel Panel").Sealed();
  Block corrupt = dell;
  // Changed after sealing, so this block differs from the usable one in its checksum alone.
  corrupt.bytes[127] ^= 0x55;
  Connector("card0-DP-1", dell.bytes);
  Connector("card0-DP-2", {});                                  // nothing attached
  Connector("card0-DP-3", corrupt.bytes);                       // bad checksum
  Connector("card0-DP-4", std::vector<uint8_t>(dell.bytes.begin(), dell.bytes.begin() + 100));  // short
  Connector("card0-eDP-1", panel.bytes);
  Connector("card1-HDMI-A-1", dell.bytes);
  const fw::Dictionary inventory = MonitorInfo::GetWindowsMonitorInfoFromRegistry();
  ASSERT_EQ(inventory.Count(), 3u);
  std::vector<std::string> keys;
  for (const fw::Variant& k : inventory.Keys()) keys.push_back(k.StringValue());
  // A key is vendor code, product in hexadecimal and a running number per product. The unusable
  // connectors use up no number, so the Dell on card1 becomes "-2", not "-4".
  EXPECT_EQ(keys, (std::vector<std::string>{"DEL40A3-1", "TVR2001-1", "DEL40A3-2"}));
  const fw::Dictionary second = inventory.Value("DEL40A3-2").DictionaryValue();
  // The device key is the folder name without its "card1-" part.
  EXPECT_EQ(second.Value("DeviceKey").StringValue(), "HDMI-A-1");
  EXPECT_EQ(second.Value("MonitorName").StringValue(), "DELL U2720Q");
  // The nine facts of the EDID block plus DeviceKey.
  EXPECT_EQ(second.Count(), 10u);
  EXPECT_EQ(inventory.Value("TVR2001-1").DictionaryValue().Value("DeviceKey").StringValue(), "eDP-1");
}

TEST_F(InventoryTest, NoConnectorsGiveAnEmptyInventory) {
  // SetUp creates no folders, so the whole connector directory is missing here, which must not
  // throw.
  EXPECT_EQ(MonitorInfo::GetWindowsMonitorInfoFromRegistry().Count(), 0u);
  EXPECT_EQ(MonitorInfo::GetWindowsSystemHardware(), "");
}

}  // namespace
