// The picture decoder: decodes one file a person handed the programs, in a
// process of its own, and writes its pixels into the buffer the program
// hands it. It is built once for each kind (picture-decoder-jpeg, -png,
// -tiff, -heif, -raw), each program with its own kind's decoding and
// library alone (DECODES_JPEG … DECODES_RAW), so that a start maps and
// relocates nothing else; the walls are the same in every one. It starts with the file on descriptor 0 (read-only) and its
// socket to the program on 1, nothing else open (but the program's standard
// error under the address sanitizer, for its reports) and an empty
// environment; before it reads a byte of the file it bounds its own processor
// time, data and files, and puts up its walls (sandbox.h): it reads the file
// through that descriptor, opens nothing, and ends with the program or once
// its wall time has passed, whichever comes first.
//
//   picture-decoder-KIND decode KIND OPTION CPU-SECONDS WALL-SECONDS
//   picture-decoder-KIND check KIND OPTION CPU-SECONDS WALL-SECONDS
//   picture-decoder-KIND info KIND OPTION CPU-SECONDS WALL-SECONDS
//   picture-decoder-KIND look KIND OPTION CPU-SECONDS WALL-SECONDS
//
// KIND is jpeg, png, tiff, heif or raw (a program refuses the kinds it does
// not decode); OPTION the JPEG import's colour model (0 grey, 1 RGB, 2
// YCbCr, 3 CMYK, 4 YCCK), else 0. "info" answers the size the kind's
// decoder reads (and a JPEG's colour space); "decode" answers the size,
// asks for the buffer once the data before it has proved sound, and writes
// its rows into it, three bytes a pixel, reporting them a band at a time;
// "check" decodes the same way to the last row, without a buffer. "look"
// answers as "info", then waits for the program's word: to end, or to go on
// as "decode" (with the colour model the word gives) or "check" with the
// file it has open, so that a size look and its decode take one decoder.
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../src/decoder_protocol.h"
#include "../src/sanitizer.h"
#include "image/decoder_process.h"
#include "image/dimensions.h"
#include "image/row_formats.h"
#include "sandbox.h"
#if defined(DECODES_JPEG)
#include "image/jpeg_decoder.h"
#endif
#if defined(DECODES_PNG)
#include "image/png_decoder.h"
#endif
#if defined(DECODES_TIFF)
#include "image/tiff_decoder.h"
#endif
#if defined(DECODES_HEIF) || defined(DECODES_RAW)
#include "../src/system_images.h"
#endif

#if IMAGE_ADDRESS_SANITIZER
// The sanitizers' report ends the decoder by SIGABRT, which the program tells
// from a refusal.
#if defined(PICTURE_DECODER_LEAK_CHECKED)
// The test program picture-decoder-leaks: this same decoder of every kind
// without its walls, so that the leak checker judges its own code at its
// end, a leak ending it by SIGABRT as any other report does.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=1"; }
#else
// The leak checker stays out of the walled decoders, for a reason of the
// sanitizer runtime: it can only work by stopping the threads from a tracer
// (clone without a thread, ptrace) and reading /proc/self, and the walls
// exist to refuse exactly those. Its code is judged all the same: in
// picture-decoder-leaks (above), and in the test programs that decode every
// kind in-process (the image and soft-proof tests).
extern "C" const char* __asan_default_options() { return "detect_leaks=0:abort_on_error=1"; }
#endif
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1:abort_on_error=1"; }
#endif

#if defined(PICTURE_DECODER_LEAK_CHECKED)
// The option that makes the leak-checked decoder lose a block before its
// end: the leak check's control.
constexpr long kLoseABlock = 7777;

[[gnu::noinline]] void LoseABlock() {
  char* block = new char[64];
  asm volatile("" : : "g"(block) : "memory");
}
#endif

