// The program's side of the picture decoder's protocol, fed by a decoder
// that says whatever the input says (the tests' stand-in decoder plays the
// input as its answers: records of any type and size, sizes, descriptors,
// empty records, buffer requests, writes into the buffer, exits, signals, a
// closed socket, the program's word read, a decoder that stays after its
// last record). Whatever comes, the program ends the decoder and reaps it
// before it returns, passes on only messages in their order with sizes that
// fit, and the buffer it hands over keeps its size. The first byte chooses
// what the decoder is asked: modulo 3 a decode, its size or a check; every
// buffer request answered with none when (byte ÷ 3) mod 4 is 3; looked at
// first when (byte ÷ 12) is odd, the decoder then told to go on as asked
// after its look's size (a size alone: told to end); and when (byte ÷ 24)
// is odd, a second decoder of the same answers is looked at and set
// checking before the first is played, its answers taken after the first's
// end (a check working ahead of its turn, as an add's checks do).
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

namespace {

using Mode = image::DecoderProcess::Mode;

// The buffer a decode was handed, kept to look at its size once its
// decoder is gone.
struct Buffer {
  int descriptor = -1;
  uint64_t bytes = 0;
};

// Starts `decoder` on a look and takes its answer: a size (the decoder then
// waits for its word) or a refusal (it is waited for). False when the look
// ended otherwise, the decoder gone.
bool Look(image::DecoderProcess& decoder, const std::string& path) {
  Check(decoder.Start(path, image::PictureKind::kPng, Mode::kLook), "no decoder started");
  image::DecoderMessage m;
  if (decoder.Next(m) != image::DecoderProcess::Wait::kMessage) return false;
  if (m.type == image::DecoderMessage::kRefused) {
    decoder.Finish();
    return false;
  }
  Check(m.type == image::DecoderMessage::kInfo && m.a >= 0 && m.b >= 0 && decoder.Looked(), "a look's answer out of place");
  return true;
}

// The decoder's messages as `mode`, after its start or its word, each in
// its place, until its end.
void Play(image::DecoderProcess& decoder, Mode mode, bool noBuffer, Buffer& buffer) {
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
        Check(mode == Mode::kDecode && buffer.descriptor < 0 && m.a == width && m.b == height,
              "a buffer request out of place");
        buffer.bytes = image::ImageBytes(m.a, m.b);
        Check(buffer.bytes != 0, "a buffer of a size that does not fit");
        buffer.descriptor = memfd_create("picture", MFD_CLOEXEC);
        if (buffer.descriptor < 0 || ftruncate(buffer.descriptor, static_cast<off_t>(buffer.bytes)) != 0) std::abort();
        // Without a buffer the decoder ends.
        decoder.HandBuffer(noBuffer ? -1 : buffer.descriptor);
        break;
      case image::DecoderMessage::kChecked:
        Check(mode == Mode::kDecode && image::CheckImageDimensions(width, height) && buffer.descriptor < 0 &&
                  m.a > checked && m.a <= height && ++checkedReports <= image::decoder_protocol::kMaxCheckedReports,
              "a check's progress out of place");
        checked = m.a;
        break;
      case image::DecoderMessage::kRows:
        Check(buffer.descriptor >= 0 && m.a > rows && m.a <= height, "rows out of order");
        rows = m.a;
        break;
      case image::DecoderMessage::kDone:
        Check(mode != Mode::kInfo && width >= 0 && (mode == Mode::kCheck || rows == height), "an end out of place");
        end = true;
        break;
      case image::DecoderMessage::kRefused: end = true; break;
    }
    if (end) {
      decoder.Finish();
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string path = ScriptPath();
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  const Mode mode = data[0] % 3 == 0 ? Mode::kDecode : data[0] % 3 == 1 ? Mode::kInfo : Mode::kCheck;
  const bool noBuffer = (data[0] / 3) % 4 == 3, looked = (data[0] / 12) % 2 == 1, ahead = (data[0] / 24) % 2 == 1;
  Buffer buffer, unused;
  {
    image::DecoderProcess decoder, second;
    // The second decoder's check works while the first is played.
    if (ahead && Look(second, path) && !second.GoOn(Mode::kCheck)) Check(!second.Running(), "a word refused, the decoder kept");
    if (!looked) {
      Check(decoder.Start(path, image::PictureKind::kPng, mode), "no decoder started");
      Play(decoder, mode, noBuffer, buffer);
    } else if (Look(decoder, path)) {
      if (mode == Mode::kInfo) {
        // Told to end after its size: it ends, or is ended.
        decoder.Finish();
      } else if (decoder.GoOn(mode)) {
        Play(decoder, mode, noBuffer, buffer);
      } else {
        Check(!decoder.Running(), "a word refused, the decoder kept");
      }
    }
    Check(!decoder.Running(), "a decoder that answered its end still runs");
    if (ahead && second.Running()) Play(second, Mode::kCheck, false, unused);
    Check(!second.Running(), "a check that answered its end still runs");
  }
  // The decoders are gone and reaped: no child of this process is left.
  Check(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD, "a decoder left behind");
  if (buffer.descriptor >= 0) {
    struct stat st {};
    Check(fstat(buffer.descriptor, &st) == 0 && static_cast<uint64_t>(st.st_size) == buffer.bytes,
          "the buffer changed its size");
    close(buffer.descriptor);
  }
  unlink(path.c_str());
  return 0;
}
