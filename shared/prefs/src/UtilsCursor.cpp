// The cursor pair: hides the system cursor at most once, and lets a phase of
// work (the user turning the display's controls) lock it visible so that the
// patch window's own hiding leaves it shown until the phase ends.
#include <utility>

#include "fw/cursor.h"
#include "prefs/Utils.h"

namespace Utils {

bool mCursorHidden = false;
bool mCursorLockedOn = false;

namespace {

CursorControl& Control() {
  // The framework's cursor service; tests may put a recording pair in its place.
  static CursorControl control{&fw::HideCursor, &fw::ShowCursor};
  return control;
}

}  // namespace

void SetCursorControl(CursorControl control) { Control() = std::move(control); }

void CursorHide(bool unlock) {
  if (unlock) mCursorLockedOn = false;
  if (mCursorHidden || mCursorLockedOn) return;
  mCursorHidden = true;
  if (Control().hide) Control().hide();
}

void CursorShow(bool lock) {
  if (!mCursorHidden) return;
  mCursorHidden = false;
  if (Control().show) Control().show();
  mCursorLockedOn = lock;
}

}  // namespace Utils
