// The analysis window's six test cards on its first page, each with the
// check box that says whether its test runs.
#pragma once

#include <array>

#include "analysis_mainwindow/wndMain.h"
#include "fw/controls.h"

namespace analysis_test {

struct TestCard {
  fw::Control* card;
  fw::CheckBox* box;
};

inline std::array<TestCard, 6> TestCards(wndMain& w) {
  return {{{&w.GamutRect(), &w.chkGamut()},
           {&w.ToneResponseRect(), &w.chkToneResponse()},
           {&w.WhiteLumAndContrastRect(), &w.chkWhiteLuminanceAndContrast()},
           {&w.WhitePointOSDRect(), &w.chkWhitePointOSDsettings()},
           {&w.UniformityRect(), &w.chkScreenUniformity()},
           {&w.CalibrationAccuracyRect(), &w.chkCalibrationAccuracy()}}};
}

}  // namespace analysis_test
