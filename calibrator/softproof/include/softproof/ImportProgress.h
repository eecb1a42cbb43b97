// The progress of an image import as the soft-proof window shows it: the
// window lends the imports these calls, and the decision when to use them
// (after the first tenth of the rows, only when the whole import is
// expected to take more than 40 ticks) is made once here for every importer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace image {
class DecoderProcess;
}

namespace softproof {

// An import the window waits for. End, called from the events that run
// while its decoder works (another row chosen, an add, the window closed),
// kills and reaps that decoder at once; the import then ends as cancelled
// and nothing of it reaches the window.
class DecodeUnderWay {
 public:
  void End();
  bool Ended() const { return ended_; }
  // The decoder of the import while it runs (nullptr: none).
  void Attach(image::DecoderProcess* decoder) { decoder_ = decoder; }

 private:
  bool ended_ = false;
  image::DecoderProcess* decoder_ = nullptr;
};

// The soft-proof window's progress display.
class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  virtual void SetPreviewVisibility(bool visible, bool repaint) = 0;
  virtual void ProgressSetMax(int64_t maximum, int64_t step, int64_t value) = 0;
  virtual void ProgressShow() = 0;
  virtual bool ProgressIncrementBy(int64_t n) = 0;
  virtual void ProgressHide() = 0;
};

// What the application object lends the imports.
struct ImportHost {
  bool testVMAlways = false;  // every buffer file-backed
  // A plain OK alert that keeps its default place.
  std::function<void(const std::string& message)> alert;
  // The open soft-proof window; nullptr when none is shown.
  ImportProgress* softProofDialog = nullptr;
  // Set when the imports' window closes: a decode under way ends at once,
  // as cancelled (nullptr: only a quit ends it).
  std::shared_ptr<const bool> stopImports;
  // The one import the window waits for: ended (its decoder killed and
  // reaped at once) when the window no longer waits for it.
  std::shared_ptr<DecodeUnderWay> underWay;
};

// The progress rule of an import read in `steps` blocks of `block` rows
// and a rest of `rest` rows: once, after the first block, the time it took
// is extrapolated to the whole image (elapsed × steps + rest ÷ block ×
// elapsed); above 40 ticks the preview is hidden and the bar shown with
// maximum steps, already advanced by one, and from then on advanced once
// per block. With use code 1 (or no window) nothing is shown. End hides a
// bar that was shown, also after a failure. An import of two passes
// decides after the first block of each until the bar shows.
class ProgressDecision {
 public:
  ProgressDecision(int64_t steps, int64_t block, int64_t rest, int64_t useCode, ImportProgress* dialog,
                   bool& progressShown);
  // The blocks of a row loop over `height` rows: block = height div 10.
  static ProgressDecision ForRows(int64_t height, int64_t useCode, ImportProgress* dialog, bool& progressShown);

  // Takes the start time; call before the first row.
  void Start();
  // The decision, taken once, from the time since Start.
  void Decide();
  // One block more on a bar that is shown.
  void Step();
  // The row rule: after row i, at each multiple of the block, decides once
  // (from row `block` on) and then steps.
  void AfterRow(int64_t i);
  // Hides the bar when it was shown.
  void End();
  // The import reads the picture twice, a check of its whole data and then
  // its rows, each pass in the same blocks: the steps (and the rest) count
  // both passes from now on. Call before the decision.
  void CountTwoPasses();
  // The check of a two-pass import has ended and its rows begin. A check
  // tells little of the rows after it (a fax page or a ZSTD strip is
  // checked many times faster than its rows are made), so a bar the
  // check's first block did not show is decided once more after the rows'
  // first block, from their start, for the rows' blocks alone.
  void SecondPass();

 private:
  int64_t steps_, block_, rest_;
  // The steps and rest of one pass, before CountTwoPasses.
  int64_t passSteps_, passRest_;
  bool active_, decided_ = false, ended_ = false, mine_ = false, twoPasses_ = false;
  ImportProgress* dialog_;
  bool& shown_;
  double t0_ = 0;
};

}  // namespace softproof
