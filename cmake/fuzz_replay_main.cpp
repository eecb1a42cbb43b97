// Replay driver for fuzz targets in builds without libFuzzer: feeds every file
// named on the command line (or found in a named folder) through the target,
// plus a few fixed inputs, so the corpus stays a regression test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Called once before the first input, as libFuzzer does, where a target has it.
extern "C" [[gnu::weak]] int LLVMFuzzerInitialize(int* argc, char*** argv);

static void RunFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::vector<uint8_t> ones(4096, 0xFF), zeros(4096, 0);
  LLVMFuzzerTestOneInput(ones.data(), ones.size());
  LLVMFuzzerTestOneInput(zeros.data(), zeros.size());
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p))
        if (e.is_regular_file()) { RunFile(e.path()); ++files; }
    } else if (std::filesystem::exists(p)) {
      RunFile(p);
      ++files;
    }
  }
  std::printf("replayed %d corpus files\n", files);
  return 0;
}