namespace {

namespace protocol = image::decoder_protocol;

// The file, read through its descriptor.
constexpr int kFile = protocol::kFileDescriptor;
// "check": the rows are decoded and dropped.
bool gCheck = false;
// "look": the size is answered first, then the program's word is waited for.
bool gLook = false;

[[noreturn]] void Quit(int code) {
  // Leaving through exit lets the sanitizers' checks at exit run.
  std::exit(code);
}

void Send(uint32_t type, int64_t a = 0, int64_t b = 0, int64_t c = 0) {
  protocol::Message m;
  m.type = type;
  m.a = a;
  m.b = b;
  m.c = c;
  if (send(protocol::kSocketDescriptor, &m, sizeof m, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof m)) Quit(3);
}

[[noreturn]] void Refuse(protocol::Refusal why) {
  Send(protocol::kRefused, why);
  Quit(0);
}

// Asks for the buffer of w × h; its descriptor, or the end of the decoder
// when the program has none.
int AskForBuffer(int64_t w, int64_t h) {
  Send(protocol::kBuffer, w, h);
  const int fd = protocol::ReceiveBuffer(protocol::kSocketDescriptor);
  if (fd == -1) Quit(0);
  if (fd < 0) Quit(3);
  return fd;
}

// After "look"'s answer: the program's word. The decode or check goes on
// (a decode's colour model into `option`), or the decoder ends.
[[maybe_unused]] void AwaitWord(long& option) {
  protocol::Word word;
  if (recv(protocol::kSocketDescriptor, &word, sizeof word, 0) != static_cast<ssize_t>(sizeof word) ||
      word.magic != protocol::kMagic) {
    Quit(3);
  }
  if (word.next == protocol::kEnd) Quit(0);
  if (word.next != protocol::kDecode && word.next != protocol::kCheck) Quit(3);
  gCheck = word.next == protocol::kCheck;
  option = static_cast<long>(word.option);
}

// Answers the size, and ends after "info"; after "look" goes on as the
// program's word says.
[[maybe_unused]] void AnswerInfo(int64_t w, int64_t h, int64_t extra, long& option) {
  Send(protocol::kInfo, w, h, extra);
  if (!gLook) Quit(0);
  AwaitWord(option);
}

// Rows written into the buffer a band at a time, and reported a band at a
// time. Rows handed over one by one wait in the band until it is written
// (a step of them, or a MiB, in one write) and are told a step at a time:
// a hundredth of the picture, never fewer than 64 rows; besides, the end of
// each tenth of the rows and the row after it are told as they come (the
// import's progress decides and steps there), and the last row. Rows
// handed over as a band (the first tenth, a TIFF's bands) are told once
// that band is written. A picture's reports are so a bounded few: at most
// about a hundred and twenty whatever its height.
class Buffer {
 public:
  static constexpr size_t kBandBytes = size_t{1} << 20;
  Buffer(int64_t w, int64_t h)
      : w_(w),
        h_(h),
        step_(std::max<int64_t>(64, h / 100)),
        tenth_(std::max<int64_t>(1, h / 10)),
        fd_(gCheck ? -1 : AskForBuffer(w, h)) {}
  size_t RowBytes() const { return static_cast<size_t>(w_) * 3; }
  // Rows [y, y + rows) from `rgb`; reported once written, unless `report`
  // is false (rows that a later pass writes again).
  void Write(int64_t y, const uint8_t* rgb, int64_t rows = 1, bool report = true) {
    if (fd_ < 0) return;
    const size_t bytes = RowBytes() * static_cast<size_t>(rows);
    if (rows == 1 && report && bytes < kBandBytes) {
      // A row after the band's last joins it; the band is written once it
      // holds a step of rows, or a MiB, or the picture's last row.
      if (pending_.empty() || pendingTop_ + PendingRows() != y) {
        Flush();
        pendingTop_ = y;
      }
      pending_.insert(pending_.end(), rgb, rgb + bytes);
      const int64_t end = pendingTop_ + PendingRows();
      const bool atTenth = end % tenth_ <= 1 && end > 1;
      if (pending_.size() >= kBandBytes || end >= reported_ + step_ || end == h_ || atTenth) Flush(atTenth);
      return;
    }
    Flush();
    WriteAt(y, rgb, bytes);
    if (report) Report(y + rows, rows > 1);
  }
  void Read(int64_t y, uint8_t* rgb) {
    if (fd_ < 0) return;
    Flush();
    if (pread(fd_, rgb, RowBytes(), static_cast<off_t>(y) * static_cast<off_t>(RowBytes())) !=
        static_cast<ssize_t>(RowBytes())) {
      Quit(3);
    }
  }

 private:
  int64_t PendingRows() const { return static_cast<int64_t>(pending_.size() / RowBytes()); }
  // Writes the rows waiting in the band, and tells them when a step more
  // than the last report is written (or `always`).
  void Flush(bool always = false) {
    if (pending_.empty()) return;
    const int64_t end = pendingTop_ + PendingRows();
    WriteAt(pendingTop_, pending_.data(), pending_.size());
    pending_.clear();
    Report(end, always);
  }
  void WriteAt(int64_t y, const uint8_t* rgb, size_t bytes) {
    const off_t at = static_cast<off_t>(y) * static_cast<off_t>(RowBytes());
    for (size_t done = 0; done < bytes;) {
      const ssize_t n = pwrite(fd_, rgb + done, std::min<size_t>(bytes - done, size_t{1} << 26),
                               at + static_cast<off_t>(done));
      if (n <= 0) Quit(3);
      done += static_cast<size_t>(n);
    }
  }
  // Rows [0, rows) are written: told once a step more than the last report
  // is, or the last row, or `always`.
  void Report(int64_t rows, bool always = false) {
    if (rows > reported_ && (always || rows >= reported_ + step_ || rows == h_)) {
      reported_ = rows;
      Send(protocol::kRows, rows);
    }
  }

