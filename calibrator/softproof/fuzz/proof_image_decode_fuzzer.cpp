// Picture files through the decoding behind the soft-proof panes and the
// image imports: the first byte picks the kind the file is named as (TIFF,
// JPEG, PNG, HEIC or one of the camera raw kinds), the rest is the file.
// Nothing fails, and the kind is always one the panes read. Every file goes
// in, whatever size it declares: the imports make no buffer of the declared
// size before the data has shown it holds that many pixels. The imports'
// memory budget is the run's own, 1 GiB, whatever the machine's memory: a
// few KB of flat arithmetic-coded JPEG or ZSTD TIFF hold a picture of
// hundreds of megapixels, which a budget of the machine's would decode into
// shared memory (seconds a unit, past the run's memory limit); within the
// run's budget such a picture is refused at its header, as on a machine
// too small for it, and a unit's time and memory stay the run's.
//
// The decoding runs in the picture decoder's process, as in the programs: a
// decoder that dies by a signal other than its bounds' own (a crash, or its
// sanitizer's report, which goes to this process's standard error) aborts
// the run, so that the fuzzer reports the unit that made it. Three variables
// serve the fuzz build's tests: PROOF_DECODE_DECODER names another decoder
// program, PROOF_DECODE_NAME a word the file's name starts with (the tests'
// stand-in decoder misbehaves as its file's name says), and
// PROOF_DECODE_PIXELS=1 aborts a run whose file did not decode to a picture
// with pixels (every unit given is a sound file).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "image/decoder_process.h"
#include "softproof/ProofImageDecode.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path* folder = [] {
    auto* dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                          ("proof-image-decode-fuzz-" + std::to_string(getpid())));
    std::filesystem::create_directories(*dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return dir;
  }();
  return *folder;
}

constexpr const char* kNames[] = {"in.tif", "in.jpg", "in.png", "in.heic", "in.dng", "in.cr2", "in.nef", "in.tiff"};

// Whether any pixel of the picture is not black: a decode that wrote.
bool HasPixels(const softproof::PictureMBS& picture) {
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return false;
  for (int64_t y = 0; y < picture->Height(); ++y) {
    const std::string row = picture->RowInFormat(y, 1);
    if (row.find_first_not_of('\0') != std::string::npos) return true;
  }
  return false;
}

bool gPixelsExpected = false;
std::string gNamePrefix;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  image::AbortOnDecoderCrashForTesting(true);
  image::SetImportMemoryBudgetForTesting(uint64_t{1} << 30);
  if (const char* decoder = std::getenv("PROOF_DECODE_DECODER")) image::SetDecoderProgramForTesting(decoder);
  const char* pixels = std::getenv("PROOF_DECODE_PIXELS");
  gPixelsExpected = pixels && std::string(pixels) == "1";
  if (const char* name = std::getenv("PROOF_DECODE_NAME")) gNamePrefix = std::string(name) + "-";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::filesystem::path path = Folder() / (gNamePrefix + kNames[data[0] % std::size(kNames)]);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

  softproof::PictureMBS target;
  std::string profile;
  softproof::JPEGImporterMBS jpeg;
  softproof::PNGReaderMBS png;
  softproof::ImportHost host;
  host.alert = [](const std::string&) {};
  const softproof::DecodedProofImage decoded =
      softproof::DecodeProofImage(fw::FolderItem(path.string()), target, profile, jpeg, png, host);
  if (decoded.kind == proofcore::ImageKind::kUnknown) std::abort();
  if (gPixelsExpected && !(decoded.read && HasPixels(target))) {
    std::fprintf(stderr, "%s decoded to no picture\n", kNames[data[0] % std::size(kNames)]);
    std::abort();
  }
  std::filesystem::remove(path);
  return 0;
}
