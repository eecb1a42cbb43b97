// One paint of the proof canvas showing a 4000 × 3000 image at best fit, on
// a display at scale 1 and on one at scale 2: with the base picture clean
// (only the preview drawn again, as while dragging the zoom rectangle) and
// dirty (the crop resampled to device pixels first, as after a zoom step).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fw/ui_testing.h"
#include "fw/window.h"
#include "image/large_picture.h"
#include "proofviews/SoftProofCanvas.h"
#include "sim/sim.h"

namespace {

constexpr int kImageW = 4000, kImageH = 3000, kCanvasW = 800, kCanvasH = 600;

class Owner : public fw::Window, public SoftProofWindowServices {
 public:
  Owner(int left, int top, std::shared_ptr<image::LargePicture> image) : picture(std::move(image)) {
    SetKind(fw::WindowKind::Borderless);
    SetBounds({left, top, kCanvasW, kCanvasH});
    canvas = &Add<::SoftProofCanvas>("OurSoftProofCanvas", 0, 0, kCanvasW, kCanvasH);
    canvas->HookInto(*this);
    fSMaxX = fSW = fSavedSW = kImageW;
    fSMaxY = fSH = fSavedSH = kImageH;
    fSX = fSY = fSavedSX = fSavedSY = 0;
    fSZoomScale = 1.0;
    fSImageToCanvasBestFitScale = static_cast<double>(kImageW) / kCanvasW;
    canvas->SetAspectRatio();
  }
  void DoDragAndDrop(const std::vector<fw::FolderItem>&) override {}
  std::shared_ptr<image::LargePicture> PictureToDrawMBS() const override { return picture; }
  void PreviewAlert(const std::string&) override { ++alerts; }
  void RenderPreview(const fw::Picture& base, fw::Picture& result) override {
    ++paints;
    SoftProofWindowServices::RenderPreview(base, result);
  }

  std::shared_ptr<image::LargePicture> picture;
  ::SoftProofCanvas* canvas = nullptr;
  int alerts = 0;
  int64_t paints = 0;
};

// A display at scale 1 right of one at scale 2, and a picture whose pixels
// all differ from their neighbours, made once.
struct Setup {
  Setup() {
    sim::UseDescription(sim::ParseDescription(
        R"({ "displays": [
              { "id": 1, "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 } },
              { "id": 2, "bounds": { "x": -1512, "y": 0, "width": 1512, "height": 982 }, "scale": 2.0 } ] })",
        "bench.json", "/tmp"));
    fw::testing::StartApplication("proofviews_benchmark");
    picture = std::make_shared<image::LargePicture>(kImageW, kImageH);
    std::vector<uint8_t> row(static_cast<size_t>(kImageW) * 3);
    for (int y = 0; y < kImageH; ++y) {
      for (int x = 0; x < kImageW; ++x) {
        row[x * 3] = static_cast<uint8_t>(x * 7);
        row[x * 3 + 1] = static_cast<uint8_t>(y * 5);
        row[x * 3 + 2] = static_cast<uint8_t>((x + y) * 3);
      }
      picture->SetRowInFormat(y, 1, row.data());
    }
  }
  std::shared_ptr<image::LargePicture> picture;
};

void BM_CanvasPaint(benchmark::State& state) {
  static Setup setup;
  const bool scale2 = state.range(0) == 2, dirty = state.range(1) != 0;
  auto window = fw::NewWindow<Owner>(scale2 ? -1400 : 100, 100, setup.picture);
  window->Show();
  fw::testing::ProcessEvents();
  ::SoftProofCanvas& canvas = *window->canvas;
  canvas.SetDirty(true);
  canvas.Refresh(true);
  fw::testing::ProcessEvents();
  const int64_t before = window->paints;
  for (auto _ : state) {
    if (dirty) canvas.SetDirty(true);
    canvas.Refresh(true);
    fw::testing::ProcessEvents();
  }
  if (window->paints - before != state.iterations()) state.SkipWithError("not every refresh painted");
  if (canvas.IsDirty() || window->alerts != 0) state.SkipWithError("the canvas did not paint the image");
  if (window->ScaleFactor() != (scale2 ? 2.0 : 1.0)) state.SkipWithError("the window is not on the display meant");
  window->Close();
  fw::testing::ProcessEvents();
}
BENCHMARK(BM_CanvasPaint)
    ->ArgNames({"scale", "dirty"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
