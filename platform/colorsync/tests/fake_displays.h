// A display backend for the tests: displays with a given table capacity whose
// loaded tables can be read back.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "displays/displays.h"

namespace colorsync::testing {

// Displays live in a map keyed by ID, beside a list of IDs in the order added. Load replaces a
// display's three tables and Read copies them out, so a test gets back exactly the samples last
// loaded.
class FakeDisplays : public displays::Backend {
 public:
  struct Display {
    displays::DisplayInfo info;
    uint32_t capacity = 256;
    std::vector<float> r, g, b;
  };

  // Adds a display with an identity table; the first one added is the main one.
  void Add(displays::DisplayID id, const std::string& uuid, uint32_t capacity, displays::Rect bounds = {},
           std::string connector = "SIM-1") {
    Display d;
    d.info.id = id;
    d.info.uuid = uuid;
    d.info.bounds = bounds;
    // Must be read before the insertion at the end: the map is empty just for the first display.
    d.info.isMain = displays_.empty();
    d.info.localizedName = "Display " + std::to_string(id);
    d.info.connector = std::move(connector);
    d.capacity = capacity;
    for (auto* t : {&d.r, &d.g, &d.b}) {
      t->resize(capacity);
      // A straight ramp from 0 to 1: with 256 entries, entry 128 holds 128/255, about 0.502.
      for (uint32_t i = 0; i < capacity; ++i) (*t)[i] = static_cast<float>(i) / (capacity - 1);
    }
    order_.push_back(id);
    displays_[id] = std::move(d);
  }
  // Throws std::out_of_range for an ID not added, where the map's own operator[] would create a
  // display.
  Display& operator[](displays::DisplayID id) { return displays_.at(id); }
  // When set, Load on a known display gives kFailure and leaves its tables unchanged; an unknown
  // ID still gives kIllegalArgument.
  bool refuseLoads = false;

  std::vector<displays::DisplayInfo> List() override {
    std::vector<displays::DisplayInfo> out;
    for (displays::DisplayID id : order_) out.push_back(displays_.at(id).info);
    return out;
  }
  uint32_t Capacity(displays::DisplayID id) override {
    auto it = displays_.find(id);
    return it == displays_.end() ? 0 : it->second.capacity;
  }
  int32_t Load(displays::DisplayID id, const std::vector<float>& r, const std::vector<float>& g,
               const std::vector<float>& b) override {
    auto it = displays_.find(id);
    if (it == displays_.end()) return displays::kIllegalArgument;
    if (refuseLoads) return displays::kFailure;
    it->second.r = r;
    it->second.g = g;
    it->second.b = b;
    return displays::kSuccess;
  }
  int32_t Read(displays::DisplayID id, std::vector<float>* r, std::vector<float>* g,
               std::vector<float>* b) override {
    auto it = displays_.find(id);
    if (it == displays_.end()) return displays::kIllegalArgument;
    *r = it->second.r;
    *g = it->second.g;
    *b = it->second.b;
    return displays::kSuccess;
  }

 private:
  std::map<displays::DisplayID, Display> displays_;
  // The map iterates by ID, so this list is what lets List report displays in the order added.
  std::vector<displays::DisplayID> order_;
};

// Installs a FakeDisplays for the lifetime of the object.
class ScopedFakeDisplays {
 public:
  ScopedFakeDisplays() {
    auto fake = std::make_unique<FakeDisplays>();
    // Taken before the move, which leaves the unique_ptr empty; fake_ does not own the backend.
    fake_ = fake.get();
    displays::SetBackendForTesting(std::move(fake));
  }
  ~ScopedFakeDisplays() { displays::SetBackendForTesting(nullptr); }
  // A copy's destructor would reset the backend while the first object still points at it.
  ScopedFakeDisplays(const ScopedFakeDisplays&) = delete;
  ScopedFakeDisplays& operator=(const ScopedFakeDisplays&) = delete;
  FakeDisplays* operator->() { return fake_; }
  FakeDisplays& operator*() { return *fake_; }

 private:
  FakeDisplays* fake_;
};

}  // namespace colorsync::testing
