/*
 * Lets the user state which controls the current display has: brightness, Kelvin presets, RGB
 * sliders or none. Event_Update carries the display's properties into the boxes, under locks so
 * that no handler runs. A click goes the other way: the box's handler notes the answer in mdata,
 * and updateValues writes the state of the boxes to the display and its record. None and the other
 * three boxes exclude each other by unchecking one another, which runs handlers nested inside
 * handlers.
 */
#include "displaysetup/displaySetupControls.h"

#include <memory>
#include <utility>

#include "EventBoundary.h"
#include "displayinfo/DisplayInfo.h"
#include "displaysetup/DisplayTypeDefaults.h"
#include "displaysetup/modalLCDRGBWarning.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "toolkit/lock_update.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;
using displaysetup_internal::AtEventBoundary;
using plugins::LumtraProperty;

constexpr int kMargin = 24;
constexpr int kHeaderTop = 20, kHeaderHeight = 24;
constexpr int kDescriptionTop = 56, kDescriptionHeight = 96;
// With a pitch of 36 the four boxes start at 168, 204, 240 and 276.
constexpr int kFirstBoxTop = 168, kBoxPitch = 36, kBoxHeight = 26;

// Without a preferences object every preference reads as false. The RGB box is then disabled by
// the refresh.
bool Preference(const char* key) { return Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean(key); }

}  // namespace

displaySetupControls::displaySetupControls() {
  SetWidth(kWidth);
  SetHeight(kHeight);
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0xFFFFFF)));
  const int inner = kWidth - 2 * kMargin;
  header_ = &Add<OmbrixHeaderSmall>("header", kMargin, kHeaderTop, inner, kHeaderHeight);
  header_->SetText(Strings::DisplaySetup::IdentifyControlsHeader());
  header_->SetTextColor(kLabelTextColor);
  description_ = &Add<OmbrixLabelContent>("description", kMargin, kDescriptionTop, inner, kDescriptionHeight);
  description_->SetText(Strings::DisplaySetup::IdentifyControlsDescription());
  description_->SetMultiline(true);
  description_->SetTextColor(kLabelTextColor);

  // One row for each check box. The member pointer "into" receives the address of the box once it
  // is made, and "handler" is the method that answers its changes.
  struct Box {
    const char* name;
    std::string text;
    bool checked;
    OmbrixOptionBox** into;
    void (displaySetupControls::*handler)();
  };
  const Box boxes[] = {
      {"optionBrightness", Strings::Common::BrightnessText(), true, &optionBrightness_,
       &displaySetupControls::optionBrightness_ValueChanged},
      {"optionKelvin", Strings::DisplaySetup::KelvinText(), false, &optionKelvin_,
       &displaySetupControls::optionKelvin_ValueChanged},
      {"optionRGB", Strings::DisplaySetup::RGBSlidersText(), false, &optionRGB_,
       &displaySetupControls::optionRGB_ValueChanged},
      {"optionNone", Strings::DisplaySetup::NoneText(), false, &optionNone_,
       &displaySetupControls::optionNone_ValueChanged},
  };
  int top = kFirstBoxTop;
  for (const Box& b : boxes) {
    OmbrixOptionBox& box = Add<OmbrixOptionBox>(b.name, kMargin, top, inner, kBoxHeight);
    box.SetText(b.text);
    box.SetType(OmbrixOptionBox::Checkbox);
    box.SetGroupName("");
    box.SetValue(b.checked);
    // The handler is captured by value because the table is local and gone by the time a box
    // changes. It is assigned after SetValue, so the initial check of Brightness writes nothing to
    // a display.
    box.onValueChanged = [this, handler = b.handler] { AtEventBoundary([this, handler] { (this->*handler)(); }); };
    *b.into = &box;
    top += kBoxPitch;
  }
}

displaySetupControls::~displaySetupControls() = default;

// LCD and laptop displays keep their brightness answer in mHasBacklight, other kinds in
// mHasBrightness. Reading and writing both ask here, so the two sides agree on the property.
bool displaySetupControls::brightnessIsBacklight() {
  const int64_t kind = Globals::gGamma.GetMonitorType();
  return kind == DisplayTypeDefaults::kMonitorLCD || kind == DisplayTypeDefaults::kMonitorLaptop;
}

// --- refresh ------------------------------------------------------------------------------------

