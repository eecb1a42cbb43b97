#include "softproof/DecoderRun.h"

#include <algorithm>
#include <new>
#include <thread>

#include "fw/events.h"
#include "image/bands.h"
#include "image/dimensions.h"
#include "softproof/HeaderCache.h"

namespace softproof {
namespace {

// The events run while the decoder works, until `stop` is set or the
// import is ended. The decoder is another process and its work takes real
// time, also where the program's clock moves only in its own waits (on the
// virtual hardware): each look moves that clock on with it, so that an
// import's progress decision measures the decode.
std::function<bool()> EventsUntil(std::shared_ptr<const bool> stop, std::shared_ptr<DecodeUnderWay> underWay = nullptr) {
  return [stop = std::move(stop), underWay = std::move(underWay), wait = std::make_shared<fw::OutsideWait>()] {
    wait->Pass();
    return fw::AllowEventsFor(0) && !(stop && *stop) && !(underWay && underWay->Ended());
  };
}

// The decoder attached to the import for as long as it may run.
struct Attached {
  Attached(const std::shared_ptr<DecodeUnderWay>& underWay, image::DecoderProcess& decoder) : underWay(underWay) {
    if (underWay) underWay->Attach(&decoder);
  }
  ~Attached() {
    if (underWay) underWay->Attach(nullptr);
  }
  std::shared_ptr<DecodeUnderWay> underWay;
};

void Release(PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode) {
  if (useCode == 1) FreePictureMBS(picture);
  else FreePictureMBS(picture, backingFile);
}

// Where the picture of a size may go, by the import's budget: in shared
// memory while it and its decoder fit (use code 1: only there), else in
// the backing file while the decoder alone fits; nowhere otherwise.
enum class Place { kMemory, kBackingFile, kNone };
Place PlaceFor(image::PictureKind kind, int64_t w, int64_t h, int64_t useCode, bool testVMAlways) {
  if (!image::CheckImageDimensions(w, h)) return Place::kNone;
  const uint64_t budget = image::ImportMemoryBudget();
  if ((useCode == 1 || !testVMAlways) && image::ImportMemoryNeed(kind, w, h, true) <= budget) return Place::kMemory;
  if (useCode == 1 || image::ImportMemoryNeed(kind, w, h, false) > budget) return Place::kNone;
  return Place::kBackingFile;
}

// A buffer for the decoder to fill: in shared memory where `place` allows
// it and memory has room for it now, else in the backing file where use
// code and budget allow one; empty when none can be made.
PictureMBS NewBuffer(int64_t w, int64_t h, Place place, image::PictureKind kind, const fw::FolderItem& backingFile,
                     int64_t useCode) {
  try {
    if (place == Place::kMemory && image::CanAllocateImage(w, h, image::kFormatRGB)) {
      return image::LargePicture::InSharedMemory(w, h);
    }
    if (place == Place::kNone || useCode == 1 || image::ImportMemoryNeed(kind, w, h, false) > image::ImportMemoryBudget()) {
      return nullptr;
    }
    return std::make_shared<image::LargePicture>(w, h, image::kBackingBlockBytes, backingFile.Path());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

// The innermost LookThenDecode of this thread, and what it keeps.
struct KeptLooks {
  static thread_local LookThenDecode* innermost;
  // Keeps `decoder`, which answered a look at `path`, in place of any kept.
  static void Keep(const std::string& path, image::PictureKind kind, std::unique_ptr<image::DecoderProcess> decoder,
                   int64_t width, int64_t height) {
    innermost->kept_ = std::move(decoder);
    innermost->path_ = path;
    innermost->kind_ = kind;
    innermost->width_ = width;
    innermost->height_ = height;
  }
  static AddChecks* AddOf(const LookThenDecode& scope) { return scope.add_; }
  static const std::shared_ptr<DecodeUnderWay>& UnderWayOf(const LookThenDecode& scope) { return scope.underWay_; }
  // The kept decoder of a look at `path` of `kind` that waits for its word,
  // else nullptr (and any other kept decoder ends).
  static std::unique_ptr<image::DecoderProcess> Take(const std::string& path, image::PictureKind kind) {
    if (!innermost || !innermost->kept_) return nullptr;
    std::unique_ptr<image::DecoderProcess> kept = std::move(innermost->kept_);
    if (innermost->path_ != path || innermost->kind_ != kind || !kept->Looked()) return nullptr;
    return kept;
  }
  // The same, else the kept decoder of such a look in a scope around the
  // innermost (an add's last look, for the selection the add makes).
  static std::unique_ptr<image::DecoderProcess> TakeForDecode(const std::string& path, image::PictureKind kind) {
    if (std::unique_ptr<image::DecoderProcess> kept = Take(path, kind)) return kept;
    for (LookThenDecode* scope = innermost ? innermost->outer_ : nullptr; scope; scope = scope->outer_) {
      if (scope->kept_ && scope->path_ == path && scope->kind_ == kind && scope->kept_->Looked())
        return std::move(scope->kept_);
    }
    return nullptr;
  }
};
thread_local LookThenDecode* KeptLooks::innermost = nullptr;

LookThenDecode::LookThenDecode(std::shared_ptr<DecodeUnderWay> underWay)
    : outer_(KeptLooks::innermost), underWay_(std::move(underWay)) {
  KeptLooks::innermost = this;
}

LookThenDecode::~LookThenDecode() {
  KeptLooks::innermost = outer_;
  // A kept decoder nothing went on in is told to end, and waited for.
  if (kept_ && kept_->Looked()) kept_->Finish();
}

std::string FailureMessage(DecodeOutcome outcome, const std::string& kindMessage) {
  return outcome == DecodeOutcome::kTooSlow ? "Error: the image took too long to read." : kindMessage;
}

void DecodeUnderWay::End() {
  ended_ = true;
  if (decoder_) decoder_->Cancel();
}

DecodeSteps RowProgressSteps(std::optional<ProgressDecision>& progress, int64_t useCode, const ImportHost& host,
                             bool& progressShown) {
  DecodeSteps steps;
  steps.header = [&progress, useCode, &host, &progressShown](int64_t, int64_t h) {
    progress.emplace(ProgressDecision::ForRows(h, useCode, host.softProofDialog, progressShown));
    progress->Start();
    return true;
  };
  steps.rows = [&progress, done = int64_t{0}](int64_t rows) mutable {
    for (; done < rows; ++done) progress->AfterRow(done);
  };
  return steps;
}

namespace {

// `looked`: the decoder has answered a look at the file and goes on to
// decode it; else it is started here.
DecodeOutcome Decode(image::DecoderProcess& decoder, bool looked, const fw::FolderItem& file, image::PictureKind kind,
                     int64_t option, PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
                     const ImportHost& host, const DecodeSteps& steps, bool& madeBackingFile) {
  const bool started = looked ? decoder.GoOn(image::DecoderProcess::Mode::kDecode, option)
                              : decoder.Start(file.Path(), kind, image::DecoderProcess::Mode::kDecode, option);
  if (!started) return DecodeOutcome::kFailed;
  PictureMBS buffer;
  Place place = Place::kNone;
  int64_t delivered = 0;
  for (;;) {
    image::DecoderMessage m;
    switch (decoder.Next(m)) {
      case image::DecoderProcess::Wait::kCancelled: return DecodeOutcome::kCancelled;
      case image::DecoderProcess::Wait::kFailed: return DecodeOutcome::kFailed;
      case image::DecoderProcess::Wait::kMessage: break;
    }
    switch (m.type) {
      case image::DecoderMessage::kHeader: {
        // A header read before, of another size, was of the file before it
        // changed: dropped, so that the file is looked at again.
        const bool stale = !looked && DropAnswersOfOtherSize(file, kind, m.a, m.b);
        if (steps.header && !steps.header(m.a, m.b)) return stale ? DecodeOutcome::kStale : DecodeOutcome::kMismatch;
        // A size the decoder refuses is told by it; any other that has
        // no place ends the decoder before it makes anything of that size.
        if (image::CheckImageDimensions(m.a, m.b)) {
          place = PlaceFor(kind, m.a, m.b, useCode, host.testVMAlways);
          if (place == Place::kNone) return DecodeOutcome::kNoBuffer;
        }
        break;
      }
      case image::DecoderMessage::kBuffer:
        buffer = NewBuffer(m.a, m.b, place, kind, backingFile, useCode);
        madeBackingFile = buffer && buffer->FileBacked();
        if (!decoder.HandBuffer(buffer ? buffer->Descriptor() : -1)) return DecodeOutcome::kFailed;
        if (!buffer) return DecodeOutcome::kNoBuffer;
        break;
      case image::DecoderMessage::kRows:
        // The rows the decoder delivered go to the band seam, as the
        // libraries' decoders report them in this process: a JPEG's and a
        // PNG's a row at a time (the decoder tells them a band at a time),
        // a TIFF's by its bands.
        if (kind == image::PictureKind::kJpeg || kind == image::PictureKind::kPng) {
          for (int64_t row = delivered; row < m.a; ++row) image::BandDelivered(row, 1);
        } else if (kind == image::PictureKind::kTiff) {
          image::BandDelivered(delivered, m.a - delivered);
        }
        delivered = m.a;
        if (steps.rows) steps.rows(m.a);
        break;
      case image::DecoderMessage::kChecked:
        // Only the progress: no row is in the buffer yet.
        image::CheckDelivered(m.a);
        if (steps.checked) steps.checked(m.a);
        break;
      case image::DecoderMessage::kDone:
        // The picture is the decoder's only once it has ended of itself,
        // and a shared buffer is sealed against writing before it is read.
        if (!decoder.Finish()) return decoder.Failure() == "cancelled" ? DecodeOutcome::kCancelled
                                                                        : DecodeOutcome::kFailed;
        if (buffer->Descriptor() >= 0 && !buffer->FileBacked() && !buffer->SealPixels()) return DecodeOutcome::kFailed;
        picture = std::move(buffer);
        return DecodeOutcome::kOpened;
      case image::DecoderMessage::kRefused:
        if (!decoder.Finish()) return DecodeOutcome::kFailed;
        return m.a == image::kDecoderData       ? DecodeOutcome::kData
               : m.a == image::kDecoderTooLarge ? DecodeOutcome::kTooLarge
                                                : DecodeOutcome::kUnreadable;
      case image::DecoderMessage::kInfo: return DecodeOutcome::kFailed;
    }
  }
}

}  // namespace

DecodeOutcome DecodeInProcess(const fw::FolderItem& file, image::PictureKind kind, int64_t option,
                              PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
                              const ImportHost& host, const DecodeSteps& steps) {
  Release(picture, backingFile, useCode);
  if (host.underWay && host.underWay->Ended()) return DecodeOutcome::kCancelled;
  // The decoder of the look just made at the file goes on to decode it.
  std::unique_ptr<image::DecoderProcess> looked = KeptLooks::TakeForDecode(file.Path(), kind);
  image::DecoderProcess fresh(EventsUntil(host.stopImports, host.underWay));
  image::DecoderProcess& decoder = looked ? *looked : fresh;
  if (looked) decoder.SetLetEventsRun(EventsUntil(host.stopImports, host.underWay));
  const Attached attached(host.underWay, decoder);
  bool madeBackingFile = false;
  DecodeOutcome outcome = Decode(decoder, looked != nullptr, file, kind, option, picture, backingFile, useCode, host,
                                 steps, madeBackingFile);
  if (outcome == DecodeOutcome::kFailed && decoder.PastTimeBound()) outcome = DecodeOutcome::kTooSlow;
  // An import ended while it ran is no failure of its file, whatever its
  // decoder's last answer was, and leaves no picture.
  if (host.underWay && host.underWay->Ended()) {
    Release(picture, backingFile, useCode);
    outcome = DecodeOutcome::kCancelled;
  }
  // The rows a decode that did not end in a picture wrote into the backing
  // file are freed now, off the window's way.
  if (outcome != DecodeOutcome::kOpened && madeBackingFile) DiscardBackingFile(backingFile);
  return outcome;
}

namespace {

// Starts `decoder` on a look at `file` (kLook: it then waits for its word;
// else kInfo) and takes its answer. `refused` tells a decoder that answered
// that the file is none of its pictures.
bool LookAt(image::DecoderProcess& decoder, const fw::FolderItem& file, image::PictureKind kind, bool waits,
            int64_t& width, int64_t& height, int64_t& extra, bool* refused = nullptr) {
  if (!decoder.Start(file.Path(), kind, waits ? image::DecoderProcess::Mode::kLook : image::DecoderProcess::Mode::kInfo)) {
    return false;
  }
  image::DecoderMessage m;
  const bool answered = decoder.Next(m) == image::DecoderProcess::Wait::kMessage;
  if (refused) *refused = answered && m.type == image::DecoderMessage::kRefused;
  if (!answered || m.type != image::DecoderMessage::kInfo || !(waits || decoder.Finish())) {
    return false;
  }
  width = m.a;
  height = m.b;
  extra = m.c;
  return true;
}

// The answer of a check under way: whether the decoder told the data whole
// to its last row and ended of itself.
bool CheckAnswer(image::DecoderProcess& decoder) {
  for (image::DecoderMessage m;;) {
    if (decoder.Next(m) != image::DecoderProcess::Wait::kMessage) return false;
    if (m.type == image::DecoderMessage::kDone) return decoder.Finish();
    if (m.type != image::DecoderMessage::kHeader) return false;
  }
}

// What a decoder of the kind may take before it has read the size, and
// once it has read width × height: within the import's budget.
uint64_t LookNeed(image::PictureKind kind) {
  const image::DecoderBounds bounds = image::DecoderBoundsFor(kind);
  const bool container = kind == image::PictureKind::kHeif || kind == image::PictureKind::kCameraRaw;
  return std::min(container ? bounds.ceilingBytes : bounds.baseBytes, image::ImportMemoryBudget());
}

uint64_t CheckNeed(image::PictureKind kind, int64_t width, int64_t height) {
  return std::min(image::DecoderMemoryBound(image::DecoderBoundsFor(kind), width, height), image::ImportMemoryBudget());
}

// Sets a flag for as long as it lives, and gives back what it was.
class Raised {
 public:
  explicit Raised(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Raised() { flag_ = was_; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

// A look at the file made now, its decoder kept where a decode follows:
// false when it has no answer (ended, or no decoder started).
bool LookNow(const fw::FolderItem& file, image::PictureKind kind, LookAnswer& answer);

bool DecoderInfo(const fw::FolderItem& file, image::PictureKind kind, int64_t& width, int64_t& height,
                 int64_t& extra) {
  // A kept decoder nothing went on in ends at the next look.
  if (KeptLooks::innermost) KeptLooks::Take("", kind);
  // The same file is looked at once: its answer is kept, and a decode
  // that follows starts its own decoder.
  const LookAnswer answer =
      CachedLook(file, kind, [&](LookAnswer& a) { return LookNow(file, kind, a); });
  if (!answer.read) return false;
  width = answer.width;
  height = answer.height;
  extra = answer.extra;
  return true;
}

bool LookNow(const fw::FolderItem& file, image::PictureKind kind, LookAnswer& answer) {
  // Where a decode follows, the decoder is kept for it after its answer.
  LookThenDecode* const scope = KeptLooks::innermost;
  const bool keep = scope != nullptr;
  // A walk's look waits for room among the add's decoders.
  AddChecks* add = keep ? KeptLooks::AddOf(*scope) : nullptr;
  if (add && add->busy_) add = nullptr;
  if (add) add->MakeRoom(LookNeed(kind), false);
  // The look of an import the window waits for ends with it.
  const std::shared_ptr<DecodeUnderWay> underWay = keep ? KeptLooks::UnderWayOf(*scope) : nullptr;
  if (underWay && underWay->Ended()) return false;
  auto decoder = std::make_unique<image::DecoderProcess>(EventsUntil(nullptr, underWay));
  int64_t w = 0, h = 0, x = 0;
  {
    const Attached attached(underWay, *decoder);
    // A close during the look ends it with the add's other decoders.
    struct Looking {
      AddChecks* add;
      ~Looking() {
        if (add) add->looking_ = nullptr;
      }
    } looking{add};
    if (add) add->looking_ = decoder.get();
    bool refused = false;
    const bool looked = LookAt(*decoder, file, kind, keep, w, h, x, &refused);
    // An ended look has no answer; a refusal is the file's answer.
    if (underWay && underWay->Ended()) return false;
    if (!looked) return refused;
  }
  if (keep) KeptLooks::Keep(file.Path(), kind, std::move(decoder), w, h);
  answer.read = true;
  answer.width = w;
  answer.height = h;
  answer.extra = x;
  return true;
}

bool DecodesToLastRowInProcess(const fw::FolderItem& file, image::PictureKind kind, std::shared_ptr<const bool> stop) {
  std::unique_ptr<image::DecoderProcess> looked = KeptLooks::Take(file.Path(), kind);
  image::DecoderProcess fresh(EventsUntil(stop));
  image::DecoderProcess& decoder = looked ? *looked : fresh;
  if (looked) {
    decoder.SetLetEventsRun(EventsUntil(std::move(stop)));
    if (!decoder.GoOn(image::DecoderProcess::Mode::kCheck)) return false;
  } else if (!decoder.Start(file.Path(), kind, image::DecoderProcess::Mode::kCheck)) {
    return false;
  }
  return CheckAnswer(decoder);
}

// A listed file and its check: the decoder holds its look, waiting for its
// word, or the check under way.
struct AddChecks::Job {
  fw::FolderItem file;
  std::optional<image::PictureKind> kind;
  std::unique_ptr<image::DecoderProcess> decoder;
  int64_t width = 0, height = 0;
  // What the decoder may take: a look's need while it waits, the check's
  // once it works.
  uint64_t need = 0;
  bool working = false;
  // Answered (before its turn, when it failed at once): whether it opens.
  bool answered = false, opens = false;
};

AddChecks::AddChecks(std::shared_ptr<const bool> stop, std::function<bool(const fw::FolderItem&)> checkHere)
    : stop_(std::move(stop)), checkHere_(std::move(checkHere)) {
  looks_.add_ = this;
}

AddChecks::~AddChecks() { EndAll(); }

size_t AddChecks::AtOnce() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores, 1, 3);
}

size_t AddChecks::Alive() const {
  size_t n = looks_.kept_ ? 1 : 0;
  if (listed_ && listed_->decoder) ++n;
  for (const auto& job : running_) n += job->decoder ? 1 : 0;
  return n;
}

size_t AddChecks::Working() const {
  return static_cast<size_t>(std::count_if(running_.begin(), running_.end(),
                                           [](const auto& job) { return job->decoder && job->working; }));
}

uint64_t AddChecks::Used() const {
  uint64_t used = looks_.kept_ ? LookNeed(looks_.kind_) : 0;
  if (listed_ && listed_->decoder) used += listed_->need;
  for (const auto& job : running_) used += job->decoder ? job->need : 0;
  return used;
}

void AddChecks::MakeRoom(uint64_t need, bool asCheck) {
  const Raised busy(busy_);
  const uint64_t budget = image::ImportMemoryBudget();
  while (!Stopped()) {
    // The decoder that asks is none of those counted.
    const bool room = Used() + need <= budget && Alive() <= AtOnce() && (!asCheck || Working() < AtOnce());
    if (room) return;
    if (!running_.empty()) {
      TakeOldest();
    } else if (listed_ && listed_->decoder) {
      // A look that waits gives way; its file is looked at again when its
      // turn comes.
      listed_->decoder->Finish();
      listed_->decoder.reset();
    } else if (looks_.kept_) {
      KeptLooks::Take("", looks_.kind_);
    } else {
      return;  // alone: it runs, held to the budget by its own bound
    }
  }
}

void AddChecks::Listed(const fw::FolderItem& file, std::optional<image::PictureKind> kind) {
  // A file listed from the events of a wait is none of this walk's.
  if (busy_) return;
  auto job = std::make_unique<Job>();
  job->file = file;
  job->kind = kind;
  // The walk's look at this file, when it made one, waits for the check.
  if (kind && KeptLooks::innermost == &looks_) {
    job->decoder = KeptLooks::Take(file.Path(), *kind);
    if (job->decoder) {
      job->width = looks_.width_;
      job->height = looks_.height_;
      job->need = LookNeed(*kind);
    }
  }
  if (Stopped()) return EndAll();
  std::unique_ptr<Job> before = std::move(listed_);
  listed_ = std::move(job);
  if (before) Submit(std::move(before));
}

void AddChecks::Submit(std::unique_ptr<Job> job) {
  if (Stopped()) return EndAll();
  Job& j = *job;
  const Raised busy(busy_);
  auto answer = [&](bool opens) {
    j.decoder.reset();
    j.answered = true;
    j.opens = opens;
  };
  if (!j.kind) {
    // Checked here, alone among the add's decoders.
    MakeRoom(image::ImportMemoryBudget(), true);
    if (Stopped()) return EndAll();
    const LookThenDecode oneDecoder;
    answer(checkHere_(j.file));
  } else {
    if (!j.decoder) {
      MakeRoom(LookNeed(*j.kind), false);
      if (Stopped()) return EndAll();
      j.decoder = std::make_unique<image::DecoderProcess>(EventsUntil(stop_));
      j.need = LookNeed(*j.kind);
      // The answer is kept as a walk's own look's is: the details line
      // under the pointer and the choice of the row read no header again.
      LookAnswer look = CachedLook(j.file, *j.kind, [&](LookAnswer& a) {
        bool refused = false;
        a.read = LookAt(*j.decoder, j.file, *j.kind, true, a.width, a.height, a.extra, &refused);
        return a.read || refused;
      });
      // An answer kept from before started no decoder: the check goes on
      // from a look of its own.
      if (look.read && !j.decoder->Looked()) {
        look.read = LookAt(*j.decoder, j.file, *j.kind, true, look.width, look.height, look.extra);
      }
      j.width = look.width;
      j.height = look.height;
      if (!look.read || !j.decoder->Looked()) answer(false);
    }
    // A size of 0 or less is a failed look too.
    if (!j.answered && (j.width <= 0 || j.height <= 0)) {
      j.decoder->Finish();
      answer(false);
    }
    if (!j.answered) {
      MakeRoom(CheckNeed(*j.kind, j.width, j.height), true);
      if (Stopped()) return EndAll();
      j.need = CheckNeed(*j.kind, j.width, j.height);
      j.decoder->SetLetEventsRun(EventsUntil(stop_));
      if (!j.decoder->GoOn(image::DecoderProcess::Mode::kCheck)) answer(false);
      else j.working = true;
    }
  }
  running_.push_back(std::move(job));
}

void AddChecks::TakeOldest() {
  const Raised busy(busy_);
  Job& j = *running_.front();
  if (!j.answered) {
    j.opens = CheckAnswer(*j.decoder);
    j.decoder.reset();
  }
  if (Stopped()) return EndAll();
  if (!j.opens) unopened_.push_back(j.file.Name());
  running_.pop_front();
}

std::vector<std::string> AddChecks::Unopened() {
  // The last file listed is not checked here: the add selects it, and its
  // look is kept for the decode of that selection.
  if (looks_.kept_) KeptLooks::Take("", looks_.kind_);
  if (listed_ && listed_->decoder && listed_->kind) {
    looks_.kept_ = std::move(listed_->decoder);
    looks_.path_ = listed_->file.Path();
    looks_.kind_ = *listed_->kind;
    looks_.width_ = listed_->width;
    looks_.height_ = listed_->height;
  }
  listed_.reset();
  while (!running_.empty() && !Stopped()) TakeOldest();
  if (Stopped()) {
    EndAll();
    return {};
  }
  return unopened_;
}

void AddChecks::End() {
  if (looking_) looking_->Cancel();
  for (const auto& job : running_)
    if (job->decoder) job->decoder->Cancel();
  if (listed_ && listed_->decoder) listed_->decoder->Cancel();
  if (looks_.kept_) looks_.kept_->Cancel();
}

void AddChecks::EndAll() {
  // Each decoder is killed and reaped as it goes.
  running_.clear();
  listed_.reset();
  looks_.kept_.reset();
  unopened_.clear();
}

}  // namespace softproof
