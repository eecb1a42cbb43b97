/*
 * Shows the calibration data of one display: brightness, white point, primaries, colour
 * differences and gamma. The constructor builds the controls from kTable, and the accessors later
 * find them again by name and index. Event_Update refills the display pop-up and then the cells,
 * while a pick in the pop-up refills the cells alone. The pop-up's items carry positions in
 * displays_, which chosenDisplay checks against the tracker before reloadData reads from the
 * display. A cell whose value does not apply gets the "not applicable" text, or stays blank in the
 * second column of the primaries.
 */
#include "overview/overviewInformation.h"

#include <cmath>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "colour/message.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"
#include "toolkit/lock_update.h"

namespace Info = TavrelUI::Strings::Overview::Information;
namespace Cmp = TavrelUI::Strings::Overview::Compare;
namespace Common = TavrelUI::Strings::Common;

namespace {

using Kind = overviewInformation::Kind;

// The panel's controls in their order of creation.
const std::vector<overviewInformation::Control> kTable{
    {"header", -1, Kind::kHeaderSmall, 20, 8, 108, 53, &Info::Header, nullptr, false, false, 15, -1},
    {"menuDisplay", -1, Kind::kPopup, 140, 16, 241, 38, nullptr, nullptr, false, false, 17, -1},
    {"sectionHeader", 0, Kind::kSectionHeader, 20, 66, 190, 20, &Info::BrightnessHeader, nullptr, false, false, 18, -1},
    {"columnHeader", 0, Kind::kColumnHeader, 104, 90, 49, 20, &Info::BlackText, nullptr, false, true, 19, -1},
    {"columnHeader", 1, Kind::kColumnHeader, 154, 90, 44, 20, &Info::WhiteText, nullptr, false, true, 20, -1},
    {"rowHeader", 0, Kind::kRowHeader, 20, 109, 85, 20, &Common::UncalibratedText, nullptr, false, true, 21, -1},
    {"valueBrightnessUncalibrated", 0, Kind::kValue, 104, 109, 48, 20, nullptr, "0.370", true, true, 22, 0},
    {"valueBrightnessTarget", 0, Kind::kValue, 104, 128, 48, 20, nullptr, "0.370", true, true, 23, 1},
    {"valueBrightnessCalibrated", 0, Kind::kValue, 104, 147, 48, 20, nullptr, "0.370", true, true, 24, 2},
    {"valueBrightnessUncalibrated", 1, Kind::kValue, 154, 109, 44, 20, nullptr, "0.370", true, true, 25, 0},
    {"valueBrightnessTarget", 1, Kind::kValue, 154, 128, 44, 20, nullptr, "0.370", true, true, 26, 1},
    {"valueBrightnessCalibrated", 1, Kind::kValue, 154, 147, 44, 20, nullptr, "0.370", true, true, 27, 2},
    {"sectionHeader", 1, Kind::kSectionHeader, 222, 66, 159, 20, &Info::WhitePointHeader, nullptr, false, false, 28, -1},
    {"rowHeader", 1, Kind::kRowHeader, 20, 128, 85, 20, &Info::TargetText, nullptr, false, true, 29, -1},
    {"rowHeader", 2, Kind::kRowHeader, 20, 147, 85, 20, &Common::CalibratedText, nullptr, false, true, 30, -1},
    {"rowHeader", 3, Kind::kRowHeader, 203, 109, 85, 20, &Common::UncalibratedText, nullptr, false, true, 33, -1},
    {"valueWhitePointUncalibrated", 0, Kind::kValue, 287, 109, 48, 20, nullptr, "0.370", true, true, 34, 3},
    {"valueWhitePointTarget", 0, Kind::kValue, 287, 128, 48, 20, nullptr, "0.370", true, true, 35, 4},
    {"valueWhitePointCalibrated", 0, Kind::kValue, 287, 147, 48, 20, nullptr, "0.370", true, true, 36, 5},
    {"valueWhitePointUncalibrated", 1, Kind::kValue, 337, 109, 44, 20, nullptr, "0.370", true, true, 37, 3},
    {"valueWhitePointTarget", 1, Kind::kValue, 337, 128, 44, 20, nullptr, "0.370", true, true, 38, 4},
    {"valueWhitePointCalibrated", 1, Kind::kValue, 337, 147, 44, 20, nullptr, "0.370", true, true, 39, 5},
    {"rowHeader", 4, Kind::kRowHeader, 203, 128, 85, 20, &Info::TargetText, nullptr, false, true, 40, -1},
    {"rowHeader", 5, Kind::kRowHeader, 203, 147, 85, 20, &Common::CalibratedText, nullptr, false, true, 41, -1},
    {"separatorHorizontal", 0, Kind::kSeparator, 20, 179, 361, 3, nullptr, nullptr, false, false, 42, -1},
    {"sectionHeader", 2, Kind::kSectionHeader, 20, 190, 190, 20, &Info::Primaries, nullptr, false, false, 43, -1},
    {"rowHeader", 6, Kind::kRowHeader, 20, 215, 85, 20, &Info::RedText, nullptr, false, true, 46, -1},
    {"valuePrimariesUncalibrated", 0, Kind::kValue, 104, 215, 48, 20, nullptr, "0.370", true, true, 47, 6},
    {"valuePrimariesTarget", 0, Kind::kValue, 104, 234, 48, 20, nullptr, "0.370", true, true, 48, 7},
    {"valuePrimariesCalibrated", 0, Kind::kValue, 104, 253, 48, 20, nullptr, "0.370", true, true, 49, 8},
    {"valuePrimariesUncalibrated", 1, Kind::kValue, 154, 215, 44, 20, nullptr, "0.370", true, true, 50, 6},
    {"valuePrimariesTarget", 1, Kind::kValue, 154, 234, 44, 20, nullptr, "0.370", true, true, 51, 7},
    {"valuePrimariesCalibrated", 1, Kind::kValue, 154, 253, 44, 20, nullptr, "0.370", true, true, 52, 8},
    {"sectionHeader", 3, Kind::kSectionHeader, 222, 190, 159, 20, nullptr, "DeltaE (Lab)", false, false, 53, -1},
    {"rowHeader", 7, Kind::kRowHeader, 20, 234, 85, 20, &Info::GreenText, nullptr, false, true, 54, -1},
    {"rowHeader", 8, Kind::kRowHeader, 20, 253, 85, 20, &Info::BlueText, nullptr, false, true, 55, -1},
    {"rowHeader", 9, Kind::kRowHeader, 203, 215, 133, 20, &Info::WhitePoint, nullptr, false, true, 58, -1},
    {"valueDeltaEWhitePoint", -1, Kind::kSingleValue, 337, 215, 44, 20, nullptr, "0.370", true, true, 62, -1},
    {"valueDeltaEGray", -1, Kind::kSingleValue, 337, 234, 44, 20, nullptr, "0.370", true, true, 63, -1},
    {"rowHeader", 10, Kind::kRowHeader, 203, 234, 133, 20, &Info::FiftyPercentGray, nullptr, false, true, 65, -1},
    {"sectionHeader", 4, Kind::kSectionHeader, 20, 295, 190, 20, &Info::Gamma, nullptr, false, false, 67, -1},
    {"separatorHorizontal", 1, Kind::kSeparator, 20, 280, 361, 3, nullptr, nullptr, false, false, 68, -1},
    {"rowHeader", 11, Kind::kRowHeader, 20, 319, 85, 20, &Common::UncalibratedText, nullptr, false, true, 71, -1},
    {"valueGammaUncalibrated", -1, Kind::kSingleValue, 104, 319, 94, 20, nullptr, "0.370", true, true, 72, -1},
    {"valueGammaTarget", -1, Kind::kSingleValue, 104, 338, 94, 20, nullptr, "0.370", true, true, 73, -1},
    {"valueGammaCalibrated", -1, Kind::kSingleValue, 104, 357, 94, 20, nullptr, "0.370", true, true, 74, -1},
    {"rowHeader", 12, Kind::kRowHeader, 20, 338, 85, 20, &Info::TargetText, nullptr, false, true, 78, -1},
    {"rowHeader", 13, Kind::kRowHeader, 20, 357, 85, 20, &Common::CalibratedText, nullptr, false, true, 79, -1},
    {"buttonPrint", -1, Kind::kButton, 210, 408, 171, 24, &Cmp::PrintButton, nullptr, false, false, 80, -1},
};

// Members of a set share one name, so a row is found by name and index together; single controls
// have index -1. An unknown pair throws, which shows a misspelt name as soon as the label is made.
const overviewInformation::Control& Row(const char* name, int index) {
  for (const auto& row : kTable)
    if (row.index == index && std::string_view(row.name) == name) return row;
  throw fw::InvalidArgumentException(std::string("no control ") + name);
}

// Member 0's text and settings for a set member made without an index.
template <class Label>
void AsMemberZero(Label& label, const char* set) {
  // The text function goes before the fixed text, and a row with neither gives an empty label.
  // These settings repeat what CreateControls applies to its labels, so a change to one belongs in
  // the other.
  const auto& row = Row(set, 0);
  label.SetText(row.text ? row.text({}) : std::string(row.fixedText ? row.fixedText : ""));
  label.SetTextColor(fw::ColorFromHex(0x000000));
  label.SetBold(row.bold);
  label.SetAlignment(row.right ? fw::TextAlignment::Right : fw::TextAlignment::Default);
  label.SetTabIndex(row.tabIndex);
  label.SetIndex(0);
}

// A number in the user's notation, or the na text when it is no number.
std::string Number(double value, const char* pattern, const std::string& na) {
  // NaN and both infinities count as no number, so a failed division upstream shows as the na
  // text.
  return std::isfinite(value) ? fw::FormatLocal(value, pattern) : na;
}

// The colour is taken by value because XYZNormalize changes its argument in place. Its X and Y
// then serve as x and y, and the luminance comes from the caller, who can give two colours the
// same one.
Types::xyYColor Chromaticity(XYZColor colour, double Y) {
  ColorSpaces::XYZNormalize(colour);
  return {colour.X, colour.Y, Y};
}

fw::Picture PrintIcon() {
  // The picture is loaded on first use and then shared by later calls. While it is nil, each call
  // tries to load it again.
  static fw::Picture icon;
  if (icon.IsNil()) icon = fw::PictureOpenFromApp("image_overview_print");
  return icon;
}

}  // namespace

