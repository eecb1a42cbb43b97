/*
 * Runs the panel in which the user picks the display to work on, edits its name, make and model,
 * and sets its kind. A choice in the pop-up is first held in newGamma. The current display and the
 * tracker's first one are applied at once, another display after the user has agreed in a sheet.
 * updateGamma then makes it current in both the globals and the tracker and refills the fields
 * from its record. The make and model labels are also the source from which saveMakeModel writes,
 * so they have to be filled before it is called.
 */
#include "displaysetup/displaySetupChooser.h"

#include <utility>

#include "curves/CurveWindows.h"
#include "displayinfo/DisplayInfo.h"
#include "displays/displays.h"
#include "displaysetup/DisplayTypeDefaults.h"
#include "displaysetup/modalDisplayChange.h"
#include "displaysetup/modalDisplayEdit.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "toolkit/lock_update.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;

// Placement mode 1: centred on the display.
constexpr int64_t kCentred = 1;

// The layout, top to bottom, inside the panel's margins.
constexpr int kLeft = 24, kTop = 20;
// The panel's width less both margins, that is 48 less than kWidth.
constexpr int kInner = displaySetupChooser::kWidth - 2 * kLeft;
constexpr int kRowHeight = 22;
constexpr int kMenuTop = kTop + 36, kMenuHeight = 32;
constexpr int kInfoTop = kTop + 100, kMakeTop = kTop + 130, kModelTop = kTop + 158;
constexpr int kEditWidth = 60;
constexpr int kNameWidth = 130;
// The three type boxes start at 254, 290 and 326. Each is 26 high, which leaves a gap of 10 before
// the next.
constexpr int kTypeHeaderTop = kTop + 204, kFirstBoxTop = kTop + 234, kBoxPitch = 36, kBoxHeight = 26;

// Callers keep the address of the returned label as a member, so the label must stay in the panel
// as long as they use it.
template <class Label>
Label& AddLabel(OmbrixContainer& panel, const std::string& name, int left, int top, int width,
                const std::string& text) {
  auto& label = panel.Add<Label>(name, left, top, width, kRowHeight);
  label.SetText(text);
  label.SetTextColor(kLabelTextColor);
  return label;
}

}  // namespace

// A dynamic_cast of a null pointer gives null, so an empty selection and an item of another class
// both end as a nil display. Callers test IsNil instead of the item.
plugins::Lumtra DisplayMenuItem::TagOf(const std::shared_ptr<OmbrixPopupMenuItem>& item) {
  const auto* entry = dynamic_cast<const DisplayMenuItem*>(item.get());
  return entry ? entry->Display() : plugins::Lumtra();
}

displaySetupChooser::displaySetupChooser() {
  SetWidth(kWidth);
  SetHeight(kHeight);
  header_ = &AddLabel<OmbrixHeaderSmall>(*this, "header", kLeft, kTop, kInner, Strings::DisplaySetup::DisplayPickerLabel());

  menuDisplay_ = &Add<OmbrixPopupMenu>("menuDisplay", kLeft, kMenuTop, kInner, kMenuHeight);
  menuDisplay_->SetUnselectedText("");
  // Choosing the current display again applies it again and brings the
  // window back onto it.
  menuDisplay_->SetChoosesSelectedRowAgain(true);
  // The list is built afresh at every opening, so displays added to or gone from the tracker since
  // the last fill are accounted for.
  menuDisplay_->onOpening = [this] { menuDisplay_Opening(); };
  menuDisplay_->onSelectionChanged = [this] { menuDisplay_SelectionChanged(); };

  headerInfo_ = &AddLabel<OmbrixLabelContent>(*this, "headerInfo", kLeft, kInfoTop, kInner - kEditWidth,
                                               Strings::DisplaySetup::InformationHeader());
  editLink_ = &Add<OmbrixLink>("editLink", kLeft + kInner - kEditWidth, kInfoTop, kEditWidth, kRowHeight);
  editLink_->SetText(Strings::DisplaySetup::EditLink());
  editLink_->SetTextAlignment(fw::TextAlignment::Right);
  editLink_->onPressed = [this] { editLink_Pressed(); };

  labelMake_ = &AddLabel<OmbrixLabelName>(*this, "labelMake", kLeft, kMakeTop, kNameWidth, Strings::DisplaySetup::MakeLabel());
  valueMake_ = &AddLabel<OmbrixLabelValue>(*this, "valueMake", kLeft + kNameWidth, kMakeTop, kInner - kNameWidth, "");
  labelModel_ =
      &AddLabel<OmbrixLabelName>(*this, "labelModel", kLeft, kModelTop, kNameWidth, Strings::DisplaySetup::ModelLabel());
  valueModel_ = &AddLabel<OmbrixLabelValue>(*this, "valueModel", kLeft + kNameWidth, kModelTop, kInner - kNameWidth, "");

  headerType_ =
      &AddLabel<OmbrixLabelContent>(*this, "headerType", kLeft, kTypeHeaderTop, kInner, Strings::DisplaySetup::TypeHeader());
  const std::string texts[3] = {Strings::DisplaySetup::DesktopText(), Strings::DisplaySetup::AIOLaptopText(),
                                Strings::DisplaySetup::ProjectorText()};
  for (int i = 0; i < 3; ++i) {
    // The index i ties four things together: the text, the place in optionType_, the argument of
    // the handler and the kind that KindOfBox returns. A new order must be made in all of them.
    optionTypeBox& box = Add<optionTypeBox>("optionType", kLeft, kFirstBoxTop + i * kBoxPitch, kInner, kBoxHeight, i);
    box.SetText(texts[i]);
    box.SetType(OmbrixOptionBox::Radio);
    box.SetGroupName(kTypeGroup);
    // Set before the handler is assigned, so checking the first box here changes no display.
    box.SetValue(i == 0);
    box.onValueChanged = [this, i] { optionType_ValueChanged(i); };
    optionType_[i] = &box;
  }
}

