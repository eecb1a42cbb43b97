// The JPEG and PNG header walks over files whose headers declare, repeat or
// skip much, at 1 MB, 16 MB and each format's ceiling (sparse files): the
// time of one walk and the rise of the process's peak memory while the
// benchmark ran. A walk reads the few bytes at each segment's or chunk's
// start: its time and memory stay those of a sound file's header but for
// the profile it copies out, and it stops at its bound. The memory is the
// most the C++ heap holds during a walk beyond what it held before.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <string>

#include "image/jpeg_probe.h"
#include "image/png_probe.h"
#include "image_testing/header_files.h"

namespace {

std::atomic<size_t> heldBytes{0}, mostHeldBytes{0};

}  // namespace

void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const size_t held = heldBytes += malloc_usable_size(p);
  for (size_t most = mostHeldBytes; held > most && !mostHeldBytes.compare_exchange_weak(most, held);) {
  }
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  heldBytes -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

using image_testing::SparseFile;

constexpr uint64_t kMiB = uint64_t{1} << 20;

// A folder of this run's own, removed when the program ends.
struct RunFolder {
  std::string path =
      (std::filesystem::temp_directory_path() / ("picture_probe_benchmark_" + std::to_string(getpid()))).string();
  RunFolder() { std::filesystem::create_directories(path); }
  ~RunFolder() { std::filesystem::remove_all(path); }
};

// The file of this name, written once.
const std::string& File(const std::string& name, const std::function<SparseFile()>& make) {
  static const RunFolder folder;
  static std::map<std::string, std::string> written;
  auto it = written.find(name);
  if (it == written.end()) {
    const std::string path = folder.path + "/" + name;
    if (!image_testing::WriteSparse(path, make())) std::abort();
    it = written.emplace(name, path).first;
  }
  return it->second;
}

template <typename Probe>
void Walk(benchmark::State& state, const std::string& path, Probe probe) {
  const size_t before = heldBytes;
  mostHeldBytes = before;
  for (auto _ : state) benchmark::DoNotOptimize(probe(path));
  state.counters["heap_KiB"] = static_cast<double>(mostHeldBytes - before) / 1024;
  state.SetLabel(std::to_string(std::filesystem::file_size(path) / kMiB) + " MiB file");
}

void Jpeg(benchmark::State& state, const std::string& name, const std::function<SparseFile()>& make) {
  Walk(state, File(name, make), [](const std::string& p) { return image::ProbeJpegFile(p); });
}

void Png(benchmark::State& state, const std::string& name, const std::function<SparseFile()>& make) {
  Walk(state, File(name, make), [](const std::string& p) { return image::ProbePngFile(p); });
}

// Comment segments of 64 KB before the frame; 8191 of them is the most the
// bound walks (512 MiB), 4 GiB is refused at the bound.
void BM_JpegComments(benchmark::State& state) {
  const uint64_t bytes = static_cast<uint64_t>(state.range(0)) * kMiB / 65537 * 65537;
  Jpeg(state, "comments" + std::to_string(state.range(0)) + ".jpg",
       [bytes] { return image_testing::JpegWithComments(bytes); });
}
BENCHMARK(BM_JpegComments)->Arg(1)->Arg(16)->Arg(511)->Arg(4096);

// Empty segments of four bytes: 1 MB of them passes the bound.
void BM_JpegSmallSegments(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  Jpeg(state, "segments" + std::to_string(count) + ".jpg", [count] { return image_testing::JpegWithSegments(count); });
}
BENCHMARK(BM_JpegSmallSegments)->Arg(image::kMaxHeaderSegments - 10)->Arg(1 << 18)->Arg(1 << 22);

// Stray bytes before the frame: 1 MiB is the bound.
void BM_JpegStrayBytes(benchmark::State& state) {
  const uint64_t bytes = static_cast<uint64_t>(state.range(0)) * kMiB;
  Jpeg(state, "stray" + std::to_string(state.range(0)) + ".jpg",
       [bytes] { return image_testing::JpegWithStrayBytes(bytes); });
}
BENCHMARK(BM_JpegStrayBytes)->Arg(1)->Arg(16)->Arg(4096);

// The largest profile a JPEG holds: 255 chunks of 64 KB, copied out.
void BM_JpegLargestProfile(benchmark::State& state) {
  Jpeg(state, "profile.jpg", [] { return image_testing::JpegWithProfileChunks(255, 65519); });
}
BENCHMARK(BM_JpegLargestProfile);

// A chunk that declares the benchmark's MiB (at most 2 GB, a chunk's most).
void PngDeclaring(benchmark::State& state, const std::string& kind, SparseFile (*make)(uint32_t)) {
  const uint32_t bytes =
      static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(state.range(0)) * kMiB, 0x7FFFFFFF));
  Png(state, kind + std::to_string(state.range(0)) + ".png", [bytes, make] { return make(bytes); });
}

// A chunk after the header declaring 1 MB, 16 MB, 2 GB, skipped unread.
void BM_PngLongChunk(benchmark::State& state) { PngDeclaring(state, "long", image_testing::PngWithLongChunk); }
BENCHMARK(BM_PngLongChunk)->Arg(1)->Arg(16)->Arg(2048);

// A profile chunk declaring 1 MB, 16 MB (read until its data fail to
// inflate), 2 GB (refused unread).
void BM_PngProfileChunk(benchmark::State& state) { PngDeclaring(state, "iccp", image_testing::PngWithProfileChunk); }
BENCHMARK(BM_PngProfileChunk)->Arg(1)->Arg(16)->Arg(2048);

// Empty chunks of 12 bytes: 1 MB of them passes the bound.
void BM_PngSmallChunks(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  Png(state, "chunks" + std::to_string(count) + ".png", [count] { return image_testing::PngWithChunks(count); });
}
BENCHMARK(BM_PngSmallChunks)->Arg(image::kMaxHeaderChunks - 10)->Arg(1 << 16)->Arg(1 << 20);

// A profile that inflates one byte past the cap: the most a walk inflates.
void BM_PngProfilePastTheCap(benchmark::State& state) {
  Png(state, "capped.png", [] { return image_testing::PngWithProfile(std::string(image::kMaxProfileBytes + 1, 'x')); });
}
BENCHMARK(BM_PngProfilePastTheCap)->Unit(benchmark::kMillisecond);

}  // namespace
