/*
 * Shows a fixed message while the sensor is calibrated; it has no buttons, so code must take it
 * down through CloseIfOpen.
 */
#include "analysis_windows/wndCalibrationProgress.h"

#include "analysis_texts/pxr_PXR_Strings1.h"

wndCalibrationProgress::wndCalibrationProgress()
    : TestRunDialog(pxr::PXR_Strings1::kSensorCalibrationInProgress(), {117, 26, 291, 43}) {}

std::shared_ptr<wndCalibrationProgress> wndCalibrationProgress::Instance() {
  return fw::ImplicitInstance<wndCalibrationProgress>();
}

void wndCalibrationProgress::CloseIfOpen() {
  if (auto open = fw::detail::FindOpenWindow(typeid(wndCalibrationProgress))) open->Close();
}