displaySetupChooser::~displaySetupChooser() = default;

// Index 1 gives kMonitorLaptop. An index outside 0 to 2, such as 3, gives kMonitorUnknown instead
// of reading past the array.
int64_t displaySetupChooser::KindOfBox(int index) {
  constexpr int64_t kinds[3] = {DisplayTypeDefaults::kMonitorLCD, DisplayTypeDefaults::kMonitorLaptop,
                                DisplayTypeDefaults::kMonitorProjector};
  return index >= 0 && index < 3 ? kinds[index] : DisplayTypeDefaults::kMonitorUnknown;
}

// --- handlers -----------------------------------------------------------------------------------

void displaySetupChooser::menuDisplay_Opening() { loadDisplayNames(); }

// loadDisplayNames ends in initValues, so this refreshes the make, model and type boxes along with
// the pop-up.
void displaySetupChooser::Event_Update() {
  loadDisplayNames();
  OmbrixContainer::Event_Update();
}

void displaySetupChooser::menuDisplay_SelectionChanged() {
  // The pop-up has already moved to the chosen entry at this point, while Globals::gGamma is still
  // the old display. The paths below either bring gGamma up to the entry or put the entry back
  // with resetMenu.
  const plugins::Lumtra chosen = DisplayMenuItem::TagOf(menuDisplay_->SelectedItem());
  if (chosen.IsNil()) return;
  // Without a tracker this is nil, and as chosen is not nil here, the comparison with first then
  // fails.
  const plugins::Lumtra first =
      Globals::gGammaTracker.IsNil() ? plugins::Lumtra() : Globals::gGammaTracker.GetGammaObject(0);
  newGamma = chosen;
  if (chosen == Globals::gGamma || chosen == first) {
    updateGamma();
    placeWindowOnCurrentDisplay();
    return;
  }

  // The raw pointers to the content and the sheet are taken before ownership moves on. Moving a
  // unique_ptr leaves the object where it is, so the handlers can go on using them.
  auto content = std::make_unique<modalDisplayChange>(newGamma);
  modalDisplayChange* question = content.get();
  question->onOnAction = [this, question](const fw::JSONItem& result) { onSwitchDisplay(*question, result); };
  auto sheet = std::make_unique<OmbrixModal>(std::move(content));
  OmbrixModal* made = sheet.get();
  sheet->onHidden = [this, made] { onSwitchDisplayHidden(*made); };
  modalSwitch = OmbrixModal::ShowIn(std::move(sheet), TrueWindow());
  if (modalSwitch) {
    question->SetFocus();
  } else {
    // No window to ask in: the current display stays, and so does its entry.
    resetMenu();
  }
}

// Takes the answer of the switch sheet. resetMenu comes after updateGamma because it selects the
// entry of Globals::gGamma: the new display after OK, the old one after Cancel.
void displaySetupChooser::onSwitchDisplay(OmbrixModalContainer& content, const fw::JSONItem& result) {
  // A display unplugged while the question was open is not taken: the
  // answer then counts as Cancel.
  if (result.Lookup("action", fw::Variant(false)).BooleanValue() && isAvailable(newGamma)) updateGamma();
  resetMenu();
  // The member is cleared before Close, so code that runs during the closing finds no open sheet
  // in it.
  OmbrixModal* sheet = std::exchange(modalSwitch, nullptr);
  // Dropping the handler ends the closure this call came through; nothing
  // of it is used afterwards.
  content.onOnAction = nullptr;
  if (sheet) sheet->Close();
}

// Runs after either answer, once the sheet is gone. After Cancel the current display is unchanged,
// so the window is placed on that one.
void displaySetupChooser::onSwitchDisplayHidden(OmbrixModal&) {
  placeWindowOnCurrentDisplay();
  RaiseChanged();
}

void displaySetupChooser::editLink_Pressed() {
  // The sheet offers its own prompt and text for what is not known.
  fw::JSONItem data;
  data.SetValue("make", fw::Variant(KnownOrEmpty(valueMake_->Text())));
  data.SetValue("model", fw::Variant(KnownOrEmpty(valueModel_->Text())));
  auto content = std::make_unique<modalDisplayEdit>(data);
  modalDisplayEdit* edit = content.get();
  // The handler is set before the sheet is shown, so no answer can come without a receiver.
  edit->onOnAction = [this, edit](const fw::JSONItem& result) { onAction(*edit, result); };
  modalControl = OmbrixModal::ShowIn(std::make_unique<OmbrixModal>(std::move(content)), TrueWindow());
  if (modalControl) edit->SetFocus();
}

