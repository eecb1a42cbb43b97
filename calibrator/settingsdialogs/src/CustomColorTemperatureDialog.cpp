/*
 * Lets the user choose a custom white point, either as a colour temperature or as x and y, and
 * writes it to the shared gamma settings. DoModal remembers the target on entry, runs the dialog,
 * and then stores the new target or puts the old one back. Activation loads the fields from the
 * current target and picks the matching mode. Typing in one mode converts to the other at once,
 * with a flag that keeps texts written by code from starting a conversion back. A second flag
 * keeps the user's entries when a message box has taken the activation and returns it.
 */
#include "settingsdialogs/CustomColorTemperatureDialog.h"

#include <cmath>
#include <functional>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "colour/integer.h"
#include "dialogs/DefaultPlace.h"
#include "dialogs/ShellPictures.h"
#include "fw/form.h"
#include "fw/format.h"
#include "globals/AppInterface.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/MainWindowShell.h"
#include "settingsdialogs_internal.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr const char* kKelvinPattern = "#0";
constexpr const char* kCoordinatePattern = "0.000";
constexpr const char* kDistancePattern = "#0.000";
// Follows the number directly: a distance of 1.5 reads "1.500ab" where the decimal sign is a
// point.
constexpr const char* kDistanceUnit = "ab";
// The calibration library reads a temperature as a signed 16-bit number.
constexpr int64_t kHighestLibraryKelvin = 32767;

// A chromaticity that has a colour temperature at all: the formulas divide
// by y and by the sum of the three coordinates.
bool IsChromaticity(double x, double y) { return x > 0 && y > 0 && x + y < 1; }

::XYZColor PointOf(double x, double y) { return ::XYZColor{x, y, 1 - x - y}; }

// The correlated colour temperature, truncated; nothing where the formula
// gives no finite number.
std::optional<int64_t> CCT(const ::XYZColor& c) {
  // The checked conversion matters because a cast of NaN or of a number too large for the type is
  // undefined in C++.
  return colour::CheckedTruncToInt64(ColorSpaces::XYZ2KelvinValue(c));
}

// The distance from the daylight locus against D50; may be no number.
double DistanceFromLocus(const ::XYZColor& c) {
  ::XYZColor white;
  // D50 is the fixed reference white here, so distances of different points can be compared with
  // the one limit in OnOK.
  ColorSpaces::cmsD50_XYZ(white);
  return ColorSpaces::CalculateDeltaAB(c, white);
}

// Written without decimals or grouping signs, so the text can be read back as the same whole
// number.
std::string KelvinText(int64_t kelvin) { return fw::FormatLocal(static_cast<double>(kelvin), kKelvinPattern); }

}  // namespace

CustomColorTemperatureDialog::CustomColorTemperatureDialog() {
  Layout();
  CreateControls();
}

void CustomColorTemperatureDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetTitle(Vask3_10_Strings::IDS_CustomWhitePoint());
  dialogs_internal::CentreOnParentScreen(*this);
}

void CustomColorTemperatureDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void CustomColorTemperatureDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  PB_OK1_ = &Add<fw::PushButton>("PB_OK1", 298, 148, 88, 22);
  PB_Cancel1_ = &Add<fw::PushButton>("PB_Cancel1", 198, 148, 88, 22);
  m_Measure_ = &Add<fw::PushButton>("m_Measure", 98, 148, 88, 22);
  Canvas1_ = &Add<fw::Canvas>("Canvas1", 20, 14, 64, 64);
  GroupBox2_ = &Add<fw::GroupBox>("GroupBox2", 90, 14, 290, 115);
  StaticText3_ = &Add<fw::Label>("StaticText3", 238, 71, 20, 20);
  StaticText4_ = &Add<fw::Label>("StaticText4", 238, 91, 20, 20);
  m_x_ = &Add<CopyPasteTextField>("m_x", 252, 70, 45, 22);
  // Both radio buttons carry the name "m_Radio" and differ only by the index at the end. The
  // linked labels below find them by that name and index together.
  m_Radio1_ = &Add<class m_Radio>("m_Radio", 98, 70, 16, 20, 1);
  m_y_ = &Add<CopyPasteTextField>("m_y", 252, 90, 45, 22);
  m_Radio0_ = &Add<class m_Radio>("m_Radio", 98, 32, 16, 20, 0);
  ScreenTitle_ = &Add<fw::Label>("ScreenTitle", 247, 32, 20, 20);
  Separator1_ = &Add<fw::Line>("Separator1", 97, 58, 273, 3);
  m_Kelvin_ = &Add<CopyPasteTextField>("m_Kelvin", 193, 31, 51, 22);
  m_deltaAB_ = &Add<fw::Label>("m_deltaAB", 272, 32, 100, 20);
  StaticTextEX1_ = &Add<StaticTextEX>("StaticTextEX1", 119, 31, 67, 20);
  StaticTextEX2_ = &Add<StaticTextEX>("StaticTextEX2", 119, 70, 116, 20);
  PB_OK1().SetCaption(DialogStrings::IDS_OK());
  PB_OK1().onAction = [this] { PB_OK1_Action(); };
  PB_Cancel1().SetCaption(DialogStrings::IDS_Cancel());
  PB_Cancel1().onAction = [this] { PB_Cancel1_Action(); };
  m_Measure().SetCaption(Vask3_10_Strings::IDS_CustomWhitePoint3());
  m_Measure().SetVisible(false);
  m_Measure().onAction = [this] { m_Measure_Action(); };
  // A first picture from creation; Open replaces it with the running application's icon.
  Canvas1().SetBackdrop(Tavrel5Icon());
  Canvas1().SetTransparent(true);
  Canvas1().SetAllowFocus(false);

  // The caption is StaticTextEX1's; only the button fits this width.
  m_Radio0().SetCaption(Vask3_10_Strings::IDS_CustomWhitePoint1());
  // The handlers pass the index by hand, and it must agree with the one given to Add: 0 is the
  // temperature, 1 is x and y.
  m_Radio0().onAction = [this] { m_Radio_Action(0); };
  m_Radio1().onAction = [this] { m_Radio_Action(1); };
  StaticTextEX1().SetText(Vask3_10_Strings::IDS_CustomWhitePoint1());
  StaticTextEX1().LinkCtl = "m_Radio";
  StaticTextEX1().LinkCtlIndex = 0;
  StaticTextEX1().MouseDownOnTextOnly = true;
  StaticTextEX2().SetText(Vask3_10_Strings::IDS_CustomWhitePoint2());
  StaticTextEX2().LinkCtl = "m_Radio";
  StaticTextEX2().LinkCtlIndex = 1;
  StaticTextEX2().MouseDownOnTextOnly = true;

  ScreenTitle().SetText("K");
  StaticText3().SetText("x");
  StaticText4().SetText("y");
  m_Kelvin().SetMask("99999");
  m_x().SetMask("9.999");
  m_y().SetMask("9.999");
  // Fires for texts set by code as well as for typing, which is why code writes these fields
  // through WriteQuietly.
  m_Kelvin().onTextChange = [this] { m_Kelvin_TextChange(); };
  m_x().onTextChange = [this] { m_x_TextChange(); };
  m_y().onTextChange = [this] { m_y_TextChange(); };
  Separator1().SetPoints(97, 59, 370, 59);
  Separator1().SetLineColor(fw::ColorFromHex(0xA0A0A0));

  for (fw::Control* c : std::initializer_list<fw::Control*>{&StaticText3(), &StaticText4(), &m_x(), &m_Radio1(), &m_y(),
                                                            &m_Radio0(), &ScreenTitle(), &Separator1(), &m_Kelvin(),
                                                            &m_deltaAB(), &StaticTextEX1(), &StaticTextEX2()})
    c->SetParent(&GroupBox2());

  // The controls are made in another order, with OK first, so the tab order is set by hand: each
  // mode's button comes right before its fields.
  m_Radio0().SetTabIndex(0);
  m_Kelvin().SetTabIndex(1);
  m_Radio1().SetTabIndex(2);
  m_x().SetTabIndex(3);
  m_y().SetTabIndex(4);
  PB_OK1().SetTabIndex(5);
  PB_Cancel1().SetTabIndex(6);
}

