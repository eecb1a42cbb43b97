// displaySetupControls, the third panel of the display-setup stage: which
// adjustment controls the current display (Globals::gGamma) offers in its
// own menu, as four check boxes: Brightness (on LCD and laptop displays the
// backlight), Kelvin (colour-temperature presets), RGB Sliders and None of
// the above.
//
// A change of a box outside a refresh is noted in the panel's data (the
// stage's "controls" sub-object: "brightness", "kelvin", "rgb", "none"),
// copied into the display object's capabilities and its record, whose file
// is written at once, and told through Changed. Checking None unchecks the
// three others; checking one of them unchecks None. Checking RGB Sliders
// opens the RGB controls warning unless the user has turned it off.
//
// A refresh (Update) sets the three capability boxes from the display
// object under their locks and writes nothing, except that it clears the
// object's RGB capability in memory while the RGB box is not offered (the
// preference "showRGBSliders" off, or a projector).
#pragma once

#include "fw/json.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/modal.h"
#include "toolkit/option_box.h"

class displaySetupControls : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 396, kHeight = 461;
  // The main preference file's switch of the RGB box.
  static constexpr const char* kShowRGBSlidersKey = "showRGBSliders";
  // The data members of the four boxes.
  static constexpr const char* kBrightnessKey = "brightness";
  static constexpr const char* kKelvinKey = "kelvin";
  static constexpr const char* kRGBKey = "rgb";
  static constexpr const char* kNoneKey = "none";

  displaySetupControls();
  ~displaySetupControls() override;

  TavrelUI::OmbrixHeaderSmall& header() const { return *header_; }
  TavrelUI::OmbrixLabelContent& description() const { return *description_; }
  TavrelUI::OmbrixOptionBox& optionBrightness() const { return *optionBrightness_; }
  TavrelUI::OmbrixOptionBox& optionKelvin() const { return *optionKelvin_; }
  TavrelUI::OmbrixOptionBox& optionRGB() const { return *optionRGB_; }
  TavrelUI::OmbrixOptionBox& optionNone() const { return *optionNone_; }

  // The panel's data: a new empty object at first, then the stage's
  // "controls" sub-object. Kept by reference; only written.
  fw::JSONItem data() const { return mdata; }
  void SetData(const fw::JSONItem& data) { mdata = data; }

  // The RGB controls warning while it is up; none otherwise.
  TavrelUI::OmbrixModal* modalControlLCDWarning = nullptr;

  // Copies the boxes into the display object's capabilities, fills its
  // record from the object, writes the record file and raises Changed.
  void updateValues();

  // --- handlers -----------------------------------------------------------------------
  void optionBrightness_ValueChanged();
  void optionKelvin_ValueChanged();
  void optionRGB_ValueChanged();
  void optionNone_ValueChanged();
  // The warning's answer: its sheet is closed.
  void onLCDWarningAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result);

 protected:
  // Sets the boxes from the display object (no box raises ValueChanged).
  void Event_Update() override;

 private:
  // Brightness, Kelvin and RGB Sliders: None off when checked, the member,
  // then updateValues.
  void capabilityChanged(TavrelUI::OmbrixOptionBox& box, const char* key);
  void openLCDWarning();
  // LCD and laptop displays report their brightness control as backlight.
  static bool brightnessIsBacklight();

  TavrelUI::OmbrixHeaderSmall* header_ = nullptr;
  TavrelUI::OmbrixLabelContent* description_ = nullptr;
  TavrelUI::OmbrixOptionBox* optionBrightness_ = nullptr;
  TavrelUI::OmbrixOptionBox* optionKelvin_ = nullptr;
  TavrelUI::OmbrixOptionBox* optionRGB_ = nullptr;
  TavrelUI::OmbrixOptionBox* optionNone_ = nullptr;
  fw::JSONItem mdata;
};
