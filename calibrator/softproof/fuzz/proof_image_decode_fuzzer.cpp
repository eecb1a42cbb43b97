// Picture files through the decoding behind the soft-proof panes and the
// image imports: the first byte picks the kind the file is named as (TIFF,
// JPEG, PNG, HEIC or one of the camera raw kinds), the rest is the file.
// Nothing fails, and the kind is always one the panes read. Every file goes
// in, whatever size it declares: the imports make no buffer of the declared
// size before the data has shown it holds that many pixels, so what a run
// takes follows the input's bytes, within the run's memory limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::filesystem::path path = Folder() / kNames[data[0] % std::size(kNames)];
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
  std::filesystem::remove(path);
  return 0;
}
