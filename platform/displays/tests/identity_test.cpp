/*
 * Checks how raw EDID bytes become numbers and names, and how those become UUIDs, ids and display
 * names. A helper builds a minimal 128-byte EDID that tests pass to the parser, some after
 * altering single bytes, or attach to display entries that CompleteIdentities fills in. The last
 * test covers the resampling of tables.
 */
#include "identity.h"

#include <gtest/gtest.h>

namespace displays::internal {
namespace {

// Bytes not set here stay 0, including the checksum at 127. The name goes into the 18-byte
// descriptor at 90: its tag is at offset 3 and its text at offset 5.
std::vector<uint8_t> Edid(uint8_t v8, uint8_t v9, uint8_t p10, uint8_t p11, uint32_t serial,
                          const std::string& name) {
  std::vector<uint8_t> e(128, 0);
  const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  std::copy(header, header + 8, e.begin());
  e[8] = v8;
  e[9] = v9;
  e[10] = p10;
  e[11] = p11;
  // Least significant byte first: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) e[12 + i] = static_cast<uint8_t>(serial >> (8 * i));
  e[90 + 3] = 0xFC;
  // A name shorter than 13 characters ends with a line feed and is padded with spaces; a longer
  // one is cut at 13.
  for (size_t i = 0; i < 13; ++i) e[95 + i] = i < name.size() ? name[i] : (i == name.size() ? 0x0A : 0x20);
  return e;
}

TEST(Identity, EdidNumbersAndName) {
  EdidIdentity id = ParseEdid(Edid(0x10, 0xAC, 0xA3, 0x40, 0x01020304, "DELL U2720Q"));
  ASSERT_TRUE(id.valid);
  EXPECT_EQ(id.vendorNumber, 0x10ACu);
  // The vendor is read high byte first, the product low byte first: A3 40 is 0x40A3, which is
  // 16547.
  EXPECT_EQ(id.productNumber, 16547u);
  EXPECT_EQ(id.serialNumber, 0x01020304u);
  EXPECT_EQ(id.productName, "DELL U2720Q");
  EXPECT_EQ(id.serialText, "");

  // A serial-number descriptor before the name: each text goes to its field.
  std::vector<uint8_t> e = Edid(0x10, 0xAC, 0xA3, 0x40, 0x01020304, "DELL U2720Q");
  const char serial[13] = {' ', 'F', '8', 'K', '2', '0', '7', 'Q', 0x0A, ' ', ' ', ' ', ' '};
  // Tag 0xFF in the descriptor at 72 marks a serial text. Its leading space and everything from
  // the line feed on must disappear.
  e[72 + 3] = 0xFF;
  std::copy(serial, serial + 13, e.begin() + 77);
  id = ParseEdid(e);
  EXPECT_EQ(id.serialText, "F8K207Q");
  EXPECT_EQ(id.productName, "DELL U2720Q");
}

TEST(Identity, ShortOrHeaderlessEdidIsIgnored) {
  std::vector<uint8_t> e = Edid(0x10, 0xAC, 1, 0, 1, "X");
  // One byte short of a full block.
  EXPECT_FALSE(ParseEdid(std::vector<uint8_t>(e.begin(), e.begin() + 127)).valid);
  e[0] = 1;
  EXPECT_FALSE(ParseEdid(e).valid);
  EXPECT_FALSE(ParseEdid({}).valid);
}

TEST(Identity, NameDescriptorKeepsPrintableAsciiOnly) {
  std::vector<uint8_t> e = Edid(0, 0, 0, 0, 0, "");
  // 0xC3 is not ASCII and 0x01 is not printable, so both are dropped; outer spaces are trimmed and
  // the text ends at 0x0A, which leaves "AB".
  const uint8_t name[13] = {' ', 'A', 0xC3, 0x01, 'B', ' ', 0x0A, 'Z', 'Z', 'Z', 'Z', 'Z', 'Z'};
  std::copy(name, name + 13, e.begin() + 95);
  EXPECT_EQ(ParseEdid(e).productName, "AB");
}

TEST(Identity, UuidsAreVersion5AndStable) {
  std::string a = NameUuid("EDID:10AC:40A3:00000001");
  EXPECT_EQ(a, NameUuid("EDID:10AC:40A3:00000001"));
  EXPECT_NE(a, NameUuid("EDID:10AC:40A3:00000002"));
  ASSERT_EQ(a.size(), 36u);
  EXPECT_EQ(a[14], '5');
  // The id is the first eight hex digits; if they are all zero it becomes 1, because 0 stands for
  // no display.
  EXPECT_EQ(IdFromUuid("0000ABCD-0000-5000-8000-000000000000"), 0xABCDu);
  EXPECT_EQ(IdFromUuid("00000000-0000-5000-8000-000000000000"), 1u);  // never 0
}

TEST(Identity, IdenticalMonitorsGetDistinctUuidsAndIds) {
  std::vector<DisplayInfo> list(3);
  // With the same serial number, 0, the two EDIDs give the same name to hash, so something else
  // has to separate them.
  list[0].edid = list[1].edid = Edid(0x10, 0xAC, 1, 0, 0, "Same");
  list[0].connector = "DP-1";
  list[1].connector = "DP-2";
  list[2].connector = "HDMI-1";  // no EDID: named by its connector
  CompleteIdentities(list);
  EXPECT_NE(list[0].uuid, list[1].uuid);
  EXPECT_NE(list[0].id, list[1].id);
  EXPECT_EQ(list[2].uuid, NameUuid("CONNECTOR:HDMI-1"));
  EXPECT_EQ(list[0].localizedName, "Same");
  EXPECT_EQ(list[2].localizedName, "HDMI-1");
  // The first of two identical monitors keeps the plain EDID-derived UUID.
  EXPECT_EQ(list[0].uuid, NameUuid("EDID:10AC:0001:00000000"));
}

TEST(Identity, BuiltInPanelWithoutNameIsCalledBuiltInDisplay) {
  std::vector<DisplayInfo> list(1);
  list[0].connector = "eDP-1";
  list[0].builtIn = true;
  CompleteIdentities(list);
  EXPECT_EQ(list[0].localizedName, "Built-in Display");
}

TEST(Identity, ResampleKeepsEndsAndIsExactForEqualSizes) {
  std::vector<float> in{0.0f, 0.25f, 1.0f};
  EXPECT_EQ(Resample(in, 3), in);
  std::vector<float> out = Resample(in, 5);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  // Going from 3 to 5 entries, entry 1 lies at 1 * 2 / 4 = 0.5, halfway between 0 and 0.25.
  EXPECT_FLOAT_EQ(out[1], 0.125f);
  EXPECT_FLOAT_EQ(out[2], 0.25f);
  EXPECT_FLOAT_EQ(out[4], 1.0f);
}

}  // namespace
}  // namespace displays::internal
