// The progress of an image import as the soft-proof window shows it: the
// window lends the imports these calls, and the decision when to use them
// (after the first tenth of the rows, only when the whole import is
// expected to take more than 40 ticks) is made once here for every importer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace softproof {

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
};

// The progress rule of a row loop over `height` rows in blocks of
// b = height div 10: after the block that ends at row b the elapsed time is
// extrapolated to the whole image (elapsed × steps + rest ÷ b × elapsed);
// above 40 ticks the preview is hidden and the bar shown, then advanced once
// per block. With use code 1 nothing is shown. End hides a bar that was
// shown, also after a failure.
class ProgressDecision {
 public:
  ProgressDecision(int64_t height, int64_t useCode, ImportProgress* dialog, bool& progressShown);
  // Takes the start time; call before the first row.
  void Start();
  // Call after row i was stored.
  void AfterRow(int64_t i);
  // Hides the bar when it was shown.
  void End();

 private:
  int64_t b_ = 0, steps_ = 0, rest_ = 0;
  bool active_ = false, decided_ = false, ended_ = false;
  ImportProgress* dialog_;
  bool& shown_;
  double t0_ = 0;
};

}  // namespace softproof