void CustomColorTemperatureDialog::Open() {
  Canvas1().SetBackdrop(RunningApp().GetTavrelIcon());
  Utils::PositionWindowOnCurrentDevice(this);
  Refresh();
}

bool CustomColorTemperatureDialog::Event_KeyDown(const std::string& key) {
  return Globals::ProcessKeyDown(*this, key);
}

// Answers 1 for OK and 2 otherwise. The guard on the first line closes the window at the end of
// the method, so the buttons only hide it and the fields can still be read after ShowModal.
int64_t CustomColorTemperatureDialog::DoModal() {
  settingsdialogs_internal::CloseAtEnd close{*this};
  // Set in advance, so a run that ends without a button counts as Cancel.
  mMsg = 2;
  // Each run may ask for the colorimeter once more, since it can have been plugged in or removed
  // since the last one.
  colorimeterChecked_ = false;
  colorimeterReady_ = false;
  // The kind and the XYZ are both kept, as neither alone describes every target: a code of 0 or
  // less carries no temperature.
  const int64_t entryKelvin = Globals::gGamma.GetTargetKelvin();
  plugins::XYZColor entryWhite;
  Globals::gGamma.GetTargetWhitePoint(entryWhite);
  ShowModal();
  if (mMsg == 1) {
    if (m_Radio1().Value()) {
      const double x = X(), y = Y();
      // The three parts add up to 1: x 0.313 and y 0.329 give a third part of 0.358.
      Globals::gGamma.SetTargetWhitePoint(plugins::XYZColor{x, y, 1 - x - y});
    } else {
      // Reads the text in the same way as OnOK, so the number that was checked is the number that
      // is stored.
      Globals::gGamma.SetTargetWhitePoint(colour::CheckedTruncToInt64(fw::ValLocal(m_Kelvin().Text())).value_or(0));
    }
  } else {
    // The XYZ first: the kind that follows may be native or daylight, which
    // keep no XYZ of their own.
    Globals::gGamma.SetTargetWhitePoint(entryWhite);
    Globals::gGamma.SetTargetWhitePoint(entryKelvin);
  }
  return mMsg;
}

// Runs whenever the dialog becomes active, not just at first showing, and loads the fields from
// the target again. A held reload is skipped once, which keeps what the user has typed after a
// message.
void CustomColorTemperatureDialog::Activate() {
  if (holdReload_) {
    holdReload_ = false;
    return;
  }
  SetupValues();
  // A positive code is a temperature in kelvin; 0 and negative codes stand for other kinds of
  // target and open in the x and y mode.
  const bool kelvinMode = Globals::gGamma.GetTargetKelvin() > 0;
  filling_ = true;  // the selection from code is no choice of the user's
  m_Radio(kelvinMode ? 0 : 1).SetValue(true);
  filling_ = false;
  // Called directly because m_Radio_Action ignores a selection made while filling_ is set. The
  // false keeps mere activation from bringing up the colorimeter's messages.
  if (kelvinMode) HandleKelvinRadioButtonHit();
  else HandleCIERadioButtonHit(false);
}

void CustomColorTemperatureDialog::SetupValues() {
  plugins::XYZColor target;
  Globals::gGamma.GetTargetWhitePoint(target);
  ::XYZColor white{target.X, target.Y, target.Z};
  // Scales the target so that X and Y can be shown as x and y. For XYZ 0.9642, 1, 0.8249 the sum
  // is 2.7891 and the fields show 0.346 and 0.359.
  ColorSpaces::XYZNormalize(white);
  const int64_t code = Globals::gGamma.GetTargetKelvin();
  std::optional<int64_t> kelvin = code;
  // A target without a temperature of its own gets the one computed from its point. A negative
  // result is shown as 0, and no finite result leaves the field empty.
  if (code <= 0) {
    kelvin = CCT(white);
    if (kelvin && *kelvin < 0) kelvin = 0;
  }
  WriteQuietly(m_Kelvin(), kelvin ? KelvinText(*kelvin) : std::string());
  WriteQuietly(m_x(), std::isfinite(white.X) ? fw::FormatLocal(white.X, kCoordinatePattern) : std::string());
  WriteQuietly(m_y(), std::isfinite(white.Y) ? fw::FormatLocal(white.Y, kCoordinatePattern) : std::string());
}

