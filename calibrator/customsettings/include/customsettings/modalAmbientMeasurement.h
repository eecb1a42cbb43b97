// modalAmbientMeasurement: the content of the modal sheet that measures the
// room light with the colorimeter's ambient-light sensor. Page 1 asks for
// the colorimeter on the desk; the first Next measures and, on success,
// shows page 2 with the level, its description and the recommended
// brightness and white point, and the choice between keeping the chosen
// settings and accepting the recommendation (selected at first). The next
// Next applies the choice to gGamma, tells the menu-bar utility the room
// light (not for a projector) and hands over the room-light result record
// (customsettings/RoomLightRecord.h) with all five keys; Cancel hands over
// {"action": false} on either page.
//
// While a measurement runs both buttons are disabled and a press of either,
// from the keyboard too, does nothing; a measurement whose sheet or window
// was closed during its pause ends without touching the sheet.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/icon.h"
#include "toolkit/labels.h"
#include "toolkit/option_box.h"


class modalAmbientMeasurement : public TavrelUI::OmbrixModalContainer {
 public:
  // The class of the set rowHeader, the names of the recommended target's
  // rows: member 2 the brightness, member 1 the white point.
  class rowHeader : public TavrelUI::OmbrixLabelName {
   public:
    explicit rowHeader(int64_t index) { SetIndex(static_cast<int>(index)); }
  };

  static constexpr int kWidth = 674, kHeight = 560;
  static constexpr int kLevels = 5;
  // The pause between the discarded first reading and the one used, ticks.
  static constexpr int64_t kSettleTicks = 8;

  modalAmbientMeasurement();

  // The level of a reading of `lux` on a display of monitor kind
  // `monitorType` (1 CRT): the first level whose bound is at least the
  // reading, level 4 above the last bound.
  int levelFor(double lux, int64_t monitorType) const;
  // The level's name and description (index 0 to 4).
  static std::string GetStr5555(int level);
  static std::string GetStr5566(int level);

  // One measurement: the colorimeter made ready, a discarded reading, the
  // pause, the reading used, stored on gGamma and classified. True on
  // success.
  bool Perform();

  void buttonOK_Pressed();
  void buttonCancel_Pressed();

  std::array<int, kLevels> mLevelLCD{}, mLevelCRT{}, gWpRecc{}, gWlRecc{};
  int gAmbientIndex = 0;
  std::string gAmbientText;
  int64_t gWhitePointRecommendation = 0;
  int64_t gWhiteLevelRecommendation = 0;
  bool hasMeasured = false;
  bool result = false;

  TavrelUI::OmbrixHeaderSmall* header = nullptr;
  TavrelUI::OmbrixContainer* canvasPlaceSensor = nullptr;
  TavrelUI::OmbrixLabelContent* labelPlaceSensor = nullptr;
  TavrelUI::OmbrixIcon* imageTavrel = nullptr;
  TavrelUI::OmbrixContainer* canvasValues = nullptr;
  TavrelUI::OmbrixLabelContent* valueLevel = nullptr;
  TavrelUI::OmbrixLabelContent* valueDescription = nullptr;
  TavrelUI::OmbrixLabelName* labelTarget = nullptr;
  rowHeader* rowHeaders[3] = {nullptr, nullptr, nullptr};
  TavrelUI::OmbrixLabelValue* valueBrightness = nullptr;
  TavrelUI::OmbrixLabelValue* valueWhitePoint = nullptr;
  TavrelUI::OmbrixOptionBox* optionDiscard = nullptr;
  TavrelUI::OmbrixOptionBox* optionAccept = nullptr;
  TavrelUI::OmbrixButton* buttonCancel = nullptr;
  TavrelUI::OmbrixButton* buttonOK = nullptr;

  // A measurement is running (its pause lets events through).
  bool Measuring() const { return measuring_; }

 protected:
  void Event_Shown() override;
  void Event_EnterKeyPressed() override;
  void Event_EscapeKeyPressed() override;

 private:
  void measure();
  void finish();
  bool measuring_ = false;
  // Set when the sheet was found closed after the pause: nothing more of it
  // is touched.
  bool abandoned_ = false;
};
