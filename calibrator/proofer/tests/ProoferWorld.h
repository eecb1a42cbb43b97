// The proofer pane in a test world of two virtual displays, the first with
// a display profile saved through the calibration library: a pane of the
// test's own with a recording canvas, the generated sample pictures and
// working spaces, its beeps and alerts recorded. Also what the tests read
// the pictures with: a file decoded straight from disk, and a picture's
// signature, by which a tile of an overview is told to show a scene.
#pragma once

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fw/ui_testing.h"
#include "fw/window.h"
#include "icc/CMSSupport.h"
#include "icc_env.h"
#include "image/jpeg_decoder.h"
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

// A JPEG decoded straight from its file, RGB rows top to bottom (empty
// when it does not decode).
struct DecodedFile {
  int64_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
inline DecodedFile DecodeFile(const std::string& path) {
  image::JpegDecoder decoder;
  DecodedFile out;
  if (!decoder.Open(path) || !decoder.Start(image::JpegOutput::kRGB)) return out;
  out.width = decoder.Width();
  out.height = decoder.Height();
  while (const uint8_t* row = decoder.ReadRow()) out.rgb.insert(out.rgb.end(), row, row + out.width * 3);
  decoder.Finish();
  return out;
}
inline std::string SamplePath(int64_t index) {
  return ProofFolder() + "/" + proofcore::SampleFileNames()[static_cast<size_t>(index)];
}

// The mean colours of a grid of 8 × 6 cells over a rectangle of a picture:
// a scaled-down copy of a scene has the scene's signature, off by a few
// levels (JPEG's losses, the gutters between an overview's tiles), while
// two scenes lie more than 20 levels apart.
using Signature = std::vector<double>;
inline Signature SignatureOf(const std::vector<uint8_t>& rgb, int64_t width, int64_t left, int64_t top, int64_t w,
                             int64_t h) {
  constexpr int kColumns = 8, kRows = 6;
  Signature s;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const int64_t x0 = left + column * w / kColumns, x1 = left + (column + 1) * w / kColumns;
      const int64_t y0 = top + row * h / kRows, y1 = top + (row + 1) * h / kRows;
      double sum[3] = {0, 0, 0};
      for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x)
          for (int c = 0; c < 3; ++c) sum[c] += rgb[static_cast<size_t>((y * width + x) * 3 + c)];
      for (double v : sum) s.push_back(v / static_cast<double>((x1 - x0) * (y1 - y0)));
    }
  return s;
}
// The mean difference of two signatures, in levels.
inline double SignatureDistance(const Signature& a, const Signature& b) {
  double sum = 0;
  for (size_t k = 0; k < a.size(); ++k) sum += std::abs(a[k] - b[k]);
  return sum / static_cast<double>(a.size());
}
// Within this distance a picture shows a scene.
constexpr double kSameScene = 8;

// The single picture (5 to 20) nearest to a signature, read from the
// files once, and how near it is.
struct SceneMatch {
  int64_t index = -1;
  double distance = std::numeric_limits<double>::max();
};
inline SceneMatch NearestScene(const Signature& s) {
  static const std::vector<Signature> scenes = [] {
    std::vector<Signature> all;
    for (int64_t i = 5; i <= 20; ++i) {
      const DecodedFile f = DecodeFile(SamplePath(i));
      all.push_back(f.rgb.empty() ? Signature() : SignatureOf(f.rgb, f.width, 0, 0, f.width, f.height));
    }
    return all;
  }();
  SceneMatch best;
  for (size_t k = 0; k < scenes.size(); ++k) {
    if (scenes[k].size() != s.size()) continue;
    const double d = SignatureDistance(s, scenes[k]);
    if (d < best.distance) best = {static_cast<int64_t>(k) + 5, d};
  }
  return best;
}
// The scene that tile (column, row) of a picture tiled n × n shows.
inline SceneMatch SceneInTile(const std::vector<uint8_t>& rgb, int64_t width, int64_t height, int n, int column,
                              int row) {
  return NearestScene(SignatureOf(rgb, width, column * width / n, row * height / n, width / n, height / n));
}
inline SceneMatch SceneInTile(const softproof::PictureMBS& p, int n, int column, int row) {
  return SceneInTile(Pixels(p), p->Width(), p->Height(), n, column, row);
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
