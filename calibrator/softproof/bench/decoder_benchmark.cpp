// The soft-proof import, whose pictures are decoded in the decoder's
// process, against the same decode in the program: a 1024 × 768 JPEG's
// size look, its whole import and the add's check of 300 such files (the
// looks and the decode to the last row the soft-proof window's add makes of
// each), a 24 MP JPEG, a 50 MP
// LZW TIFF, a 100 MP uncompressed TIFF of 300 MB whose directory follows
// its strips (as libtiff and image editors lay one out), a 12 MP HEIC and
// a 24 MP camera raw (DNG). The in-program
// decode does what the import did before its decoder had a process: the
// size as the import's first step reads it, the header probes it still
// makes in the program (a TIFF's directory twice, a JPEG's markers), then
// the pixels through the same library calls, each row stored into a
// picture on the heap. Each run reports the program's peak memory over what it held
// before (its rows all read once, as a window shows them), the decoder's
// peak and the picture's own buffer, in MiB. The small JPEG's whole import
// is also timed as the soft-proof window makes it when its row is chosen.
// The import is meant to take
// at most 1.1 × the in-program time (a small picture's import 2 ×, the add
// of small pictures 1.5 ×), and the program no more than the picture. Each
// row through the decoder prints its ratio to the same row in the program
// (run first).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/events.h"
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
#include "softproof/DecoderRun.h"
#include "softproof/HeaderCache.h"
#include "softproof/JpegImport.h"
#include "softproof/ProofImageDecode.h"
#include "softproof/SoftProofDialog.h"
#include "test_world/world.h"

namespace {

// The offscreen application and one virtual screen, for the soft-proof
// window: made before anything else of fw, as a program makes its own.
const test_world::World gWorld({.description = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1440, "height": 900 },
    "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Sim 1" } } ] })",
                                .runningApp = true});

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

enum Kind { kSmallJpeg, kJpeg, kTiff, kLargeTiff, kHeic, kRaw };

// The add's folder: this many copies of the small JPEG.
constexpr int kAddedFiles = 300;

struct File {
  std::string path;
  int width, height;
};

