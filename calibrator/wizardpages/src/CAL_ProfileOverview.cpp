#include "wizardpages/CAL_ProfileOverview.h"

#include "PageTitle.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "icc/ICCSupport.h"

namespace {

using xy = CAL_ProfileOverview::xyColor;

// Inside the triangle r, g, b (counter-clockwise), edges included; the
// tests stop at the first negative value, and NaN is never negative.
bool Inside(double x, double y, const xy& r, const xy& g, const xy& b) {
  if ((g.x - x) * (b.y - y) - (b.x - x) * (g.y - y) < 0) return false;
  if ((x - r.x) * (b.y - r.y) - (b.x - r.x) * (y - r.y) < 0) return false;
  if ((g.x - r.x) * (y - r.y) - (x - r.x) * (g.y - r.y) < 0) return false;
  return true;
}

plugins::XYZColor ToLibrary(const XYZColor& c) { return {c.X, c.Y, c.Z}; }
XYZColor FromLibrary(const plugins::XYZColor& c) { return {c.X, c.Y, c.Z}; }

std::string Numbers(double x, double y, double z) {
  return fw::Format(x, "000.000") + " " + fw::Format(y, "000.000") + " " + fw::Format(z, "000.000");
}

}  // namespace

CAL_ProfileOverview::CAL_ProfileOverview() { AddPageTitle(*this, "Profile overview"); }

int64_t CAL_ProfileOverview::GetRGBW(const fw::FolderItem& profile, XYZColor& red, XYZColor& green, XYZColor& blue,
                                     XYZColor& white) {
  return ICCSupport::MV02_Read(profile, red, green, blue, white);
}

int64_t CAL_ProfileOverview::GetRGBWXXX(const fw::FolderItem& profile, XYZColor& red, XYZColor& green,
                                        XYZColor& blue, XYZColor& white) {
  if (Globals::gGamma.IsNil()) throw fw::NilObjectException("no current display");
  plugins::VaridexTarget target = plugins::VaridexTarget::New();
  // The library takes the file by its POSIX path on this system.
  target.SetFSSpec(profile.Path(), plugins::VaridexTarget::kPathPOSIX);
  plugins::XYZColor r = ToLibrary(red), g = ToLibrary(green), b = ToLibrary(blue), w = ToLibrary(white);
  int64_t status = target.OpenTarget();
  if (status == 0) status = target.ReadTarget();
  if (status == 0) status = target.PD_GetRGBW(r, g, b, w);
  target.CloseTarget();
  if (status == 0) red = FromLibrary(r), green = FromLibrary(g), blue = FromLibrary(b), white = FromLibrary(w);

  plugins::XYZColor measured;
  Globals::gGamma.GetUncorrectedBlue(measured);
  fw::MessageBoxRequest request;
  request.message = "measuredBlue " + Numbers(measured.X, measured.Y, measured.Z) + "\n" + "profileBlue      " +
                    Numbers(blue.X, blue.Y, blue.Z) + "\n";
  fw::ShowMessageBox(request);
  return status;
}

CAL_ProfileOverview::xyColor CAL_ProfileOverview::XYZToxy(const XYZColor& color) {
  const double sum = (color.X + color.Y) + color.Z;
  return {color.X / sum, color.Y / sum};
}

XYZColor CAL_ProfileOverview::ConvertXYZColor2XY(const XYZColor& color) {
  const xyColor c = XYZToxy(color);
  return {c.x, c.y, 0};
}

XYZColor CAL_ProfileOverview::ScaleXY(const xyColor& xy) {
  constexpr double kColumnsPerX = 327 / 0.8;  // 408.75
  constexpr double kRowsPerY = 367 / 0.9;     // 407.77777777777777
  const double column = kColumnsPerX * xy.x + 39;
  const double row = kRowsPerY * (1 - xy.y) - kRowsPerY * (1 - 0.9) + 16;
  return {column, row, 0};
}

int64_t CAL_ProfileOverview::CalcPercentOfAdobeRGBXXX(const XYZColor& red, const XYZColor& green,
                                                      const XYZColor& blue) {
  const xy r = XYZToxy(red), g = XYZToxy(green), b = XYZToxy(blue);
  const xy adobeR{0.64, 0.33}, adobeG{0.21, 0.71}, adobeB{0.15, 0.06};
  double adobe = 0, common = 0;
  int64_t lastYield = fw::Microseconds();
  // The steps accumulate their rounding as the running sums of doubles do.
  for (double x = 0; x <= 1; x = 0.001 + x) {
    for (double y = 0; y <= 1 - x; y = 0.001 + y) {
      if (!Inside(x, y, adobeR, adobeG, adobeB)) continue;
      adobe += 1;
      if (Inside(x, y, r, g, b)) common += 1;
    }
    // Events run now and then rather than after each of the half a million
    // points, which cost far more than the count itself.
    if (fw::Microseconds() - lastYield >= kYieldEveryMicroseconds) {
      fw::DoEvents();
      lastYield = fw::Microseconds();
    }
  }
  return static_cast<int64_t>(common / adobe * 100);
}
