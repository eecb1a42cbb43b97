// Display names: the product name, the screen name and the built-in rules,
// each with the display's position in the active display list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "devicesupport/DeviceSupport.h"
#include "devicesupport/DeviceSupportMac.h"
#include "fake_displays.h"
#include "icc_env.h"
#include "sysinfo/sysinfo.h"

namespace {

using devicesupport_test::UseFakeDisplays;

// Builds a list entry by hand. The id becomes the last digit of the uuid, which keeps its usual
// length for ids 0 to 9, and display 1 is the main one.
displays::DisplayInfo Display(uint32_t id, bool edid, const std::string& product, const std::string& screen) {
  displays::DisplayInfo d;
  d.id = id;
  d.uuid = "00000000-0000-0000-0000-00000000000" + std::to_string(id);
  d.isMain = id == 1;
  // The naming code asks whether the EDID is empty and does not parse it, so 128 zero bytes are
  // enough to count as one.
  if (edid) d.edid.assign(128, 0);
  d.productName = product;
  d.localizedName = screen;
  return d;
}

// Points the model identifier at a fixture machine for the scope.
class Machine {
 public:
  explicit Machine(const std::string& model) {
    // The process id in the path keeps test programs that run at the same time apart.
    root_ = std::filesystem::temp_directory_path() / ("naming-machine-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "sys/class/dmi/id");
    // The stream is a temporary, so the file is written and closed before the new root takes
    // effect.
    std::ofstream(root_ / "sys/class/dmi/id/product_name") << model << "\n";
    sysinfo::SetRootForTesting(root_.string());
  }
  ~Machine() {
    // The root is reset before the directory goes, so it does not point at a deleted tree.
    sysinfo::SetRootForTesting("");
    std::filesystem::remove_all(root_);
  }

 private:
  std::filesystem::path root_;
};

TEST(DisplayNames, ProductNamesOnVirtualDisplays) {
  // Both displays carry the same product name, which leaves the position as the sole difference
  // between their names.
  icc_test::World world({{1, 256, R"("edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Studio 27" })"},
                         {2, 1024, R"("edid": { "vendor": "TVR", "product": 2, "serial": 2, "name": "Studio 27" })"}});
  EXPECT_EQ(DeviceSupport::GetMonitorNameNEW(1), "Studio 27-1");
  EXPECT_EQ(DeviceSupport::GetMonitorNameNEW(2), "Studio 27-2");
  // A display missing from the list gets the bare constant, with no position after it.
  EXPECT_EQ(DeviceSupport::GetMonitorNameNEW(3), "UNKNOWN-X");
}

TEST(DisplayNames, Rules) {
  // The model matters for one screen name: "Built-in Retina Display" becomes iMac when the
  // identifier begins with "imac" in any case, else Color LCD. Other screen names pass through
  // unchanged.
  const struct {
    const char* what;
    bool edid;
    const char* product;
    const char* screen;
    const char* model;
    const char* name;  // of the display at position 2
  } cases[] = {
      {"product name", true, "Tavrel 27", "Schirm", "", "Tavrel 27-2"},
      {"product name beginning with unknown", true, "unknown panel", "Desk", "", "Desk-2"},
      {"no product name", true, "", "Desk", "", "Desk-2"},
      {"no product name, no screen name", true, "", "", "", "UNKNOWN-2"},
      {"no EDID, no screen name", false, "", "", "", "UNKNOWN-X-2"},
      {"no EDID", false, "", "Side", "", "Side-2"},
      {"built-in on an iMac", false, "", "Built-in Retina Display", "iMac20,1", "iMac-2"},
      {"built-in, any case", false, "", "built-in retina display", "IMAC21,2", "iMac-2"},
      {"built-in elsewhere", false, "", "Built-in Retina Display", "MacBookPro18,1", "Color LCD-2"},
      {"the XDR name is no trigger", false, "", "Built-in Liquid Retina XDR Display", "iMac20,1",
       "Built-in Liquid Retina XDR Display-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Machine machine(c.model);
    UseFakeDisplays fake;
    // The tested display has id 7 at position 2, so a suffix built from the id would show up.
    fake->list = {Display(1, true, "First", ""), Display(7, c.edid, c.product, c.screen)};
    EXPECT_EQ(DeviceSupport::GetMonitorNameNEW(7), c.name);
    EXPECT_EQ(DeviceSupport::GetMonitorNameNEW(1), "First-1");
  }
  UseFakeDisplays none;
  EXPECT_EQ(DeviceSupport::GetMonitorNameNEW(1), "UNKNOWN-X") << "no display at all";
}

TEST(DisplayNames, Texts) {
  EXPECT_EQ(DeviceSupportMac::kColorLCD(), "Color LCD");
  EXPECT_EQ(DeviceSupportMac::kBuiltInRetinaDisplay(), "Built-in Retina Display");
  // NameForScreen uses this text twice, as the prefix sought in the model identifier and as the
  // name returned, so a change to it alters both.
  EXPECT_EQ(DeviceSupportMac::kiMac(), "iMac");
  EXPECT_EQ(DeviceSupportMac::kBuiltInRetinaXDRDisplay(), "Built-in Liquid Retina XDR Display");
  EXPECT_EQ(DeviceSupportMac::kProDisplay(), "Pro Display");
  EXPECT_EQ(DeviceSupportMac::kStudioDisplay(), "Studio Display");
  EXPECT_EQ(DeviceSupportMac::kBuiltInDisplayEnglish(), "Built-in Display");
  EXPECT_EQ(DeviceSupportMac::kColorLCDEnglish("fr"), "Color LCD");
  EXPECT_EQ(DeviceSupportMac::kiMacEnglish(), "iMac");
  EXPECT_EQ(DeviceSupportMac::kProDisplayEnglish(), "Pro Display");
  EXPECT_EQ(DeviceSupportMac::kStudioDisplayEnglish(), "Studio Display");
}

}  // namespace
