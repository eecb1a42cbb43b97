#include "softproof/DecoderRun.h"

#include <new>

#include "fw/events.h"
#include "image/bands.h"
#include "image/dimensions.h"

namespace softproof {
namespace {

bool LetEventsRun() { return fw::AllowEventsFor(0); }

void Release(PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode) {
  if (useCode == 1) FreePictureMBS(picture);
  else FreePictureMBS(picture, backingFile);
}

// A buffer for the decoder to fill: shared memory while it fits (use code
// 1: only then), else the backing file; empty when none can be made.
PictureMBS NewBuffer(int64_t w, int64_t h, const fw::FolderItem& backingFile, int64_t useCode, bool testVMAlways) {
  if (!image::CheckImageDimensions(w, h)) return nullptr;
  try {
    if ((useCode == 1 || !testVMAlways) && image::CanAllocateImage(w, h, image::kFormatRGB)) {
      return image::LargePicture::InSharedMemory(w, h);
    }
    if (useCode == 1) return nullptr;
    return std::make_shared<image::LargePicture>(w, h, image::kBackingBlockBytes, backingFile.Path());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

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

DecodeOutcome DecodeInProcess(const fw::FolderItem& file, image::PictureKind kind, int64_t option,
                              PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
                              const ImportHost& host, const DecodeSteps& steps) {
  Release(picture, backingFile, useCode);
  image::DecoderProcess decoder(LetEventsRun);
  if (!decoder.Start(file.Path(), kind, image::DecoderProcess::Mode::kDecode, option)) return DecodeOutcome::kFailed;
  PictureMBS buffer;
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
        break;
      case image::DecoderMessage::kBuffer:
        buffer = NewBuffer(m.a, m.b, backingFile, useCode, host.testVMAlways);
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

bool DecodesToLastRowInProcess(const fw::FolderItem& file, image::PictureKind kind) {
  image::DecoderProcess decoder(LetEventsRun);
  if (!decoder.Start(file.Path(), kind, image::DecoderProcess::Mode::kCheck)) return false;
  for (image::DecoderMessage m;;) {
    if (decoder.Next(m) != image::DecoderProcess::Wait::kMessage) return false;
    if (m.type == image::DecoderMessage::kDone) return decoder.Finish();
    if (m.type != image::DecoderMessage::kHeader) return false;
  }
}

}  // namespace softproof
