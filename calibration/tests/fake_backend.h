// A display backend for the tests that need displays the sim cannot
// describe: any table size, any product name, and a record of every load.
#pragma once

#include <map>
#include <vector>

#include "displays/displays.h"

namespace testing_host {

struct FakeDisplays : displays::Backend {
  struct Table {
    std::vector<float> r, g, b;
  };
  std::vector<displays::DisplayInfo> displays;
  std::map<displays::DisplayID, uint32_t> capacity;
  std::map<displays::DisplayID, Table> tables;
  int loads = 0, reads = 0;

  std::vector<displays::DisplayInfo> List() override { return displays; }
  uint32_t Capacity(displays::DisplayID id) override { return capacity.count(id) ? capacity[id] : 0; }
  int32_t Load(displays::DisplayID id, const std::vector<float>& r, const std::vector<float>& g,
               const std::vector<float>& b) override {
    if (!capacity.count(id)) return displays::kIllegalArgument;
    ++loads;
    tables[id] = Table{r, g, b};
    return displays::kSuccess;
  }
  int32_t Read(displays::DisplayID id, std::vector<float>* r, std::vector<float>* g,
               std::vector<float>* b) override {
    if (!tables.count(id)) return displays::kIllegalArgument;
    ++reads;
    *r = tables[id].r;
    *g = tables[id].g;
    *b = tables[id].b;
    return displays::kSuccess;
  }
};

// Installs a fake backend with one display (id 9) of the given table size
// and product name; the returned pointer stays valid while it is installed.
FakeDisplays* InstallFakeDisplay(uint32_t capacity, const std::string& productName);

}  // namespace testing_host
