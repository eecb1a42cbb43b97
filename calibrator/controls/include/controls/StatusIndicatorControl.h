// The classic wizard's step bar: a transparent column of 17 row slots, each
// a state picture (the backdrop of an Indicator canvas, 22 x 22) and a
// caption (a Text label, 134 x 20), all hidden until steps are placed.
// AddStatusBars places the visible steps of an array, in order, into the
// next free slots below the rows placed before; ClearAll hides every slot
// and starts again at the top.
//
// Row layout: each row moves down by the caption height less 5, its picture
// sits there at the left (or, with a positive CaptionOffsetX, at
// |CaptionOffsetX - W| - 7 for a W wide current-step picture) and its
// caption 3 lower at W + CaptionOffsetX; the next row starts half the
// picture's height further down. Text-only rows (states 3 and 4) put the
// captions of the rest of the call at 4 + CaptionOffsetX. With the 22 x 22
// pictures the rows are 26 apart: pictures at top 15, 41, ..., captions at
// 18, 44, ... and left 22.
//
// More visible steps than free slots: OutOfBoundsException at the first
// step without a slot, the rows placed before staying shown. A missing
// current-step picture: NilObjectException before anything is placed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "classiccontrols/StatusBar.h"
#include "fw/canvas.h"
#include "fw/controls.h"

class StatusIndicatorControl : public fw::ContainerControl {
 public:
  static constexpr int kSlots = 17;
  static constexpr int kWidth = 160, kHeight = 445;

  // The classes of the slots' controls.
  class IndicatorCanvas : public fw::Canvas {};
  class TextLabel : public fw::Label {};

  StatusIndicatorControl();

  std::vector<std::shared_ptr<StatusBar>> fNewStatusBarArrayItems;
  int64_t mIndex = 0;
  int64_t mTop = 0;

  // The caption label and the picture canvas of slot `index` (0 ... 16);
  // OutOfBoundsException otherwise.
  fw::Label& Text(int index) const;
  fw::Canvas& Indicator(int index) const;

  void AddStatusBars(const std::vector<std::shared_ptr<StatusBar>>& bars);
  void ClearAll();

 private:
  void _LinkCC();
  void Layout();
  void CreateControls();
  // The picture canvases, then the caption labels.
  void _CreateControls0();
  void _CreateControls1();

  std::array<TextLabel*, kSlots> text_{};
  std::array<IndicatorCanvas*, kSlots> indicator_{};
};
