#include "softproof/PictureBuffers.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "image/dimensions.h"
#include "image/row_formats.h"

namespace softproof {

void OpenAllocatePictureMBS(int64_t width, int64_t height, int64_t format, PictureMBS& picture) {
  if (!image::CanAllocateImage(width, height, image::kFormatRGB)) {
    picture.reset();
    return;
  }
  picture = image::NewLargePicture(width, height, format);
}

void OpenAllocatePictureMBS(int64_t width, int64_t height, int64_t format, PictureMBS& picture,
                            const fw::FolderItem& backingFile, bool testVMAlways) {
  if (!image::CheckImageDimensions(width, height)) {
    picture.reset();
    return;
  }
  if (!testVMAlways && image::CanAllocateImage(width, height, image::kFormatRGB)) {
    try {
      picture = image::NewLargePicture(width, height, format);
      return;
    } catch (const std::bad_alloc&) {
      // Memory ran short after all: the backing file takes it.
    }
  }
  picture = std::make_shared<image::LargePicture>(width, height, image::kBackingBlockBytes, backingFile.Path());
}

void FreePictureMBS(PictureMBS& picture) {
  if (!picture) return;
  picture->Close();
  picture.reset();
}

void FreePictureMBS(PictureMBS& picture, const fw::FolderItem& /*backingFile*/) { picture.reset(); }

namespace {

constexpr const char* kDiscarded = " discarded ";

std::atomic<int> discardGate{-1};

// Cuts the file down from its end, 32 MiB at a time, then removes it, in a
// process of its own that the program neither waits for nor reaps (it is
// handed on to the system at once): freeing gigabytes takes the file system
// seconds, some single cuts a good part of one, and a program that ends
// would wait for the cut under way in any thread of its own.
void CutDownAndRemove(const std::string& path) {
  const char* name = path.c_str();
  const int gate = discardGate.load();
  const pid_t child = fork();
  if (child == 0) {
    // Only system calls from here on: the program's other threads are not
    // in this copy of it.
    if (fork() != 0) _exit(0);
    setsid();
    for (char byte; gate >= 0 && read(gate, &byte, 1) < 0 && errno == EINTR;) {
    }
    close_range(0, ~0U, 0);
    struct stat file;
    if (stat(name, &file) == 0) {
      constexpr off_t kCut = off_t{32} << 20;
      for (off_t size = file.st_size; size > 0;) {
        size = size > kCut ? size - kCut : 0;
        if (truncate(name, size) != 0) break;
      }
    }
    unlink(name);
    _exit(0);
  }
  if (child < 0) {
    unlink(name);
    return;
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void SetDiscardGateForTesting(int fd) { discardGate = fd; }

void DiscardBackingFile(const fw::FolderItem& file) {
  if (!file.IsValid() || !file.Exists() || file.IsFolder() || file.IsLink()) return;
  static std::atomic<uint64_t> count{0};
  const std::filesystem::path path(file.Path());
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::filesystem::path discarded = path;
  discarded += kDiscarded + std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + "-" +
               std::to_string(count++);
  std::error_code error;
  std::filesystem::rename(path, discarded, error);
  // Where it cannot be renamed it goes at once.
  if (error) return void(file.Delete());
  CutDownAndRemove(discarded);
}

void DiscardLeftoverBackingFiles(const fw::FolderItem& folder, const std::string& name) {
  if (!folder.IsValid() || !folder.IsFolder()) return;
  const std::string prefix = name + kDiscarded;
  for (const fw::FolderItem& child : folder.Children()) {
    if (child.Name().rfind(prefix, 0) == 0 && !child.IsFolder() && !child.IsLink()) CutDownAndRemove(child.Path());
  }
}

void ConvertCMYKPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count, bool inverted) {
  image::CmykToRgb(source, destination, count, inverted);
}

namespace {

uint8_t RoundClamp(double v) {
  const double r = std::round(v);
  return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

}  // namespace

void ConvertYCCKPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    const double y = source[4 * i], b1 = source[4 * i + 1], b2 = source[4 * i + 2];
    uint8_t* d = destination + 3 * i;
    d[0] = RoundClamp(y + 1.402 * b1 - 179.456);
    d[1] = RoundClamp(y - 0.34414 * b2 - 0.71414 * b1 + 135.45984);
    d[2] = RoundClamp(y + 1.772 * b2 - 226.816);
  }
}

void ExpandGrayPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count) {
  image::GreyToRgb(source, destination, count);
}

}  // namespace softproof