  int64_t w_, h_, step_, tenth_;
  int fd_;
  int64_t reported_ = 0;
  std::vector<uint8_t> pending_;
  int64_t pendingTop_ = 0;
};

#if defined(DECODES_JPEG)
void DecodeJpeg(long colorModel, bool info) {
  image::JpegDecoder d;
  const bool opened = d.Open(kFile);
  // A header the library does not decode still gives its size (and the
  // decode after "look" refuses its data).
  if (info && (opened || d.Unsupported())) AnswerInfo(d.Width(), d.Height(), d.ColorSpace(), colorModel);
  if (!opened) Refuse(d.Unsupported() ? protocol::kData : protocol::kUnreadable);
  // A check reads the file in the layout of its colour space.
  if (gCheck) {
    const int space = d.ColorSpace();
    colorModel = space == 1 ? 0 : space == 4 || space == 5 ? 3 : 2;
  }
  image::JpegOutput mode;
  switch (colorModel) {
    case 0: mode = image::JpegOutput::kGrey; break;
    case 1:
    case 2: mode = image::JpegOutput::kRGB; break;
    case 3:
    case 4: mode = image::JpegOutput::kCMYK; break;
    default: Refuse(protocol::kUnreadable);
  }
  Send(protocol::kHeader, d.Width(), d.Height());
  // A header that declares more pixels than the file's bytes could carry
  // is refused before decoding starts.
  if (!d.DataFits()) Refuse(protocol::kData);
  if (!d.Start(mode)) Refuse(protocol::kUnreadable);
  // Files with the Adobe marker store CMYK inverted (255 − ink).
  const bool inverted = d.Adobe();
  const int64_t w = d.Width(), h = d.Height();
  if (!image::CheckImageDimensions(w, h)) Refuse(protocol::kData);
  const size_t rowBytes = static_cast<size_t>(w) * 3;
  std::vector<uint8_t> converted(rowBytes);
  auto rgb = [&](const uint8_t* row) -> const uint8_t* {
    switch (colorModel) {
      case 0: image::GreyToRgb(row, converted.data(), w); return converted.data();
      case 3:
      case 4: image::CmykToRgb(row, converted.data(), w, inverted); return converted.data();
      default: return row;
    }
  };
  // The first tenth of the rows decodes before the buffer is asked for:
  // data that ends there inside the first scan holds no picture.
  const int64_t firstRows = std::max<int64_t>(1, h / 10);
  std::vector<uint8_t> band;
  band.reserve(static_cast<size_t>(firstRows) * rowBytes);
  for (int64_t i = 0; i < firstRows; ++i) {
    const uint8_t* row = d.ReadRow();
    if (!row) Refuse(d.PrematureEnd() ? protocol::kData : protocol::kUnreadable);
    if (d.EndedInFirstScan() || d.Damaged()) Refuse(protocol::kData);
    const uint8_t* r = rgb(row);
    band.insert(band.end(), r, r + rowBytes);
  }
  Buffer buffer(w, h);
  buffer.Write(0, band.data(), firstRows);
  std::vector<uint8_t>().swap(band);
  for (int64_t i = firstRows; i < h; ++i) {
    // Filler lines after the data ended or turned corrupt are no picture.
    const uint8_t* row = d.ReadRow();
    if (!row || d.Damaged()) Refuse(protocol::kData);
    buffer.Write(i, rgb(row));
  }
  d.Finish();
}
#endif

#if defined(DECODES_PNG)
void DecodePng(bool info) {
  image::PngDecoder d;
  if (!d.Open(kFile)) Refuse(protocol::kUnreadable);
  const int64_t w = d.Width(), h = d.Height();
  long unused = 0;
  if (info) AnswerInfo(w, h, 0, unused);
  Send(protocol::kHeader, w, h);
  if (!image::CheckImageDimensions(w, h) || !d.DataFits()) Refuse(protocol::kData);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * 3), rgba(static_cast<size_t>(w) * 4);
  if (d.Passes() == 1) {
    // The first tenth of the rows decodes before the buffer is asked for.
    const int64_t firstRows = std::max<int64_t>(1, h / 10);
    std::vector<uint8_t> band;
    band.reserve(static_cast<size_t>(firstRows) * rgb.size());
    for (int64_t i = 0; i < firstRows; ++i) {
      const uint8_t* row = d.ReadRow();
      if (!row) Refuse(protocol::kData);
      image::RgbaToRgb(row, rgb.data(), w);
      band.insert(band.end(), rgb.begin(), rgb.end());
    }
    Buffer buffer(w, h);
    buffer.Write(0, band.data(), firstRows);
    std::vector<uint8_t>().swap(band);
    for (int64_t i = firstRows; i < h; ++i) {
      const uint8_t* row = d.ReadRow();
      if (!row) Refuse(protocol::kUnreadable);
      image::RgbaToRgb(row, rgb.data(), w);
      buffer.Write(i, rgb.data());
    }
  } else {
    // An interlaced file's passes are merged into the buffer's own rows.
    Buffer buffer(w, h);
    for (int pass = 0; pass < d.Passes(); ++pass) {
      for (int64_t i = 0; i < h; ++i) {
        buffer.Read(i, rgb.data());
        image::RgbToRgba(rgb.data(), rgba.data(), w);
        if (!d.MergePassRow(rgba.data())) Refuse(protocol::kUnreadable);
        image::RgbaToRgb(rgba.data(), rgb.data(), w);
        // Rows count as written in the last pass.
        buffer.Write(i, rgb.data(), 1, pass + 1 == d.Passes());
      }
    }
  }
  d.Close();
}
#endif

