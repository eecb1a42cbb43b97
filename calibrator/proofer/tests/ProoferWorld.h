// The proofer pane in a test world of two virtual displays, the first with
// a display profile saved through the calibration library: a pane of the
// test's own with a recording canvas, the generated sample images and
// working spaces, its beeps and alerts recorded.
#pragma once

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fw/ui_testing.h"
#include "fw/window.h"
#include "icc/CMSSupport.h"
#include "icc_env.h"
#include "proofcore_testing/TestProfiles.h"
#include "proofer/ProofSamples.h"
#include "proofer/WizardProofer.h"

namespace proofer_testing {

// The data folder the build wrote.
inline std::string DataFolder() {
  const char* binary = std::getenv("TAVREL_BINARY_DIR");
  return std::string(binary ? binary : ".") + "/share/tavrel";
}
inline std::string ProofFolder() { return DataFolder() + "/Data/Proof"; }
inline std::string DefsFolder() { return DataFolder() + "/Support/Resources/Defs"; }

// The canvas stand-in: its shape, visibility and what was asked of it.
class RecordingCanvas : public ProofPaneCanvas {
 public:
  proofcore::Frame saved{20, 60, 640, 480}, shape{20, 60, 640, 480};
  bool visible = true;
  int dirtied = 0, refreshes = 0;
  proofcore::Frame SavedShape() const override { return saved; }
  proofcore::Frame Shape() const override { return shape; }
  void SetShape(const proofcore::Frame& frame) override { shape = frame; }
  void SetCanvasVisible(bool on) override { visible = on; }
  void SetDirty(bool dirty) override { dirtied += dirty; }
  void RefreshCanvas(bool) override { ++refreshes; }
};

class TestPane : public WizardProofer {
 public:
  bool darkMode = false;
  plugins::Lumtra gamma;
  bool IsDarkMode() const override { return darkMode; }
  plugins::Lumtra PageGamma() const override { return gamma; }
};

struct Rgb {
  int r, g, b;
};
inline Rgb At(const softproof::PictureMBS& p, int64_t x, int64_t y) {
  const std::string row = p->RowInFormat(y, image::kFormatRGB);
  const auto* px = reinterpret_cast<const uint8_t*>(row.data()) + x * 3;
  return {px[0], px[1], px[2]};
}
inline bool Near(Rgb a, proofer::Rgb b, int tolerance = 4) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
inline std::vector<uint8_t> Pixels(const softproof::PictureMBS& p) {
  std::vector<uint8_t> out;
  for (int64_t r = 0; r < p->Height(); ++r) {
    const std::string row = p->RowInFormat(r, image::kFormatRGB);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

class ProoferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<icc_test::World>(std::vector<icc_test::DisplaySpec>{{1, 256, ""}, {2, 256, ""}}, true);
    pane = std::make_unique<TestPane>();
    pane->fHost.beep = [this] { ++beeps; };
    pane->fHost.alert = [this](const std::string& m) { alerts.push_back(m); };
    pane->fHost.proofFolder = fw::FolderItem(ProofFolder());
    pane->fHost.workingSpacesFolder = fw::FolderItem(DefsFolder());
    pane->fCanvas = &canvas;
    ASSERT_TRUE(pane->DoInitWorkingSpaces());
    ASSERT_TRUE(pane->DoBuildMatrixArray());
  }
  void TearDown() override {
    pane.reset();
    world.reset();
  }
  // The first display with a profile of this program saved and assigned.
  // A display the virtual colorimeter never measured gets a profile whose
  // colours Little CMS cannot link, so the file then takes the colours of
  // a wide-gamut display.
  plugins::Lumtra CalibratedDisplay() {
    plugins::Lumtra display = world->Display(1);
    EXPECT_EQ(plugins::SaveProfileToDisk(display, "Proofed", "", 1, true), 0);
    EXPECT_TRUE(proofcore_testing::WriteBytes(DisplayProfilePath(display),
                                              proofcore_testing::WideGamutDisplayProfile()));
    return display;
  }
  static std::string DisplayProfilePath(const plugins::Lumtra& display) {
    std::string path;
    CMSSupport::GetProfilePath(display, path);
    return path;
  }
  std::string Path(const std::string& name) const { return world->folder() + "/" + name; }

  std::unique_ptr<icc_test::World> world;
  std::unique_ptr<TestPane> pane;
  RecordingCanvas canvas;
  int beeps = 0;
  std::vector<std::string> alerts;
};

}  // namespace proofer_testing
