// The JPEG import against one whole-image decode of the same file by the
// same decoder: a 6000 × 4000 photograph-sized file, imported scan line by
// scan line into an in-memory and into a file-backed buffer. The import is
// meant to cost at most twice the plain decode.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "image/jpeg_decoder.h"
#include "image_testing/jpeg_writer.h"
#include "softproof/JpegImport.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// A folder of this run's own, removed when the program ends.
struct RunFolder {
  std::string path =
      (std::filesystem::temp_directory_path() / ("image_benchmark_" + std::to_string(getpid()))).string();
  RunFolder() { std::filesystem::create_directories(path); }
  ~RunFolder() { std::filesystem::remove_all(path); }
};

const std::string& Folder() {
  static const RunFolder folder;
  return folder.path;
}

const std::string& Photo() {
  static const std::string path = [] {
    const std::string p = Folder() + "/photo.jpg";
    image_testing::JpegFile f = image_testing::PatternJpeg(kWidth, kHeight, image_testing::JpegKind::kYCbCr);
    f.quality = 90;
    if (!image_testing::WriteJpeg(p, f)) std::abort();
    return p;
  }();
  return path;
}

// A whole-image decode makes its own image: uninitialised memory of the
// image's size, filled line by line.
void BM_WholeDecode(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t{kWidth} * kHeight * 3]);
    image::JpegDecoder d;
    if (!d.Open(Photo()) || !d.Start(image::JpegOutput::kRGB)) state.SkipWithError("cannot decode");
    uint8_t* out = pixels.get();
    while (const uint8_t* row = d.ReadRow()) {
      std::copy(row, row + kWidth * 3, out);
      out += kWidth * 3;
    }
    d.Finish();
    benchmark::DoNotOptimize(pixels.get());
  }
}

void Import(benchmark::State& state, bool fileBacked) {
  softproof::ImportHost host;
  host.testVMAlways = fileBacked;
  const fw::FolderItem file(Photo()), backing(Folder() + "/backing.vm");
  for (auto _ : state) {
    softproof::PictureMBS picture;
    softproof::JPEGImporterMBS importer = std::make_shared<image::JpegDecoder>();
    std::string profile;
    bool shown = false;
    if (!softproof::OpenJPEG(file, importer, 2, picture, backing, profile, 0, shown, host))
      state.SkipWithError("import failed");
    benchmark::DoNotOptimize(picture.get());
    softproof::FreePictureMBS(picture);
  }
}

void BM_ImportInMemory(benchmark::State& state) { Import(state, false); }
void BM_ImportFileBacked(benchmark::State& state) { Import(state, true); }

BENCHMARK(BM_WholeDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportFileBacked)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
