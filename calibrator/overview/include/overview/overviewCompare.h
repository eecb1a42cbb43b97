// The results overview's gamut comparison panel: a CIE 1931 xy chart of the
// spectral locus, the sRGB triangle for reference and the viewed display's
// primaries as a filled triangle. Update redraws the chart into FilledGamut
// at the window's pixel scale; the panel shows it scaled down by that scale.
#pragma once

#include "fw/picture.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"

class overviewCompare : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 763, kHeight = 449;
  // Where the chart stands in the panel, in points.
  static constexpr int kChartLeft = 20, kChartTop = 60, kChartWidth = 723, kChartHeight = 369;

  overviewCompare();

  // The chart as last drawn; nil until the first Update.
  const fw::Picture& FilledGamut() const { return filledGamut_; }

  TavrelUI::OmbrixHeaderSmall& header() const { return *header_; }

 protected:
  void Event_Update() override;
  void Paint(fw::Graphics& g) override;

 private:
  void drawChart();

  TavrelUI::OmbrixHeaderSmall* header_ = nullptr;
  fw::Picture filledGamut_;
};
