// The imports' one way to a file's pixels: the decoder process of
// image/decoder_process.h, waited for while the windows' events run. The
// decoder reads the file's size, then asks for the buffer once the data
// before it proved sound; the buffer is made here for the use code (shared
// memory, or the backing file when memory is short or the host asks for
// it), the decoder writes the rows into it, and the rows it reports are
// handed to the import's progress.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  kStale,       // nor the one of the header read before, which was dropped: the file changed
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
// it: a look and its decode take one decoder. DecodeInProcess also takes
// such a look kept by a scope around the innermost one. A kept decoder nothing goes
// on in ends at the next look, or with the scope. For the callers that look
// at a file and then decode it. A look made while `underWay` is given is
// that import's: its End ends the look at once, which then gives no size.
class AddChecks;
struct LookAnswer;

class LookThenDecode {
 public:
  explicit LookThenDecode(std::shared_ptr<DecodeUnderWay> underWay = nullptr);
  ~LookThenDecode();
  LookThenDecode(const LookThenDecode&) = delete;
  LookThenDecode& operator=(const LookThenDecode&) = delete;

 private:
  LookThenDecode* outer_;
  std::string path_;
  image::PictureKind kind_ = image::PictureKind::kJpeg;
  std::unique_ptr<image::DecoderProcess> kept_;
  // The size the kept decoder answered.
  int64_t width_ = 0, height_ = 0;
  // The add whose walk looks into this scope, else nullptr.
  AddChecks* add_ = nullptr;
  std::shared_ptr<DecodeUnderWay> underWay_;
  friend struct KeptLooks;
  friend class AddChecks;
};

// The checks an add makes of its new files but the last (the one it
// selects, whose selection finds out): whether the header gives a size and
// the data decodes to its last row, each in a decoder of its own, several
// at once. While one lives (on this thread), the size look a walk makes at
// a file (DecoderInfo) keeps its decoder, and the check of that file, once
// the walk lists it and the next file, goes on in the same decoder: one
// decoder a file. At most AtOnce() checks work at the same time, and at
// most one decoder more is alive (looks that wait for their file's check
// count among them), all within the import's memory budget together (a
// decoder that would not fit beside the others waits until they end; one
// alone always runs). The answers are
// taken in the order the files were listed, with the events running; once
// `stop` is set every decoder ends at once and nothing more starts. No
// decoder outlives the object.
class AddChecks {
 public:
  // `checkHere`: the whole check of a file of no decoder's kind given to
  // Listed (made when its turn comes, no other decoder alive beside it).
  AddChecks(std::shared_ptr<const bool> stop, std::function<bool(const fw::FolderItem&)> checkHere);
  ~AddChecks();
  AddChecks(const AddChecks&) = delete;
  AddChecks& operator=(const AddChecks&) = delete;

  // The walk listed `file`: `kind` is the decoder that looks at its size
  // and checks it, or none for `checkHere`. The file listed before it is
  // checked now.
  void Listed(const fw::FolderItem& file, std::optional<image::PictureKind> kind);
  // Once the walk has ended: the names of the listed files but the last
  // that do not open, in the order listed (the last one is not checked:
  // its look is kept, for the decode of the selection the add makes while
  // this object lives). Empty once `stop` is set.
  std::vector<std::string> Unopened();
  // Once `stop` is set, from the events of a wait: every decoder ends now
  // (the wait then ends too).
  void End();
  // The checks that work at the same time at most: 3, fewer on a machine
  // with fewer cores.
  static size_t AtOnce();

 private:
  struct Job;
  friend bool LookNow(const fw::FolderItem&, image::PictureKind, LookAnswer&);
  bool Stopped() const { return stop_ && *stop_; }
  size_t Alive() const;
  size_t Working() const;
  uint64_t Used() const;
  // Takes answers, in order, and ends waiting looks until `need` more bytes
  // fit beside the decoders alive and one more may start (with `asCheck`,
  // one more check may work); a decoder alone always may.
  void MakeRoom(uint64_t need, bool asCheck);
  void Submit(std::unique_ptr<Job> job);
  void TakeOldest();
  void EndAll();

  LookThenDecode looks_;
  std::shared_ptr<const bool> stop_;
  std::function<bool(const fw::FolderItem&)> checkHere_;
  // The file listed last, not yet checked (its look may wait in it), and
  // the checks under way in the order listed.
  std::unique_ptr<Job> listed_;
  std::deque<std::unique_ptr<Job>> running_;
  std::vector<std::string> unopened_;
  // The walk's look under way, until it has answered.
  image::DecoderProcess* looking_ = nullptr;
  // While the answers are waited for (the events run): a look the events
  // make is none of the walk's.
  bool busy_ = false;
};

// The decoder's "info" answer: the size its library reads and the kind's
// extra (a JPEG's colour space); false for anything else. A file is looked
// at once while it stays the same file (HeaderCache.h): a look answered
// before starts no decoder and keeps none.
bool DecoderInfo(const fw::FolderItem& file, image::PictureKind kind, int64_t& width, int64_t& height,
                 int64_t& extra);

// Whether the file decodes through to its last row, as its import would
// read it, in the decoder's process; nothing is kept. Once `stop` is set
// the decoder is ended and the answer is false.
bool DecodesToLastRowInProcess(const fw::FolderItem& file, image::PictureKind kind,
                               std::shared_ptr<const bool> stop = nullptr);

}  // namespace softproof
