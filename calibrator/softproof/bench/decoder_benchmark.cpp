// The soft-proof import, whose pictures are decoded in the decoder's
// process, against the same decode in the program: a 24 MP JPEG, a 50 MP
// LZW TIFF, a 100 MP uncompressed TIFF of 300 MB whose directory follows
// its strips (as libtiff and image editors lay one out), a 12 MP HEIC and
// a 24 MP camera raw (DNG). The in-program
// decode does what the import did before its decoder had a process: the
// size as the import's first step reads it, the header probes it still
// makes in the program (a TIFF's directory twice, a JPEG's markers), then
// the pixels through the same library calls, each row stored into a
// picture on the heap. Each run reports the program's peak memory over what it held
// before (its rows all read once, as a window shows them), the decoder's
// peak and the picture's own buffer, in MiB. The import is meant to take
// at most 1.1 × the in-program time, and the program no more than the
// picture.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "image/decoder_process.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_probe.h"
#include "image/large_picture.h"
#include "image/row_formats.h"
#include "image/system_decoders.h"
#include "image/tiff_decoder.h"
#include "image/tiff_probe.h"
#include "image_testing/jpeg_writer.h"
#include "image_testing/picture_files.h"
#include "image_testing/short_pictures.h"
#include "image_testing/system_writers.h"
#include "softproof/ProofImageDecode.h"

namespace {

// A folder of this run's own, removed when the program ends.
struct RunFolder {
  std::string path =
      (std::filesystem::temp_directory_path() / ("decoder_benchmark_" + std::to_string(getpid()))).string();
  RunFolder() { std::filesystem::create_directories(path); }
  ~RunFolder() { std::filesystem::remove_all(path); }
};

const std::string& Folder() {
  static const RunFolder folder;
  return folder.path;
}

std::vector<uint8_t> Photo(int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
      p[0] = uint8_t(x * 255 / w);
      p[1] = uint8_t(y * 255 / h);
      p[2] = uint8_t((x / 7 + y / 5) * 13);
    }
  return rgb;
}

enum Kind { kJpeg, kTiff, kLargeTiff, kHeic, kRaw };

struct File {
  std::string path;
  int width, height;
};

const File& FileOf(Kind kind) {
  static File files[5];
  File& f = files[kind];
  if (!f.path.empty()) return f;
  bool ok = false;
  switch (kind) {
    case kJpeg: {
      f = {Folder() + "/photo.jpg", 6000, 4000};
      image_testing::JpegFile j = image_testing::PatternJpeg(f.width, f.height, image_testing::JpegKind::kYCbCr);
      j.quality = 90;
      ok = image_testing::WriteJpeg(f.path, j);
      break;
    }
    case kTiff: {
      f = {Folder() + "/scan.tif", 8660, 5773};
      image_testing::RgbPicture p(f.width, f.height);
      p.rgb = Photo(f.width, f.height);
      ok = image_testing::SavePicture(f.path, p, image_testing::PixelLayout::kRGB8, image_testing::FileFormat::kLzwTIFF);
      break;
    }
    case kLargeTiff:
      f = {Folder() + "/large.tif", 10000, 10000};
      ok = image_testing::WriteRgbTiffThroughLibtiff(f.path, f.width, f.height);
      break;
    case kHeic:
      f = {Folder() + "/phone.heic", 4000, 3000};
      ok = image_testing::WriteHeic(f.path, f.width, f.height, Photo(f.width, f.height));
      break;
    case kRaw: {
      f = {Folder() + "/camera.dng", 6000, 4000};
      image_testing::BayerDng dng;
      dng.width = f.width;
      dng.height = f.height;
      dng.site = [](int x, int y) { return uint16_t((x * 7 + y * 3) % 4096 * 16); };
      ok = image_testing::WriteBayerDng(f.path, dng);
      break;
    }
  }
  if (!ok) std::abort();
  return f;
}

int64_t StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size()));
  return -1;
}

// Starts a measure of the peak: the kernel's high-water mark set to the
// present resident size.
int64_t StartPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusKiB("VmRSS:");
}

void Report(benchmark::State& state, const File& f, int64_t peakOverKiB, int64_t decoderKiB) {
  state.counters["program_MiB"] = double(peakOverKiB) / 1024;
  state.counters["decoder_MiB"] = double(decoderKiB) / 1024;
  state.counters["picture_MiB"] = double(f.width) * f.height * 3 / (1 << 20);
}

// Reads every row once, as a window showing the picture does.
void ReadRows(const image::LargePicture& picture) {
  for (int64_t y = 0; y < picture.Height(); ++y) benchmark::DoNotOptimize(picture.RowInFormat(y, image::kFormatRGB));
}

