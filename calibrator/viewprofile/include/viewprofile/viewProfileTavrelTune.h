// The tune tab: four sliders with their fields (white-point temperature and
// tint, gamma, brightness) that rebuild the display's lookup table live, and
// the Save and Reset buttons. Its state and arithmetic are the model's
// (viewProfileTuneModel); the tab mirrors the model's positions in its
// sliders, writes the fields from them and shows the save's messages.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "globals/PluginClasses.h"
#include "toolkit/containers.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/labels.h"
#include "toolkit/separator.h"
#include "toolkit/slider.h"
#include "toolkit/text_input.h"
#include "viewprofile/viewProfileTuneModel.h"

class viewProfileTavrelTune : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 465, kHeight = 422;
  using Index = viewProfileTuneModel::Index;

  // The class of the separator lines' set. The accessor of the same name
  // hides it inside the tab, where it is named `class sectionSeparator`. A
  // line made without an index is member 0; the tab's Add registers it
  // under the set's name.
  class sectionSeparator : public TavrelUI::OmbrixSeparator {
   public:
    explicit sectionSeparator(int64_t index) { SetIndex(static_cast<int>(index)); }
    sectionSeparator() : sectionSeparator(0) {}
  };

  explicit viewProfileTavrelTune(
      std::function<std::unique_ptr<TuneDisplay>()> factory = MakeTavrelTuneDisplay);

  // True when the tuning shown differs from the one last loaded, saved or
  // reset (the parked one in the uncalibrated view).
  bool isDirty() const { return model_.isDirty(); }
  void OnHidden() {}
  void Reset() { OnResetButton(); }
  bool Save() { return OnSaveButton(); }
  void Update() { model_.Update(); }
  plugins::Lumtra GammaObject() { return model_.GammaObject(); }
  void SetGammaObject(const plugins::Lumtra& display) { model_.SetGammaObject(display); }
  bool ShowCalibrated() const { return model_.ShowCalibrated(); }
  void SetShowCalibrated(bool calibrated) { model_.SetShowCalibrated(calibrated); }
  bool canModify() const { return model_.canModify(); }
  void SetCanModify(bool on) { model_.SetCanModify(on); }

  // The Save button: True when the tuning was written into the profile.
  // "Adjustments Saved" after a save, the error window after a failure.
  bool OnSaveButton();
  // The Reset button: neutral tuning, the profile's tuning removed.
  void OnResetButton();

  const viewProfileTuneModel& model() const { return model_; }
  // By the model's index: 0 brightness, 1 gamma, 2 temperature, 3 tint.
  TavrelUI::OmbrixSlider& slider(int index) const { return *m_Slider[static_cast<size_t>(index)]; }
  TavrelUI::OmbrixTextInputSingleLine& field(int index) const { return *fields_[static_cast<size_t>(index)]; }
  class sectionSeparator& sectionSeparator(int index) const { return *sectionSeparator_[static_cast<size_t>(index)]; }
  TavrelUI::OmbrixButtonWithIcon& buttonSave() const { return *buttonSave_; }
  TavrelUI::OmbrixButtonWithIcon& buttonReset() const { return *buttonReset_; }

 protected:
  void Event_Opening() override;

 private:
  // The controls' handlers. A slider's opening appends its track's colour
  // stops; a value change applies it; a double press returns the slider to
  // its position at the last load, save or reset; a field's edit moves its
  // slider and its losing the focus rewrites it from the slider.
  void brightnessSlider_Opening();
  void gammaSlider_Opening();
  void whitePointTemperatureSlider_Opening();
  void whitePointColorSlider_Opening();
  void brightnessSlider_ValueChanged();
  void gammaSlider_ValueChanged();
  void whitePointTemperatureSlider_ValueChanged();
  void whitePointColorSlider_ValueChanged();
  void brightnessSlider_DoublePressed(int x, int y);
  void gammaSlider_DoublePressed(int x, int y);
  void whitePointTemperatureSlider_DoublePressed(int x, int y);
  void whitePointColorSlider_DoublePressed(int x, int y);
  void brightnessField_TextChanged();
  void gammaField_TextChanged();
  void whitePointTemperatureField_TextChanged();
  void whitePointColorField_TextChanged();
  void brightnessField_FocusLost();
  void gammaField_FocusLost();
  void whitePointTemperatureField_FocusLost();
  void whitePointColorField_FocusLost();
  void buttonSave_Pressed();
  void buttonReset_Pressed();
  struct RowHandlers;
  static const RowHandlers kRowHandlers[4];

  void AppendColorStops(int index);
  void ReturnToOriginal(int index);
  void sliderChanged(int index);
  void fieldTextChanged(int index);
  void updateField(int index);
  // The field's background the slider's track colour under the knob, its
  // text white or black for contrast.
  void colourField(int index);
  void sync();

  viewProfileTuneModel model_;
  // While "Adjustments Saved" is being told, the buttons keep the states the
  // user pressed Save with; they change once the notice is answered.
  bool holdButtons_ = false;
  std::array<TavrelUI::OmbrixSlider*, 4> m_Slider{};
  std::array<TavrelUI::OmbrixTextInputSingleLine*, 4> fields_{};
  std::array<class sectionSeparator*, 5> sectionSeparator_{};
  TavrelUI::OmbrixButtonWithIcon* buttonSave_ = nullptr;
  TavrelUI::OmbrixButtonWithIcon* buttonReset_ = nullptr;
};
