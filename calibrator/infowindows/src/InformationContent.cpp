// The information window's content: the name, and one multi-line label a
// column of the luminance, white-point, primaries, colour-difference and
// gamma blocks, each line a row, read afresh from the display's calibration
// object on every call.
//
// A value the display has not got (never measured or set: -1, or a colour
// that normalises to no number) shows "na". Numbers are written with "." as
// the decimal mark whatever the locale, as everywhere in the classic windows.
#include <cmath>

#include "CheckDeltas.h"
#include "colour/conversions.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "globals/Globals.h"
#include "infowindows/Information.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"

namespace S = Vask3_10_Strings;

namespace {

constexpr const char* kEOL = "\n";
constexpr int kRussianHelpWidth = 150;
constexpr double kUnset = -1.0;
constexpr int64_t kMeasuredLuminance = 1;
constexpr int64_t kNativeWhite = -1;

// The value in the pattern, or the placeholder for a value that is no
// number.
std::string Number(double value, const char* pattern, const std::string& na) {
  return std::isfinite(value) ? fw::Format(value, pattern) : na;
}

// The colour read by a getter, normalised to its chromaticity (x, y, z).
XYZColor Normalised(const plugins::XYZColor& c) {
  XYZColor colour{c.X, c.Y, c.Z};
  ColorSpaces::XYZNormalize(colour);
  return colour;
}

template <class Getter>
plugins::XYZColor Read(Getter get) {
  plugins::XYZColor colour;
  get(colour);
  return colour;
}

}  // namespace

