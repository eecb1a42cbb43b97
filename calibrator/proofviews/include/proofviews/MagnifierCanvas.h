// The magnifier loupe: given a point of the soft-proof canvas it samples an
// odd-sized square grid of the canvas's rendered proof around it, shows the
// grid enlarged as coloured cells beside the point and writes the grid's
// average into the window's label as "Avg = (12, 200, 255)". A second entry
// point averages a patch without moving or painting the loupe and gives the
// largest per-channel standard deviation and which channels reach 255.
//
// The grid side is bounded (1 to 49) and every read is bounded by the
// picture's own size, whatever the canvas's size in points says.
#pragma once

#include <cstdint>
#include <vector>

#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "fw/picture.h"

class SoftProofCanvas;

// What the loupe asks of the window that drives it.
class LoupeOwner {
 public:
  virtual ~LoupeOwner() = default;
  virtual SoftProofCanvas* LoupeProofCanvas() const = 0;
  virtual fw::Label* LoupeAverageText() const = 0;
  virtual int64_t LoupeSampleSizeIndex() const = 0;
};

class MagnifierCanvas : public fw::Canvas {
 public:
  static constexpr int64_t kMaxGrid = 49;

  MagnifierCanvas();

  LoupeOwner* fOwner = nullptr;
  fw::Picture fPicture;
  std::vector<fw::Color> fColor;
  int64_t fRSum = 0, fGSum = 0, fBSum = 0;
  fw::Color fAveragedColor;
  fw::Color fOutOfBoundsColor = fw::RGB(0, 0, 0);
  fw::Color fOutOfPreviewColor = fw::RGB(255, 0, 0);
  bool fOutOfBounds = true;
  bool fCalcStdDeviation = false;
  int64_t fPatchSampleSize = 9;
  std::vector<double> fRedData, fGreenData, fBlueData;
  double fRedStdDev = 0, fGreenStdDev = 0, fBlueStdDev = 0, fMaxStdDev = 0;
  bool fRedClip = false, fGreenClip = false, fBlueClip = false, fAnyClip = false;

  void HookInto(LoupeOwner& owner) { fOwner = &owner; }
  // Samples the grid around the canvas point, moves the loupe beside it,
  // fills and repaints it. Nothing without an owner, a picture or a grid
  // side within bounds.
  void FollowMe(int64_t x, int64_t y);
  // The average of the size × size patch centred on the canvas point; with
  // deviation 0 passed, the largest channel deviation comes back in it. A
  // patch outside the picture, a size outside 1 to 49 or no picture: the
  // out-of-preview colour with outside True.
  fw::Color GetAveragedRGB(int64_t x, int64_t y, int64_t size, bool& outside, double& deviation);
  void GetChannelClipping(bool& red, bool& green, bool& blue, bool& any) const;
  void GetThisGridColor(int64_t x, int64_t y, int64_t maxX, int64_t maxY, int64_t column, int64_t row,
                        int64_t index, int64_t size);
  void CalcStandardDeviation(int64_t size);
  void SetupStdDev();
  // "Avg = (r, g, b)" of a colour.
  static std::string AverageLabel(fw::Color c);

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  // The grid of side n around the point into fColor and the sums; the
  // average, rounded up per channel for n > 1.
  fw::Color SampleGrid(int64_t x, int64_t y, int64_t n, int64_t maxX, int64_t maxY);
  fw::Picture sampled_;  // the picture of the current sampling
};
