// modalLuxandraMeter: the content of the modal sheet in which the user types
// the room light read from a hand-held light meter, three times at three
// places (the entry page serves each reading with its own picture and
// instruction; Next is enabled exactly for 1 ... 5000 lux). The readings are
// weighted into one value L = 0.2·r1 + 0.3·r2 + 0.5·r3, whose level, its
// description and the recommended brightness the results page shows with
// the choice between keeping the chosen settings and accepting the
// recommendation. Next there writes an accepted brightness into gGamma (the
// white point stays), tells the menu-bar utility unless this display's room
// light setting is the light meter's own or the display is a projector, and
// hands over the room-light result record (customsettings/RoomLightRecord.h)
// with "success" true and the two recommendations. Cancel, at any reading,
// hands over {"action": false}.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/icon.h"
#include "toolkit/labels.h"
#include "toolkit/option_box.h"
#include "toolkit/text_input.h"


class modalLuxandraMeter : public TavrelUI::OmbrixModalContainer {
 public:
  // The class of the set rowHeader, the names of the recommended target's
  // rows: member 2 the brightness, member 1 the white point.
  class rowHeader : public TavrelUI::OmbrixLabelName {
   public:
    explicit rowHeader(int64_t index) { SetIndex(static_cast<int>(index)); }
  };

  static constexpr int kWidth = 790, kHeight = 600;
  static constexpr int kLevels = 8;
  static constexpr double kLowestReading = 1, kHighestReading = 5000;
  // The room-light setting under which the main window opens this sheet.
  static constexpr int64_t kLightMeterRoomLight = 3;

  modalLuxandraMeter();

  // The three readings have been taken.
  bool FinishedAll() const { return hasMeasured1 && hasMeasured2 && hasMeasured3; }
  // The description of the level `value` falls in; `level` becomes the level
  // index (6 for the two top descriptions) and the two recommendations are
  // set.
  std::string GetStrLXM(double value, int& level);
  // The level's name, 0 to 6; any other index names level 6.
  static std::string GetStr5556(int level);
  // The weighted room light of three readings.
  static double WeightedValue(double first, double second, double third);

  void valueField_TextChanged();
  void valueField_EnterKeyPressed();
  void valueField_EscapeKeyPressed();
  void buttonOK_Pressed();
  void buttonCancel_Pressed();

  bool hasMeasured1 = false, hasMeasured2 = false, hasMeasured3 = false;
  double mValue1 = 0, mValue2 = 0, mValue3 = 0;
  std::array<int, kLevels> mLevelLCD{}, gWlRecc{}, gWpRecc{};
  int64_t gWhiteLevelRecommendationLXM = 0;
  int64_t gWhitePointRecommendationLXM = 0;
  bool result = false;

  TavrelUI::OmbrixHeaderSmall* header = nullptr;
  TavrelUI::OmbrixLabelContent* labelPlaceSensor = nullptr;
  TavrelUI::OmbrixContainer* canvasPlaceSensor = nullptr;
  TavrelUI::OmbrixIcon* imageLXM = nullptr;
  TavrelUI::OmbrixLabelValue* luxLabel = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueField = nullptr;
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

 protected:
  void Event_Shown() override;
  void Event_EnterKeyPressed() override;
  void Event_EscapeKeyPressed() override;

 private:
  double typedValue() const;
  void nextReading(double& store, bool& taken, const fw::Picture& picture, const std::string& instruction);
  void showResults();
  void finish();
};
