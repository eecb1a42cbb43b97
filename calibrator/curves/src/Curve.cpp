// The tone-curve window base: the four kinds of curve and how a selection
// of them is plotted, the output scale, nudging and putting back the
// target, and the window's geometry (squaring, maximise and restore).
#include "curves/Curve.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "devicesupport/DeviceSupport.h"
#include "fw/exceptions.h"
#include "fw/screens.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "linechart/GraphCanvas.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using Sampler = bool (plugins::Lumtra::*)(int64_t, int64_t, double*) const;
using TextGetter = std::string (*)(std::string_view);

// One kind of curve: how it is sampled, its series' names by channel,
// whether its series take the channel's colour (else black) and whether
// the lookup table's top scales it.
struct KindSpec {
  Sampler sampler;
  TextGetter names[3];
  bool channelColour;
  bool scaled;
};

constexpr fw::Color kChannelColours[3] = {fw::ColorFromHex(0xFF0000), fw::ColorFromHex(0x00FF00),
                                          fw::ColorFromHex(0x0000FF)};
constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);

// The channels a selector names, in the order red, green, blue.
std::vector<int64_t> ChannelsOf(int64_t selector) {
  // Selector 0 stands for all three channels and 1 to 3 for a single one, so 2 gives {1}, green.
  // Anything else, such as a pop-up's -1 for no row, gives an empty list, and the callers' loops
  // do nothing.
  if (selector == 0) return {0, 1, 2};
  if (selector >= 1 && selector <= 3) return {selector - 1};
  return {};
}

// Run before a channel indexes a three-entry array, where a bad value would reach outside it.
void CheckChannel(int64_t channel) {
  if (channel < 0 || channel > 2)
    throw fw::OutOfBoundsException("Curve: there is no channel " + std::to_string(channel));
}

// Sets the flag for the life of the scope.
class Raised {
 public:
  // The destructor sets false, not the earlier value, so scopes on the same flag must not nest:
  // the inner one would lower it for the outer.
  explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
  ~Raised() { flag_ = false; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
};

// In the order of Curve::CurveKind.
const KindSpec& SpecOf(Curve::CurveKind kind) {
  // The enumerator's value is the row number, so these rows and CurveKind must change together.
  // The table is built once, on the first call.
  static const KindSpec kSpecs[4] = {
      {&plugins::Lumtra::GetTarget,
       {Vask3_10_Strings::IDS_RedTarget, Vask3_10_Strings::IDS_GrnTarget, Vask3_10_Strings::IDS_BluTarget}, true,
       true},
      {&plugins::Lumtra::GetUncalibrated,
       {Vask3_10_Strings::IDS_RedUncalibrated, Vask3_10_Strings::IDS_GrnUncalibrated,
        Vask3_10_Strings::IDS_BluUncalibrated},
       false, false},
      {&plugins::Lumtra::GetCalibrated,
       {Vask3_10_Strings::IDS_RedCalibrated, Vask3_10_Strings::IDS_GrnCalibrated,
        Vask3_10_Strings::IDS_BluCalibrated},
       false, true},
      {&plugins::Lumtra::GetCorrection,
       {Vask3_10_Strings::IDS_RedCorrection, Vask3_10_Strings::IDS_GrnCorrection,
        Vask3_10_Strings::IDS_BluCorrection},
       true, true},
  };
  return kSpecs[static_cast<int>(kind)];
}

}  // namespace

std::string Curve::SeriesName(CurveKind kind, int64_t channel) {
  CheckChannel(channel);
  return SpecOf(kind).names[channel]({});
}

fw::Color Curve::SeriesColor(CurveKind kind, int64_t channel) {
  CheckChannel(channel);
  return SpecOf(kind).channelColour ? kChannelColours[channel] : kBlack;
}

Curve::Curve() = default;

// Subclasses set mGraphView once their controls are built; plotting or squaring before that ends
// in this exception.
GraphCanvas& Curve::Chart() const {
  if (!mGraphView) throw fw::NilObjectException("Curve: the window has no chart");
  return *mGraphView;
}

// --- plotting ---------------------------------------------------------------------------

void Curve::SetGraphs_(const plugins::Lumtra& display, int64_t selector, bool showTarget, bool showUncalibrated,
                       bool showCalibrated, bool showCorrection) {
  // Curves are added to whatever the chart holds, so the callers reset it first. Fetching the
  // chart before the pass starts lets a window without one fail with the pass state untouched.
  GraphCanvas& chart = Chart();
  Raised pass(inPass_);
  // Clears a scale left by a pass that an exception cut short, so that this one reads the table
  // afresh.
  passScale_.reset();
  const std::pair<CurveKind, bool> kinds[] = {{CurveKind::Target, showTarget},
                                         {CurveKind::Uncalibrated, showUncalibrated},
                                         {CurveKind::Calibrated, showCalibrated},
                                         {CurveKind::Correction, showCorrection}};
  for (const auto& [kind, shown] : kinds) {
    if (!shown) continue;
    for (int64_t channel : ChannelsOf(selector)) AddCurve(kind, display, channel, SeriesName(kind, channel),
                                                          SeriesColor(kind, channel));
  }
  passScale_.reset();
  chart.xLabel(Vask3_10_Strings::IDS_InputRGB());
  chart.yLabel(Vask3_10_Strings::IDS_OutputLuminance());
  chart.tickMarks = 5;
  chart.showNodes = false;
  chart.showCaptions(false);
  chart.xTickLabelFormat = "##0";
  chart.yTickLabelFormat = "##0";
}

