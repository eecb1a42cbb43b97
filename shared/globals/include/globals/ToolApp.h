// What the development tools put in the application's place: an application
// object without help folder or wizard window whose quit records the exit
// code, and message boxes written to standard error instead of shown. The
// applications' table of exception kinds is not part of a tool: every kind
// reads as unknown.
#pragma once

#include <iostream>
#include <string>

#include "fw/services.h"
#include "globals/AppInterface.h"

class ToolApp : public AppInterface {
 public:
  std::optional<fw::FolderItem> HelpFolder() const override { return std::nullopt; }
  fw::Window* MainAppWindow() const override { return nullptr; }
  void Quit(int exitCode) override { this->exitCode = exitCode; }
  void DoBeep() override {}
  int exitCode = 0;
};

class TerminalMessages : public fw::MessageBoxService {
 public:
  int Show(const fw::MessageBoxRequest& request) override {
    std::cerr << request.message << "\n";
    return request.defaultButton;
  }
};
