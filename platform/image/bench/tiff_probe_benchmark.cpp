// The TIFF probe over the files whose declarations outgrow what they hold,
// as the program probes a file (by path, on the window's thread): many
// entries naming one table (4,096, the most libtiff reads: the samples'
// depths, profiles, strips), a profile whose count declares the whole file,
// strip tables declaring a gigabyte or more, and the most strips a
// directory may need, each at 1 MB, 16 MB and the format's ceiling of 4 GB
// (sparse files: the bytes past the directory take no disk). Each reports
// the time of one probe and, as heap_KiB, the most the probe held on the
// heap at once. Each is meant to be answered in milliseconds and a few MB
// (a profile up to the PNG probe's cap of 64 MiB is copied out whole).
// Also a JPEG-coded picture whose one strip is the start of a stream and
// then fill bytes, or a chain of empty segments, at 16 MB, 256 MB and
// 1 GB: written for their run alone (real bytes, on the disk of $TMPDIR)
// and removed after it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "image/decoder_process.h"
#include "image/tiff_probe.h"
#include "image_testing/tiff_writer.h"

namespace {

std::atomic<int64_t> gHeld{0}, gPeak{0};

}  // namespace

// The heap held, counted through every allocation of the program.
void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const int64_t held = gHeld += static_cast<int64_t>(malloc_usable_size(p));
  for (int64_t peak = gPeak; held > peak && !gPeak.compare_exchange_weak(peak, held);) {
  }
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  gHeld -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

using image_testing::TiffDirectory;
using image_testing::TiffEntry;

constexpr uint64_t kMB = uint64_t{1} << 20, kGB = uint64_t{1} << 30;

// A folder of this run's own, removed when the program ends.
struct RunFolder {
  std::string path =
      (std::filesystem::temp_directory_path() / ("tiff_probe_benchmark_" + std::to_string(getpid()))).string();
  RunFolder() { std::filesystem::create_directories(path); }
  ~RunFolder() { std::filesystem::remove_all(path); }
};
const RunFolder& Folder() {
  static const RunFolder folder;
  return folder;
}

constexpr auto Tag = image_testing::TiffTag;
constexpr auto TagAt = image_testing::TiffTagAt;

// A grey picture of width × height in strips of `rows` rows, its strip
// tables of one value each.
std::vector<TiffEntry> Grey(uint32_t width, uint32_t height, uint32_t rows) {
  return {Tag(256, 4, {width}), Tag(257, 4, {height}), Tag(258, 3, {8}),  Tag(259, 3, {1}),
          Tag(262, 3, {1}),     Tag(273, 4, {16}),     Tag(277, 3, {1}), Tag(278, 4, {rows}),
          Tag(279, 4, {4096})};
}

// The file of the directory, lengthened to `size` with zeros the disk does
// not hold.
std::string Write(const std::string& name, const TiffDirectory& d, uint64_t size) {
  const std::string path = Folder().path + "/" + name + ".tif";
  const std::string bytes = image_testing::TiffBytes(d);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                       (size <= bytes.size() || ::ftruncate(fd, static_cast<off_t>(size)) == 0);
  if (fd >= 0) ::close(fd);
  return written ? path : "";
}

void Probe(benchmark::State& state, const std::string& path) {
  if (path.empty()) {
    state.SkipWithError("could not write the file");
    return;
  }
  int64_t most = 0;
  image::TiffInfo info;
  for (auto _ : state) {
    const int64_t before = gHeld;
    gPeak = before;
    info = image::ProbeTiffFile(path);
    most = std::max<int64_t>(most, gPeak - before);
    benchmark::DoNotOptimize(info);
  }
  state.counters["heap_KiB"] = static_cast<double>(most) / 1024;
  state.counters["ok"] = info.ok;
  state.counters["fits"] = info.dataFits;
  state.counters["profile_MiB"] = static_cast<double>(info.profile.size()) / kMB;
}

// A JPEG-coded strip of `size` bytes less the directory's: its stream's
// start and then `unit` again and again.
std::string WriteJpegStrip(const std::string& name, uint64_t size, const std::string& unit) {
  const std::string path = Folder().path + "/" + name + ".tif";
  return image_testing::WriteJpegStripTiff(path, {.bytes = size - 4096, .unit = unit}) ? path : "";
}

