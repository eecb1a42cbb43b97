/*
 * Samples a square grid of pixels around a point of the proof canvas's picture, shows it enlarged
 * as a loupe and measures its average colour and spread. FollowMe serves the moving loupe and
 * GetAveragedRGB serves measuring; both read the picture through SampleGrid and overwrite the same
 * grid, sums and average, so the latest call decides what they hold. Painting only shows what
 * these calls left behind. The owner is cleared on opening, so it has to be attached after that.
 */
#include "proofviews/MagnifierCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fw/graphics.h"
#include "proofviews/SoftProofCanvas.h"

namespace {

constexpr int64_t kPlacementGap = 30;

// Rounds up for a non-negative a and a positive b: 200 over 9 gives 208 / 9 = 23, where plain
// division gives 22.
int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// Divides by count, not count - 1: the values 10 and 20 have mean 15, squared distances 25 + 25,
// and a result of 5. The early return avoids dividing by zero.
double PopulationStdDev(const std::vector<double>& v, size_t count) {
  if (count == 0) return 0.0;
  double mean = 0;
  for (size_t i = 0; i < count; ++i) mean += v[i];
  mean /= static_cast<double>(count);
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += (v[i] - mean) * (v[i] - mean);
  return std::sqrt(sum / static_cast<double>(count));
}

}  // namespace

MagnifierCanvas::MagnifierCanvas() { SetTransparent(true); }

void MagnifierCanvas::Event_Opening() {
  fOwner = nullptr;
  fPicture = fw::Picture(std::max(1, Width()), std::max(1, Height()));
  fOutOfBoundsColor = fw::RGB(0, 0, 0);
  fOutOfPreviewColor = fw::RGB(255, 0, 0);
  fOutOfBounds = true;
  fColor.assign(2402, fw::Color{});
  fPatchSampleSize = 9;
  SetupStdDev();
  fRedClip = fGreenClip = fBlueClip = fAnyClip = false;
}

// Makes one slot per cell in each channel, so a patch size of 9 gives 81. A negative size counts
// as 0 and leaves the arrays empty.
void MagnifierCanvas::SetupStdDev() {
  const size_t n = static_cast<size_t>(std::max<int64_t>(0, fPatchSampleSize));
  fRedData.assign(n * n, 0.0);
  fGreenData.assign(n * n, 0.0);
  fBlueData.assign(n * n, 0.0);
}

std::string MagnifierCanvas::AverageLabel(fw::Color c) {
  return "Avg = (" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

void MagnifierCanvas::GetThisGridColor(int64_t x, int64_t y, int64_t maxX, int64_t maxY, int64_t column, int64_t row,
                                       int64_t index, int64_t size) {
  const int64_t half = size / 2;
  // The grid is centred on the point: with size 5 and x = 10, half is 2 and columns 0 to 4 read
  // pixels 8 to 12.
  const int64_t px = x + column - half, py = y + row - half;
  // Outside the given bounds, and outside the picture's own pixels whatever
  // the bounds say, the cell is the out-of-bounds colour.
  const bool outside = px < 0 || py < 0 || px > maxX || py > maxY || !sampled_ || px >= sampled_.Width() ||
                       py >= sampled_.Height();
  const fw::Color c = outside ? fOutOfBoundsColor : sampled_.Pixel(static_cast<int>(px), static_cast<int>(py));
  // Leaving before the sums are touched keeps them in step with the cells stored. Out-of-bounds
  // cells do count, so black cells darken the average near an edge.
  if (index < 0 || index >= static_cast<int64_t>(fColor.size())) return;
  fColor[static_cast<size_t>(index)] = c;
  fRSum += c.red;
  fGSum += c.green;
  fBSum += c.blue;
  if (fCalcStdDeviation && index < static_cast<int64_t>(fRedData.size())) {
    fRedData[static_cast<size_t>(index)] = c.red;
    fGreenData[static_cast<size_t>(index)] = c.green;
    fBlueData[static_cast<size_t>(index)] = c.blue;
  }
}

fw::Color MagnifierCanvas::SampleGrid(int64_t x, int64_t y, int64_t n, int64_t maxX, int64_t maxY) {
  // Every array holds the whole grid before it is sampled.
  fColor.assign(static_cast<size_t>(n * n), fw::Color{});
  // FollowMe does not set the deviation flag, so it can arrive here with the flag left on by a
  // measurement and with another grid size; the arrays are then resized to match.
  if (fCalcStdDeviation && static_cast<int64_t>(fRedData.size()) != n * n) {
    fPatchSampleSize = n;
    SetupStdDev();
  }
  fRSum = fGSum = fBSum = 0;
  for (int64_t r = 0; r < n; ++r)
    for (int64_t c = 0; c < n; ++c) GetThisGridColor(x, y, maxX, maxY, c, r, r * n + c, n);
  if (n == 1) return fColor[0];
  const int64_t cells = n * n;
  // Channel values end at 255, so their rounded-up mean still fits into a byte.
  return fw::RGB(static_cast<uint8_t>(CeilDiv(fRSum, cells)), static_cast<uint8_t>(CeilDiv(fGSum, cells)),
                 static_cast<uint8_t>(CeilDiv(fBSum, cells)));
}

void MagnifierCanvas::FollowMe(int64_t x, int64_t y) {
  if (!fPicture || !fOwner) return;
  SoftProofCanvas* canvas = fOwner->LoupeProofCanvas();
  if (!canvas) return;
  sampled_ = canvas->PictureToDraw();
  if (!sampled_) return;
  const int64_t index = fOwner->LoupeSampleSizeIndex();
  // Indexes 0 to 15 stand for odd sizes 1 to 31, so that a centre pixel exists; index 4 gives 9.
  // Another index gives 0 and ends the call.
  const int64_t n = index >= 0 && index <= 15 ? 2 * index + 1 : 0;
  if (n < 1 || n > kMaxGrid) return;
  const int64_t pw = sampled_.Width(), ph = sampled_.Height();
  const int64_t w = Width(), h = Height();
  // The loupe sits right of the point unless it would pass the picture's last column. With w =
  // 100, pw = 800 and x = 700, 830 exceeds 799, so dx is -130 and the loupe spans 570 to 670 from
  // the canvas's left edge. The vertical placement follows the same rule.
  const int64_t dx = x + w + kPlacementGap > pw - 1 ? -(w + kPlacementGap) : kPlacementGap;
  const int64_t dy = y + h + kPlacementGap > ph - 1 ? -(h + kPlacementGap) : kPlacementGap;
  SetTop(static_cast<int>(canvas->Top() + y + dy));
  SetLeft(static_cast<int>(canvas->Left() + x + dx));
  if (!Visible()) SetVisible(true);
  if (fw::Label* label = fOwner->LoupeAverageText(); label && !label->Visible()) label->SetVisible(true);

  fAveragedColor = SampleGrid(x, y, n, pw - 1, ph - 1);
  const int bw = fPicture.Width(), bh = fPicture.Height();
  // Rounding the cell size up keeps the last pixels inside the grid: with w = 200 and n = 9, pixel
  // 199 falls in column 199 / 23 = 8. Rounding down would give column 9, which belongs to the next
  // row.
  const int64_t cw = CeilDiv(w, n), ch = CeilDiv(h, n);
  for (int j = 0; j < bh; ++j) {
    for (int i = 0; i < bw; ++i) {
      const int64_t cell = n == 1 ? 0 : (i / cw) + n * (j / ch);
      fPicture.SetPixel(i, j, cell < static_cast<int64_t>(fColor.size()) ? fColor[static_cast<size_t>(cell)]
                                                                         : fOutOfBoundsColor);
    }
  }
  Refresh(true);
}

void MagnifierCanvas::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (!fOwner || !fPicture) return;
  g.DrawPicture(fPicture, 0, 0, Width(), Height());
  if (fw::Label* label = fOwner->LoupeAverageText()) label->SetText(AverageLabel(fAveragedColor));
}