void displaySetupChooser::onAction(OmbrixModalContainer& content, const fw::JSONItem& result) {
  // A result without "action" counts as Cancel.
  if (result.Lookup("action", fw::Variant(false)).BooleanValue()) {
    // The name is stored as it was typed. Make and model go through KnownOrEmpty, so the
    // placeholder for an unknown value is never written to the record as if it were a real one.
    DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", result.Lookup("name", fw::Variant("")).StringValue());
    const std::string make = result.Lookup("make", fw::Variant("")).StringValue();
    const std::string model = result.Lookup("model", fw::Variant("")).StringValue();
    valueMake_->SetText(make);
    valueModel_->SetText(model);
    DisplayInfo::SetMakeModel(Globals::gGamma, KnownOrEmpty(make), KnownOrEmpty(model));
  }
  OmbrixModal* sheet = std::exchange(modalControl, nullptr);
  content.onOnAction = nullptr;
  if (sheet) sheet->Close();
  // Has to follow the writes above: it reads the names back from the records, and initValues at
  // its end reads make and model again.
  loadDisplayNames();
  RaiseChanged();
}

// Checking one radio box unchecks another, and that box reports a change too. Its value is false
// by then, so the box that became checked is the one that acts.
void displaySetupChooser::optionType_ValueChanged(int index) {
  if (!optionType(index).Value()) return;
  const int64_t kind = KindOfBox(index);
  // oldMonitorType is the kind initValues last read or this handler last set. Without this test,
  // choosing the same kind again would reset the display to the defaults.
  if (kind == oldMonitorType) return;
  Globals::gGamma.SetMonitorType(kind);
  SetDefaults();
  oldMonitorType = kind;
  RaiseChanged();
}

// --- methods ------------------------------------------------------------------------------------

void displaySetupChooser::updateGamma() {
  // The global and the tracker must name the same display, so both are set before anything below
  // reads the current one.
  Globals::gGamma = newGamma;
  Globals::gGammaTracker.SetCurrentGammaObject(newGamma);
  // The classic information, curves and edit-target-curves windows that are
  // open show the new current display.
  CurveWindows::RefreshOpen();
  {
    // All three boxes are locked, as checking one can change the others. For a display of unknown
    // kind initValues checks the LCD box; unlocked, that box's handler would see a kind other than
    // oldMonitorType and apply the defaults.
    ScopedLockUpdate<OmbrixOptionBox> lock0(*optionType_[0]), lock1(*optionType_[1]), lock2(*optionType_[2]);
    initValues();
  }
  RaiseChanged();
  resetMenu();
}

// Selects the entry of the current display, under a lock so that it does not count as a choice by
// the user. If no entry carries that display, the selection stays as it is.
void displaySetupChooser::resetMenu() {
  for (int i = 0; i <= menuDisplay_->LastItemIndex(); ++i) {
    const auto item = menuDisplay_->ItemAt(i);
    const plugins::Lumtra display = DisplayMenuItem::TagOf(item);
    if (display.IsNil() || !(display == Globals::gGamma)) continue;
    ScopedLockUpdate<OmbrixPopupMenu> lock(*menuDisplay_);
    menuDisplay_->SetSelectedItem(item);
    return;
  }
}

// Reads from the labels, not from the record. A label that shows the unknown text is saved as "".
void displaySetupChooser::saveMakeModel() {
  DisplayInfo::SetMakeModel(Globals::gGamma, KnownOrEmpty(valueMake_->Text()), KnownOrEmpty(valueModel_->Text()));
}

void displaySetupChooser::SetDefaults() { DisplayTypeDefaults::SetDefaults(Globals::gGamma); }

// Does nothing while the panel is in no window or no display is current.
void displaySetupChooser::placeWindowOnCurrentDisplay() {
  fw::Window* window = TrueWindow();
  if (!window || Globals::gGamma.IsNil()) return;
  Utils::PositionDesktopWindowOnThisDevice(window, Globals::gGamma.GetMonitorHandle(), kCentred);
}

// A display must pass two tests: the tracker still lists it, and its monitor handle is among the
// active displays. An unplugged display may still have its entry in the tracker, and it is the
// second test that turns it down.
bool displaySetupChooser::isAvailable(const plugins::Lumtra& display) {
  if (display.IsNil() || Globals::gGammaTracker.IsNil()) return false;
  bool listed = false;
  for (plugins::Lumtra d = Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil() && !listed;
       d = Globals::gGammaTracker.GetNextGammaObject(d))
    listed = d == display;
  if (!listed) return false;
  const uint32_t id = display.GetMonitorHandle();
  for (const displays::DisplayInfo& active : displays::ActiveDisplays())
    if (active.id == id) return true;
  return false;
}
