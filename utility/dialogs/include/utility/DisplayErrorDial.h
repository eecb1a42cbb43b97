// The utility's error window for the errors of the plugin libraries: the
// shared window's controls, 600 × 300 without a close box in the utility's
// colours, OK only closing, no Help and no report. Utils::DisplayError
// shows it once InstallErrorWindow has run (start-up does that).
#pragma once

#include <string>
#include <vector>

#include "globals/DisplayErrorDial.h"

namespace utility {

class DisplayErrorDial : public ::DisplayErrorDial {
 public:
  DisplayErrorDial();

  // No report is made or sent.
  std::string SendErrorReport(bool isError) override;
  // Leaves both arrays as they are.
  void GetStack(std::vector<std::string>& stack, std::vector<std::string>& frames);

 protected:
  void Event_Opening() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  void PB_OK1_Action();
  void PB_HELP_Action();
};

// Makes Utils::DisplayError show the utility's window, and the shared
// window send no report.
void InstallErrorWindow();

}  // namespace utility