const File& FileOf(Kind kind) {
  static File files[6];
  File& f = files[kind];
  if (!f.path.empty()) return f;
  bool ok = false;
  switch (kind) {
    case kSmallJpeg: {
      f = {Folder() + "/small.jpg", 1024, 768};
      image_testing::JpegFile j = image_testing::PatternJpeg(f.width, f.height, image_testing::JpegKind::kYCbCr);
      j.quality = 90;
      ok = image_testing::WriteJpeg(f.path, j);
      break;
    }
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
    case kSmallJpeg:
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

// The in-program time of each row's case, in seconds a run, for the ratio
// of the same case through the decoder.
std::map<std::string, double>& InProgramSeconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// Times the runs of a row by the clock (the pauses left out), and prints
// the ratio to the in-program row of the same case once that has run.
class RunClock {
 public:
  RunClock(benchmark::State& state, std::string name, bool inProgram)
      : state_(state), name_(std::move(name)), inProgram_(inProgram) {}
  ~RunClock() {
    if (runs_ == 0) return;
    const double perRun = seconds_ / double(runs_);
    if (inProgram_) {
      InProgramSeconds()[name_] = perRun;
    } else if (auto it = InProgramSeconds().find(name_); it != InProgramSeconds().end() && it->second > 0) {
      state_.counters["ratio"] = perRun / it->second;
    }
  }
  template <class F>
  void Time(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs_;
  }

 private:
  benchmark::State& state_;
  std::string name_;
  bool inProgram_;
  double seconds_ = 0;
  int64_t runs_ = 0;
};

const char* NameOf(Kind kind) {
  switch (kind) {
    case kSmallJpeg: return "small_jpeg";
    case kJpeg: return "jpeg";
    case kTiff: return "tiff";
    case kLargeTiff: return "large_tiff";
    case kHeic: return "heic";
    case kRaw: return "raw";
  }
  return "";
}

void BM_InProgram(benchmark::State& state, Kind kind) {
  const File& f = FileOf(kind);
  int64_t peak = 0;
  RunClock clock(state, NameOf(kind), true);
  for (auto _ : state) {
    const int64_t before = StartPeak();
    std::shared_ptr<image::LargePicture> picture;
    clock.Time([&] { picture = DecodeHere(kind, f); });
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
  RunClock clock(state, NameOf(kind), false);
  for (auto _ : state) {
    const int64_t before = StartPeak();
    softproof::PictureMBS picture;
    softproof::JPEGImporterMBS jpeg;
    softproof::PNGReaderMBS png;
    std::string profile;
    bool read = false;
    clock.Time([&] { read = softproof::DecodeProofImage(fw::FolderItem(f.path), picture, profile, jpeg, png, host).read; });
    if (!read || !picture) state.SkipWithError("import failed");
    state.PauseTiming();
    if (picture) ReadRows(*picture);
    peak = std::max(peak, StatusKiB("VmHWM:") - before);
    decoder = std::max<int64_t>(decoder, image::LastDecoderPeakKiB());
    picture.reset();
    state.ResumeTiming();
  }
  Report(state, f, peak, decoder);
}

// The small JPEG's whole import on the soft-proof window's own path: a
// choice of its row (two copies of it, chosen in turn) reads its size and
// decodes it as the window does, with the window's steps around them (the
// fit, the labels, and the name label's redraw at once, in which the
// window paints the proof of the new picture as well).
void BM_WindowChoiceThroughDecoder(benchmark::State& state) {
  const File& f = FileOf(kSmallJpeg);
  const std::string copy = Folder() + "/small copy.jpg";
  std::filesystem::copy_file(f.path, copy, std::filesystem::copy_options::overwrite_existing);
  auto window = fw::NewWindow<SoftProofDialog>();
  fw::DoEvents();
  std::vector<std::string> alerts;
  window->fHost.alert = [&alerts](const std::string& message) { alerts.push_back(message); };
  window->AddItemsToList({fw::FolderItem(f.path), fw::FolderItem(copy)});
  fw::DoEvents();
  RunClock clock(state, NameOf(kSmallJpeg), false);
  int row = 0;
  for (auto _ : state) {
    clock.Time([&] { window->FileListBox()->SetListIndex(row); });
    state.PauseTiming();
    const bool opened = window->fOriginalImageMBS && window->fLastIndex == row;
    // The paint that renders the proof, and whatever else the choice left
    // to the events, before the next choice.
    fw::AllowEventsFor(3);
    row = 1 - row;
    state.ResumeTiming();
    if (!opened) {
      state.SkipWithError(alerts.empty() ? "import failed" : alerts.back().c_str());
      break;
    }
  }
  window->Close();
  fw::DoEvents();
}

// The size look of the small JPEG: its header in the program, the
// decoder's "info" answer through its process (a decoder's start and its
// walls, and little more).
void BM_SizeLookInProgram(benchmark::State& state) {
  const File& f = FileOf(kSmallJpeg);
  RunClock clock(state, "size_look", true);
  for (auto _ : state) {
    clock.Time([&] {
      image::JpegDecoder d;
      if (!d.Open(f.path) || d.Width() != f.width) state.SkipWithError("cannot read the header");
    });
  }
}

void BM_SizeLookThroughDecoder(benchmark::State& state) {
  const File& f = FileOf(kSmallJpeg);
  RunClock clock(state, "size_look", false);
  for (auto _ : state) {
    // The look itself, not the answer kept of the last one.
    softproof::ForgetHeadersForTesting();
    clock.Time([&] {
      int64_t w = 0, h = 0, model = -1;
      if (!softproof::GetJPEGInfo(fw::FolderItem(f.path), w, h, model) || w != f.width) {
        state.SkipWithError("no size");
      }
    });
  }
}

// The folder of the add: copies of the small JPEG.
const std::vector<std::string>& AddedFiles() {
  static std::vector<std::string> paths;
  if (!paths.empty()) return paths;
  const std::string folder = Folder() + "/added";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kAddedFiles; ++i) {
    paths.push_back(folder + "/photo" + std::to_string(i) + ".jpg");
    std::filesystem::copy_file(FileOf(kSmallJpeg).path, paths.back(), std::filesystem::copy_options::overwrite_existing);
  }
  return paths;
}

// The add's check in the program: every file decoded to its last row.
void BM_AddInProgram(benchmark::State& state) {
  const std::vector<std::string>& paths = AddedFiles();
  RunClock clock(state, "add_300", true);
  for (auto _ : state) {
    clock.Time([&] {
      for (const std::string& path : paths) {
        image::JpegDecoder d;
        if (!d.Open(path) || !d.Start(image::JpegOutput::kRGB)) state.SkipWithError("cannot decode");
        for (int64_t y = 0; y < d.Height(); ++y) benchmark::DoNotOptimize(d.ReadRow());
        d.Finish();
      }
    });
  }
}

// The add's check through the decoder, as the soft-proof window's add
// makes it of each JPEG: the look that takes the file (its colour model),
// kept for the file's check, which goes on in that decoder once the next
// file is listed, several checks at once. A last entry of no decoder's kind
// stands for the file the add selects (its selection checks it), so that
// all 300 are checked.
void BM_AddThroughDecoder(benchmark::State& state) {
  const std::vector<std::string>& paths = AddedFiles();
  RunClock clock(state, "add_300", false);
  for (auto _ : state) {
    // An add of files not looked at before.
    softproof::ForgetHeadersForTesting();
    clock.Time([&] {
      softproof::AddChecks checks(nullptr, [](const fw::FolderItem&) { return true; });
      for (const std::string& path : paths) {
        const fw::FolderItem file(path);
        int64_t w = 0, h = 0, model = -1;
        softproof::GetJPEGInfo(file, w, h, model);
        checks.Listed(file, image::PictureKind::kJpeg);
      }
      checks.Listed(fw::FolderItem(paths.front()), std::nullopt);
      if (!checks.Unopened().empty()) state.SkipWithError("check failed");
    });
  }
}

BENCHMARK(BM_SizeLookInProgram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SizeLookThroughDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddInProgram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddThroughDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();

#define DECODER_BENCHMARKS(kind)                                                                  \
  BENCHMARK_CAPTURE(BM_InProgram, kind, kind)->Unit(benchmark::kMillisecond)->UseRealTime();      \
  BENCHMARK_CAPTURE(BM_ThroughDecoder, kind, kind)->Unit(benchmark::kMillisecond)->UseRealTime();

DECODER_BENCHMARKS(kSmallJpeg)
BENCHMARK(BM_WindowChoiceThroughDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();
DECODER_BENCHMARKS(kJpeg)
DECODER_BENCHMARKS(kTiff)
DECODER_BENCHMARKS(kLargeTiff)
DECODER_BENCHMARKS(kHeic)
DECODER_BENCHMARKS(kRaw)

}  // namespace
