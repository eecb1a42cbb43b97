// The picture decoder: decodes one file a person handed the programs, in a
// process of its own, and writes its pixels into the buffer the program
// hands it. It starts with the file on descriptor 0 (read-only) and its
// socket to the program on 1, nothing else open and an empty environment;
// before it reads a byte of the file it bounds its own processor time, data
// and files, and installs a system-call filter that denies it the network, new
// programs, new processes and files opened for writing.
//
//   picture-decoder decode KIND OPTION CPU-SECONDS
//   picture-decoder check KIND OPTION CPU-SECONDS
//   picture-decoder info KIND OPTION CPU-SECONDS
//
// KIND is jpeg, png, tiff, heif or raw; OPTION the JPEG import's colour
// model (0 grey, 1 RGB, 2 YCbCr, 3 CMYK, 4 YCCK), else 0. "info" answers
// the size the kind's decoder reads (and a JPEG's colour space); "decode"
// answers the size, asks for the buffer once the data before it has proved
// sound, and writes its rows into it, three bytes a pixel, reporting them;
// "check" decodes the same way to the last row, without a buffer.
#include <fcntl.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../src/decoder_protocol.h"
#include "image/decoder_process.h"
#include "image/dimensions.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_probe.h"
#include "image/png_decoder.h"
#include "image/row_formats.h"
#include "image/system_decoders.h"
#include "image/tiff_decoder.h"

namespace {

namespace protocol = image::decoder_protocol;

// The file, as the libraries open files: by a name.
const char* const kFile = "/proc/self/fd/0";
// "check": the rows are decoded and dropped.
bool gCheck = false;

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

// Rows written into the buffer, and reported once a tenth of the picture.
class Buffer {
 public:
  // Reported every `step` rows.
  Buffer(int64_t w, int64_t h, int64_t step)
      : w_(w), h_(h), step_(std::max<int64_t>(1, step)), fd_(gCheck ? -1 : AskForBuffer(w, h)) {}
  size_t RowBytes() const { return static_cast<size_t>(w_) * 3; }
  void Write(int64_t y, const uint8_t* rgb, int64_t rows = 1, bool report = true) {
    if (fd_ < 0) return;
    const size_t bytes = RowBytes() * static_cast<size_t>(rows);
    const off_t at = static_cast<off_t>(y) * static_cast<off_t>(RowBytes());
    for (size_t done = 0; done < bytes;) {
      const ssize_t n = pwrite(fd_, rgb + done, std::min<size_t>(bytes - done, size_t{1} << 26),
                               at + static_cast<off_t>(done));
      if (n <= 0) Quit(3);
      done += static_cast<size_t>(n);
    }
    if (report) Report(y + rows);
  }
  void Read(int64_t y, uint8_t* rgb) {
    if (fd_ < 0) return;
    if (pread(fd_, rgb, RowBytes(), static_cast<off_t>(y) * static_cast<off_t>(RowBytes())) !=
        static_cast<ssize_t>(RowBytes())) {
      Quit(3);
    }
  }
  // Rows are reported a step at a time (the last step may be short), as
  // the library delivered them: a row, or a band of a tenth.
  void Report(int64_t rows) {
    while (reported_ + step_ <= rows) {
      reported_ += step_;
      Send(protocol::kRows, reported_);
    }
    if (rows == h_ && reported_ < h_) {
      reported_ = h_;
      Send(protocol::kRows, h_);
    }
  }

