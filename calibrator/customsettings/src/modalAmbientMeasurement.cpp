#include "customsettings/modalAmbientMeasurement.h"

#include "mainwindow/TavrelUI_Strings.h"

namespace S = TavrelUI::Strings;

modalAmbientMeasurement::modalAmbientMeasurement()
    : QuestionContent(S::CalibrationSettings::AmbientAnalysis::Header(),
                      S::CalibrationSettings::Advanced::RoomLightModal::Header(), S::Common::OKText(),
                      S::Common::CancelText()) {}

fw::JSONItem modalAmbientMeasurement::Confirmed() {
  fw::JSONItem result = QuestionContent::Confirmed();
  result.SetValue("success", fw::Variant(false));
  result.SetValue("roomLightLevel", fw::Variant(int64_t{0}));
  result.SetValue("roomLightWhiteLevel", fw::Variant(int64_t{0}));
  result.SetValue("roomLightWhitePoint", fw::Variant(int64_t{0}));
  return result;
}