void CustomColorTemperatureDialog::m_RadioHit(int index) {
  if (index == 0) HandleKelvinRadioButtonHit();
  if (index == 1) HandleCIERadioButtonHit(true);
}

// The enabled state is more than looks: the change handlers use it to tell which side the user is
// editing. The closing update empties the distance, which belongs to the other mode.
void CustomColorTemperatureDialog::HandleKelvinRadioButtonHit() {
  m_Measure().SetEnabled(false);
  m_Kelvin().SetEnabled(true);
  m_Kelvin().SetFocus();
  m_x().SetEnabled(false);
  m_y().SetEnabled(false);
  UpdateDeltaAB(true);
}

void CustomColorTemperatureDialog::HandleCIERadioButtonHit(bool checkColorimeter) {
  // The flag is set before the check runs, so switching back and forth between the modes asks, and
  // shows its messages, at most once in a run.
  if (checkColorimeter && !colorimeterChecked_) {
    colorimeterChecked_ = true;
    // Its messages come and go over the dialog: the activation after them
    // keeps the mode the user has just chosen.
    HoldingReload([this] { colorimeterReady_ = HasRunningShell() && RunningShell().SensorIsSelected(true, false, 0); });
  }
  // Without a check in this call the result of the earlier one is used, or false when there has
  // been none.
  m_Measure().SetEnabled(colorimeterReady_);
  m_Kelvin().SetEnabled(false);
  m_x().SetEnabled(true);
  m_x().SetFocus();
  m_y().SetEnabled(true);
  UpdateDeltaAB(true);
}

// Converts the temperature to x and y while the user types. A number without a usable point
// empties both fields, so they never show the point of an earlier entry.
void CustomColorTemperatureDialog::HandleKelvinChangedMsg() {
  // Passes over texts written by code and anything that happens while the other mode is in use.
  if (filling_ || !m_Kelvin().Enabled()) return;
  ++conversions_;
  // The live reading: the leading number with "." as the decimal point.
  const std::optional<int64_t> kelvin = colour::CheckedTruncToInt64(fw::Val(m_Kelvin().Text()));
  bool shown = false;
  // 0 K has no point on the locus, and what the library cannot read as its
  // 16-bit temperature would come back as another temperature's point.
  if (kelvin && *kelvin > 0 && *kelvin <= kHighestLibraryKelvin) {
    ::XYZColor point = ColorSpaces::Kelvin2XYZ(static_cast<long>(*kelvin));
    ColorSpaces::XYZNormalize(point);
    if (point.X >= 0 && point.X <= 1 && point.Y >= 0 && point.Y <= 1) {  // false for NaN
      WriteQuietly(m_x(), fw::FormatLocal(point.X, kCoordinatePattern));
      WriteQuietly(m_y(), fw::FormatLocal(point.Y, kCoordinatePattern));
      shown = true;
    }
  }
  if (!shown) {
    WriteQuietly(m_x(), "");
    WriteQuietly(m_y(), "");
  }
}

// The opposite direction, from x and y to the temperature. Testing m_x is enough for both fields,
// as they are enabled and disabled together.
void CustomColorTemperatureDialog::HandleCIEChangedMsg() {
  if (filling_ || !m_x().Enabled()) return;
  ++conversions_;
  const double x = X(), y = Y();
  std::optional<int64_t> kelvin;
  // Points that the formulas cannot take leave kelvin empty and end in the branch that clears the
  // field: x 0.7 with y 0.4 already adds up to 1.1.
  if (IsChromaticity(x, y)) kelvin = CCT(PointOf(x, y));
  if (kelvin && *kelvin >= 0 && *kelvin <= kKelvinWindow) {
    UpdateDeltaAB(true);
    WriteQuietly(m_Kelvin(), KelvinText(*kelvin));
  } else {
    UpdateDeltaAB(false);
    WriteQuietly(m_Kelvin(), "");
  }
}