#if defined(DECODES_TIFF)
void DecodeTiff(bool info) {
  image::TiffDecoder d;
  if (!d.Open(kFile)) Refuse(protocol::kUnreadable);
  const int64_t w = d.Width(), h = d.Height();
  long unused = 0;
  if (info) AnswerInfo(w, h, 0, unused);
  Send(protocol::kHeader, w, h);
  if (w <= 0 || h <= 0) Refuse(protocol::kData);
  if (!image::CheckImageDimensions(w, h)) Refuse(protocol::kTooLarge);
  // A decode's check of the whole data, which the first band makes for the
  // schemes that set no bound, is told as it goes: it may take as long as
  // the rows after it.
  if (!gCheck) d.SetCheckProgress([](int64_t rows) { Send(protocol::kChecked, rows); });
  // Ten bands of height div 10 rows and a rest; the first decodes before
  // the buffer is asked for.
  const int64_t bandRows = h / 10 == 0 ? h : h / 10;
  std::vector<uint8_t> band, rgb;
  const size_t rowBytes = static_cast<size_t>(w) * 3;
  // A layout whose lines, strips or bands need more than the decoder holds
  // is refused as a picture too large, before any of it is made.
  auto refuse = [&d] { Refuse(d.TooLarge() ? protocol::kTooLarge : protocol::kData); };
  if (!d.ReadBand(0, bandRows, band)) refuse();
  Buffer buffer(w, h);
  for (int64_t top = 0; top < h; top += bandRows) {
    const int64_t n = std::min(bandRows, h - top);
    if (top > 0 && !d.ReadBand(top, n, band)) refuse();
    rgb.resize(rowBytes * static_cast<size_t>(n));
    image::RgbaToRgb(band.data(), rgb.data(), w * n);
    buffer.Write(top, rgb.data(), n);
  }
  d.Close();
}
#endif

#if defined(DECODES_HEIF) || defined(DECODES_RAW)
void DecodeSystem(image::SystemImageFunction kind, bool info) {
  int64_t w = -1, h = -1;
  if (info) {
    if (!image::SystemImageSizeBy(kind, kFile, w, h)) Refuse(protocol::kUnreadable);
    long unused = 0;
    AnswerInfo(w, h, 0, unused);
    w = h = -1;
  }
  // The size is told as soon as the decode has read it, before the pixels
  // are made: the program bounds the rest of the decode by it.
  image::DecodedImage decoded;
  const bool decodedWhole = image::DecodeSystemImageBy(kind, kFile, decoded, [&](int64_t sw, int64_t sh) {
    w = sw;
    h = sh;
    Send(protocol::kHeader, w, h);
    return true;
  });
  if (!decodedWhole || w < 0 || decoded.width != w || decoded.height != h) Refuse(protocol::kUnreadable);
  // The buffer's rows and offsets below are computed from this size.
  if (!image::CheckImageDimensions(w, h)) Refuse(protocol::kTooLarge);
  if (gCheck) return;
  Buffer buffer(w, h);
  std::vector<uint8_t> row(buffer.RowBytes());
  const bool contiguous = decoded.pixels && decoded.stride == buffer.RowBytes();
  const int64_t step = std::max<int64_t>(1, h / 10);
  for (int64_t y = 0; y < h; y += contiguous ? step : 1) {
    if (contiguous) buffer.Write(y, decoded.Row(y, row.data()), std::min(step, h - y));
    else buffer.Write(y, decoded.Row(y, row.data()));
  }
}
#endif