void Information::SetInfo(const plugins::Lumtra& given) {
  // 1. The display: the one given, else the current one — unless the pop-up
  // shows another display, whose view a refresh must not take away.
  const bool several = Globals::gGammaTracker.GetCount() > 1;
  plugins::Lumtra display = given;
  if (display.IsNil()) {
    if (several && m_selectMonitorControl().ListIndex() != Globals::gGammaTracker.GetCurrentGammaIndex()) return;
    display = Globals::gGammaTracker.GetCurrentGammaObject();
  }
  // No display at all: the labels keep what they show.
  if (display.IsNil()) return;

  // 2. Name and heading.
  const std::string na = S::IDS_NotApplicable();
  m_TxtDisplayName().SetText(DisplayInfo::GetValue(display, "DisplayNameUser", ""));
  m_TxtDisplayName().SetLeft(5);
  m_selectMonitorControl().SetVisible(several);
  m_TxtDisplayName().SetVisible(!several);
  m_TxtInfoLuminance().SetText(S::IDS_InfoWind_2());

  const bool calibrated = display.HasBeenCalibrated() == 1;
  const bool validated = display.HasBeenValidated() == 1;
  const bool toTarget = display.HasBeenCalibratedToTargetTemp() == 1;
  const int64_t kelvin = display.GetTargetKelvin();

  // 3. Luminance, each cell tested on its own.
  {
    const double uncWhite = Utils::CurLumUnits(display.GetUncWhiteLumTrue());
    const double targetWhite = Utils::CurLumUnits(display.GetTargetWhiteLuminance());
    const double calWhite = Utils::CurLumUnits(display.GetCorrectedWhiteLuminance());
    const double uncBlack = Utils::CurLumUnits(display.GetUncorrectedBlackLuminance());
    const double targetBlack = Utils::CurLumUnits(display.GetTargetBlackLuminance());
    const double calBlack = Utils::CurLumUnits(display.GetCorrectedBlackLuminance());
    const bool measuredMode = display.Get(plugins::LumtraProperty::mLuminanceMode) == kMeasuredLuminance;
    auto cell = [&](bool shown, double value, const char* pattern) {
      return shown && value != kUnset ? Number(value, pattern, na) : na;
    };
    const std::string white = cell(calibrated, uncWhite, "##0.0") + kEOL + cell(measuredMode, targetWhite, "##0.0") +
                              kEOL + cell(toTarget, calWhite, "##0.0");
    const std::string black = cell(calibrated, uncBlack, "#0.00") + kEOL + cell(measuredMode, targetBlack, "#0.00") +
                              kEOL + cell(toTarget, calBlack, "#0.00");
    m_TxtLuminance().SetText(white);
    m_TxtBlackLevel().SetText(black);
    FitTextIntoArea(StaticText6());
    FitTextIntoArea(m_TxtLuminance());
    FitTextIntoArea(m_TxtBlackLevel());
  }

  // 4. White point.
  const XYZColor uncWhite = Normalised(Read([&](auto& c) { display.GetUncorrectedWhite(c); }));
  const XYZColor targetWhite = Normalised(Read([&](auto& c) { display.GetTargetWhitePoint(c); }));
  const plugins::XYZColor calWhiteRead = Read([&](auto& c) { display.GetCorrectedWhite(c); });
  const XYZColor calWhite = Normalised(calWhiteRead);
  {
    const bool rows[] = {calibrated, kelvin != kNativeWhite, toTarget};
    const XYZColor* whites[] = {&uncWhite, &targetWhite, &calWhite};
    std::string x, y;
    for (int i = 0; i < 3; ++i) {
      const std::string end = i < 2 ? kEOL : "";
      x += (rows[i] ? Number(whites[i]->X, "0.000", na) : na) + end;
      y += (rows[i] ? Number(whites[i]->Y, "0.000", na) : na) + end;
    }
    m_TxtWhitePointXCtl().SetText(x);
    m_TxtWhitePointYCtl().SetText(y);
    FitTextIntoArea(StaticText9());
    FitTextIntoArea(m_TxtWhitePointXCtl());
    FitTextIntoArea(m_TxtWhitePointYCtl());
  }

  // 5. Primaries: the corrected ones once a check measured them.
  {
    plugins::XYZColor red, green, blue;
    if (validated) {
      display.GetCorrectedRed(red);
      display.GetCorrectedGreen(green);
      display.GetCorrectedBlue(blue);
    } else {
      display.GetUncorrectedRed(red);
      display.GetUncorrectedGreen(green);
      display.GetUncorrectedBlue(blue);
    }
    const XYZColor primaries[] = {Normalised(red), Normalised(green), Normalised(blue)};
    const bool shown = validated || calibrated;
    std::string x, y;
    for (const XYZColor& p : primaries) {
      x += (shown ? Number(p.X, "0.000", na) : na) + kEOL;
      // The y column stays empty rather than repeating "na".
      if (shown) y += Number(p.Y, "0.000", na) + kEOL;
    }
    m_TxtPhosphorsXCtl().SetText(x);
    m_TxtPhosphorsYCtl().SetText(y);
    FitTextIntoArea(StaticText12());
    FitTextIntoArea(m_TxtPhosphorsXCtl());
    FitTextIntoArea(m_TxtPhosphorsYCtl());
  }

  // 6. The colour differences of white and mid-grey from their targets.
  {
    std::string text = na + kEOL + na;
    if (toTarget && static_cast<double>(kelvin) != kUnset) {
      const CheckDeltas deltas = ComputeCheckDeltas(display);
      text = Number(deltas.white, "#0.0", na) + kEOL + (deltas.greyNeutral == 1 ? Number(deltas.grey, "#0.0", na) : na);
    }
    m_TxtColorTempDeltaCtl().SetText(text);
    FitTextIntoArea(StaticText15());
    FitTextIntoArea(m_TxtColorTempDeltaCtl());
  }

  // 7. Gamma with its fit figure.
  {
    const double target = display.GetTargetGamma();
    double gamma = 0, fit = 0, uncGamma = 0, uncFit = 0;
    display.GammaCalibrated(gamma, fit);
    display.GammaUncalibrated(uncGamma, uncFit);
    auto figure = [&](double g, double f) {
      return Number(g, "#0.00", na) + " (" + Number(f, "#0.00", na) + ")";
    };
    std::string text = (calibrated ? figure(uncGamma, uncFit) : na) + kEOL;
    if (target == kUnset) {
      text += na + kEOL;
    } else if (target == 0) {
      text += S::IDS_Native() + kEOL;
    } else {
      text += figure(target, 0) + kEOL;
    }
    // The calibrated figure ends with a line end, as the primaries' lines
    // do; "na" is the column's last line.
    text += calibrated ? figure(gamma, fit) + kEOL : na;
    m_TxtGammaCtl().SetText(text);
    FitTextIntoArea(StaticText10());
    FitTextIntoArea(m_TxtGammaCtl());
  }

  // 8. The Help button's caption is longer in Russian.
  if (InterfaceLanguage() == "RUS") m_Help1().SetWidth(kRussianHelpWidth);
}