 private:
  int64_t w_, h_, step_;
  int fd_;
  int64_t reported_ = 0;
};

void DecodeJpeg(long colorModel, bool info) {
  image::JpegDecoder d;
  // A header the library does not decode still gives its size.
  if (!d.Open(kFile)) {
    if (info && d.Unsupported()) {
      Send(protocol::kInfo, d.Width(), d.Height(), d.ColorSpace());
      Quit(0);
    }
    Refuse(d.Unsupported() ? protocol::kData : protocol::kUnreadable);
  }
  if (info) {
    Send(protocol::kInfo, d.Width(), d.Height(), d.ColorSpace());
    Quit(0);
  }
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
  const bool inverted = image::ProbeJpegFile(kFile).adobe;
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
  Buffer buffer(w, h, 1);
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

void DecodePng(bool info) {
  image::PngDecoder d;
  if (!d.Open(kFile)) Refuse(protocol::kUnreadable);
  const int64_t w = d.Width(), h = d.Height();
  if (info) {
    Send(protocol::kInfo, w, h);
    Quit(0);
  }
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
    Buffer buffer(w, h, 1);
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
    Buffer buffer(w, h, 1);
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

void DecodeTiff() {
  image::TiffDecoder d;
  if (!d.Open(kFile)) Refuse(protocol::kUnreadable);
  const int64_t w = d.Width(), h = d.Height();
  Send(protocol::kHeader, w, h);
  if (w <= 0 || h <= 0) Refuse(protocol::kData);
  if (!image::CheckImageDimensions(w, h)) Refuse(protocol::kTooLarge);
  // Ten bands of height div 10 rows and a rest; the first decodes before
  // the buffer is asked for.
  const int64_t bandRows = h / 10 == 0 ? h : h / 10;
  std::vector<uint8_t> band, rgb;
  const size_t rowBytes = static_cast<size_t>(w) * 3;
  if (!d.ReadBand(0, bandRows, band)) Refuse(protocol::kData);
  Buffer buffer(w, h, bandRows);
  for (int64_t top = 0; top < h; top += bandRows) {
    const int64_t n = std::min(bandRows, h - top);
    if (top > 0 && !d.ReadBand(top, n, band)) Refuse(protocol::kData);
    rgb.resize(rowBytes * static_cast<size_t>(n));
    image::RgbaToRgb(band.data(), rgb.data(), w * n);
    buffer.Write(top, rgb.data(), n);
  }
  d.Close();
}

void DecodeSystem(image::SystemKind kind, bool info) {
  int64_t w = -1, h = -1;
  if (info) {
    if (!image::SystemImageSize(kFile, kind, w, h)) Refuse(protocol::kUnreadable);
    Send(protocol::kInfo, w, h);
    Quit(0);
  }
  // The size is told as soon as the decode has read it, before the pixels
  // are made: the program bounds the rest of the decode by it.
  image::DecodedImage decoded;
  const bool decodedWhole = image::DecodeSystemImage(kFile, kind, decoded, [&](int64_t sw, int64_t sh) {
    w = sw;
    h = sh;
    Send(protocol::kHeader, w, h);
    return true;
  });
  if (!decodedWhole || w < 0 || decoded.width != w || decoded.height != h) Refuse(protocol::kUnreadable);
  if (gCheck) return;
  Buffer buffer(w, h, h / 10);
  std::vector<uint8_t> row(buffer.RowBytes());
  const bool contiguous = decoded.pixels && decoded.stride == buffer.RowBytes();
  const int64_t step = std::max<int64_t>(1, h / 10);
  for (int64_t y = 0; y < h; y += contiguous ? step : 1) {
    if (contiguous) buffer.Write(y, decoded.Row(y, row.data()), std::min(step, h - y));
    else buffer.Write(y, decoded.Row(y, row.data()));
  }
}

// Bounds of the process itself: the kernel's limits of its kind's bounds
// (processor time, data mappings), no core, few descriptors. (The buffer it
// writes is a file to the kernel: its size is sealed by the program instead.)
void Bound(image::PictureKind kind, long cpuSeconds) {
  image::DecoderBounds bounds = image::DecoderBoundsFor(kind);
  bounds.cpuSeconds = static_cast<int>(cpuSeconds);
  const rlimit none{0, 0};
  const rlimit files{16, 16};
  if (!image::LimitDecoder(0, bounds) || setrlimit(RLIMIT_CORE, &none) != 0 || setrlimit(RLIMIT_NOFILE, &files) != 0) {
    Quit(4);
  }
}

// The system-call filter: everything a decoding library needs is allowed;
// the network, other programs, new processes (threads stay allowed), other
// processes' memory and files opened for writing or made are not.
void Filter() {
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) Quit(4);
  scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
  if (!ctx) Quit(4);
  const uint32_t deny = SCMP_ACT_ERRNO(EPERM);
  int rc = 0;
  for (const int call : {SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind),
                         SCMP_SYS(listen), SCMP_SYS(accept), SCMP_SYS(accept4), SCMP_SYS(execve),
                         SCMP_SYS(execveat), SCMP_SYS(fork), SCMP_SYS(vfork), SCMP_SYS(process_vm_writev),
                         SCMP_SYS(unlink), SCMP_SYS(unlinkat), SCMP_SYS(rename), SCMP_SYS(renameat),
                         SCMP_SYS(renameat2), SCMP_SYS(mkdir), SCMP_SYS(mkdirat), SCMP_SYS(link), SCMP_SYS(linkat),
                         SCMP_SYS(symlink), SCMP_SYS(symlinkat), SCMP_SYS(truncate), SCMP_SYS(chmod),
                         SCMP_SYS(fchmodat), SCMP_SYS(chown), SCMP_SYS(fchownat), SCMP_SYS(mknod),
                         SCMP_SYS(mknodat), SCMP_SYS(unshare), SCMP_SYS(setns), SCMP_SYS(mount)}) {
    rc |= seccomp_rule_add(ctx, deny, call, 0);
  }
  // clone3 hides its flags behind a pointer: refused as unknown, so that
  // the C library falls back to clone, whose flags the filter sees.
  rc |= seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
#if defined(__SANITIZE_ADDRESS__)
  // The leak checker's tracer at exit: a task sharing the memory, which
  // stops the threads through ptrace.
  rc |= seccomp_rule_add(ctx, deny, SCMP_SYS(clone), 1, SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD | CLONE_VM, 0));
#else
  rc |= seccomp_rule_add(ctx, deny, SCMP_SYS(clone), 1, SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0));
  rc |= seccomp_rule_add(ctx, deny, SCMP_SYS(ptrace), 0);
  rc |= seccomp_rule_add(ctx, deny, SCMP_SYS(process_vm_readv), 0);
