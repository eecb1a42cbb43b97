#include "infowindows/Utility.h"

#include "globals/Globals.h"
#include "globals/Placement.h"
#include "texts/DialogStrings.h"

Utility::Utility() : settingsApplied_(ApplySettings()), PB_OK(Add<fw::PushButton>("PB_OK", 292, 148, 88, 22)) {
  PB_OK.SetCaption(DialogStrings::IDS_OK());
  PB_OK.SetDefault(true);
  PB_OK.SetCancel(true);
  PB_OK.onAction = [this] { Close(); };
  // The maintenance window redraws neither itself nor the wizard window
  // when it comes back to the front.
  SetRedrawOnReactivation(false);
}

bool Utility::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, 400, 190});
  SetTitle("Utility");
  Utils::PositionWindowOnThisDevice(this, 0, 1);
  return true;
}

bool Utility::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }
