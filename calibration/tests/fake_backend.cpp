/*
 * Builds a backend with one 640 by 480 main display, hands its ownership to the displays module
 * and returns a plain pointer through which a test can still alter it.
 */
#include "fake_backend.h"

#include <memory>

namespace testing_host {

FakeDisplays* InstallFakeDisplay(uint32_t capacity, const std::string& productName) {
  auto fake = std::make_unique<FakeDisplays>();
  displays::DisplayInfo d;
  d.id = 9;
  d.uuid = "99999999-0000-0000-0000-000000000009";
  d.isMain = true;
  d.bounds = {0, 0, 640, 480};
  d.edid.assign(128, 0);
  d.productName = productName;
  d.vendorNumber = 1;
  d.productNumber = 2;
  d.serialNumber = 3;
  fake->displays.push_back(d);
  fake->capacity[9] = capacity;
  std::vector<float> identity(capacity);
  // With a capacity of 256, entry 51 is 51/255 = 0.2 and the last is exactly 1.
  for (uint32_t i = 0; i < capacity; ++i) identity[i] = static_cast<float>(i) / static_cast<float>(capacity - 1);
  fake->tables[9] = {identity, identity, identity};
  // Taken before the move, which leaves fake empty.
  FakeDisplays* raw = fake.get();
  displays::SetBackendForTesting(std::move(fake));
  return raw;
}

}  // namespace testing_host
