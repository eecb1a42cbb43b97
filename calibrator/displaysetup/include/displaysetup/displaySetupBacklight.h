// displaySetupBacklight, the second panel of the display-setup stage: the
// backlight technology of the current display (Globals::gGamma) chosen in a
// radio accordion of five kinds, Wide LED, Standard LED, General, GB LED and
// High Brightness, in that order.
//
// Once the accordion has opened, every selection (a click or a refresh) is
// stored three ways: the kind's backlight code under "Backlight" in the
// display record, whose file is written at once; the application's current
// code (m_displayType); and the item's position under "backlight" in the
// panel's data, a sub-object of the stages' flow data. The selection the
// opening makes stores nothing. The panel never raises Changed and sets no
// property of the display object.
//
// Backlight codes: -1 not stated, 0 General, 1 Standard LED, 2 Wide LED,
// 3 GB LED, 4 High Brightness, 5 OLED / QD-OLED, 6 Mini-LED. Codes this
// panel has no item for show as Wide LED.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fw/json.h"
#include "mainwindow/MainWindowShell.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "ui/radio_accordion.h"

class displaySetupBacklight : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 396, kHeight = 461;
  // The display record's key of the backlight code, and the data member of
  // the selected position.
  static constexpr const char* kRecordKey = "Backlight";
  static constexpr const char* kDataKey = "backlight";
  static constexpr int kItemCount = 5;

  // One item's texts: title, subtitle and description.
  struct ItemTexts {
    std::string title, subtitle, description;
  };

  displaySetupBacklight();

  TavrelUI::OmbrixHeaderSmall& header() const { return *header_; }
  TavrelUI::OmbrixRadioAccordion& accordionSelector() const { return *accordionSelector_; }

  // The panel's data: a new empty object at first, then the stage's
  // "backlight" sub-object. Kept by reference; a set does nothing else.
  fw::JSONItem data() const { return mdata; }
  void SetData(const fw::JSONItem& data) { mdata = data; }

  // Set once the accordion's items have been built; never reset.
  bool mHasOpened = false;

  // Backlight code → item position, and back, through the application's
  // list positions. Codes with no item (5, 6, -1, any other) give the Wide
  // LED position; positions of no item give code 2.
  int64_t firmwareIndexToItemIndex(int64_t code) const;
  int64_t itemIndexToFirmwareIndex(int64_t position) const;

  // Makes the High Brightness item enabled and clears its detail text.
  void EnableHighBrightnessSetting();

  // The five items' texts from the three localised line lists: titles one a
  // line, subtitles and descriptions on every second line (an empty line
  // between entries). A list with fewer lines leaves the missing texts
  // empty.
  static std::vector<ItemTexts> ItemTextsFromLists(const std::string& titles, const std::string& subtitles,
                                                   const std::string& descriptions);
  // The backlight code in a record text: its leading number truncated
  // toward zero ("3x" gives 3); 0 for an empty text or one that does not
  // begin with a number.
  static int64_t CodeFromText(const std::string& text);

  // Builds the five items and selects the stored one (the accordion's
  // opening runs it once).
  void DoBuildDIsplayTypeList();

  // --- handlers -----------------------------------------------------------------------
  void accordionSelector_Opening();
  void accordionSelector_SelectionChanged();

 protected:
  // Re-reads the stored code and selects its item.
  void Event_Update() override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  // The application's backlight numbers, or the panel's own where no shell
  // keeps them (a tool's window).
  MainWindowShell::BacklightNumbers numbers() const;
  // The code stored in the current display's record ("-1" when none).
  static int64_t storedCode();
  void selectPosition(int64_t position);

  TavrelUI::OmbrixHeaderSmall* header_ = nullptr;
  TavrelUI::OmbrixRadioAccordion* accordionSelector_ = nullptr;
  fw::JSONItem mdata;
  // Stand-ins for the application's numbers, used without a shell.
  mutable int64_t ownNumbers_[7] = {0, 1, 2, 3, 4, 2, 2};
};
