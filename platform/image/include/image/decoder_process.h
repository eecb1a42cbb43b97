// The picture decoder's process, seen from the program: every file a person
// hands the programs is decoded by the small decoder program of its kind
// installed beside them (picture-decoder-jpeg, -png, -tiff, -heif, -raw,
// each linked with its own kind's library alone), never in the program
// itself. The program
// opens the file read-only and hands the decoder that descriptor and one
// socket, nothing else, with an empty environment; the decoder reads through
// the descriptor, drops every capability and holds a default-deny
// system-call filter and, where the kernel has it, Landlock without file
// access: it opens nothing, reaches no other process, and ends with the
// program: the kernel kills it when the program's thread that starts every
// decoder ends, which is when the program ends, whatever the decoder's own
// threads do (and its wall time holds even when this side's watchdog is
// gone).
//
// Bounded: the decoder's resident memory is held to the bound of the file's
// kind and declared size, and never past the import's budget; its processor
// time to the bound of that size, and its real time to a far backstop, a
// multiple of it. A watchdog thread of this object reads its resident
// high-water mark and its processor time every 2 ms and kills it past the
// bounds (a peak between two looks counts as well); the kernel holds the
// processor-time bound of the largest size (RLIMIT_CPU) besides. The
// watchdog holds the memory bound under the address sanitizer, whose shadow
// memory address limits would
// break. Outside it the kernel holds its data mappings to the ceiling
// besides (RLIMIT_DATA). A decoder past its bound, ended by a signal or by an
// exit before its answer, or answering out of order or out of form, has
// failed: it is killed and reaped at once. So is one cancelled, and one
// whose answer ended early (an empty record, a closed socket): the program
// never waits for a decoder that still runs to end of itself. A decoder
// that ends of itself is reaped by the watchdog as it ends, also while the
// program waits for something else (a decode started from the events of
// this one's wait).
//
// The pixels are written by the decoder into the buffer the program hands
// over (a sealed memfd, zero-filled; or a picture's backing file), never
// copied back. The decoder may make no file longer than that buffer (its
// file-size limit), and a buffer whose size changed fails the decode. A
// decoder that has been taken over may pass the buffer on to a process
// that outlives it: a memfd is sealed against any change of size, and a
// backing file is read by position, never mapped (image/large_picture.h),
// so that a file shortened after the decoder's end reads as damaged rows,
// never as the program's end.
//
// A decoder sends no descriptors. Any that come are closed unused on a
// thread of their own (sockets reset first), as is the program's end of
// the decoder's socket, whose unread records may carry more: no close of
// a decoder's descriptor, a socket that lingers over unsent data among
// them, ever holds the program's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>