// Bounds of the process itself: the kernel's limits of its kind's bounds
// (processor time, data mappings), no core, few descriptors. (The buffer it
// writes is a file to the kernel: its size is sealed by the program instead.)
void Bound(image::PictureKind kind, long cpuSeconds) {
  image::DecoderBounds bounds = image::DecoderBoundsFor(kind);
  bounds.cpuSeconds = bounds.cpuCeilingSeconds = static_cast<int>(cpuSeconds);
  const rlimit none{0, 0};
  const rlimit files{16, 16};
  if (!image::LimitDecoder(0, bounds) || setrlimit(RLIMIT_CORE, &none) != 0 || setrlimit(RLIMIT_NOFILE, &files) != 0) {
    Quit(4);
  }
}

}  // namespace

#if defined(PICTURE_DECODER_TRIES)
#include "../tests/decoder_tries.h"
#endif

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  if (!picture_decoder::EndWithTheProgramsThread(protocol::kSocketDescriptor)) return 4;
  const std::string mode = argv[1], kindName = argv[2];
  [[maybe_unused]] const long option = std::strtol(argv[3], nullptr, 10);
  const long cpuSeconds = std::strtol(argv[4], nullptr, 10);
  const long wallSeconds = std::strtol(argv[5], nullptr, 10);
  if ((mode != "decode" && mode != "info" && mode != "check" && mode != "look") || cpuSeconds <= 0 ||
      cpuSeconds > 3600 || wallSeconds <= 0 || wallSeconds > 3600) {
    return 2;
  }
  const bool info = mode == "info" || mode == "look";
  // The kinds this program decodes; any other is refused as a wrong call.
  image::PictureKind kind;
  if (false) {
#if defined(DECODES_JPEG)
  } else if (kindName == "jpeg") {
    kind = image::PictureKind::kJpeg;
#endif
#if defined(DECODES_PNG)
  } else if (kindName == "png") {
    kind = image::PictureKind::kPng;
#endif
#if defined(DECODES_TIFF)
  } else if (kindName == "tiff") {
    kind = image::PictureKind::kTiff;
#endif
#if defined(DECODES_HEIF)
  } else if (kindName == "heif") {
    kind = image::PictureKind::kHeif;
#endif
#if defined(DECODES_RAW)
  } else if (kindName == "raw") {
    kind = image::PictureKind::kCameraRaw;
#endif
  } else {
    return 2;
  }
  gCheck = mode == "check";
  gLook = mode == "look";
  // Nothing but the file and the socket stays open (and, under the
  // sanitizer, the standard error its reports go to).
  close_range(image::kAddressSanitizer ? 3 : 2, ~0U, 0);
#if defined(PICTURE_DECODER_TRIES)
  const Tries tries = PrepareTries();
#endif
  Bound(kind, cpuSeconds);
  [[maybe_unused]] picture_decoder::Walls walls;
#if !defined(PICTURE_DECODER_LEAK_CHECKED)
  if (!picture_decoder::EnterSandbox(protocol::kSocketDescriptor, walls)) Quit(4);
#endif
  // The program's watchdog ends the decoder at its wall time; this ends it
  // a little later where the watchdog is gone, and as soon as the program is.
  picture_decoder::EndWithTheProgram(protocol::kSocketDescriptor, static_cast<int>(wallSeconds) + 2);
#if defined(PICTURE_DECODER_TRIES)
  if (RunTry(tries, walls)) return 0;
#endif
  switch (kind) {
#if defined(DECODES_JPEG)
    case image::PictureKind::kJpeg: DecodeJpeg(option, info); break;
#endif
#if defined(DECODES_PNG)
    case image::PictureKind::kPng: DecodePng(info); break;
#endif
#if defined(DECODES_TIFF)
    case image::PictureKind::kTiff: DecodeTiff(info); break;
#endif
#if defined(DECODES_HEIF)
    case image::PictureKind::kHeif: DecodeSystem(image::HeifImage, info); break;
#endif
#if defined(DECODES_RAW)
    case image::PictureKind::kCameraRaw: DecodeSystem(image::RawImage, info); break;
#endif
    default: return 2;
  }
#if defined(PICTURE_DECODER_LEAK_CHECKED)
  if (option == kLoseABlock) LoseABlock();
#endif
  Send(protocol::kDone);
  return 0;
}
