#include "softproof/DecoderRun.h"

#include <new>

#include "fw/events.h"
#include "image/bands.h"
#include "image/dimensions.h"

namespace softproof {
namespace {

bool LetEventsRun() { return fw::AllowEventsFor(0); }

// The events run while the decoder works, until `stop` is set or the
// import is ended.
std::function<bool()> EventsUntil(std::shared_ptr<const bool> stop, std::shared_ptr<DecodeUnderWay> underWay = nullptr) {
  return [stop = std::move(stop), underWay = std::move(underWay)] {
    return LetEventsRun() && !(stop && *stop) && !(underWay && underWay->Ended());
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

DecodeOutcome Decode(image::DecoderProcess& decoder, const fw::FolderItem& file, image::PictureKind kind,
                     int64_t option, PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
                     const ImportHost& host, const DecodeSteps& steps, bool& madeBackingFile) {
  if (!decoder.Start(file.Path(), kind, image::DecoderProcess::Mode::kDecode, option)) return DecodeOutcome::kFailed;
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
        // libraries' decoders report them in this process.
        if (kind != image::PictureKind::kHeif && kind != image::PictureKind::kCameraRaw) {
          image::BandDelivered(delivered, m.a - delivered);
        }
        delivered = m.a;
        if (steps.rows) steps.rows(m.a);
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
  image::DecoderProcess decoder(EventsUntil(host.stopImports, host.underWay));
  const Attached attached(host.underWay, decoder);
  bool madeBackingFile = false;
  DecodeOutcome outcome =
      Decode(decoder, file, kind, option, picture, backingFile, useCode, host, steps, madeBackingFile);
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
  image::DecoderProcess decoder(LetEventsRun);
  if (!decoder.Start(file.Path(), kind, image::DecoderProcess::Mode::kInfo)) return false;
  image::DecoderMessage m;
  if (decoder.Next(m) != image::DecoderProcess::Wait::kMessage || m.type != image::DecoderMessage::kInfo ||
      !decoder.Finish()) {
    return false;
  }
  width = m.a;
  height = m.b;
  extra = m.c;
  return true;
}

bool DecodesToLastRowInProcess(const fw::FolderItem& file, image::PictureKind kind, std::shared_ptr<const bool> stop) {
  image::DecoderProcess decoder(EventsUntil(std::move(stop)));
  if (!decoder.Start(file.Path(), kind, image::DecoderProcess::Mode::kCheck)) return false;
  for (image::DecoderMessage m;;) {
    if (decoder.Next(m) != image::DecoderProcess::Wait::kMessage) return false;
    if (m.type == image::DecoderMessage::kDone) return decoder.Finish();
    if (m.type != image::DecoderMessage::kHeader) return false;
  }
}

}  // namespace softproof