namespace image {

enum class PictureKind { kJpeg, kPng, kTiff, kHeif, kCameraRaw };

// What a decoder of a kind may take: `baseBytes` whatever the file (the
// libraries, a header), `bytesPerPixel` more for each pixel the file
// declares (the band or the library's planes and working image), and never
// more than `ceilingBytes`. Its time is judged by the work, not by the
// machine's load: `cpuSeconds` of its own processor time whatever the file,
// `cpuSecondsPerMegapixel` more for each million pixels declared, never
// more than `cpuCeilingSeconds`; real time only as a far backstop, the
// multiple wallSeconds ÷ cpuSeconds of that bound.
struct DecoderBounds {
  uint64_t baseBytes = 0;
  double bytesPerPixel = 0;
  uint64_t ceilingBytes = 0;
  int cpuSeconds = 0;
  int wallSeconds = 0;
  double cpuSecondsPerMegapixel = 0;
  int cpuCeilingSeconds = 0;
};
DecoderBounds DecoderBoundsFor(PictureKind kind);
// What the TIFF decoder holds of a profile of `bytes` in the file: libtiff
// reads it whole with the directory, before any pixel (the file's bytes
// mapped, read out of them, and copied into the directory). A TIFF
// decoder's base holds that of the largest profile the probe takes.
constexpr uint64_t TiffDecoderProfileBytes(uint64_t bytes) { return 3 * bytes; }
// The resident bound of a file of the kind that declares width × height.
uint64_t DecoderMemoryBound(const DecoderBounds& bounds, int64_t width, int64_t height);
// The processor-time bound in seconds of a file that declares width ×
// height (either 0 or less: not read yet), and the real-time backstop.
double DecoderCpuBound(const DecoderBounds& bounds, int64_t width, int64_t height);
double DecoderWallBound(const DecoderBounds& bounds, int64_t width, int64_t height);

// The memory one picture import may take: the picture's own buffer, when
// it is held in memory, and its decoder's working set together. A quarter
// of the machine's memory, never more than 8 GiB (twice both under the
// address sanitizer, whose shadow takes as much again): a picture that
// declares more is held in its backing file or refused before anything of
// its size is made, whatever its file's few bytes.
uint64_t ImportMemoryBudget();
// What an import of a picture of the kind declaring width × height takes
// at the most: the decoder's bound and, when `pictureInMemory`, the
// picture's width × height × 3 bytes.
uint64_t ImportMemoryNeed(PictureKind kind, int64_t width, int64_t height, bool pictureInMemory);
// Tests: the budget in bytes (0: the machine's).
void SetImportMemoryBudgetForTesting(uint64_t bytes);
// Sets the kernel's own limits of the bounds on process `pid` (0: this
// one): processor time (SIGXCPU two seconds past `cpuCeilingSeconds`, the
// bound of the largest picture, SIGKILL a second later: the watchdog holds
// the bound of the declared size)
// and, outside the address sanitizer (whose shadow memory is a data
// mapping of terabytes), data mappings up to the ceiling. The decoder sets
// them on itself before it reads a byte, the program again once it started.
bool LimitDecoder(pid_t pid, const DecoderBounds& bounds);

// Tests: the program run as the decoder of every kind ("" : the kind's
// picture-decoder-KIND beside the running program), and the bounds
// (nullptr: DecoderBoundsFor).
void SetDecoderProgramForTesting(const std::string& path);
void SetDecoderBoundsForTesting(std::function<DecoderBounds(PictureKind)> bounds);
// Fuzzing: a decoder that dies by a signal other than the bounds' own
// (SIGKILL, SIGXCPU), its sanitizer's report among them (SIGABRT), aborts the
// program, so that the fuzzer reports the file as a crash.
void AbortOnDecoderCrashForTesting(bool abortOnCrash);
// The decoder program of the kind, beside the running program.
std::string DecoderProgram(PictureKind kind);
// Tests: the decoders this process has started.
int64_t DecoderStartsForTesting();
// The grace in seconds a decoder has to end after its last message.
double DecoderGraceSeconds();

struct DecoderMessage {
  enum Type { kHeader = 1, kInfo, kBuffer, kRows, kDone, kRefused, kChecked };
  Type type = kHeader;
  int64_t a = 0, b = 0, c = 0;
};

// Why a decoder refused the file.
enum DecoderRefusal : int64_t {
  kDecoderUnreadable = 0,  // no picture of the kind
  kDecoderData = 1,        // data that cannot be the declared picture
  kDecoderTooLarge = 2,    // a size refused
};

// Tests: the peak (PeakKiB) of the last decoder this process reaped; -1
// before any.
int64_t LastDecoderPeakKiB();

class DecoderProcess {
 public:
  // `letEventsRun` is called between looks at the decoder while the wait
  // goes on (the windows keep answering); false cancels the decoder.
  explicit DecoderProcess(std::function<bool()> letEventsRun = nullptr);
  ~DecoderProcess();
  DecoderProcess(const DecoderProcess&) = delete;
  DecoderProcess& operator=(const DecoderProcess&) = delete;

  // What the decoder is asked: the pixels into a buffer, its size only, or
  // whether the file decodes to its last row (no buffer, nothing kept); or
  // its size first, and then, on GoOn, the decode or the check of the same
  // file by the same decoder (kLook: one decoder where two were), held to
  // the bounds of the size the look told from the word on, and refused when
  // its header tells another size.
  enum class Mode { kDecode, kInfo, kCheck, kLook };
  // Starts the decoder on `path`. `option` is the JPEG import's colour
  // model, else 0. False when the file cannot be opened or no decoder
  // started.
  bool Start(const std::string& path, PictureKind kind, Mode mode, int64_t option = 0);

