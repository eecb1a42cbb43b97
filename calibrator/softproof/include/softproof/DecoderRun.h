// The imports' one way to a file's pixels: the decoder process of
// image/decoder_process.h, waited for while the windows' events run. The
// decoder reads the file's size, then asks for the buffer once the data
// before it proved sound; the buffer is made here for the use code (shared
// memory, or the backing file when memory is short or the host asks for
// it), the decoder writes the rows into it, and the rows it reports are
// handed to the import's progress.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fw/files.h"
#include "image/decoder_process.h"
#include "softproof/ImportProgress.h"
#include "softproof/PictureBuffers.h"

namespace softproof {

enum class DecodeOutcome {
  kOpened,      // the picture holds the file's pixels
  kUnreadable,  // no picture of the kind (the decoder's refusal without a word)
  kData,        // the decoder refused the data as the declared picture
  kTooLarge,    // the decoder refused the size
  kMismatch,    // the size read is not the one the import expects
  kNoBuffer,    // no buffer could be made for the size
  kFailed,      // the decoder ended, was killed past its memory bound or answered out of form
  kTooSlow,     // the decoder was ended for its time
  kCancelled,   // cancelled while it decoded
};

// The message of an import that failed with `outcome`: a picture ended for
// its time took too long to read, which says nothing of its file; any other
// failure is told in the kind's own words.
std::string FailureMessage(DecodeOutcome outcome, const std::string& kindMessage);

struct DecodeSteps {
  // The size the decoder read, before any pixel: false refuses it (kMismatch).
  std::function<bool(int64_t width, int64_t height)> header;
  // Rows [0, rows) are in the buffer.
  std::function<void(int64_t rows)> rows;
  // Rows [0, rows) of the file are decoded by the check the decoder makes
  // of the whole data before it asks for the buffer (a TIFF whose scheme
  // sets no bound); the rows' own decode follows.
  std::function<void(int64_t rows)> checked;
};

// The steps of an import whose progress follows the rows (JPEG, PNG):
// `progress` made by ProgressDecision::ForRows from the header's height and
// started, then told of each row once it is in the buffer.
DecodeSteps RowProgressSteps(std::optional<ProgressDecision>& progress, int64_t useCode, const ImportHost& host,
                             bool& progressShown);

// Decodes `file` of `kind` into a new buffer in `picture` (released first;
// empty again unless kOpened). `option` is the JPEG colour model.
DecodeOutcome DecodeInProcess(const fw::FolderItem& file, image::PictureKind kind, int64_t option,
                              PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
                              const ImportHost& host, const DecodeSteps& steps);

// While one lives (on this thread), the decoder of a size look (DecoderInfo)
// is kept waiting after its answer, and the decode or check of the same
// file that follows (DecodeInProcess, DecodesToLastRowInProcess) goes on in
// it: a look and its decode take one decoder. A kept decoder nothing goes
// on in ends at the next look, or with the scope. For the callers that look
// at a file and then decode it.
class LookThenDecode {
 public:
  LookThenDecode();
  ~LookThenDecode();
  LookThenDecode(const LookThenDecode&) = delete;
  LookThenDecode& operator=(const LookThenDecode&) = delete;

 private:
  LookThenDecode* outer_;
  std::string path_;
  image::PictureKind kind_ = image::PictureKind::kJpeg;
  std::unique_ptr<image::DecoderProcess> kept_;
  friend struct KeptLooks;
};

// The decoder's "info" answer: the size its library reads and the kind's
// extra (a JPEG's colour space); false for anything else.
bool DecoderInfo(const fw::FolderItem& file, image::PictureKind kind, int64_t& width, int64_t& height,
                 int64_t& extra);

// Whether the file decodes through to its last row, as its import would
// read it, in the decoder's process; nothing is kept. Once `stop` is set
// the decoder is ended and the answer is false.
bool DecodesToLastRowInProcess(const fw::FolderItem& file, image::PictureKind kind,
                               std::shared_ptr<const bool> stop = nullptr);

}  // namespace softproof
