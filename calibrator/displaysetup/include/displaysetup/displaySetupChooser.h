// displaySetupChooser, the first panel of the display-setup stage: the
// display to calibrate chosen from a pop-up of every display of the display
// list (asking first, in the display-switch sheet, unless it is the current
// or the first display), its manufacturer and model with an edit link to
// the display edit sheet, and its kind (Desktop, All-in-one/Laptop,
// Projector), which gives the display object the defaults of that kind.
//
// The panel keeps nothing of its own but the display about to become
// current, the two sheets while they are open and the kind last applied:
// what it shows lives in Globals::gGamma and the display record bound to
// it. Each change is told to the stage through Changed: once for a choice
// that needs no confirmation, a cancelled switch, an edit or a new kind;
// twice for a confirmed switch (when the display becomes current, and when
// the sheet has gone and the window has moved onto it).
//
// Names that come from EDID, the system or the records pass through
// DisplayNaming::WithoutControlCharacters before they are shown or stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/json.h"
#include "globals/PluginClasses.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/link.h"
#include "toolkit/modal.h"
#include "toolkit/option_box.h"
#include "ui/popup_menu.h"

// An entry of the display pop-up: the display's user name as its text and
// its display object as its tag. The toolkit's tags hold plain values only,
// so the object is the entry's own member; an entry without one (a
// separator, or one made elsewhere) has no tag.
class DisplayMenuItem : public TavrelUI::OmbrixPopupMenuItem {
 public:
  DisplayMenuItem(const std::string& text, const plugins::Lumtra& display)
      : OmbrixPopupMenuItem(text), display_(display) {}
  const plugins::Lumtra& Display() const { return display_; }

  // The display object an entry stands for; nil for none.
  static plugins::Lumtra TagOf(const std::shared_ptr<TavrelUI::OmbrixPopupMenuItem>& item);

 private:
  plugins::Lumtra display_;
};

class displaySetupChooser : public TavrelUI::OmbrixContainer {
 public:
  // The size of each panel of the display-setup stage.
  static constexpr int kWidth = 396, kHeight = 461;
  // The group of the three type boxes; a fixed text, not localised.
  static constexpr const char* kTypeGroup = "DisplayType";

  // A member of the control set of type boxes, made with its index.
  class optionTypeBox : public TavrelUI::OmbrixOptionBox {
   public:
    explicit optionTypeBox(int index) { SetIndex(index); }
  };

  displaySetupChooser();
  ~displaySetupChooser() override;

  // The controls, top to bottom.
  TavrelUI::OmbrixHeaderSmall& header() const { return *header_; }
  TavrelUI::OmbrixPopupMenu& menuDisplay() const { return *menuDisplay_; }
  TavrelUI::OmbrixLabelContent& headerInfo() const { return *headerInfo_; }
  TavrelUI::OmbrixLink& editLink() const { return *editLink_; }
  TavrelUI::OmbrixLabelName& labelMake() const { return *labelMake_; }
  TavrelUI::OmbrixLabelValue& valueMake() const { return *valueMake_; }
  TavrelUI::OmbrixLabelName& labelModel() const { return *labelModel_; }
  TavrelUI::OmbrixLabelValue& valueModel() const { return *valueModel_; }
  TavrelUI::OmbrixLabelContent& headerType() const { return *headerType_; }
  // Box 0 "Desktop", 1 "All-in-one/Laptop", 2 "Projector".
  optionTypeBox& optionType(int index) const { return *optionType_[index]; }

  // The monitor kind a type box stands for: 0, 3 and 2.
  static int64_t KindOfBox(int index);
  // A make or model as the record keeps it: empty for a blank one and for
  // the text shown in place of an unknown one (in the running language or
  // in English, as earlier runs stored it), so that a later look-up still
  // fills it.
  static std::string KnownOrEmpty(const std::string& text);

  // --- properties ---------------------------------------------------------------------
  // The display about to become current (none at first; kept after use).
  plugins::Lumtra newGamma;
  // The sheets while they are open.
  TavrelUI::OmbrixModal* modalSwitch = nullptr;
  TavrelUI::OmbrixModal* modalControl = nullptr;
  // The kind last applied through the boxes or found by initValues.
  int64_t oldMonitorType = -1;

  // --- handlers -----------------------------------------------------------------------
  void menuDisplay_SelectionChanged();
  void menuDisplay_Opening();
  void editLink_Pressed();
  void optionType_ValueChanged(int index);
  // The answer of the display-switch sheet, and the sheet gone.
  void onSwitchDisplay(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);
  void onSwitchDisplayHidden(TavrelUI::OmbrixModal& sheet);
  // The answer of the display edit sheet.
  void onAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);

  // --- methods ------------------------------------------------------------------------
  // Makes newGamma the current display (gGamma and the display list),
  // redraws the open classic windows, shows the display under the boxes'
  // lock, raises Changed and selects its entry again.
  void updateGamma();
  // Selects, without SelectionChanged, the first entry whose tag is gGamma.
  void resetMenu();
  // Stores the shown manufacturer and model as the current display's (an
  // unknown one as empty).
  void saveMakeModel();
  // The defaults of gGamma's monitor kind.
  void SetDefaults();
  // Refills the pop-up from the display list (repairing built-in and generic
  // names in the records), selects the current display's entry without
  // SelectionChanged, then runs initValues.
  void loadDisplayNames();
  // Shows the current display's manufacturer and model (record, then the
  // screen lookup, then the make-and-model list, then the display's own
  // name; a record value that stands for an unknown one counts as empty),
  // stores them, sets the Apple mark, oldMonitorType and the type box of
  // its kind.
  void initValues();

 protected:
  void Event_Update() override;

 private:
  // Moves the window that holds the panel onto gGamma's display.
  void placeWindowOnCurrentDisplay();
  // Whether the display is still one of the display list and attached.
  static bool isAvailable(const plugins::Lumtra& display);

  TavrelUI::OmbrixHeaderSmall* header_ = nullptr;
  TavrelUI::OmbrixPopupMenu* menuDisplay_ = nullptr;
  TavrelUI::OmbrixLabelContent* headerInfo_ = nullptr;
  TavrelUI::OmbrixLink* editLink_ = nullptr;
  TavrelUI::OmbrixLabelName* labelMake_ = nullptr;
  TavrelUI::OmbrixLabelValue* valueMake_ = nullptr;
  TavrelUI::OmbrixLabelName* labelModel_ = nullptr;
  TavrelUI::OmbrixLabelValue* valueModel_ = nullptr;
  TavrelUI::OmbrixLabelContent* headerType_ = nullptr;
  optionTypeBox* optionType_[3] = {};
};
