// A virtual H colorimeter reached through libVomerix.so, held as the
// applications hold one: it reads whatever the display shows under it.
#pragma once

#include <gtest/gtest.h>

#include "ColorTypes.h"
#include "plugin/plugin.h"
#include "sensor_host.h"

namespace colorimeter_host {

// The H model's display type for a standard-gamut LED-backlit panel, which
// the virtual displays of these tests (sRGB-like primaries) are.
constexpr long kStandardLED = 1;

// Needs the libraries loaded (sensor_test::LoadVomerix) before it is made.
class Colorimeter {
 public:
  Colorimeter() : sensor_(plugin::NewObject("CTavrelH")) {}
  ~Colorimeter() {
    if (!sensor_) return;
    api_.Release(sensor_);
    plugin::Release(sensor_);
  }
  Colorimeter(const Colorimeter&) = delete;
  Colorimeter& operator=(const Colorimeter&) = delete;

  long Initialize() { return sensor_ ? api_.Initialize(sensor_, 0, 1) : -1; }

  // One plain reading for the display type, counted.
  xyzColor Read(long displayType = kStandardLED) {
    sensor_test::XYZColor c{};
    EXPECT_EQ(api_.ReadXYZ(sensor_, &c, displayType, 0), 0);
    ++readings_;
    return xyzColor{c.X, c.Y, c.Z};
  }
  int readings() const { return readings_; }

 private:
  sensor_test::SensorApi api_{"CTavrelH"};
  plugin::Object* sensor_;
  int readings_ = 0;
};

}  // namespace colorimeter_host
