// The colorimeter window's opening (the wait for the menu-bar utility, the
// display type, the colorimeter check), its readings and the states of its
// two buttons.
#include <cmath>
#include <string>

#include "app/App.h"
#include "colorimeter/Colorimeter.h"
#include "colour/conversions.h"
#include "colour/difference.h"
#include "colour/integer.h"
#include "displayinfo/DisplayInfo.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/events.h"
#include "fw/format.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int64_t kSensorTypeH = 3;  // Vomerix.kTavrelHUSB
constexpr int64_t kPlainReading = 1;
constexpr const char* kNoBacklight = "-1";
constexpr const char* kReadingOrigin = "Colorimeter.TakeReading.Action";
constexpr const char* kReadingStep = "17";
// A reading whose colour temperature has no value.
constexpr const char* kNoValue = "-";

std::string Lines(const std::string& a, const std::string& b, const std::string& c) { return a + "\n" + b + "\n" + c; }

std::string Value(double v, const char* pattern, const char* suffix) { return fw::Format(v, pattern) + suffix; }

}  // namespace

// --- opening ------------------------------------------------------------------------------

void Colorimeter::m_DisplayType_Open() {
  if (Globals::gSensor.ClassName() == "CTavrelH")
    m_DisplayType().AddRow(Vask3_10_Strings::IDS_Backlight_High_Brightness_Mode());
  fLastSelectedItem = m_DisplayType().ListIndex();
}

void Colorimeter::m_DisplayType_Change() { fLastSelectedItem = m_DisplayType().ListIndex(); }

void Colorimeter::Open() {
  fShowDisplayProfileName = false;
  App& app = MainApp();
  m_colorspace = colorsync::ColorSpace();
  m_colorspace = app.DoGetNSColorSpaceForWindow(this);
  // While the menu-bar utility measures with the colorimeter; after the
  // bounded wait the window opens anyway and the check below decides.
  app.WaitForUtility();

  for (fw::Label* value : {&m_fL(), &m_Kelvin(), &m_Lab(), &m_Luv(), &m_xyY(), &m_XYZ()}) value->SetText("");
  Initialize().SetVisible(false);
  Initialize().SetEnabled(false);
  m_DisplayType_Label().SetVisible(true);
  m_DisplayType().SetVisible(true);
  SetDisplayTypeForThisDisplay();
  if (QVN_21_Strings::kLanguage() == "RUS") {
    // Longer names: the pop-up and its label start at the value boxes' left
    // edge, their right edges stay.
    fw::Control* widened[] = {&m_DisplayType(), &m_DisplayType_Label()};
    for (fw::Control* c : widened) {
      const int d = c->Left() - m_Kelvin().Left();
      c->SetBounds(fw::Rect{c->Left() - d, c->Top(), c->Width() + d, c->Height()});
    }
  }

  TakeReading().SetEnabled(false);
  fSensorNotReady = true;
  if (!app.SensorIsSelected(true, false, 0)) return;
  fSensorNotReady = false;
  TakeReading().SetEnabled(true);
}

void Colorimeter::Activate() { UpdateControls(); }

void Colorimeter::SetDisplayTypeForThisDisplay() {
  const App& app = MainApp();
  int64_t largest = app.fIndexGBLED;
  if (Globals::gSensor.GetSensorType() == kSensorTypeH) largest = app.fIndexHighBrightness;
  const int left = Left(), top = Top();
  const int64_t fallback = app.IndexBacklightPopupToFirmware(app.fIndexWideLED);
  int64_t code = fallback;
  for (plugins::Lumtra gamma = Globals::gGammaTracker.GetFirstGammaObject(); !gamma.IsNil();
       gamma = Globals::gGammaTracker.GetNextGammaObject(gamma)) {
    int64_t t = 0, l = 0, w = 0, h = 0, depth = 0;
    gamma.GetMonitorBounds(t, l, w, h, depth);
    if (l <= left && left < l + w && t <= top && top < t + h) {
      // A display without a record answers a text that reads as 0.
      code = colour::TruncToInt64(fw::Val(DisplayInfo::GetValue(gamma, "Backlight", kNoBacklight)));
      break;
    }
    fw::DoEvents();
  }
  if (code < 0 || code > largest) code = fallback;
  m_DisplayType().SetListIndex(static_cast<int>(app.IndexFirmwareToBacklightPopup(code, false)));
}

// --- readings -------------------------------------------------------------------------------

