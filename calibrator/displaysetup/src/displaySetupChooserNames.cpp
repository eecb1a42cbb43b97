// The display chooser's two fillers: the pop-up of display names (with the
// repair of built-in and generic names in the records) and the current
// display's manufacturer, model and kind, found through a chain of
// fall-backs and stored back into its record.
#include <string>

#include "devicesupport/DeviceSupportMac.h"
#include "displayinfo/DisplayIdentification.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/ManufacturerNames.h"
#include "displaysetup/DisplayNaming.h"
#include "displaysetup/DisplayTypeDefaults.h"
#include "displaysetup/displaySetupChooser.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "monitorlist/MonitorList.h"
#include "toolkit/lock_update.h"

namespace {

using DisplayNaming::WithoutControlCharacters;

// The make the computer maker's own displays carry.
constexpr const char* kAppleMake = "Apple";

std::string RecordText(const plugins::Lumtra& display, const std::string& key) {
  return WithoutControlCharacters(DisplayInfo::GetValue(display, key, ""));
}

// The screen lookup: the maker of the display's vendor number and the
// screen's name, both "" when the screen is not found.
void ScreenMakeModel(uint32_t displayID, std::string& make, std::string& model) {
  DisplayIdentification::GetMonitorMakeModelUsingBetterDisplayID(displayID, make, model);
  make = WithoutControlCharacters(make);
  model = WithoutControlCharacters(model);
}

}  // namespace

void displaySetupChooser::loadDisplayNames() {
  menuDisplay_->RemoveAll();
  const plugins::Lumtra current = Globals::gGamma;
  const std::string currentName = current.IsNil() ? std::string() : RecordText(current, "DisplayNameUser");
  TavrelUI::OmbrixPopupMenu::Item remembered;
  if (!Globals::gGammaTracker.IsNil()) {
    for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = Globals::gGammaTracker.GetNextGammaObject(d)) {
      std::string name = RecordText(d, "DisplayNameUser");
      std::string make, model;
      bool repaired = false;
      if (name.empty() || fw::ContainsIgnoringCase(name, DeviceSupportMac::kColorLCDEnglish())) {
        ScreenMakeModel(d.GetMonitorHandle(), make, model);
        name = DeviceSupportMac::kBuiltInDisplayEnglish();
        repaired = true;
      } else if (ManufacturerNames::DisplayNameHasGenericPNP(name)) {
        ScreenMakeModel(d.GetMonitorHandle(), make, model);
        if (!model.empty()) {
          name = model;
          repaired = true;
        }
      }
      // May give the record a new user name: the entry keeps this one until
      // the next refill.
      if (repaired) DisplayInfo::SetMakeModel(d, make, name);
      auto entry = std::make_shared<DisplayMenuItem>(name, d);
      menuDisplay_->AddItem(entry);
      if (fw::EqualsIgnoringCase(name, currentName)) remembered = entry;
    }
  }
  {
    TavrelUI::ScopedLockUpdate<TavrelUI::OmbrixPopupMenu> lock(*menuDisplay_);
    menuDisplay_->SetSelectedItem(remembered ? remembered : menuDisplay_->ItemAt(0));
  }
  initValues();
}

std::string displaySetupChooser::KnownOrEmpty(const std::string& text) {
  namespace Common = TavrelUI::Strings::Common;
  const std::string trimmed = fw::Trim(text);
  const bool unknown = trimmed.empty() || fw::EqualsIgnoringCase(trimmed, Common::UnknownText()) ||
                       fw::EqualsIgnoringCase(trimmed, Common::UnknownText("en"));
  return unknown ? "" : text;
}

void displaySetupChooser::initValues() {
  const plugins::Lumtra gamma = Globals::gGamma;
  const std::string unknown = TavrelUI::Strings::Common::UnknownText();
  if (gamma.IsNil()) {
    valueMake_->SetText(unknown);
    valueModel_->SetText(unknown);
    return;
  }
  std::string make = KnownOrEmpty(RecordText(gamma, "Manufacturer"));
  std::string model = KnownOrEmpty(RecordText(gamma, "Model"));
  const uint32_t id = gamma.GetMonitorHandle();

  std::string screenMake, screenModel;
  ScreenMakeModel(id, screenMake, screenModel);
  if (make.empty()) make = screenMake;
  if (model.empty()) model = screenModel;

  if (make.empty() && model.empty()) {
    std::string listMake, listModel;
    if (MonitorList::GetMonitorMakeModel(id, listMake, listModel) != -1) {
      make = WithoutControlCharacters(listMake);
      model = WithoutControlCharacters(listModel);
    } else {
      make = DisplayNaming::GetMakeFromDisplayID(id);
      model = DisplayNaming::CleanDisplayName(DisplayNaming::ParseModelName(RecordText(gamma, "DisplayName")));
      if (ManufacturerNames::DisplayNameHasGenericPNP(model)) model.clear();
    }
  }

  if (!make.empty()) {
    if (fw::ContainsIgnoringCase(make, kAppleMake) && gamma.Get(plugins::LumtraProperty::mIsAppleDisplay) != 1)
      gamma.Set(plugins::LumtraProperty::mIsAppleDisplay, 1);
  } else if (gamma.Get(plugins::LumtraProperty::mIsAppleDisplay) == 1) {
    make = kAppleMake;
  }

  valueMake_->SetText(fw::Trim(make).empty() ? unknown : make);
  valueModel_->SetText(fw::Trim(model).empty() ? unknown : model);
  saveMakeModel();

  const int64_t kind = gamma.GetMonitorType();
  oldMonitorType = kind;
  switch (kind) {
    case DisplayTypeDefaults::kMonitorUnknown:
    case DisplayTypeDefaults::kMonitorLCD:
      optionType(0).SetValue(true);
      gamma.SetMonitorType(DisplayTypeDefaults::kMonitorLCD);
      break;
    case DisplayTypeDefaults::kMonitorLaptop:
      optionType(1).SetValue(true);
      break;
    case DisplayTypeDefaults::kMonitorProjector:
      optionType(2).SetValue(true);
      break;
    default:  // CRT: no box stands for it, the boxes stay as they are
      break;
  }
}
