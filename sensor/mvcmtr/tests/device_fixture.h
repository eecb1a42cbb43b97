// A virtual older colorimeter on the sim's bus, on a white display, with the
// USB trace written to a file of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mvcmtr_internal.h"
#include "sim/sim.h"
#include "sim/tavrel5.h"
#include "usb/usb.h"
#include "test_world/temp_path.h"

namespace mvcmtr_test {

// Spectral sensitivities of seven channels (hundredths, channel-major) that
// the fit reproduces exactly: channels 0-2 are 100 x-bar, y-bar, z-bar;
// channels 3-6 mix them and add a narrow band at 740-770 nm, where the
// display emits nothing. mix[i] gives channel i's weights of x, y, z.
constexpr double kMix[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                               {0, 1, 1}, {1, 1, 1}, {1, 0, 1}};
constexpr double kSensitivityUnits = 100;  // table values per x-bar unit, / 100
constexpr uint16_t kScaleWord = 100;       // spectral scale 0.001

inline std::vector<uint16_t> ExactSensitivities() {
  std::vector<uint16_t> v;
  for (int i = 0; i < 7; ++i) {
    for (int k = 0; k < mvcmtr::kWavelengths; ++k) {
      double s = 0;
      for (int r = 0; r < 3; ++r) s += kMix[i][r] * mvcmtr::xyz_bar_[r][k];
      double value = std::round(s * kSensitivityUnits * 100);
      if (i >= 3 && k == 33 + i) value += 5000;
      v.push_back(static_cast<uint16_t>(value));
    }
  }
  return v;
}

// The raw-channel responses that belong to those sensitivities: a channel
// sees mix . XYZ / 683, in table units, divided by the spectral scale.
// (Output channel 0, the unfiltered one, shares its raw channel with
// output channel 1.)
inline std::array<std::array<double, 3>, 8> ExactResponse(int version) {
  std::array<std::array<double, 3>, 8> response{};
  const auto& map = mvcmtr::ChannelMap(version);
  const double scale = kScaleWord / 100000.0;
  for (int i = 0; i < 7; ++i) {
    for (int r = 0; r < 3; ++r) response[map[static_cast<size_t>(i + 1)]][r] = kMix[i][r] * kSensitivityUnits / 683 / scale;
  }
  return response;
}

inline sim::Tavrel5Eeprom SpectralEeprom(uint8_t version) {
  sim::Tavrel5Eeprom e;
  e.version = version;
  e.flags = 0x08;  // checksum mandatory
  e.spectralScale = kScaleWord;
  e.sensitivities = ExactSensitivities();
  return e;
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trace_ = test_world::ProgramTempFolder() + "/mvcmtr-trace-" +
             testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    std::remove(trace_.c_str());
    sim::Description d;
    sim::DisplayDesc display;
    display.id = 1;
    display.main = true;
    display.bounds = {0, 0, 1920, 1080};
    d.displays.push_back(display);
    d.usbTrace = trace_;
    d.room.lux = 250;
    sim::UseDescription(d);
    usb::SetBackendForTesting(usb::MakeVirtualBackend());
    sim::SetScreenSampler([this](uint32_t, double, double) { return shown_; });
    MV_Shutdown();
    mvcmtr::ForgetCoefficients();
    mvcmtr::BREVANE_GAIN = 16;
  }

  void TearDown() override {
    MV_Shutdown();
    sim::SetScreenSampler(nullptr);
    usb::SetBackendForTesting(nullptr);
    sim::Reset();
  }

  std::shared_ptr<sim::Tavrel5Device> Plug(const sim::Tavrel5Eeprom& e,
                                           std::array<std::array<double, 3>, 8> response =
                                               sim::DefaultTavrel5Response()) {
    sim::Tavrel5Config c;
    c.eeprom = sim::BuildTavrel5Eeprom(e);
    c.response = response;
    c.display = 1;
    c.x = 960;
    c.y = 540;
    device_ = std::make_shared<sim::Tavrel5Device>(c);
    sim::PlugUsbDevice(device_);
    return device_;
  }

  int32_t Error() const { return MV_GetDetailedError(nullptr); }

  std::vector<std::string> Trace() const {
    std::vector<std::string> lines;
    std::ifstream in(trace_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void ClearTrace() const { std::ofstream(trace_, std::ios::trunc); }

  sim::Xyz Shown() const { return sim::MeasureAt(1, 960, 540); }

  std::string trace_;
  sim::Rgb8 shown_{255, 255, 255};
  std::shared_ptr<sim::Tavrel5Device> device_;
  MV_VendorData_S vendor_{};
};

}  // namespace mvcmtr_test
