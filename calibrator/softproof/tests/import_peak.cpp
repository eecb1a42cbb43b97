// Imports one picture file as the soft-proof window's list does, in a
// process of its own, whose peak resident size is the import's alone (the
// rusage of a spawned child also counts the parent it was spawned from).
// The file goes through the panes' decoding, which picks the import by the
// file's name (TIFF, JPEG, PNG, HEIC or camera raw), into an in-memory
// buffer. Prints each alert as "alert:
// TEXT", "buffer asked" when the large-image buffer was asked for, then
// "opened W x H" (and "profile: N bytes" when the file's embedded profile
// came with it) or "refused", and last "peak: N", the import's peak
// resident size in KiB: the process's own (VmHWM, once every row of the
// picture was read, as a window shows it) and its decoder process's, and
// "decoder peak: N", the latter alone.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "image/decoder_process.h"
#include "image/large_picture.h"
#include "softproof/ProofImageDecode.h"
#include "sysinfo/sysinfo.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const fw::FolderItem file(path);
  image::SetMemAvailableReaderForTesting([] {
    std::puts("buffer asked");
    return sysinfo::MemAvailable();
  });
  softproof::ImportHost host;
  host.alert = [](const std::string& text) { std::printf("alert: %s\n", text.c_str()); };
  softproof::PictureMBS picture;
  std::string profile;
  softproof::JPEGImporterMBS jpeg;
  softproof::PNGReaderMBS png;
  const bool opened = softproof::DecodeProofImage(file, picture, profile, jpeg, png, host).read;
  if (opened && picture) {
    for (int64_t y = 0; y < picture->Height(); ++y) picture->RowInFormat(y, image::kFormatRGB);
    std::printf("opened %lld x %lld\n", static_cast<long long>(picture->Width()),
                static_cast<long long>(picture->Height()));
    if (!profile.empty()) std::printf("profile: %zu bytes\n", profile.size());
  } else {
    std::puts("refused");
  }
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      const long long decoder = std::max<long long>(0, image::LastDecoderPeakKiB());
      std::printf("decoder peak: %lld\npeak: %lld\n", decoder, std::stoll(line.substr(6)) + decoder);
    }
  }
  return 0;
}
