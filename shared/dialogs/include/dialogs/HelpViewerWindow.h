// The floating help window: "Help", 280 × 677, one HTML viewer filling it.
// The application has at most one (made on first reference); the docked
// help hides it at once, and this build never shows it.
#pragma once

#include <memory>

#include "fw/controls.h"
#include "fw/window.h"

class HelpViewerWindow : public fw::Window {
 public:
  static constexpr int kWidth = 280;
  static constexpr int kHeight = 677;

  HelpViewerWindow();

  // The open help window, or a new one (hidden).
  static std::shared_ptr<HelpViewerWindow> Instance();

  fw::HTMLViewer& HelpViewer() { return helpViewer_; }

 private:
  fw::HTMLViewer& helpViewer_;
};
