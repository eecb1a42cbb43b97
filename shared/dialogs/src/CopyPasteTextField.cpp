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

void CopyPasteTextField::Event_Opening() {
  SetBackgroundColor(ClassicColours::kLighterRect);
  SetTextColor(ClassicColours::kText);
  fw::TextField::Event_Opening();
}

void CopyPasteTextField::Event_MouseEnter() {
  if (Utils::kApplicationIdentity.kind == Utils::ApplicationKind::Analysis) return;
  // Only while the wizard window is open: a field elsewhere never brings
  // one into being.
  const bool wizardOpen = HasRunningApp() && RunningApp().MainAppWindow() != nullptr;
  if (wizardOpen && helpHook) helpHook(*this);
  fw::TextField::Event_MouseEnter();
}