// The deviation argument works both ways: 0 on entry asks for the spread, and the result replaces
// it. A caller reusing the variable must set it back to 0 to ask again. A patch that does not fit
// entirely leaves it unchanged and returns the out-of-preview colour.
fw::Color MagnifierCanvas::GetAveragedRGB(int64_t x, int64_t y, int64_t size, bool& outside, double& deviation) {
  fRSum = fGSum = fBSum = 0;
  outside = false;
  fCalcStdDeviation = deviation == 0;
  SoftProofCanvas* canvas = fOwner ? fOwner->LoupeProofCanvas() : nullptr;
  sampled_ = canvas ? canvas->PictureToDraw() : fw::Picture();
  // The patch must lie on the canvas and on the picture's own pixels.
  const int64_t e = sampled_ ? std::min<int64_t>(canvas->Width(), sampled_.Width()) : 0;
  const int64_t d = sampled_ ? std::min<int64_t>(canvas->Height(), sampled_.Height()) : 0;
  const int64_t half = size / 2;
  if (!sampled_ || size < 1 || size > kMaxGrid || x - half < 0 || y - half < 0 || x + half > e - 1 ||
      y + half > d - 1) {
    fAveragedColor = fOutOfPreviewColor;
    outside = true;
  } else {
    // CalcStandardDeviation takes its cell count from fPatchSampleSize and not from its argument,
    // so the field must equal size before it runs.
    if (fCalcStdDeviation && size != fPatchSampleSize) {
      fPatchSampleSize = size;
      SetupStdDev();
    }
    fAveragedColor = SampleGrid(x, y, size, e - 1, d - 1);
    if (size == 1) {
      deviation = 1;
    } else if (fCalcStdDeviation) {
      CalcStandardDeviation(size);
      deviation = fMaxStdDev;
    }
  }
  fOutOfBounds = outside;
  return fAveragedColor;
}

// The reported spread is the largest of the three channels, and a channel counts as clipped once a
// single cell reaches 255.
void MagnifierCanvas::CalcStandardDeviation(int64_t) {
  const size_t count = static_cast<size_t>(fPatchSampleSize * fPatchSampleSize);
  const size_t n = std::min({count, fRedData.size(), fGreenData.size(), fBlueData.size()});
  fRedStdDev = PopulationStdDev(fRedData, n);
  fGreenStdDev = PopulationStdDev(fGreenData, n);
  fBlueStdDev = PopulationStdDev(fBlueData, n);
  fMaxStdDev = fRedStdDev;
  if (fGreenStdDev > fMaxStdDev) fMaxStdDev = fGreenStdDev;
  if (fBlueStdDev > fMaxStdDev) fMaxStdDev = fBlueStdDev;
  // With no cells, max_element would return the end iterator, which must not be dereferenced.
  auto maxOf = [n](const std::vector<double>& v) { return n ? *std::max_element(v.begin(), v.begin() + n) : 0.0; };
  fRedClip = maxOf(fRedData) >= 255;
  fGreenClip = maxOf(fGreenData) >= 255;
  fBlueClip = maxOf(fBlueData) >= 255;
  fAnyClip = fRedClip || fGreenClip || fBlueClip;
}

// The flags come from the last patch measured with the deviation on; other calls do not refresh
// them.
void MagnifierCanvas::GetChannelClipping(bool& red, bool& green, bool& blue, bool& any) const {
  red = fRedClip;
  green = fGreenClip;
  blue = fBlueClip;
  any = fAnyClip;
}
