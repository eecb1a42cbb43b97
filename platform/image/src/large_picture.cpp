/*
 * Keeps the pixels of one picture as packed RGB rows, three bytes a pixel, in one of three stores:
 * a heap block, a backing file read and written by position, or a shared memory file mapped block
 * by block. Rows go in through SetRowInFormat and out through RowInFormat, and both hand a byte
 * range to Copy, which alone knows the store. Failure to get storage is thrown as AllocationError,
 * while a row call out of range does nothing or gives an empty string. Shared pixels can be sealed
 * against writing, after which rows are only read. Close ends the use of any store.
 */
#include "image/large_picture.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "image/dimensions.h"
#include "sysinfo/sysinfo.h"

namespace image {
namespace {

std::mutex gReaderMutex;
std::function<uint64_t()> gMemAvailable;

std::mutex gFactoryMutex;
PictureFactory gFactory;

// The reader runs with the lock held, so it must not itself set a reader or ask for the available
// memory.
uint64_t MemAvailableNow() {
  std::lock_guard<std::mutex> lock(gReaderMutex);
  return gMemAvailable ? gMemAvailable() : sysinfo::MemAvailable();
}

// Reads errno, so it has to run before any cleanup call that could overwrite it.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

void SetMemAvailableReaderForTesting(std::function<uint64_t()> reader) {
  std::lock_guard<std::mutex> lock(gReaderMutex);
  gMemAvailable = std::move(reader);
}

void SetPictureFactory(PictureFactory factory) {
  std::lock_guard<std::mutex> lock(gFactoryMutex);
  gFactory = std::move(factory);
}

// The factory is copied under the lock and called outside it, so it may call back into these
// functions, and a replacement set meanwhile does not destroy the one running. Without a factory
// the format is ignored and the picture lies on the heap.
std::shared_ptr<LargePicture> NewLargePicture(int64_t width, int64_t height, int64_t format) {
  PictureFactory factory;
  {
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    factory = gFactory;
  }
  if (factory) return factory(width, height, format);
  return std::make_shared<LargePicture>(width, height);
}

// Half of the available memory is the limit: with 1000 bytes available, 500 pass and 501 do not.
// Nothing is reserved, so a later allocation can still fail.
bool CanAllocateImage(int64_t width, int64_t height, int64_t /*format*/) {
  const uint64_t bytes = ImageBytes(width, height);
  return bytes != 0 && bytes <= MemAvailableNow() / 2;
}

LargePicture::LargePicture(int64_t width, int64_t height) : width_(width), height_(height) {
  bytes_ = ImageBytes(width, height);
  if (bytes_ == 0) throw AllocationError("picture size refused");
  // calloc hands large blocks over as zero pages the system fills on first
  // touch, so a picture costs no time before its rows are stored.
  memory_.reset(static_cast<uint8_t*>(calloc(bytes_, 1)));
  if (!memory_) throw AllocationError("out of memory for the picture");
}

LargePicture::LargePicture(int64_t width, int64_t height, int64_t blockBytes, const std::string& backingFile)
    : width_(width), height_(height), path_(backingFile) {
  bytes_ = ImageBytes(width, height);
  if (bytes_ == 0) throw AllocationError("picture size refused");
  if (blockBytes <= 0) throw AllocationError("bad block size");
  blockBytes_ = static_cast<uint64_t>(blockBytes);
  // Blocks are mapped at multiples of the block size, which must therefore
  // be a multiple of the page size.
  const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  blockBytes_ = (blockBytes_ + page - 1) / page * page;
  if (path_.empty()) {
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/picture-XXXXXX";
    fd_ = mkostemp(templ.data(), O_CLOEXEC);
    if (fd_ < 0) throw AllocationError(SystemError("cannot make a backing file"));
    // mkostemp has put the real name into templ. With the name gone, the file lives only as long
    // as its descriptor, and its space is freed at the close.
    unlink(templ.c_str());
  } else {
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) throw AllocationError(SystemError("cannot open the backing file " + path_));
    // The mode given to open counts only for a file it creates; this also narrows one that already
    // existed.
    fchmod(fd_, 0600);
  }
  if (ftruncate(fd_, static_cast<off_t>(bytes_)) != 0) {
    // The message is made before close can change errno. The descriptor is closed by hand because
    // a constructor that throws gets no destructor call.
    const std::string message = SystemError("cannot size the backing file");
    close(fd_);
    fd_ = -1;
    throw AllocationError(message);
  }
}

std::shared_ptr<LargePicture> LargePicture::InSharedMemory(int64_t width, int64_t height) {
  const uint64_t bytes = ImageBytes(width, height);
  if (bytes == 0) throw AllocationError("picture size refused");
  std::shared_ptr<LargePicture> p(new LargePicture());
  p->width_ = width;
  p->height_ = height;
  p->bytes_ = bytes;
  p->shared_ = true;
  p->fd_ = memfd_create("picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (p->fd_ < 0) throw AllocationError(SystemError("cannot make the picture's memory"));
  // The size is set before it is sealed, as the seals refuse any later change. A mapping thus
  // never reaches past the end of the memory, where a touch would raise SIGBUS.
  if (ftruncate(p->fd_, static_cast<off_t>(p->bytes_)) != 0 ||
      fcntl(p->fd_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW) != 0) {
    throw AllocationError(SystemError("cannot size the picture's memory"));
  }
  p->blockBytes_ = static_cast<uint64_t>(kBackingBlockBytes);
  const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  p->blockBytes_ = (p->blockBytes_ + page - 1) / page * page;
  // Rounds up, so 10000 bytes in blocks of 4096 make 3 blocks, the last of 1808 bytes.
  p->blockCount_ = (p->bytes_ + p->blockBytes_ - 1) / p->blockBytes_;
  // The trailing parentheses set the pointers to null, which Block takes as not yet mapped.
  p->blocks_.reset(new uint8_t*[p->blockCount_]());
  return p;
}

bool LargePicture::SealPixels() {
  if (!shared_ || fd_ < 0 || !open_) return false;
  if (!readOnly_) {
    // The system refuses the write seal while a writable shared mapping exists, so a block already
    // mapped here makes the call fail.
    for (uint64_t i = 0; i < blockCount_; ++i) {
      if (blocks_[i]) return false;
    }
    if (fcntl(fd_, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SEAL) != 0) return false;
    readOnly_ = true;
  }
  return true;
}

LargePicture::~LargePicture() { Close(); }

void LargePicture::Close() {
  if (!open_) return;
  open_ = false;
  memory_.reset();
  if (fd_ >= 0) {
    for (uint64_t i = 0; i < blockCount_; ++i) {
      if (blocks_[i]) munmap(blocks_[i], std::min(blockBytes_, bytes_ - i * blockBytes_));
    }
    blocks_.reset();
    close(fd_);
    fd_ = -1;
  }
}

// Maps a block on its first use and keeps it until Close, so returned pointers hold until then.
uint8_t* LargePicture::Block(uint64_t index) const {
  if (!blocks_[index]) {
    const size_t length = std::min(blockBytes_, bytes_ - index * blockBytes_);
    void* p = mmap(nullptr, length, readOnly_ ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                   static_cast<off_t>(index * blockBytes_));
    if (p == MAP_FAILED) throw AllocationError(SystemError("cannot map the backing file"));
    blocks_[index] = static_cast<uint8_t*>(p);
  }
  return blocks_[index];
}

// Copies n bytes at `offset` of the pixels out (to `out`) or in (from
// `in`), across block boundaries.
void LargePicture::Copy(uint64_t offset, uint8_t* out, const uint8_t* in, uint64_t n) const {
  if (memory_) {
    if (out) std::memcpy(out, memory_.get() + offset, n);
    else std::memcpy(memory_.get() + offset, in, n);
    return;
  }
  if (!shared_) {
    // The backing file, by position: a file shortened meanwhile reads short.
    for (uint64_t done = 0; done < n;) {
      const off_t at = static_cast<off_t>(offset + done);
      const ssize_t got = out ? pread(fd_, out + done, n - done, at) : pwrite(fd_, in + done, n - done, at);
      if (got < 0 && errno == EINTR) continue;
      // A failed write throws, but a failed or short read fills the rest with zeros and marks the
      // picture damaged.
      if (got <= 0) {
        if (!out) throw AllocationError(SystemError("cannot write the backing file"));
        std::memset(out + done, 0, n - done);
        damaged_ = true;
        return;
      }
      done += static_cast<uint64_t>(got);
    }
    return;
  }
  while (n > 0) {
    const uint64_t index = offset / blockBytes_, within = offset % blockBytes_;
    // With blocks of 4096, 300 bytes at offset 4000 go as 96 in block 0 and 204 in block 1.
    const uint64_t part = std::min(n, blockBytes_ - within);
    uint8_t* block = Block(index) + within;
    if (out) {
      std::memcpy(out, block, part);
      out += part;
    } else {
      std::memcpy(block, in, part);
      in += part;
    }
    offset += part;
    n -= part;
  }
}

// The data must hold width × 3 bytes for RGB or width × 4 for RGBA; another format stores nothing.
void LargePicture::SetRowInFormat(int64_t row, int format, const uint8_t* data) {
  if (!open_ || readOnly_ || row < 0 || row >= height_ || !data) return;
  const uint64_t rowBytes = static_cast<uint64_t>(width_) * 3;
  const uint64_t offset = static_cast<uint64_t>(row) * rowBytes;
  if (format == kFormatRGB) {
    Copy(offset, nullptr, data, rowBytes);
  } else if (format == kFormatRGBA) {
    std::string rgb(rowBytes, '\0');
    for (int64_t x = 0; x < width_; ++x) std::memcpy(&rgb[static_cast<size_t>(x) * 3], data + x * 4, 3);
    Copy(offset, nullptr, reinterpret_cast<const uint8_t*>(rgb.data()), rowBytes);
  }
}

std::string LargePicture::RowInFormat(int64_t row, int format) const {
  if (!open_ || row < 0 || row >= height_ || (format != kFormatRGB && format != kFormatRGBA)) return "";
  const uint64_t rowBytes = static_cast<uint64_t>(width_) * 3;
  std::string rgb(rowBytes, '\0');
  Copy(static_cast<uint64_t>(row) * rowBytes, reinterpret_cast<uint8_t*>(rgb.data()), nullptr, rowBytes);
  if (format == kFormatRGB) return rgb;
  // Alpha is not stored: a pixel set as 10, 20, 30, 40 comes back as 10, 20, 30, 255, its last
  // byte left from this fill.
  std::string rgba(static_cast<size_t>(width_) * 4, '\xff');
  for (int64_t x = 0; x < width_; ++x) std::memcpy(&rgba[static_cast<size_t>(x) * 4], &rgb[static_cast<size_t>(x) * 3], 3);
  return rgba;
}

}  // namespace image
