// The analysis wizard's step bar: the steps of the work flow one under the
// other, each with its state picture (coming, current, done) and caption.
// The hosting window builds the steps, clears the bar and hands it the new
// list whenever the progress changes; the bar only draws what it was given
// and takes no mouse input. Steps are kept by lower-cased caption in the
// order their captions first came: a step whose caption differs only in
// letter case replaces the earlier one in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classiccontrols/StatusBar.h"
#include "fw/canvas.h"
#include "fw/picture.h"

class StautsBarCanvas : public fw::Canvas {
 public:
  StautsBarCanvas();

  // Captions drawn condensed to the wrap width instead of wrapped.
  bool CondenseText = false;

  // Stores each step under its lower-cased caption (new keys at the end,
  // present ones replaced in place), then redraws at once.
  void AddStatusBars(const std::vector<std::shared_ptr<StatusBar>>& steps);
  // Removes every step; the next AddStatusBars redraws.
  void Clear();
  // 0 <= x <= width and 0 <= y <= height, edges included.
  bool OverMe(int64_t x, int64_t y) const;

  const fw::Picture& PictureComplete() const { return mPictureComplete; }
  void SetPictureComplete(const fw::Picture& picture);
  // Its size also sets the layout of every step.
  const fw::Picture& PictureCurrent() const { return mPictureCurrent; }
  void SetPictureCurrent(const fw::Picture& picture);
  const fw::Picture& PictureIncomplete() const { return mPictureIncomplete; }
  void SetPictureIncomplete(const fw::Picture& picture);
  // The bar's backdrop.
  const fw::Picture& PictureMask() const { return mPictureMask; }
  void SetPictureMask(const fw::Picture& picture);
  // Stored only; drawing does not depend on it. Setting it redraws at once.
  int64_t ProgressBarState() const { return mProgressBarState; }
  void SetProgressBarState(int64_t state);

  // The steps in their order.
  const std::vector<std::pair<std::string, std::shared_ptr<StatusBar>>>& Steps() const { return marrStatusBar; }

  // Where one visible step is drawn: its picture (nil for states 3, 4 and
  // others) with its top-left corner, and its caption's start and baseline.
  struct Placed {
    std::shared_ptr<StatusBar> step;
    fw::Picture picture;
    int pictureLeft = 0, pictureTop = 0;
    double captionX = 0, baseline = 0;
    fw::Color colour;
    bool colourSet = false;  // false: the previous step's colour stays
  };
  // The layout of one drawing pass in g (whose font it changes).
  std::vector<Placed> Layout(fw::Graphics& g) const;

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  std::vector<std::pair<std::string, std::shared_ptr<StatusBar>>> marrStatusBar;
  fw::Picture mPictureComplete, mPictureCurrent, mPictureIncomplete, mPictureMask;
  int64_t mProgressBarState = 0;
};