// The decode in the program: the size, then the pixels, as the import once
// read them.
std::shared_ptr<image::LargePicture> DecodeHere(Kind kind, const File& f) {
  std::shared_ptr<image::LargePicture> picture;
  switch (kind) {
    case kJpeg: {
      image::JpegDecoder info;
      if (!info.Open(f.path) || !image::ProbeJpegFile(f.path).ok) return nullptr;
      image::JpegDecoder d;
      if (!d.Open(f.path) || !d.Start(image::JpegOutput::kRGB)) return nullptr;
      picture = std::make_shared<image::LargePicture>(d.Width(), d.Height());
      for (int64_t y = 0; y < d.Height(); ++y) {
        const uint8_t* row = d.ReadRow();
        if (!row) return nullptr;
        picture->SetRowInFormat(y, image::kFormatRGB, row);
      }
      d.Finish();
      break;
    }
    case kTiff:
    case kLargeTiff: {
      if (!image::ProbeTiffFile(f.path).ok || !image::ProbeTiffFile(f.path).ok) return nullptr;
      image::TiffDecoder d;
      if (!d.Open(f.path)) return nullptr;
      const int64_t w = d.Width(), h = d.Height(), band = h / 10;
      picture = std::make_shared<image::LargePicture>(w, h);
      std::vector<uint8_t> rows;
      for (int64_t top = 0; top < h; top += band) {
        const int64_t n = std::min(band, h - top);
        if (!d.ReadBand(top, n, rows)) return nullptr;
        for (int64_t i = 0; i < n; ++i) picture->SetRowInFormat(top + i, image::kFormatRGBA, rows.data() + i * w * 4);
      }
      break;
    }
    case kHeic:
    case kRaw: {
      int64_t w = 0, h = 0;
      if (!image::SystemImageSize(f.path, w, h)) return nullptr;
      image::DecodedImage decoded;
      if (!image::DecodeSystemImage(f.path, decoded)) return nullptr;
      picture = std::make_shared<image::LargePicture>(w, h);
      std::vector<uint8_t> row(size_t(w) * 3);
      for (int64_t y = 0; y < h; ++y) picture->SetRowInFormat(y, image::kFormatRGB, decoded.Row(y, row.data()));
      break;
    }
  }
  return picture;
}

void BM_InProgram(benchmark::State& state, Kind kind) {
  const File& f = FileOf(kind);
  int64_t peak = 0;
  for (auto _ : state) {
    const int64_t before = StartPeak();
    std::shared_ptr<image::LargePicture> picture = DecodeHere(kind, f);
    if (!picture) state.SkipWithError("cannot decode");
    state.PauseTiming();
    if (picture) ReadRows(*picture);
    peak = std::max(peak, StatusKiB("VmHWM:") - before);
    picture.reset();
    state.ResumeTiming();
  }
  Report(state, f, peak, 0);
}

void BM_ThroughDecoder(benchmark::State& state, Kind kind) {
  const File& f = FileOf(kind);
  softproof::ImportHost host;
  int64_t peak = 0, decoder = 0;
  for (auto _ : state) {
    const int64_t before = StartPeak();
    softproof::PictureMBS picture;
    softproof::JPEGImporterMBS jpeg;
    softproof::PNGReaderMBS png;
    std::string profile;
    if (!softproof::DecodeProofImage(fw::FolderItem(f.path), picture, profile, jpeg, png, host).read || !picture) {
      state.SkipWithError("import failed");
    }
    state.PauseTiming();
    if (picture) ReadRows(*picture);
    peak = std::max(peak, StatusKiB("VmHWM:") - before);
    decoder = std::max<int64_t>(decoder, image::LastDecoderPeakKiB());
    picture.reset();
    state.ResumeTiming();
  }
  Report(state, f, peak, decoder);
}

#define DECODER_BENCHMARKS(kind)                                                                  \
  BENCHMARK_CAPTURE(BM_InProgram, kind, kind)->Unit(benchmark::kMillisecond)->UseRealTime();      \
  BENCHMARK_CAPTURE(BM_ThroughDecoder, kind, kind)->Unit(benchmark::kMillisecond)->UseRealTime();

DECODER_BENCHMARKS(kJpeg)
DECODER_BENCHMARKS(kTiff)
DECODER_BENCHMARKS(kLargeTiff)
DECODER_BENCHMARKS(kHeic)
DECODER_BENCHMARKS(kRaw)

}  // namespace
