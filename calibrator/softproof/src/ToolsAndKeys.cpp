// The soft-proof window's tools (magnifier and hand, with the keys that
// change them while held), its keyboard shortcuts and its mouse wheel. The
// canvas carries out every zoom and pan; the window chooses the operation.
#include <cctype>
#include <string>

#include "fw/cursor.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "softproof/SoftProofDialog.h"

// Sets the window's cursor and mode together: mode 0 goes with the plus cursor, 1 with the minus.
// The canvas keeps its own cursor, so the key handlers below tell it separately.
void SoftProofDialog::SetMagnifyCursor(bool larger) {
  SetCursor(larger ? fw::MouseCursor::MagnifierPlus : fw::MouseCursor::MagnifierMinus);
  fMagnifyMode = larger ? 0 : 1;
}

void SoftProofDialog::UpdateToolCluster(fw::BevelButton& button) {
  proofcore::ShiftKeyTimer* timer = ShiftTimer();
  // The timer rests while the buttons, cursor and tool flags change, so it is not running against
  // a half-switched tool.
  if (timer) timer->SetEnabled(false);
  // Names match as texts do here, whatever their letter case.
  const std::string name = button.Name();
  if (fw::EqualsIgnoringCase(name, "HandButton")) {
    HandButton()->DoSelect();
    MagnifierButton()->DoUnselect();
    SetCursor(fw::MouseCursor::OpenHand);
    fIsMagnifierTool = false;
    fIsHandTool = true;
  } else if (fw::EqualsIgnoringCase(name, "MagnifierButton")) {
    HandButton()->DoUnselect();
    MagnifierButton()->DoSelect();
    SetMagnifyCursor(true);
    fIsHandTool = false;
    fIsMagnifierTool = true;
  } else {
    fw::MsgBox("Unknown tool button name...!");
  }
  // Runs again only for the magnifier, and only if shift timers are allowed. After an unknown name
  // the flags are unchanged, so the earlier tool decides.
  if (timer) timer->SetEnabled(fIsMagnifierTool && fAllowShiftTimers);
}

void SoftProofDialog::MagnifierButton_Action() { UpdateToolCluster(*MagnifierButton()); }

void SoftProofDialog::HandButton_Action() { UpdateToolCluster(*HandButton()); }

// The window's loupe never shows, so the grid size only is kept.
void SoftProofDialog::SampleSizePopup_Change() { fSampleSizeIndex = SampleSizePopup()->ListIndex(); }

// The row's index is itself the preset passed on, so reordering the rows changes what each one
// selects.
void SoftProofDialog::PresetPopup_Change() { OurSoftProofCanvas()->ScaleWindowToPreset(PresetPopup()->ListIndex()); }

void SoftProofDialog::ShiftTimer_KeyDown() {
  if (!IsMagnifierTool()) return;
  SetMagnifyCursor(false);
  OurSoftProofCanvas()->SetMagnifyCursor(false);
}

void SoftProofDialog::ShiftTimer_KeyUp() {
  if (!IsMagnifierTool()) return;
  SetMagnifyCursor(true);
  OurSoftProofCanvas()->SetMagnifyCursor(true);
}

// Lends the hand to the magnifier while the key is held. The tool flags stay as they are;
// fTempSwitchToHand alone records the loan, and the key-up handler does nothing without it.
void SoftProofDialog::ShiftTimer_KeyTempHandToolDown() {
  if (!IsMagnifierTool() || !OurSoftProofCanvas()->HasCursor()) return;
  fTempSwitchToHand = true;
  OurSoftProofCanvas()->SetDragOverall();
}

void SoftProofDialog::ShiftTimer_KeyTempHandToolUp() {
  if (!fTempSwitchToHand) return;
  fTempSwitchToHand = false;
  SetMagnifyCursor(true);
  OurSoftProofCanvas()->SetMagnifyCursor(true);
}


bool SoftProofDialog::InCanvas(int x, int y) const {
  const SoftProofCanvas& c = *OurSoftProofCanvas();
  // Both edges count as inside: with Left 10 and Width 100, x from 10 to 110 passes.
  return c.Left() <= x && x <= c.Left() + c.Width() && c.Top() <= y && y <= c.Top() + c.Height();
}

bool SoftProofDialog::Event_KeyDown(const std::string& key) {
  SoftProofCanvas& canvas = *OurSoftProofCanvas();
  // Single-byte keys are lowered, so "D" acts as "d"; longer ones pass unchanged. The unsigned
  // char cast matters because tolower is undefined for negative values other than EOF.
  const std::string k =
      key.size() == 1 ? std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])))) : key;
  if (k == "d") {
    fShowDisplayProfileName = !fShowDisplayProfileName;
    DoUpdateTitle();
  } else if (k == "j") {
    canvas.MoveWindow(1, 0, true);
  } else if (k == "l") {
    canvas.MoveWindow(-1, 0, true);
  } else if (k == "i") {
    canvas.MoveWindow(0, 1, true);
  } else if (k == "k") {
    canvas.MoveWindow(0, -1, true);
  } else if (k == "+" || k == "=") {
    canvas.ScaleWindow(1);
  } else if (k == "-" || k == "_") {
    canvas.ScaleWindow(-1);
  } else if (k == "r") {
    canvas.ResetWindow();
  } else if (k == "f") {
    DoFullScreen();
  } else if (k == "\x1e") {
    // The up arrow selects the row above, the down arrow the row below, as
    // in every list.
    SelectPreviousItem();
  } else if (k == "\x1f") {
    SelectNextItem();
  } else {
    // False tells the caller that the key was not one of these shortcuts.
    return false;
  }
  return true;
}

void SoftProofDialog::Event_MouseMove(int x, int y) {
  if (InCanvas(x, y)) OurSoftProofCanvas()->SetDragOverall();
  else SetCursor(fw::MouseCursor::Standard);
}

bool SoftProofDialog::Event_MouseWheel(int x, int y, int, int dy) {
  if (dy == 0 || !InCanvas(x, y)) return false;
  // The sign is turned round: dy of -3 calls ScaleWindow(3), the direction of the "+" key, and dy
  // of 2 calls ScaleWindow(-2), that of "-".
  OurSoftProofCanvas()->ScaleWindow(static_cast<int64_t>(dy * -1.0));
  return true;
}
