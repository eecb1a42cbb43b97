// The program's side of the picture decoder's protocol, fed by a decoder
// that says whatever the input says (the tests' stand-in decoder plays the
// input as its answers: records of any type and size, sizes, descriptors,
// empty records, buffer requests, writes into the buffer, exits, signals, a
// closed socket). Whatever comes, the program ends the decoder and reaps it
// before it returns, passes on only messages in their order with sizes that
// fit, and the buffer it hands over keeps its size. The first byte chooses
// what the decoder is asked (decode, size, check).
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../src/decoder_protocol.h"
#include "image/decoder_process.h"
#include "image/dimensions.h"

namespace {

std::string ScriptPath() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/decoder-answers-" + std::to_string(getpid()) + ".script";
}

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "decoder answers: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  image::SetDecoderProgramForTesting(STANDIN_DECODER);
  // Short bounds: a decoder that says nothing more costs a second.
  image::SetDecoderBoundsForTesting([](image::PictureKind) {
    return image::DecoderBounds{.baseBytes = 256u << 20, .bytesPerPixel = 0, .ceilingBytes = 256u << 20,
                                .cpuSeconds = 1, .wallSeconds = 1};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string path = ScriptPath();
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  using Mode = image::DecoderProcess::Mode;
  const Mode mode = data[0] % 3 == 0 ? Mode::kDecode : data[0] % 3 == 1 ? Mode::kInfo : Mode::kCheck;
  int buffer = -1;
  uint64_t bufferBytes = 0;
  {
    image::DecoderProcess decoder;
    Check(decoder.Start(path, image::PictureKind::kPng, mode), "no decoder started");
    int64_t width = -1, height = -1, rows = 0, checked = 0, checkedReports = 0;
    for (image::DecoderMessage m; decoder.Next(m) == image::DecoderProcess::Wait::kMessage;) {
      bool end = false;
      switch (m.type) {
        case image::DecoderMessage::kHeader:
          Check(mode != Mode::kInfo && width < 0 && m.a >= 0 && m.b >= 0, "a header out of place");
          width = m.a;
          height = m.b;
          break;
        case image::DecoderMessage::kInfo:
          Check(mode == Mode::kInfo && m.a >= 0 && m.b >= 0, "a size answer out of place");
          end = true;
          break;
        case image::DecoderMessage::kBuffer:
          Check(mode == Mode::kDecode && buffer < 0 && m.a == width && m.b == height, "a buffer request out of place");
          bufferBytes = image::ImageBytes(m.a, m.b);
          Check(bufferBytes != 0, "a buffer of a size that does not fit");
          buffer = memfd_create("picture", MFD_CLOEXEC);
          if (buffer < 0 || ftruncate(buffer, static_cast<off_t>(bufferBytes)) != 0) std::abort();
          // Every other request: no buffer, and the decoder ends.
          decoder.HandBuffer((data[0] / 3) % 4 == 3 ? -1 : buffer);
          break;
        case image::DecoderMessage::kChecked:
          Check(mode == Mode::kDecode && image::CheckImageDimensions(width, height) && buffer < 0 && m.a > checked &&
                    m.a <= height && ++checkedReports <= image::decoder_protocol::kMaxCheckedReports,
                "a check's progress out of place");
          checked = m.a;
          break;
        case image::DecoderMessage::kRows:
          Check(buffer >= 0 && m.a > rows && m.a <= height, "rows out of order");
          rows = m.a;
          break;
        case image::DecoderMessage::kDone:
        case image::DecoderMessage::kRefused: end = true; break;
      }
      if (end) {
        decoder.Finish();
        break;
      }
    }
  }
  // The decoder is gone and reaped: no child of this process is left.
  Check(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD, "a decoder left behind");
  if (buffer >= 0) {
    struct stat st {};
    Check(fstat(buffer, &st) == 0 && static_cast<uint64_t>(st.st_size) == bufferBytes, "the buffer grew");
    close(buffer);
  }
  unlink(path.c_str());
  return 0;
}