#endif
  for (const int call : {SCMP_SYS(open), SCMP_SYS(openat)}) {
    const unsigned flagsArg = call == SCMP_SYS(open) ? 1 : 2;
    for (const scmp_datum_t flag : {scmp_datum_t(O_WRONLY), scmp_datum_t(O_RDWR), scmp_datum_t(O_CREAT),
                                    scmp_datum_t(O_TRUNC)}) {
      rc |= seccomp_rule_add(ctx, deny, call, 1, SCMP_CMP(flagsArg, SCMP_CMP_MASKED_EQ, flag, flag));
    }
  }
  rc |= seccomp_rule_add(ctx, deny, SCMP_SYS(openat2), 0);
  if (rc != 0 || seccomp_load(ctx) != 0) Quit(4);
  seccomp_release(ctx);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string mode = argv[1], kindName = argv[2];
  const long option = std::strtol(argv[3], nullptr, 10), cpuSeconds = std::strtol(argv[4], nullptr, 10);
  if ((mode != "decode" && mode != "info" && mode != "check") || cpuSeconds <= 0 || cpuSeconds > 3600) return 2;
  image::PictureKind kind;
  if (kindName == "jpeg") kind = image::PictureKind::kJpeg;
  else if (kindName == "png") kind = image::PictureKind::kPng;
  else if (kindName == "tiff" && mode != "info") kind = image::PictureKind::kTiff;
  else if (kindName == "heif") kind = image::PictureKind::kHeif;
  else if (kindName == "raw") kind = image::PictureKind::kCameraRaw;
  else return 2;
  gCheck = mode == "check";
  // Nothing but the file and the socket stays open.
  close_range(2, ~0U, 0);
  Bound(kind, cpuSeconds);
  Filter();
  const bool info = mode == "info";
  switch (kind) {
    case image::PictureKind::kJpeg: DecodeJpeg(option, info); break;
    case image::PictureKind::kPng: DecodePng(info); break;
    case image::PictureKind::kTiff: DecodeTiff(); break;
    case image::PictureKind::kHeif: DecodeSystem(image::SystemKind::kHeif, info); break;
    case image::PictureKind::kCameraRaw: DecodeSystem(image::SystemKind::kCameraRaw, info); break;
  }
  Send(protocol::kDone);
  return 0;
}