void Register(const std::string& name, std::string path) {
  benchmark::RegisterBenchmark(name.c_str(), [path](benchmark::State& s) { Probe(s, path); })
      ->Unit(benchmark::kMillisecond);
}

const bool gRegistered = [] {
  const struct {
    const char* name;
    uint64_t size;
  } sizes[] = {{"1MB", kMB}, {"16MB", 16 * kMB}, {"4GB", 4 * kGB - 1}};
  for (const bool big : {false, true}) {
    const std::string kind = big ? "BigTIFF/" : "classic/";
    for (const auto& s : sizes) {
      // 4,096 entries naming one table from the end of the directory to
      // the end of the file.
      const uint64_t table = 64 * 1024 + 4096 * 20;
      const uint64_t bytes = (s.size - table) & ~uint64_t{7};
      struct Shared {
        const char* name;
        uint16_t tag, type;
        uint64_t count;
      } shared[] = {{"depths", 258, 3, bytes / 2}, {"profiles", 34675, 7, bytes}, {"strips", 273, 4, bytes / 4}};
      for (const Shared& x : shared) {
        TiffDirectory d;
        d.big = big;
        d.entries = Grey(64, 64, 64);
        while (d.entries.size() < 4096) d.entries.push_back(TagAt(x.tag, x.type, x.count, table));
        Register(kind + "4096 entries naming one table of " + x.name + "/" + s.name,
                 Write(kind.substr(0, 3) + x.name + s.name, d, s.size));
      }
      // A profile whose count declares the whole file.
      TiffDirectory p;
      p.big = big;
      p.entries = Grey(64, 64, 64);
      p.entries.push_back(TagAt(34675, 7, std::min<uint64_t>(s.size - 4096, UINT32_MAX), 4096));
      Register(kind + "a profile declaring the file/" + s.name, Write(kind.substr(0, 3) + "profile" + s.name, p, s.size));
      // Strip tables of BYTEs declaring half the file each, a strip a row
      // of 64, and the same of as many rows as values.
      TiffDirectory t;
      t.big = big;
      t.entries = Grey(64, 64, 1);
      const uint64_t half = (s.size - 4096) / 2;
      t.entries[5] = TagAt(273, 1, half, 4096);
      t.entries[8] = TagAt(279, 1, half, 4096 + half);
      Register(kind + "strip tables declaring half the file/" + s.name,
               Write(kind.substr(0, 3) + "tables" + s.name, t, s.size));
      t.entries[0] = Tag(256, 4, {1});
      t.entries[1] = Tag(257, 4, {static_cast<uint32_t>(std::min<uint64_t>(half, UINT32_MAX))});
      Register(kind + "strip tables of as many rows/" + s.name, Write(kind.substr(0, 3) + "rows" + s.name, t, s.size));
    }
    // The most strips the probe walks, the decoder's base memory holding
    // their tables (LONGs), and one more.
    const uint64_t most = image::DecoderBoundsFor(image::PictureKind::kTiff).baseBytes / 16;
    for (const uint64_t rows : {most, most + 1}) {
      TiffDirectory t;
      t.big = big;
      t.entries = Grey(1, static_cast<uint32_t>(rows), 1);
      t.entries[5] = TagAt(273, 4, rows, 4096);
      t.entries[8] = TagAt(279, 4, rows, 4096 + 4 * rows);
      Register(kind + "the most strips the decoder holds" + (rows > most ? " and one" : ""),
               Write(kind.substr(0, 3) + "most" + std::to_string(rows), t, 4096 + 8 * rows));
    }
  }
  for (const auto& [kind, unit] : {std::pair<std::string, std::string>{"fill bytes", "\xFF"},
                                   {"empty segments", std::string("\xFF\xE1\x00\x02", 4)}}) {
    for (const auto& [name, size] : {std::pair<const char*, uint64_t>{"16MB", 16 * kMB}, {"256MB", 256 * kMB},
                                     {"1GB", kGB}}) {
      const std::string file = "jpeg " + kind + " " + name;
      benchmark::RegisterBenchmark(("a JPEG strip of " + kind + "/" + name).c_str(),
                                   [=](benchmark::State& s) {
                                     const std::string path = WriteJpegStrip(file, size, unit);
                                     Probe(s, path);
                                     if (!path.empty()) std::remove(path.c_str());
                                   })
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