void Curve::AddTargetCurve(const plugins::Lumtra& display, int64_t channel, const std::string& name,
                           fw::Color colour) {
  AddCurve(CurveKind::Target, display, channel, name, colour);
}

void Curve::AddUncalibratedCurve(const plugins::Lumtra& display, int64_t channel, const std::string& name,
                                 fw::Color colour) {
  AddCurve(CurveKind::Uncalibrated, display, channel, name, colour);
}

void Curve::AddCalibratedCurve(const plugins::Lumtra& display, int64_t channel, const std::string& name,
                               fw::Color colour) {
  AddCurve(CurveKind::Calibrated, display, channel, name, colour);
}

void Curve::AddCorrectionCurve(const plugins::Lumtra& display, int64_t channel, const std::string& name,
                               fw::Color colour) {
  AddCurve(CurveKind::Correction, display, channel, name, colour);
}

// Samples one curve and adds it as a series even when there is nothing to show. It is then only
// hidden, so each completed call leaves one more set in the chart and an index for it.
void Curve::AddCurve(CurveKind kind, const plugins::Lumtra& display, int64_t channel, const std::string& name,
                     fw::Color colour) {
  CheckChannel(channel);
  GraphCanvas& chart = Chart();
  const KindSpec& kindInfo = SpecOf(kind);
  CurveBuffer samples{};
  const double scale = kindInfo.scaled ? PassScale() : 1.0;
  const bool found = (display.*kindInfo.sampler)(channel, kPoints, samples.data());
  // A target of gamma 0 is the display's native response: nothing to draw.
  const bool visible = kind == CurveKind::Target ? found && display.GetTargetGamma() != 0 : found;
  auto series = std::make_shared<DataSet>(name, colour);
  // Inputs step by a tenth of 255, and a sample of 1 stands for 255 before scaling: entry 3 with
  // sample 0.5 and scale 0.8 lands at x 76.5, y 102.
  for (int i = 0; i < kPoints; ++i) series->addValue(i / 10.0 * 255, samples[i] * 255 * scale);
  chart.addSet(series);
  const int64_t index = static_cast<int64_t>(chart.getSets().size()) - 1;
  IndexOf(kind)[channel] = index;
  chart.ShowHideCurve(index, visible);
}

std::array<int64_t, 4>& Curve::IndexOf(CurveKind kind) {
  switch (kind) {
    case CurveKind::Target: return ixTarg;
    case CurveKind::Uncalibrated: return ixUnca;
    case CurveKind::Calibrated: return ixCali;
    case CurveKind::Correction: break;
  }
  return ixCorr;
}

// Within a pass the first scaled curve reads the table and the rest reuse its value. One redraw
// thus has one scale, and a failed read shows its message once instead of up to nine times (three
// scaled kinds, three channels).
double Curve::PassScale() {
  if (!inPass_) return GetLumScale();
  if (!passScale_) passScale_ = GetLumScale();
  return *passScale_;
}

// The highest channel's top over 255: 204, 190 and 180 give 0.8, so a sample of 1 is drawn at 204.
// The cast to double keeps the fraction.
double Curve::GetLumScale() {
  int64_t red = 0, green = 0, blue = 0;
  const int64_t status = DeviceSupport::GetWhitepointLUT(Globals::gGamma.GetMonitorHandle(), red, green, blue);
  if (status != 0) {
    fw::MsgBox("Curve.GetLumScale-GetWhitepointLUT err = " + std::to_string(status));
    // The table's top is unknown: the curves are drawn as sampled rather
    // than flat at 0.
    return 1.0;
  }
  return static_cast<double>(std::max({red, green, blue})) / 255;
}

// --- the target -------------------------------------------------------------------------

void Curve::AdjustPoint(int64_t selector, int64_t pointIndex, double delta) {
  for (int64_t channel : ChannelsOf(selector)) AdjustPoint1(channel, pointIndex, delta);
  const plugins::Lumtra& gamma = Globals::gGamma;
  // The edited points no longer follow a set gamma or a named target. -1 also differs from 0, the
  // gamma for which AddCurve hides the target.
  gamma.SetTargetGamma(-1);
  gamma.SetCurveName(Vask3_10_Strings::IDS_UntitledCurve());
  gamma.SetTargetName(Vask3_10_Strings::IDS_UntitledTarget());
}

