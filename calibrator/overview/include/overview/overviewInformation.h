// The results overview's table panel, 401 × 449: for the display chosen in
// its pop-up, black and white luminance before, as targeted and after
// calibration, the white point, the primaries, ΔE of white and 50 % grey
// against the target, and gamma with its fit error; and the print button
// ("Print Report"), whose press raises PrintPressed for the stage that prints.
//
// The 49 controls come from one table (Controls()) in their order of
// creation. Like controls form control sets, each member an instance of a
// small class named after its set. A cell whose value is missing or was
// never measured shows "na" (or an empty text, or "Do Not Adjust").
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/types.h"
#include "globals/PluginClasses.h"
#include "toolkit/containers.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/labels.h"
#include "toolkit/separator.h"
#include "ui/popup_menu.h"

class overviewInformation : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 401, kHeight = 449;

  // --- the control sets' member classes ----------------------------------------------
  // The constructor with an index makes that member; the one without gives
  // member 0's text and settings.
  class sectionHeader : public TavrelUI::OmbrixHeaderControl {
   public:
    sectionHeader();
    explicit sectionHeader(int index);
  };
  class columnHeader : public TavrelUI::OmbrixLabelContentSmall {
   public:
    columnHeader();
    explicit columnHeader(int index);
  };
  class rowHeader : public TavrelUI::OmbrixLabelContentSmall {
   public:
    rowHeader();
    explicit rowHeader(int index);
  };
  // The nine value sets share their behaviour: bold, right-aligned, "0.370".
  template <int Set>
  class valueCell : public TavrelUI::OmbrixLabelContentSmall {
   public:
    valueCell() : valueCell(0) {}
    explicit valueCell(int index) {
      SetIndex(index);
      SetText("0.370");
      SetTextColor(fw::ColorFromHex(0x000000));
      SetBold(true);
      SetAlignment(fw::TextAlignment::Right);
    }
  };
  using valueBrightnessUncalibrated = valueCell<0>;
  using valueBrightnessTarget = valueCell<1>;
  using valueBrightnessCalibrated = valueCell<2>;
  using valueWhitePointUncalibrated = valueCell<3>;
  using valueWhitePointTarget = valueCell<4>;
  using valueWhitePointCalibrated = valueCell<5>;
  using valuePrimariesUncalibrated = valueCell<6>;
  using valuePrimariesTarget = valueCell<7>;
  using valuePrimariesCalibrated = valueCell<8>;
  class separatorHorizontal : public TavrelUI::OmbrixSeparator {
   public:
    separatorHorizontal();
    explicit separatorHorizontal(int index);
  };

  // --- the control table -------------------------------------------------------------
  enum class Kind {
    kHeaderSmall, kPopup, kSectionHeader, kColumnHeader, kRowHeader, kValue, kSingleValue, kSeparator, kButton
  };
  struct Control {
    const char* name;
    int index;  // -1 for a single control
    Kind kind;
    int left, top, width, height;
    std::string (*text)(std::string_view language);  // a getter's text, else fixed
    const char* fixedText;
    bool bold, right;
    int tabIndex;
    int valueSet;  // 0 … 8 for the members of the value sets
  };
  static constexpr size_t kControls = 49;
  static const std::vector<Control>& Controls();

  overviewInformation();

  // --- accessors ---------------------------------------------------------------------
  TavrelUI::OmbrixHeaderSmall& header() const;
  TavrelUI::OmbrixPopupMenu& menuDisplay() const;
  TavrelUI::OmbrixHeaderControl& sectionHeaderAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& columnHeaderAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& rowHeaderAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& valueBrightnessUncalibratedAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& valueBrightnessTargetAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& valueBrightnessCalibratedAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& valueWhitePointUncalibratedAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& valueWhitePointTargetAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& valueWhitePointCalibratedAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& valuePrimariesUncalibratedAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& valuePrimariesTargetAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& valuePrimariesCalibratedAt(int index) const;
  TavrelUI::OmbrixSeparator& separatorHorizontalAt(int index) const;
  TavrelUI::OmbrixLabelContentSmall& valueDeltaEWhitePoint() const;
  TavrelUI::OmbrixLabelContentSmall& valueDeltaEGray() const;
  TavrelUI::OmbrixLabelContentSmall& valueGammaUncalibrated() const;
  TavrelUI::OmbrixLabelContentSmall& valueGammaTarget() const;
  TavrelUI::OmbrixLabelContentSmall& valueGammaCalibrated() const;
  TavrelUI::OmbrixButtonWithIcon& buttonPrint() const;
  // The control of the table's name and index (-1: single); nullptr if none.
  fw::Control* ControlNamed(const std::string& name, int index) const;

  // --- data --------------------------------------------------------------------------
  // Refills the pop-up with the displays by their user names, the display
  // being worked on selected (case ignored, a later match wins); raises no
  // SelectionChanged.
  void reloadDisplays();
  // Writes every value cell from the display chosen in the pop-up (else the
  // tracker's current one).
  void reloadData();

  // The print button was pressed.
  std::function<void(overviewInformation& sender)> onPrintPressed;
  // The colour difference the two ΔE cells show (ColorSpaces::CalculateDeltaE,
  // which shows its own failure and answers -1); a test may put a failing one.
  std::function<double(Types::xyYColor, Types::xyYColor, const XYZColor&)> calculateDeltaE;

 protected:
  void Event_Opening() override;
  void Event_Update() override;

 private:
  void Layout();
  void CreateControls();
  void menuDisplay_SelectionChanged();
  void buttonPrint_Pressed();
  // The display the cells are for: the selected item's, while the display
  // list still holds it, else the tracker's current display.
  plugins::Lumtra chosenDisplay() const;

  TavrelUI::OmbrixPopupMenu* menuDisplay_ = nullptr;
  TavrelUI::OmbrixButtonWithIcon* buttonPrint_ = nullptr;
  // The display object behind each pop-up item (an item's Tag is its index
  // here), refilled by every reloadDisplays.
  std::vector<plugins::Lumtra> displays_;
};
