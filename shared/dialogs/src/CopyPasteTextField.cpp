#include "dialogs/CopyPasteTextField.h"

#include "fw/services.h"
#include "globals/AppInterface.h"
#include "fw/text.h"
#include "globals/ClassicColours.h"
#include "prefs/ApplicationIdentity.h"

bool CopyPasteTextField::Event_KeyDown(const std::string& key) {
  if (onKeyDown && onKeyDown(key)) return true;
  if (!fw::InputState().CurrentModifiers().control) return false;
  if (fw::EqualsIgnoringCase(key, "x")) {
    Cut();
    return true;
  }
  if (fw::EqualsIgnoringCase(key, "c")) {
    Copy();
    return true;
  }
  if (fw::EqualsIgnoringCase(key, "v")) {
    Paste();
    return true;
  }
  return false;
}

// The opening is the field's own: it is not passed on to the instance.
void CopyPasteTextField::Event_Opening() {
  SetBackgroundColor(ClassicColours::kLighterRect);
  SetTextColor(ClassicColours::kText);
}

void CopyPasteTextField::Event_MouseEnter() {
  // The display-analysis application's and the utility's copies have no
  // mouse-over help and raise nothing.
  if (Utils::kApplicationIdentity.kind != Utils::ApplicationKind::Main) return;
  // Only while the wizard window is open: a field elsewhere never brings
  // one into being.
  const bool wizardOpen = HasRunningApp() && RunningApp().MainAppWindow() != nullptr;
  if (wizardOpen && helpHook) helpHook(*this);
  fw::TextField::Event_MouseEnter();
}