  enum class Wait { kMessage, kFailed, kCancelled };
  // The decoder's next message, checked for its form and its order (a
  // header of a size that passes, the rows a decode's check before its
  // buffer has read, growing up to the height and a bounded few, a buffer
  // asked for at that size, rows that grow up to its height, done after
  // the last row): kMessage; or the
  // decoder failed (killed, ended, out of form; Failure says how) or was
  // cancelled, and is gone.
  Wait Next(DecoderMessage& message);
  // Answers a kBuffer message: the buffer's descriptor, or -1 for none
  // (the decoder then ends).
  bool HandBuffer(int descriptor);
  // After kLook's kInfo: the decoder goes on as `mode` (kDecode, with the
  // JPEG import's colour model `option`, or kCheck), its messages from
  // then on those of that mode. False (and the decoder gone) when it is not
  // waiting for the word or cannot take it.
  bool GoOn(Mode mode, int64_t option = 0);
  // Whether the decoder has given kLook's answer and waits for GoOn.
  bool Looked() const { return mode_ == Mode::kLook && looked_ && pid_ > 0; }
  // The events run between looks from now on.
  void SetLetEventsRun(std::function<bool()> letEventsRun) { letEventsRun_ = std::move(letEventsRun); }
  // After kDone, kInfo or kRefused (or a look that goes no further): waits
  // for the decoder's end, a short grace at most (a second; three under the
  // address sanitizer), then ends it; true when it exited of itself with
  // status 0 within the grace and the buffer it was handed kept its size.
  bool Finish();
  // Kills the decoder and reaps it at once; may be called from the events
  // that run during a wait, which then answers kCancelled.
  void Cancel();
  bool Running() const { return pid_ > 0; }
  // How the decoder failed ("" while it has not).
  const std::string& Failure() const { return failure_; }
  // Whether it was ended for its time (its processor time past the bound
  // of the declared size, the real-time backstop, the kernel's limit).
  bool PastTimeBound() const { return pastTime_; }
  // The decoder's peak resident size in KiB (the kernel's high-water mark
  // at the watchdog's last look), once it is reaped.
  int64_t PeakKiB() const { return peakKiB_; }

 private:
  void Fail(const std::string& why);
  // After kLook's kInfo: tells the decoder what comes next (a
  // decoder_protocol::Next); false, and the decoder gone, when it took no word.
  bool SendWord(uint32_t next, int64_t option);
  // The watchdog's bounds of a decoder that declared width × height.
  void SetBoundsOfSize(int64_t width, int64_t height);
  void Reap();
  void Watch();

  std::function<bool()> letEventsRun_;
  PictureKind kind_ = PictureKind::kJpeg;
  Mode mode_ = Mode::kDecode;
  pid_t pid_ = -1;
  int pidfd_ = -1, socket_ = -1;
  std::string failure_;
  int64_t peakKiB_ = -1;
  int64_t width_ = -1, height_ = -1, rows_ = 0, checked_ = 0, checkedCount_ = 0;
  // The size a look answered: the size of its decode or check.
  int64_t lookWidth_ = -1, lookHeight_ = -1;
  bool bufferAsked_ = false, ended_ = false, cancelRequested_ = false, looked_ = false, pastTime_ = false;
  DecoderBounds bounds_;
  std::atomic<uint64_t> memoryBound_{0};
  // The time bounds of the declared size, in seconds.
  std::atomic<double> cpuBound_{0}, wallBound_{0};
  // When its real time began, in seconds of the steady clock: its start,
  // or the word after its look; and whether it waits for that word.
  std::atomic<double> wallStart_{0};
  std::atomic<bool> awaitingWord_{false};
  std::atomic<bool> stopWatch_{false};
  std::atomic<int> watchdogKill_{0};  // 1 memory, 2 time
  std::atomic<uint64_t> maxResident_{0};
  // Set by the watchdog once it has reaped the decoder, with its status.
  bool watchdogReaped_ = false;
  int status_ = 0;
  // The buffer handed over (a copy of its descriptor) and its size then.
  int bufferFile_ = -1;
  uint64_t bufferBytes_ = 0;
  uint64_t budget_ = 0;
  std::thread watchdog_;
};

}  // namespace image
