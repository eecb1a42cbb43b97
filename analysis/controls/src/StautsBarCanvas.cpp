/*
 * Keeps the wizard's steps in a list keyed by lower-cased caption and draws them from top to
 * bottom. AddStatusBars and the setters change the stored state and ask for a redraw; Event_Paint
 * then gets positions, pictures and colours from Layout and draws them. Layout starts afresh on
 * every pass and stores nothing, so a change the host makes to a shared step shows at the next
 * paint.
 */
#include "analysis_controls/StautsBarCanvas.h"

#include <algorithm>
#include <cmath>

#include "fw/graphics.h"
#include "fw/text.h"

namespace {

// A picture's size in points; a missing picture counts as 0 × 0.
double WidthOf(const fw::Picture& p) { return p.IsNil() ? 0.0 : p.Width() / (p.ScaleFactor() > 0 ? p.ScaleFactor() : 1.0); }
// 32 pixels at scale factor 2 count as 16 points; a factor of 0 or less counts as 1.
double HeightOf(const fw::Picture& p) { return p.IsNil() ? 0.0 : p.Height() / (p.ScaleFactor() > 0 ? p.ScaleFactor() : 1.0); }

}  // namespace

StautsBarCanvas::StautsBarCanvas() = default;

void StautsBarCanvas::AddStatusBars(const std::vector<std::shared_ptr<StatusBar>>& steps) {
  for (const std::shared_ptr<StatusBar>& step : steps) {
    if (!step) continue;
    // Lower case in every script: the captions are localised texts.
    const std::string key = fw::Lowercase(step->Caption);
    auto at = std::find_if(marrStatusBar.begin(), marrStatusBar.end(), [&key](const auto& e) { return e.first == key; });
    if (at != marrStatusBar.end())
      at->second = step;
    else
      marrStatusBar.emplace_back(key, step);
  }
  Refresh(true);
}

void StautsBarCanvas::Clear() { marrStatusBar.clear(); }

bool StautsBarCanvas::OverMe(int64_t x, int64_t y) const { return x >= 0 && x <= Width() && y >= 0 && y <= Height(); }

void StautsBarCanvas::SetPictureComplete(const fw::Picture& picture) {
  mPictureComplete = picture;
  Refresh();
}

void StautsBarCanvas::SetPictureCurrent(const fw::Picture& picture) {
  mPictureCurrent = picture;
  Refresh();
}

void StautsBarCanvas::SetPictureIncomplete(const fw::Picture& picture) {
  mPictureIncomplete = picture;
  Refresh();
}

void StautsBarCanvas::SetPictureMask(const fw::Picture& picture) {
  mPictureMask = picture;
  SetBackdrop(picture);
  Refresh();
}

void StautsBarCanvas::SetProgressBarState(int64_t state) {
  mProgressBarState = state;
  Refresh(true);
}

std::vector<StautsBarCanvas::Placed> StautsBarCanvas::Layout(fw::Graphics& g) const {
  std::vector<Placed> placed;
  const double pictureWidth = WidthOf(mPictureCurrent), pictureHeight = HeightOf(mPictureCurrent);
  // Carried from step to step: once a step in state 3 or 4 sets it to 4, later captions start from
  // there too.
  double indent = pictureWidth;
  double y = 0;
  for (const auto& [key, step] : marrStatusBar) {
    if (!step->visible) continue;
    g.SetFontName(step->FontName);
    g.SetFontSize(static_cast<double>(step->FontSize));
    g.SetBold(step->FontBold);
    const double textHeight = g.TextHeight();
    const double h = std::trunc(textHeight);
    const double baseline = std::trunc(textHeight + y);
    double pictureLeft = 0;
    // With a current picture 16 points wide, an offset of 8 puts the picture at |8 - 16| - 7 = 1
    // and the caption at 8 + 16 = 24.
    if (step->CaptionOffsetX >= 1)
      pictureLeft = std::trunc(std::fabs(static_cast<double>(step->CaptionOffsetX) - pictureWidth) - 7);
    Placed p;
    p.step = step;
    switch (step->ProgressBarState) {
      case 0: p.picture = mPictureIncomplete; p.colour = step->ForeColor; p.colourSet = true; break;
      case 1: p.picture = mPictureCurrent; p.colour = step->ForeColorCurrent; p.colourSet = true; break;
      case 2: p.picture = mPictureComplete; p.colour = step->ForeColor; p.colourSet = true; break;
      case 3: indent = 4; p.colour = step->ForeColor; p.colourSet = true; break;
      case 4: indent = 4; p.colour = step->ForeColorCurrent; p.colourSet = true; break;
      default: break;
    }
    p.pictureLeft = static_cast<int>(pictureLeft);
    // Equals y, which is whole: text height 14.6 and y = 22 give baseline 36, h 14 and top 22.
    p.pictureTop = static_cast<int>(baseline - h);
    p.captionX = static_cast<double>(step->CaptionOffsetX) + indent;
    p.baseline = baseline + static_cast<double>(step->CaptionOffsetY);
    placed.push_back(p);
    // Uses the current step's picture height whatever this step shows: baseline 14 and height 16
    // give 22. CaptionOffsetY is left out, so it moves its own caption only.
    y = std::trunc(pictureHeight / 2 + baseline);
    if (g.TextWidth(step->Caption) > Width()) y += 10;
  }
  return placed;
}

void StautsBarCanvas::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  for (const Placed& p : Layout(g)) {
    if (!p.picture.IsNil()) g.DrawPicture(p.picture, p.pictureLeft, p.pictureTop);
    // An unknown state keeps the colour already set in g, so the steps must be drawn in list
    // order.
    if (p.colourSet) g.SetDrawingColor(p.colour);
    g.DrawText(p.step->Caption, p.captionX, p.baseline, Width() - 10, CondenseText);
  }
  fw::Canvas::Event_Paint(g, areas);
}
