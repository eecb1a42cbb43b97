// The classic preferences dialog, in the least form the application shell
// needs: the colorimeter to use ("sensorType" 3 the H model, 0 none) and the
// small-screen controls switch ("netbook_controls"). OK re-creates the
// colorimeter object of the choice, opens its device (version 2, the port of
// "sensorPort") and falls back to the device-less object when no device
// answers, then stores the choice; Cancel changes nothing. The creator shows
// it modally and closes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fw/controls.h"
#include "fw/window.h"

class PreferencesDialog : public fw::Window {
  bool settingsApplied_;

 public:
  PreferencesDialog();

  fw::Label& SensorLabel;
  fw::PopupMenu& SensorPopup;  // row tags: the sensor types
  fw::CheckBox& NetbookBox;
  fw::PushButton& OKButton;
  fw::PushButton& CancelButton;

  bool fCancelled = false;
  bool DidCancel() const { return fCancelled; }

  static constexpr int64_t kNoSensor = 0;
  static constexpr int64_t kTavrelHUSB = 3;

  static std::string kTitle(std::string_view language = {});
  static std::string kColorimeter(std::string_view language = {});
  static std::string kNoColorimeter(std::string_view language = {});
  static std::string kNetbookControls(std::string_view language = {});

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  bool ApplySettings();
  void OKButton_Action();
  void CancelButton_Action();
};