void displaySetupControls::Event_Update() {
  AtEventBoundary([this] {
    // Without the locks each SetValue below could run a handler, and updateValues would write
    // half-refreshed boxes back to the display being read.
    ScopedLockUpdate<OmbrixOptionBox> lockBrightness(*optionBrightness_);
    ScopedLockUpdate<OmbrixOptionBox> lockKelvin(*optionKelvin_);
    ScopedLockUpdate<OmbrixOptionBox> lockRGB(*optionRGB_);
    ScopedLockUpdate<OmbrixOptionBox> lockNone(*optionNone_);
    const plugins::Lumtra& gamma = Globals::gGamma;
    const LumtraProperty brightness = brightnessIsBacklight() ? LumtraProperty::mHasBacklight
                                                              : LumtraProperty::mHasBrightness;
    // Any stored value other than 1 shows as unchecked.
    optionBrightness_->SetValue(gamma.Get(brightness) == 1);
    optionKelvin_->SetValue(gamma.Get(LumtraProperty::mHasKelvinPresets) == 1);
    // Where RGB sliders are not on offer, the property is cleared as well as the box. A 1 stored
    // earlier would otherwise stay in the display behind a disabled, unchecked box.
    if (!Preference(kShowRGBSlidersKey) || gamma.GetMonitorType() == DisplayTypeDefaults::kMonitorProjector) {
      optionRGB_->SetValue(false);
      optionRGB_->SetEnabled(false);
      gamma.Set(LumtraProperty::mHasRGBSliders, 0);
    } else {
      optionRGB_->SetEnabled(true);
      optionRGB_->SetValue(gamma.Get(LumtraProperty::mHasRGBSliders) == 1);
    }
    // The guards put the locks back in reverse order; no box raises
    // ValueChanged for what was set under them either way.
  });
  OmbrixContainer::Event_Update();
}

// --- the boxes ----------------------------------------------------------------------------------

void displaySetupControls::capabilityChanged(OmbrixOptionBox& box, const char* key) {
  // Unchecking None runs its own handler first, nested.
  if (box.Value()) optionNone_->SetValue(false);
  // Stored after None has been dealt with. Checking Kelvin while None is checked first sets the
  // None entry to false and writes the values, then sets the Kelvin entry to true and writes them
  // again.
  mdata.SetValue(key, fw::Variant(box.Value()));
  updateValues();
}

void displaySetupControls::optionBrightness_ValueChanged() { capabilityChanged(*optionBrightness_, kBrightnessKey); }

void displaySetupControls::optionKelvin_ValueChanged() { capabilityChanged(*optionKelvin_, kKelvinKey); }

// The warning opens after the answer has been stored, so the sheet does not decide whether RGB is
// kept. Unchecking the box opens nothing.
void displaySetupControls::optionRGB_ValueChanged() {
  capabilityChanged(*optionRGB_, kRGBKey);
  if (optionRGB_->Value() && !Preference(modalLCDRGBWarning::kDontShowAgainKey)) openLCDWarning();
}

// With Brightness and Kelvin checked, checking None unchecks both, and each handler stores its own
// false. capabilityChanged touches None for a checked box alone, so those nested calls do not undo
// the check that started them.
void displaySetupControls::optionNone_ValueChanged() {
  if (optionNone_->Value()) {
    // Each box that was checked runs its own handler, nested.
    for (OmbrixOptionBox* box : {optionBrightness_, optionKelvin_, optionRGB_}) box->SetValue(false);
  }
  mdata.SetValue(kNoneKey, fw::Variant(optionNone_->Value()));
  updateValues();
}

// Writes the state of all three boxes, whichever of them changed. The properties come first
// because the record is updated from the display and then written out; listeners are told last,
// when the new values are in place.
void displaySetupControls::updateValues() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.Set(LumtraProperty::mHasRGBSliders, optionRGB_->Value() ? 1 : 0);
  gamma.Set(LumtraProperty::mHasKelvinPresets, optionKelvin_->Value() ? 1 : 0);
  gamma.Set(LumtraProperty::mHasBrightness, optionBrightness_->Value() ? 1 : 0);
  // For a projector mHasBacklight is left as it was.
  if (brightnessIsBacklight()) gamma.Set(LumtraProperty::mHasBacklight, optionBrightness_->Value() ? 1 : 0);
  DisplayInfo::UpdateRecord(gamma);
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), gamma);
  RaiseChanged();
}

// --- the RGB controls warning -------------------------------------------------------------------

void displaySetupControls::openLCDWarning() {
  // The raw pointer is taken before the content moves into the sheet, and stays valid because the
  // move does not relocate the object.
  auto content = std::make_unique<modalLCDRGBWarning>();
  modalLCDRGBWarning* warning = content.get();
  warning->onOnAction = [this, warning](const fw::JSONItem& result) {
    AtEventBoundary([&] { onLCDWarningAction(*warning, result); });
  };
  modalControlLCDWarning = OmbrixModal::ShowIn(std::make_unique<OmbrixModal>(std::move(content)), TrueWindow());
  if (modalControlLCDWarning) warning->SetFocus();
}

// The result is not looked at: whichever button was pressed, the sheet just closes. The member is
// emptied before Close, so nothing finds a closing sheet in it.
void displaySetupControls::onLCDWarningAction(OmbrixModalContainer& content, const fw::JSONItem&) {
  OmbrixModal* sheet = std::exchange(modalControlLCDWarning, nullptr);
  // Dropping the handler ends the closure this call came through; nothing
  // of it is used afterwards.
  content.onOnAction = nullptr;
  if (sheet) sheet->Close();
}