// Reads the channel's whole target, changes one entry and writes it all back. A channel without a
// target is left alone, whatever the index.
void Curve::AdjustPoint1(int64_t channel, int64_t pointIndex, double delta) {
  CheckChannel(channel);
  const plugins::Lumtra& gamma = Globals::gGamma;
  CurveBuffer points{};
  if (!gamma.GetTarget(channel, kPoints, points.data())) return;
  // Indexes count from the entry after input 0: index 0 moves entry 1, drawn at input 25.5, and
  // index 8 moves entry 9, at 229.5.
  const int64_t entry = pointIndex + 1;
  if (entry < 0 || entry >= kPoints)
    throw fw::OutOfBoundsException("Curve: there is no curve point " + std::to_string(pointIndex));
  // The delta is in sample units: 0.01 moves the point by 2.55 on the chart before scaling.
  points[entry] += delta;
  gamma.SetTarget(channel, kPoints, points.data());
}

// The found flag is kept beside the points because a buffer left at zero and a curve of zeros look
// alike.
void Curve::Save1Target(int64_t channel) {
  CheckChannel(channel);
  mSaveTarget[channel] = CurveBuffer{};
  mSaveTargetFound[channel] = Globals::gGamma.GetTarget(channel, kPoints, mSaveTarget[channel]->data());
}

void Curve::Restore1Target(int64_t channel) {
  CheckChannel(channel);
  // A channel that had no target keeps none: its buffer holds no curve.
  if (!mSaveTarget[channel] || !mSaveTargetFound[channel]) return;
  Globals::gGamma.SetTarget(channel, kPoints, mSaveTarget[channel]->data());
}

void Curve::Open_() {
  // Without a current display there is nothing to keep.
  if (Globals::gGamma.IsNil()) return;
  // This snapshot is what Reset goes back to, so it has to be taken before the first nudge.
  for (int64_t channel = 0; channel < 3; ++channel) Save1Target(channel);
  const plugins::Lumtra& gamma = Globals::gGamma;
  mSaveGamma = gamma.GetTargetGamma();
  mSaveTargetName = gamma.GetTargetName();
}

void Curve::Reset() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.SetTargetGammaExt(mSaveGamma);
  gamma.SetTargetName(mSaveTargetName);
  for (int64_t channel = 0; channel < 3; ++channel) Restore1Target(channel);
}

void Curve::Close_() {
  for (int channel = 0; channel < 3; ++channel) {
    mSaveTarget[channel].reset();
    mSaveTargetFound[channel] = false;
  }
}

// --- the window -------------------------------------------------------------------------

void Curve::Open() {
  // The snapshot comes first, so it holds the target as it was before the subclass's Event_Open
  // ran; the size comes last, so it includes any change that hook made.
  Open_();
  Event_Open();
  SaveSize();
}

void Curve::Event_Closing() {
  Close_();
  Event_Close();
}

bool Curve::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

// Serves both directions: the first call records the bounds, and the next one asks the following
// resize to put them back.
void Curve::Event_Maximize() {
  if (wasMaximized) {
    needsRestore = true;
    wasMaximized = false;
  } else {
    SaveSize();
    wasMaximized = true;
  }
}

void Curve::Event_Resized() {
  // The framework reports the sizes set below at once, as resizes of their
  // own: they are this resize's answer, not a new one.
  if (sizing_) return;
  Raised sizing(sizing_);
  if (needsRestore) {
    RestoreSize();
    needsRestore = false;
  } else {
    SquareChart();
  }
  // Comes after the sizes are settled, because controls may be placed from the chart's
  // measurements, as the editor's arrows are.
  LayoutControls();
  Refresh();
}

// The windows lock their chart on all four sides, so a change to the window changes the chart by
// as much. A chart of 500 by 460 in a window 700 wide differs by 40: on a screen 1080 high the
// window becomes 40 taller and the chart 500 by 500.
void Curve::SquareChart() {
  const GraphCanvas& chart = Chart();
  const int difference = chart.Width() - chart.Height();
  const std::pair<int, int> size{Width(), Height()};
  if (difference == 0) {
    squaredFrom_.reset();
    return;
  }
  // The desktop gave back the size this window asked to leave: it refuses
  // the other, and asking again would only go round.
  if (squaredFrom_ == size) return;
  squaredFrom_ = size;
  if (fw::ScreenCount() == 0) return;
  const fw::Rect screen = fw::ScreenAt(0).bounds;
  // Squaring by height needs about as much height as the window is wide. On a screen of 1920 by
  // 1080, a window 1200 wide with a difference of 40 is narrowed to 1160 instead and centred at
  // left 380.
  if (screen.height < size.first) {
    const int width = size.first - difference;
    SetWidth(width);
    SetLeft((screen.width - width) / 2);
  } else {
    SetHeight(size.second + difference);
  }
}

void Curve::SaveSize() {
  mSavedTop = Top();
  mSavedLeft = Left();
  mSavedWidth = Width();
  mSavedHeight = Height();
}

void Curve::RestoreSize() {
  SetTop(static_cast<int>(mSavedTop));
  SetLeft(static_cast<int>(mSavedLeft));
  SetWidth(static_cast<int>(mSavedWidth));
  SetHeight(static_cast<int>(mSavedHeight));
}
