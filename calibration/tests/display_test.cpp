// Display naming, the device-list search and the display descriptor on
// virtual displays.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "DisplayDescriptor.h"
#include "DisplayNaming.h"
#include "Status.h"
#include "fake_backend.h"
#include "displays/displays.h"
#include "sim_env.h"

namespace {

using testing_host::SimDisplay;
using testing_host::UseDescription;

const char* kUUID1 = "11111111-2222-3333-4444-555555555555";
const char* kUUID2 = "11111111-2222-3333-4444-666666666666";

// Two displays of the same model side by side, the second the main one.
void TwinDisplays() {
  std::string edid = R"("edid": { "vendor": "TVR", "product": 4097, "serial": 7, "name": "Color LCD" })";
  UseDescription(R"({ "displays": [ )" +
                 SimDisplay(5, std::string(R"("uuid": ")") + kUUID1 +
                                   R"(", "bounds": { "x": -1920, "y": 0, "width": 1920, "height": 1080 }, )" + edid) +
                 ", " +
                 SimDisplay(6, std::string(R"("uuid": ")") + kUUID2 +
                                   R"(", "main": true, "bounds": { "x": 12.7, "y": -0.5, "width": 1512, "height": 982 }, )" +
                                   edid) +
                 " ] }");
}

TEST(DisplayDescriptor, NamesBoundsAndIdentityOfVirtualDisplays) {
  TwinDisplays();
  DisplayDescriptor left, main;
  left.SetDisplayInformation(kUUID1, 1);
  EXPECT_EQ(left.GetCGDirectDisplayID(), 5u);
  EXPECT_EQ(left.GetCFUUIDRef(), kUUID1);
  EXPECT_EQ(left.GetDisplayIndex(), 1u);
  EXPECT_EQ(left.GetDisplayDepth(), 8);
  DeviceBounds b = left.GetDeviceBounds();
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.left, -1920);
  EXPECT_EQ(b.bottom, 1080);
  EXPECT_EQ(b.right, 0);

  ASSERT_EQ(main.CreateDefault(), kMVINoError);
  EXPECT_EQ(main.GetCGDirectDisplayID(), 6u);
  EXPECT_EQ(main.GetDeviceUUIDString(), kUUID2);
  b = main.GetDeviceBounds();
  EXPECT_EQ(b.left, 12);  // truncated toward zero
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.right, 1524);
  EXPECT_EQ(b.bottom, 981);

  // The same model twice: both named by the first registry entry of the
  // model, told apart by their unit numbers.
  displays::DisplayInfo i1, i2;
  ASSERT_TRUE(displays::GetDisplayInfo(5, &i1) && displays::GetDisplayInfo(6, &i2));
  char name[DisplayDescriptor::kNameSize];
  left.GetDisplayName(name);
  EXPECT_EQ(std::string(name), "Color LCD-" + std::to_string(i1.unitNumber + 1));
  main.GetDisplayName(name);
  EXPECT_EQ(std::string(name), "Color LCD-" + std::to_string(i2.unitNumber + 1));
  EXPECT_NE(i1.unitNumber, i2.unitNumber);
  EXPECT_STREQ(KnownDisplayForID(5), "Color LCD");
  EXPECT_STREQ(KnownDisplayForUUID(kUUID2), "Color LCD");
  EXPECT_STREQ(KnownDisplayForUUID("not a display"), "UNKNOWN");
}

TEST(DisplayNaming, DisplayWithoutIdentificationIsUnknownAtOnce) {
  UseDescription(R"({ "displays": [ )" + SimDisplay(3, R"("bounds": { "width": 800, "height": 600 })") + " ] }");
  int walks = 0;
  SetDeviceListWalk([&](const std::function<bool(const DeviceListEntry&)>&) { ++walks; });
  EXPECT_EQ(DisplayNameForID(3), "UNKNOWN");
  EXPECT_EQ(walks, 0);  // the device list is not consulted
  SetDeviceListWalk(nullptr);
}