// Shows the distance only in the x and y mode and for a usable point. In the other cases the text
// stays empty, which also wipes an older distance.
void CustomColorTemperatureDialog::UpdateDeltaAB(bool show) {
  std::string text;
  if (show && m_Radio1().Value()) {
    const double x = X(), y = Y();
    if (IsChromaticity(x, y)) {
      const double distance = DistanceFromLocus(PointOf(x, y));
      if (std::isfinite(distance)) text = fw::FormatLocal(distance, kDistancePattern) + kDistanceUnit;
    }
  }
  m_deltaAB().SetText(text);
}

// Checks the entry of the chosen mode. A good one hides the dialog and so ends the modal run; a
// bad one brings a message and leaves the dialog up for another try.
void CustomColorTemperatureDialog::OnOK() {
  if (!m_Radio1().Value()) {
    const std::optional<int64_t> kelvin = colour::CheckedTruncToInt64(fw::ValLocal(m_Kelvin().Text()));
    if (!kelvin || *kelvin < kLowestKelvin || *kelvin > kHighestKelvin) {
      Refuse(Vask3_10_Strings::IDS_Text29());
      return;
    }
    Hide();
    return;
  }
  const double x = X(), y = Y();
  std::optional<int64_t> kelvin;
  if (IsChromaticity(x, y)) kelvin = CCT(PointOf(x, y));
  // An empty kelvin stands for a point the formulas cannot take, so this one refusal covers it
  // too, and the distance below is computed only for a usable point.
  if (!kelvin || *kelvin < kLowestKelvin || *kelvin > kHighestKelvin) {
    Refuse(Vask3_10_Strings::IDS_Text25());
    return;
  }
  const double distance = DistanceFromLocus(PointOf(x, y));
  // The test for a finite number is needed besides the limit, because a comparison with NaN is
  // false and would let it through.
  if (!std::isfinite(distance) || distance > kDistanceLimit) {
    Refuse(Vask3_10_Strings::IDS_Text26());
    return;
  }
  Hide();
}

void CustomColorTemperatureDialog::Refuse(const std::string& message) {
  HoldingReload([&] { Utils::DisplayStrError(message, 0, "", "", false); });
}

void CustomColorTemperatureDialog::HoldingReload(const std::function<void()>& showMessages) {
  // Set before the messages appear, since the activation may come back while showMessages is still
  // running.
  holdReload_ = true;
  showMessages();
  // A window that came up took the activation; the dialog's activation
  // when it is back, now or soon, keeps the texts. When none did (or the
  // activation has come already), nothing is held any longer.
  if (!mLostFocus) holdReload_ = false;
}

void CustomColorTemperatureDialog::PB_OK1_Action() {
  // The answer has to be in place before OnOK, which may hide the window and end the modal run.
  mMsg = 1;
  OnOK();
}

void CustomColorTemperatureDialog::PB_Cancel1_Action() {
  mMsg = 2;
  Hide();
}

void CustomColorTemperatureDialog::m_Measure_Action() {
  mMsg = 2;
  Hide();
}

void CustomColorTemperatureDialog::m_Radio_Action(int index) {
  if (filling_) return;
  m_RadioHit(index);
}

void CustomColorTemperatureDialog::m_Kelvin_TextChange() { HandleKelvinChangedMsg(); }
void CustomColorTemperatureDialog::m_x_TextChange() { HandleCIEChangedMsg(); }
void CustomColorTemperatureDialog::m_y_TextChange() { HandleCIEChangedMsg(); }

// Stops the two conversions from calling each other: without the flag, writing x would change the
// kelvin field, which would write x again. The earlier state is put back instead of false, so a
// call made during a longer filling does not end it.
void CustomColorTemperatureDialog::WriteQuietly(fw::TextField& field, const std::string& text) {
  const bool was = filling_;
  filling_ = true;
  field.SetText(text);
  filling_ = was;
}

// Reads with the local decimal sign, as the field was written. The checks in OnOK and the storing
// in DoModal both go through here and so see the same number.
double CustomColorTemperatureDialog::X() const { return fw::ValLocal(m_x().Text()); }
double CustomColorTemperatureDialog::Y() const { return fw::ValLocal(m_y().Text()); }
