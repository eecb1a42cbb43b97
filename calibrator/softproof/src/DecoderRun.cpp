#include "softproof/DecoderRun.h"

#include <new>

#include "fw/events.h"
#include "image/bands.h"
#include "image/dimensions.h"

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
  static void Keep(const std::string& path, image::PictureKind kind, std::unique_ptr<image::DecoderProcess> decoder) {
    innermost->kept_ = std::move(decoder);
    innermost->path_ = path;
    innermost->kind_ = kind;
  }
  // The kept decoder of a look at `path` of `kind` that waits for its word,
  // else nullptr (and any other kept decoder ends).
  static std::unique_ptr<image::DecoderProcess> Take(const std::string& path, image::PictureKind kind) {
    if (!innermost || !innermost->kept_) return nullptr;
    std::unique_ptr<image::DecoderProcess> kept = std::move(innermost->kept_);
    if (innermost->path_ != path || innermost->kind_ != kind || !kept->Looked()) return nullptr;
    return kept;
  }
};
thread_local LookThenDecode* KeptLooks::innermost = nullptr;

LookThenDecode::LookThenDecode() : outer_(KeptLooks::innermost) { KeptLooks::innermost = this; }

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
      case image::DecoderMessage::kHeader:
        if (steps.header && !steps.header(m.a, m.b)) return DecodeOutcome::kMismatch;
        // A size the decoder refuses is told by it; any other that has
        // no place ends the decoder before it makes anything of that size.
        if (image::CheckImageDimensions(m.a, m.b)) {
          place = PlaceFor(kind, m.a, m.b, useCode, host.testVMAlways);
          if (place == Place::kNone) return DecodeOutcome::kNoBuffer;
        }
        break;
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
  std::unique_ptr<image::DecoderProcess> looked = KeptLooks::Take(file.Path(), kind);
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

bool DecoderInfo(const fw::FolderItem& file, image::PictureKind kind, int64_t& width, int64_t& height,
                 int64_t& extra) {
  // Where a decode follows, the decoder is kept for it after its answer.
  const bool keep = KeptLooks::innermost != nullptr;
  if (keep) KeptLooks::Take("", kind);
  auto decoder = std::make_unique<image::DecoderProcess>(EventsUntil(nullptr));
  if (!decoder->Start(file.Path(), kind, keep ? image::DecoderProcess::Mode::kLook : image::DecoderProcess::Mode::kInfo)) {
    return false;
  }
  image::DecoderMessage m;
  if (decoder->Next(m) != image::DecoderProcess::Wait::kMessage || m.type != image::DecoderMessage::kInfo ||
      !(keep || decoder->Finish())) {
    return false;
  }
  if (keep) KeptLooks::Keep(file.Path(), kind, std::move(decoder));
  width = m.a;
  height = m.b;
  extra = m.c;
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
  for (image::DecoderMessage m;;) {
    if (decoder.Next(m) != image::DecoderProcess::Wait::kMessage) return false;
    if (m.type == image::DecoderMessage::kDone) return decoder.Finish();
    if (m.type != image::DecoderMessage::kHeader) return false;
  }
}

}  // namespace softproof