TEST(DisplayNaming, EmptyProductNameFallsBackToTheDeviceList) {
  testing_host::InstallFakeDisplay(256, "");  // identified, but without a product name
  std::string uuid = displays::UUIDForDisplayID(9);
  ASSERT_FALSE(uuid.empty());
  auto entry = [&](bool isDefault, bool isCurrent, const char* description) {
    DeviceListEntry e;
    e.isDisplayClass = true;
    e.deviceID = uuid;
    e.description = description;
    e.profilePath = std::string("/p/") + description + ".icc";
    e.isDefault = isDefault;
    e.isCurrent = isCurrent;
    return e;
  };
  std::vector<DeviceListEntry> list = {entry(true, false, "not current"), entry(false, true, "not default"),
                                       entry(true, true, "Studio Display"), entry(true, true, "second match")};
  list[0].deviceID = uuid;
  SetDeviceListWalk([&](const std::function<bool(const DeviceListEntry&)>& visit) {
    for (const auto& e : list)
      if (!visit(e)) return;
  });
  EXPECT_EQ(DisplayNameForID(9), "Studio Display");
  DeviceListMatch match;
  ASSERT_TRUE(SearchDeviceList(uuid, &match));
  EXPECT_EQ(match.profilePath, "/p/Studio Display.icc");

  // Without a matching entry the search ends with the walk: a limit of an
  // hour would hang the test if it waited for it.
  list.resize(2);
  EXPECT_FALSE(SearchDeviceList(uuid, &match, std::chrono::hours(1)));
  EXPECT_EQ(DisplayNameForID(9), "UNKNOWN");
  SetDeviceListWalk(nullptr);
  displays::SetBackendForTesting(nullptr);
}

TEST(DisplayNaming, AWalkThatOutlivesItsWaitLeavesLaterSearchesAlone) {
  // The late walk's state outlives this test's frame: the walk runs on a
  // thread of its own, which the test waits for at its end.
  struct Held {
    std::mutex m;
    std::condition_variable cv;
    bool release = false, walked = false;
  };
  const auto held = std::make_shared<Held>();
  SetDeviceListWalk([held](const std::function<bool(const DeviceListEntry&)>& visit) {
    {
      std::unique_lock l(held->m);
      held->cv.wait(l, [&] { return held->release; });
    }
    DeviceListEntry late;
    late.isDisplayClass = late.isDefault = late.isCurrent = true;
    late.deviceID = "A";
    late.description = "late";
    visit(late);
    std::lock_guard l(held->m);
    held->walked = true;
    held->cv.notify_all();
  });
  DeviceListMatch match;
  EXPECT_FALSE(SearchDeviceList("A", &match, std::chrono::milliseconds(1)));

  SetDeviceListWalk([](const std::function<bool(const DeviceListEntry&)>& visit) {
    DeviceListEntry e;
    e.isDisplayClass = e.isDefault = e.isCurrent = true;
    e.deviceID = "B";
    e.description = "second";
    visit(e);
  });
  {
    std::lock_guard l(held->m);
    held->release = true;
  }
  held->cv.notify_all();
  ASSERT_TRUE(SearchDeviceList("B", &match, std::chrono::hours(1)));
  EXPECT_EQ(match.name, "second");
  SetDeviceListWalk(nullptr);
  std::unique_lock l(held->m);
  held->cv.wait(l, [&] { return held->walked; });
}

TEST(DisplayDescriptor, NoMainDisplay) {
  // A backend without displays.
  struct Empty : displays::Backend {
    std::vector<displays::DisplayInfo> List() override { return {}; }
    uint32_t Capacity(displays::DisplayID) override { return 0; }
    int32_t Load(displays::DisplayID, const std::vector<float>&, const std::vector<float>&,
                 const std::vector<float>&) override {
      return displays::kIllegalArgument;
    }
    int32_t Read(displays::DisplayID, std::vector<float>*, std::vector<float>*, std::vector<float>*) override {
      return displays::kIllegalArgument;
    }
  };
  displays::SetBackendForTesting(std::make_unique<Empty>());
  DisplayDescriptor d;
  EXPECT_EQ(d.CreateDefault(), kMVINoDisplays);
  EXPECT_EQ(d.GetCGDirectDisplayID(), 0u);
  EXPECT_EQ(d.GetDisplayDepth(), 0);
  d.UpdateDisplayInformation();  // no display: nothing changes
  char name[DisplayDescriptor::kNameSize];
  d.GetDisplayName(name);
  EXPECT_STREQ(name, "");
  displays::SetBackendForTesting(nullptr);
}

}  // namespace

namespace {

TEST(DisplayDescriptor, LongNamesAreCutAtACharacterBoundary) {
  // Two one-byte characters, then two-byte ones: byte 255 would fall inside
  // a character, so the name keeps 254 bytes.
  std::string product = "xy";
  for (int i = 0; i < 129; ++i) product += "\xC3\xA9";
  testing_host::InstallFakeDisplay(256, product);
  DisplayDescriptor d;
  ASSERT_EQ(d.CreateDefault(), kMVINoError);
  char name[DisplayDescriptor::kNameSize];
  d.GetDisplayName(name);
  EXPECT_EQ(std::strlen(name), 254u);
  EXPECT_EQ(std::string(name), product.substr(0, 254));
  displays::SetBackendForTesting(nullptr);
}

}  // namespace