// --- the member classes -----------------------------------------------------------------

overviewInformation::sectionHeader::sectionHeader() { AsMemberZero(*this, "sectionHeader"); }
// The constructors with an index set nothing else; CreateControls gives such members their text,
// colour and alignment from the table.
overviewInformation::sectionHeader::sectionHeader(int index) { SetIndex(index); }
overviewInformation::columnHeader::columnHeader() { AsMemberZero(*this, "columnHeader"); }
overviewInformation::columnHeader::columnHeader(int index) { SetIndex(index); }
overviewInformation::rowHeader::rowHeader() { AsMemberZero(*this, "rowHeader"); }
overviewInformation::rowHeader::rowHeader(int index) { SetIndex(index); }
overviewInformation::separatorHorizontal::separatorHorizontal() : separatorHorizontal(0) {}
// A separator is no label and skips the common label settings in CreateControls, so its own
// settings are made here.
overviewInformation::separatorHorizontal::separatorHorizontal(int index) {
  SetIndex(index);
  SetHasCustomColor(false);
  SetAllowFocus(false);
}

const std::vector<overviewInformation::Control>& overviewInformation::Controls() { return kTable; }

// --- the panel --------------------------------------------------------------------------

overviewInformation::overviewInformation() : calculateDeltaE([](Types::xyYColor a, Types::xyYColor b, const XYZColor& w) {
      // The difference formula is held in a member, and reloadData calls it through that member.
      // This default passes the work on to ColorSpaces.
      return ColorSpaces::CalculateDeltaE(a, b, w);
    }) {
  Layout();
  CreateControls();
}

