// A display backend whose list and table reads the test decides, for the
// cases the virtual displays do not produce (no EDID, empty screen names,
// a table read that fails).
#pragma once

#include <memory>
#include <vector>

#include "displays/displays.h"

namespace devicesupport_test {

class FakeDisplays : public displays::Backend {
 public:
  std::vector<displays::DisplayInfo> list;
  uint32_t capacity = 256;
  bool readFails = false;

  std::vector<displays::DisplayInfo> List() override { return list; }
  uint32_t Capacity(displays::DisplayID id) override {
    for (const auto& d : list)
      if (d.id == id) return capacity;
    return 0;
  }
  int32_t Load(displays::DisplayID, const std::vector<float>&, const std::vector<float>&,
               const std::vector<float>&) override {
    return displays::kSuccess;
  }
  int32_t Read(displays::DisplayID, std::vector<float>* r, std::vector<float>* g, std::vector<float>* b) override {
    if (readFails) return displays::kFailure;
    r->assign(capacity, 0.5f);
    *g = *r;
    *b = *r;
    return displays::kSuccess;
  }
};

// Installs a fake backend for the scope; the automatic choice afterwards.
class UseFakeDisplays {
 public:
  UseFakeDisplays() {
    auto fake = std::make_unique<FakeDisplays>();
    fake_ = fake.get();
    displays::SetBackendForTesting(std::move(fake));
  }
  ~UseFakeDisplays() { displays::SetBackendForTesting(nullptr); }
  FakeDisplays& operator*() { return *fake_; }
  FakeDisplays* operator->() { return fake_; }

 private:
  FakeDisplays* fake_;
};

}  // namespace devicesupport_test