void Colorimeter::TellColorimeter(int64_t red, int64_t green, int64_t blue) {
  Globals::gSensor.SetColor(red, green, blue);
}

void Colorimeter::TakeReading_Action() {
  if (!Globals::gSensor.DeviceIsPresent()) return;
  TellColorimeter(ChannelValue(m_RGB_R()), ChannelValue(m_RGB_G()), ChannelValue(m_RGB_B()));
  const int64_t code = MainApp().IndexBacklightPopupToFirmware(m_DisplayType().ListIndex());
  plugins::XYZColor xyz{0, 0, 0};
  const int64_t err = Globals::gSensor.ReadXYZ(xyz, code, kPlainReading);
  // The labels then show the colour as the driver left it.
  if (err != 0) {
    Utils::DisplayStrError(plugins::ReadingErrorText(err, Vask3_10_Strings::IDS_Text22()), err, kReadingOrigin,
                           kReadingStep, false);
  }
  ShowReading(xyz);
}

void Colorimeter::ShowReading(const plugins::XYZColor& reading) {
  const XYZColor xyz{reading.X, reading.Y, reading.Z};
  XYZColor white;
  ColorSpaces::cmsD50_XYZ(white);
  m_XYZ().SetText(Lines(Value(xyz.X, "#0.000", " X"), Value(xyz.Y, "#0.000", " Y"), Value(xyz.Z, "#0.000", " Z")));

  const double s = xyz.X + xyz.Y + xyz.Z;
  const double x = s == 0 ? 0 : xyz.X / s, y = s == 0 ? 0 : xyz.Y / s, Y = s == 0 ? 0 : xyz.Y;
  m_xyY().SetText(Lines(Value(x, "#0.000", " x"), Value(y, "#0.000", " y"), Value(Y, "#0.000", " Y")));

  const Types::LuvColor luv = ColorSpaces::XYZ2Luv(xyz, white);
  m_Luv().SetText(Lines(Value(luv.L, "-#0.000", " L"), Value(luv.u, "-#0.000", " u"), Value(luv.v, "-#0.000", " v")));
  const Types::LabColor lab = ColorSpaces::XYZ2Lab(xyz, white);
  m_Lab().SetText(Lines(Value(lab.L, "-#0.000", " L"), Value(lab.a, "-#0.000", " a"), Value(lab.b, "-#0.000", " b")));

  // The chromaticity at Y 1 has no value without a positive, finite
  // luminance, and neither has the colour temperature of a chromaticity the
  // formula leaves without one: both lines then show a dash.
  std::string kelvin = kNoValue, distance = kNoValue;
  if (std::isfinite(xyz.X) && std::isfinite(xyz.Y) && std::isfinite(xyz.Z) && xyz.Y > 0) {
    const XYZColor n{xyz.X / xyz.Y, 1, xyz.Z / xyz.Y};
    if (std::isfinite(ColorSpaces::XYZ2KelvinValue(n))) {
      kelvin = Value(static_cast<double>(ColorSpaces::XYZ2Kelvin(n)), "#0", " K");
      distance = Value(ColorSpaces::CalculateDeltaAB(n, white), "#0.000", " dab");
    }
  }
  m_Kelvin().SetText(kelvin + "\n" + distance);

  m_fL().SetText(Value(xyz.Y, "#0.00", " cd^m2 "));
}

// --- frequency detection and the buttons -------------------------------------------------------

void Colorimeter::Initialize_Action() {
  if (!Globals::gSensor.DeviceIsPresent()) return;
  if (Globals::gSensor.NeedsDetectFrequency()) {
    for (CopyPasteTextField* field : {&m_RGB_R(), &m_RGB_G(), &m_RGB_B()}) field->SetText("255");
    SetColor();
    constexpr int64_t kOK = 1, kDefaultOK = 1, kCentred = 1;
    if (OKCancelDialog::DoModal(Vask3_10_Strings::IDS_ColorimeterAttachSensor(), true, "Cancel", "OK", false, "",
                                kDefaultOK, 0, kCentred) == kOK)
      Globals::gSensor.DoDetectFrequency();
  }
  UpdateControls();
}

void Colorimeter::UpdateControls() {
  const bool present = Globals::gSensor.DeviceIsPresent();
  Initialize().SetEnabled(present);
  Initialize().SetDefault(false);
  TakeReading().SetEnabled(present && !fSensorNotReady);
  TakeReading().SetDefault(true);
}