void overviewInformation::Layout() {
  fw::FormStep(this, __func__);
  // The host places and sizes the panel; white is stored, not painted.
  SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
  SetHasBackgroundColor(false);
  SetTransparent(true);
  SetAllowFocus(false);
}

// Makes one control for each table row, in table order. Labels leave the switch through the label
// pointer and share the settings at the end of the loop; the pop-up, the separators and the button
// set themselves up and leave it null.
void overviewInformation::CreateControls() {
  fw::FormStep(this, __func__);
  for (const Control& row : kTable) {
    const std::string name = row.name;
    const int l = row.left, t = row.top, w = row.width, h = row.height, i = row.index;
    fw::Label* label = nullptr;
    switch (row.kind) {
      case Kind::kHeaderSmall: label = &Add<TavrelUI::OmbrixHeaderSmall>(name, l, t, w, h); break;
      case Kind::kSectionHeader: label = &Add<sectionHeader>(name, l, t, w, h, i); break;
      case Kind::kColumnHeader: label = &Add<columnHeader>(name, l, t, w, h, i); break;
      case Kind::kRowHeader: label = &Add<rowHeader>(name, l, t, w, h, i); break;
      // Cells that belong to no set use the template argument and the index -1, which is also what
      // their accessors search for.
      case Kind::kSingleValue: label = &Add<valueCell<-1>>(name, l, t, w, h, -1); break;
      case Kind::kValue:
        // Each value set has its own class, chosen by the last number of the table row. The
        // default branch takes set 8 and any number without a case, so a new set needs its own
        // case above it.
        switch (row.valueSet) {
          case 0: label = &Add<valueBrightnessUncalibrated>(name, l, t, w, h, i); break;
          case 1: label = &Add<valueBrightnessTarget>(name, l, t, w, h, i); break;
          case 2: label = &Add<valueBrightnessCalibrated>(name, l, t, w, h, i); break;
          case 3: label = &Add<valueWhitePointUncalibrated>(name, l, t, w, h, i); break;
          case 4: label = &Add<valueWhitePointTarget>(name, l, t, w, h, i); break;
          case 5: label = &Add<valueWhitePointCalibrated>(name, l, t, w, h, i); break;
          case 6: label = &Add<valuePrimariesUncalibrated>(name, l, t, w, h, i); break;
          case 7: label = &Add<valuePrimariesTarget>(name, l, t, w, h, i); break;
          default: label = &Add<valuePrimariesCalibrated>(name, l, t, w, h, i); break;
        }
        break;
      case Kind::kPopup: {
        menuDisplay_ = &Add<TavrelUI::OmbrixPopupMenu>(name, l, t, w, h);
        menuDisplay_->SetAllowFocus(false);
        menuDisplay_->SetTransparent(true);
        menuDisplay_->SetUnselectedText("");
        menuDisplay_->SetTabIndex(row.tabIndex);
        // Later code uses the menu through menuDisplay_ without a null check, so the table has to
        // keep its one pop-up row.
        menuDisplay_->onSelectionChanged = [this] { menuDisplay_SelectionChanged(); };
        break;
      }
      case Kind::kSeparator: Add<separatorHorizontal>(name, l, t, w, h, i).SetTabIndex(row.tabIndex); break;
      case Kind::kButton: {
        buttonPrint_ = &Add<TavrelUI::OmbrixButtonWithIcon>(name, l, t, w, h);
        buttonPrint_->SetIcon(PrintIcon());
        buttonPrint_->SetText(Cmp::PrintButton());
        buttonPrint_->SetAlignment(fw::TextAlignment::Right);
        buttonPrint_->SetHasCustomColor(false);
        buttonPrint_->SetTransparent(true);
        buttonPrint_->SetAllowFocus(false);
        buttonPrint_->SetTabIndex(row.tabIndex);
        buttonPrint_->onPressed = [this] { buttonPrint_Pressed(); };
        break;
      }
    }
    // Null here means the control was fully set up in its own case.
    if (!label) continue;
    if (row.text) label->SetText(row.text({}));
    label->SetTextColor(fw::ColorFromHex(0x000000));
    // A fixed text replaces a text from the function when a row has both. The value cells start
    // with the sample "0.370" from the table and keep it until reloadData writes over it.
    if (row.fixedText) label->SetText(row.fixedText);
    label->SetBold(row.bold);
    label->SetAlignment(row.right ? fw::TextAlignment::Right : fw::TextAlignment::Default);
    label->SetTabIndex(row.tabIndex);
  }
}

