// A concrete calibration object for the tests (the solvers come elsewhere).
#pragma once

#include "Gamma.h"

namespace testing_host {

class TestGamma : public Gamma {
 public:
  static int& Live() {
    static int live = 0;
    return live;
  }
  TestGamma() { ++Live(); }
  ~TestGamma() override { --Live(); }
  int16_t CalcSamples(MAT3*) override { return 0; }
  int16_t CalcSamplesRGB(MAT3*) override { return 0; }
};

}  // namespace testing_host
