// A large RGB picture held row by row: width × height pixels of three bytes
// (R, G, B), in memory or in a backing file, so that a photograph larger
// than memory can still be filled and read one row at a time. Rows are set
// and read in one of two formats: 1, three bytes per pixel as stored, or 2,
// four bytes per pixel (R, G, B, A), whose alpha is dropped on store and
// given as 255 on reading.
//
// A backing file is read and written by position, never mapped: a decoder
// that was handed its descriptor may have passed it on, and whoever holds
// it can shorten the file at any time, which would end a program reading
// a mapping past the new end (SIGBUS). A read past the end gives zeros and
// marks the picture damaged instead.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

namespace image {

// Raised when the pixels cannot be had: memory for an in-memory picture, or
// the backing file for a file-backed one.
class AllocationError : public std::bad_alloc {
 public:
  explicit AllocationError(std::string what) : what_(std::move(what)) {}
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

constexpr int kFormatRGB = 1;
constexpr int kFormatRGBA = 2;
constexpr int64_t kBackingBlockBytes = 104'857'600;

class LargePicture {
 public:
  // An in-memory picture of this size, every pixel 0. Raises AllocationError
  // when the size fails CheckImageDimensions or memory is short.
  LargePicture(int64_t width, int64_t height);
  // A picture whose pixels live in `backingFile` (created or emptied, mode
  // 0600), read and written by position (`blockBytes` must be above 0; no
  // part of the file is mapped); with an empty path, in a file of the
  // system's temporary folder that is removed at once. Raises
  // AllocationError when the size fails CheckImageDimensions or the file
  // cannot be made.
  LargePicture(int64_t width, int64_t height, int64_t blockBytes, const std::string& backingFile);
  // A picture in shared memory (a memfd of exactly its pixels, every pixel
  // 0, sealed against growing and shrinking) that another process fills
  // through Descriptor() before this one reads it: SealPixels then seals it
  // against writing, and from then on it is mapped read-only and rows set
  // into it are ignored. Raises AllocationError as the in-memory picture.
  static std::shared_ptr<LargePicture> InSharedMemory(int64_t width, int64_t height);
  ~LargePicture();
  LargePicture(const LargePicture&) = delete;
  LargePicture& operator=(const LargePicture&) = delete;

  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }
  bool FileBacked() const { return fd_ >= 0 && !shared_; }
  // The descriptor of a shared-memory or file-backed picture's pixels
  // (three bytes a pixel, row after row); -1 for a picture on the heap.
  int Descriptor() const { return fd_; }
  // Seals a shared-memory picture's pixels against any further writing;
  // false when it cannot be sealed (it is mapped writable, or not shared).
  bool SealPixels();
  // The backing file's path ("" for an in-memory picture or an unnamed file).
  const std::string& BackingPath() const { return path_; }
  // False after Close.
  bool IsOpen() const { return open_; }
  // Whether a row read found the backing file shorter than the picture
  // (shortened by another holder of its descriptor): the rows it lacked
  // were given as zeros.
  bool Damaged() const { return damaged_; }

  // Stores row `row` from `data`, Width() pixels in `format` (1 or 2). Rows
  // outside the picture, other formats and a closed picture are ignored.
  void SetRowInFormat(int64_t row, int format, const uint8_t* data);
  // Row `row` in `format`; "" outside the picture or after Close.
  std::string RowInFormat(int64_t row, int format) const;

  // Releases the pixels at once (the memory, or the mapping and the file
  // descriptor; a named backing file stays on disk for its owner).
  void Close();

 private:
  void Copy(uint64_t offset, uint8_t* out, const uint8_t* in, uint64_t n) const;
  uint8_t* Block(uint64_t index) const;
  LargePicture() = default;

  int64_t width_ = 0, height_ = 0;
  uint64_t bytes_ = 0;
  bool open_ = true;
  struct FreeMemory {
    void operator()(uint8_t* p) const { free(p); }
  };
  std::unique_ptr<uint8_t[], FreeMemory> memory_;
  int fd_ = -1;
  std::string path_;
  uint64_t blockBytes_ = 0;
  mutable std::unique_ptr<uint8_t*[]> blocks_;
  uint64_t blockCount_ = 0;
  bool shared_ = false, readOnly_ = false;
  mutable std::atomic<bool> damaged_{false};
};

// The kit's picture factory. While one is registered, every new in-memory
// picture the kit is asked for comes from it, with the size and format asked
// for; without one the kit makes the picture itself. A picture backed by a
// file is made by its own constructor, never by the factory.
using PictureFactory = std::function<std::shared_ptr<LargePicture>(int64_t width, int64_t height, int64_t format)>;
// Registers `factory` (nullptr: none).
void SetPictureFactory(PictureFactory factory);
// A new in-memory picture: the factory's, else LargePicture(width, height).
// What the factory or the constructor raises passes to the caller.
std::shared_ptr<LargePicture> NewLargePicture(int64_t width, int64_t height, int64_t format = kFormatRGB);

// True when an in-memory picture of this size is expected to fit: it passes
// CheckImageDimensions and needs at most half of the memory the system has
// available (MemAvailable), leaving the rest to the application, the
// decoder and the system. `format` is accepted for the caller's sake; every
// picture is three bytes per pixel.
bool CanAllocateImage(int64_t width, int64_t height, int64_t format);

// Tests: the reading of available memory in bytes (nullptr: the system's).
void SetMemAvailableReaderForTesting(std::function<uint64_t()> reader);

}  // namespace image