// Returns the first control that matches both name and index, or null. The name alone is not
// enough: "rowHeader" stands for fourteen controls, with indexes 0 to 13. Controls made without an
// index are looked up with -1.
fw::Control* overviewInformation::ControlNamed(const std::string& name, int index) const {
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* c = ControlAt(i);
    if (c && c->Name() == name && c->Index() == index) return c;
  }
  return nullptr;
}

namespace {
template <class T>
T& Typed(fw::Control* c, const char* name) {
  // A dynamic_cast of null gives null, so a missing control and one of the wrong type end in the
  // same exception. The name is used only for its message.
  T* typed = dynamic_cast<T*>(c);
  if (!typed) throw fw::NilObjectException(std::string("no control ") + name);
  return *typed;
}
}  // namespace

// The accessor's own name is turned into the string that is searched for, so it has to equal the
// name in kTable. Renaming only one of them still compiles and throws at the first call.
#define OVERVIEW_SINGLE(accessor, type) \
  type& overviewInformation::accessor() const { return Typed<type>(ControlNamed(#accessor, -1), #accessor); }
// For a set, "At" is added to the method name but not to the search: rowHeaderAt(3) looks for
// "rowHeader" with index 3.
#define OVERVIEW_SET(set, type)                                        \
  type& overviewInformation::set##At(int index) const {                \
    return Typed<type>(ControlNamed(#set, index), #set);               \
  }
// The type given here is the one the control is cast to. The value cells have classes of their
// own, and the accessors hand them out as the common label type, so reloadData can treat them
// alike.
OVERVIEW_SINGLE(header, TavrelUI::OmbrixHeaderSmall)
OVERVIEW_SINGLE(menuDisplay, TavrelUI::OmbrixPopupMenu)
OVERVIEW_SINGLE(valueDeltaEWhitePoint, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SINGLE(valueDeltaEGray, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SINGLE(valueGammaUncalibrated, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SINGLE(valueGammaTarget, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SINGLE(valueGammaCalibrated, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SINGLE(buttonPrint, TavrelUI::OmbrixButtonWithIcon)
OVERVIEW_SET(sectionHeader, TavrelUI::OmbrixHeaderControl)
OVERVIEW_SET(columnHeader, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(rowHeader, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(valueBrightnessUncalibrated, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(valueBrightnessTarget, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(valueBrightnessCalibrated, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(valueWhitePointUncalibrated, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(valueWhitePointTarget, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(valueWhitePointCalibrated, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(valuePrimariesUncalibrated, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(valuePrimariesTarget, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(valuePrimariesCalibrated, TavrelUI::OmbrixLabelContentSmall)
OVERVIEW_SET(separatorHorizontal, TavrelUI::OmbrixSeparator)
#undef OVERVIEW_SINGLE
#undef OVERVIEW_SET

// --- events -----------------------------------------------------------------------------

void overviewInformation::Event_Opening() {
  // Only the list is filled here; the cells are filled by Event_Update or by a change of
  // selection.
  reloadDisplays();
  OmbrixContainer::Event_Opening();
}

void overviewInformation::Event_Update() {
  // The list comes first, because reloadData finds its display through the pop-up's selection and
  // displays_.
  reloadDisplays();
  reloadData();
  OmbrixContainer::Event_Update();
}

void overviewInformation::menuDisplay_SelectionChanged() { reloadData(); }

void overviewInformation::buttonPrint_Pressed() {
  // Without a handler a press does nothing. The panel passes itself along, so the receiver can
  // reach the cells through the accessors.
  if (onPrintPressed) onPrintPressed(*this);
}

// --- the displays -----------------------------------------------------------------------

void overviewInformation::reloadDisplays() {
  TavrelUI::ScopedLockUpdate<TavrelUI::OmbrixPopupMenu> locked(*menuDisplay_);
  // Menu and displays_ are emptied together, since the tags of old items would point to wrong
  // entries in a new list. With no tracker both stay empty.
  menuDisplay_->RemoveAll();
  displays_.clear();
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  if (tracker.IsNil()) return;
  // The current display is recognised by its name in lower case, not by identity. Without a
  // current object the name is empty.
  const std::string current =
      Globals::gGamma.IsNil() ? std::string() : fw::Lowercase(DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser", ""));
  TavrelUI::OmbrixPopupMenu::Item chosen;
  for (plugins::Lumtra g = tracker.GetFirstGammaObject(); !g.IsNil(); g = tracker.GetNextGammaObject(g)) {
    const std::string name = DisplayInfo::GetValue(g, "DisplayNameUser", "");
    auto item = std::make_shared<TavrelUI::OmbrixPopupMenuItem>(name);
    // The tag is the size before the push, and so the position the display is about to get: with
    // two displays listed, the third item gets tag 2. Swapping this line with the push would shift
    // every tag by one.
    item->SetTag(fw::Variant(static_cast<int64_t>(displays_.size())));
    displays_.push_back(g);
    // There is no break, so of two displays with the same name the later one is selected.
    if (fw::Lowercase(name) == current) chosen = item;
    menuDisplay_->AddItem(item);
  }
  // Without a match chosen is empty and no row is selected; chosenDisplay then falls back to the
  // tracker's current display. Since the match is made anew on each refill, an earlier pick in the
  // pop-up is not kept.
  menuDisplay_->SetSelectedItem(chosen);
}

// Gives the display picked in the pop-up if the tracker still lists it, and otherwise the
// tracker's current one. Without a tracker it is Globals::gGamma. The result can be nil, which the
// caller has to test.
plugins::Lumtra overviewInformation::chosenDisplay() const {
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  if (auto item = menuDisplay_->SelectedItem(); item && !tracker.IsNil()) {
    const int64_t at = item->Tag().IntegerValue();
    if (at >= 0 && at < static_cast<int64_t>(displays_.size())) {
      // Only a display the list still holds: one removed since the pop-up
      // was filled is never read.
      for (plugins::Lumtra g = tracker.GetFirstGammaObject(); !g.IsNil(); g = tracker.GetNextGammaObject(g))
        if (g == displays_[at]) return g;
    }
  }
  return tracker.IsNil() ? Globals::gGamma : tracker.GetCurrentGammaObject();
}

// --- the cells --------------------------------------------------------------------------

void overviewInformation::reloadData() {
  const plugins::Lumtra d = chosenDisplay();
  // With no display the cells keep whatever they showed before.
  if (d.IsNil()) return;
  const std::string na = Vask3_10_Strings::IDS_NotApplicable({});
  auto put = [](TavrelUI::OmbrixLabelContentSmall& cell, const std::string& text) { cell.SetText(text); };
  // The flags count as set only when they are exactly 1. They decide which cells show numbers:
  // calibrated the uncalibrated values, toTarget the results of a calibration to the target, and
  // validated which primaries are read.
  const bool calibrated = d.HasBeenCalibrated() == 1;
  const bool toTarget = d.HasBeenCalibratedToTargetTemp() == 1;
  const bool validated = d.HasBeenValidated() == 1;
  const bool measuredMode = d.Get(plugins::LumtraProperty::mLuminanceMode) == 1;

  // Brightness.
  const double uncWhite = Utils::CurLumUnits(d.GetUncWhiteLumTrue());
  // The target brightness cells depend on the luminance mode alone, so they can show numbers for a
  // display that has never been calibrated.
  const double targetWhite = Utils::CurLumUnits(d.GetTargetWhiteLuminance());
  const double calWhite = Utils::CurLumUnits(d.GetCorrectedWhiteLuminance());
  const double uncBlack = Utils::CurLumUnits(d.GetUncorrectedBlackLuminance());
  const double targetBlack = Utils::CurLumUnits(d.GetTargetBlackLuminance());
  const double calBlack = Utils::CurLumUnits(d.GetCorrectedBlackLuminance());
  // A luminance of -1 stands for no value and is tested after CurLumUnits, so that call has to
  // leave -1 as it is. Black gets two decimals and white one: 0.2 appears as 0.20 and 120 as
  // 120.0, with the user's separator.
  auto luminance = [&](bool shown, double value, const char* pattern) {
    return shown && value != -1 ? Number(value, pattern, na) : na;
  };
  // In the brightness sets index 0 is black and index 1 is white, as in the column headers.
  put(valueBrightnessUncalibratedAt(0), luminance(calibrated, uncBlack, "#0.00"));
  put(valueBrightnessUncalibratedAt(1), luminance(calibrated, uncWhite, "##0.0"));
  put(valueBrightnessTargetAt(0), luminance(measuredMode, targetBlack, "#0.00"));
  put(valueBrightnessTargetAt(1), luminance(measuredMode, targetWhite, "##0.0"));
  put(valueBrightnessCalibratedAt(0), luminance(toTarget, calBlack, "#0.00"));
  put(valueBrightnessCalibratedAt(1), luminance(toTarget, calWhite, "##0.0"));

  // Takes one of the getters as a member pointer and copies its result from the plugin's colour
  // type into the type that ColorSpaces works with.
  auto read = [&d](void (plugins::Lumtra::*get)(plugins::XYZColor&) const) {
    plugins::XYZColor c;
    (d.*get)(c);
    return XYZColor{c.X, c.Y, c.Z};
  };
  using L = plugins::Lumtra;

  // White point.
  const XYZColor uncW = read(&L::GetUncorrectedWhite), targetW = read(&L::GetTargetWhitePoint),
                 calW = read(&L::GetCorrectedWhite);
  // A target temperature of -1 means that no white point target is set.
  const bool hasTarget = d.GetTargetKelvin() != -1;
  // The colour is a copy on purpose. Normalising calW itself would lose its luminance, which the
  // colour differences below still need. Index 0 of each pair is x and index 1 is y.
  auto whitePoint = [&](TavrelUI::OmbrixLabelContentSmall& x, TavrelUI::OmbrixLabelContentSmall& y, XYZColor c,
                        bool shown) {
    ColorSpaces::XYZNormalize(c);
    put(x, shown ? Number(c.X, "0.000", na) : na);
    put(y, shown ? Number(c.Y, "0.000", na) : na);
  };
  whitePoint(valueWhitePointUncalibratedAt(0), valueWhitePointUncalibratedAt(1), uncW, calibrated);
  whitePoint(valueWhitePointTargetAt(0), valueWhitePointTargetAt(1), targetW, hasTarget);
  whitePoint(valueWhitePointCalibratedAt(0), valueWhitePointCalibratedAt(1), calW, toTarget);

  // Primaries: red, green and blue rows; measured after calibration once validated.
  XYZColor primaries[3] = {read(&L::GetUncorrectedRed), read(&L::GetUncorrectedGreen), read(&L::GetUncorrectedBlue)};
  // A validated display shows its corrected primaries in place of the uncorrected ones; the three
  // cells of a column always come from the same group.
  if (validated) {
    primaries[0] = read(&L::GetCorrectedRed);
    primaries[1] = read(&L::GetCorrectedGreen);
    primaries[2] = read(&L::GetCorrectedBlue);
  }
  // The set names do not describe the contents here. The sets stand at tops 215, 234 and 253,
  // beside the headers for red, green and blue, so the "Uncalibrated" cells hold red, the "Target"
  // cells green and the "Calibrated" cells blue.
  TavrelUI::OmbrixLabelContentSmall* rows[3][2] = {
      {&valuePrimariesUncalibratedAt(0), &valuePrimariesUncalibratedAt(1)},
      {&valuePrimariesTargetAt(0), &valuePrimariesTargetAt(1)},
      {&valuePrimariesCalibratedAt(0), &valuePrimariesCalibratedAt(1)}};
  const bool primariesShown = validated || calibrated;
  // Normalising in place is fine here, as the luminance of the primaries is not used afterwards.
  for (int p = 0; p < 3; ++p) ColorSpaces::XYZNormalize(primaries[p]);
  for (int p = 0; p < 3; ++p) put(*rows[p][0], primariesShown ? Number(primaries[p].X, "0.000", na) : na);
  // When there are no primaries the y cell stays blank, so each row shows the na text once, in its
  // x cell. A shown value that is not finite still gives the na text here.
  for (int p = 0; p < 3; ++p) put(*rows[p][1], primariesShown ? Number(primaries[p].Y, "0.000", na) : "");

  // Colour differences against D50; a failing difference tells the user once.
  {
    // Both whites get the measured luminance, so the result reflects the chromaticity alone: with
    // a target of 120 and a measured white of 115, both enter with 115. In this block targetWhite
    // is a colour and hides the brightness of the same name above.
    const Types::xyYColor calibratedWhite = Chromaticity(calW, calW.Y);
    const Types::xyYColor targetWhite = Chromaticity(targetW, calW.Y);
    plugins::XYZColor targetGrey;
    // The grey difference is shown only if this call returns 1. Both greys enter with Y 1.0, which
    // keeps their luminance out of the result as well.
    const int64_t greyAgrees = d.GetTargetGray(targetGrey);
    const XYZColor targetGreyXYZ{targetGrey.X, targetGrey.Y, targetGrey.Z}, calGreyXYZ = read(&L::GetCorrectedGray);
    XYZColor reference;
    ColorSpaces::cmsD50_XYZ(reference);
    // The object has to be named and to live until the end of the block, so that it spans both
    // differences; a temporary would be gone before the first.
    colour::OneMessage once;
    // A difference needs both ends, a calibration to the target and a white point target. If
    // either is missing, both cells show the na text.
    if (toTarget && hasTarget) {
      put(valueDeltaEWhitePoint(), Number(calculateDeltaE(targetWhite, calibratedWhite, reference), "#0.0", na));
      put(valueDeltaEGray(), greyAgrees == 1 ? Number(calculateDeltaE(Chromaticity(targetGreyXYZ, 1.0),
                                                                      Chromaticity(calGreyXYZ, 1.0), reference),
                                                      "#0.0", na)
                                             : na);
    } else {
      put(valueDeltaEWhitePoint(), na);
      put(valueDeltaEGray(), na);
    }
  }

  // Gamma.
  const double targetGamma = d.GetTargetGamma();
  double calGamma = 0, calFit = 0, uncGamma = 0, uncFit = 0;
  d.GammaCalibrated(calGamma, calFit);
  d.GammaUncalibrated(uncGamma, uncFit);
  // Writes the value with the second number in brackets, both with two decimals: 2.2 and 0.01 give
  // "2.20 (0.01)". If either is not finite the whole cell becomes the na text, so a half-filled
  // text never appears.
  auto gamma = [&](double g, double fit) {
    if (!std::isfinite(g) || !std::isfinite(fit)) return na;
    return fw::FormatLocal(g, "#0.00") + " (" + fw::FormatLocal(fit, "#0.00") + ")";
  };
  put(valueGammaUncalibrated(), calibrated ? gamma(uncGamma, uncFit) : na);
  // Two values are special and compared exactly: -1 means no target, and 0 shows the word for
  // native gamma. Any other target has no second number of its own and passes 0, so 2.2 appears as
  // "2.20 (0.00)".
  put(valueGammaTarget(), targetGamma == -1 ? na : targetGamma == 0 ? Vask3_10_Strings::IDS_Native() : gamma(targetGamma, 0));
  // This cell depends on calibrated, not on toTarget as the calibrated brightness and white point
  // do, so it can show a number while those show the na text.
  put(valueGammaCalibrated(), calibrated ? gamma(calGamma, calFit) : na);
}
