/*
 * Builds a profile management window that starts hidden and is shown only once its opening handler
 * has entered a named lock. The Finished button hides the window; the closing handler clears the
 * app's flag and leaves the lock.
 */
#include "utility/UtilityWindows.h"

#include "prefs/Utils.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"

namespace utility {

namespace {

fw::PushButton& AddButton(fw::Window& w, const char* name, int left, int top, const std::string& caption) {
  auto& button = w.Add<fw::PushButton>(name, left, top, 88, 20);
  button.SetCaption(caption);
  return button;
}

bool Settings(fw::Window& w, fw::WindowKind kind, int width, int height, bool visible) {
  w.SetKind(kind);
  w.SetTitleBarButtons(false, false, false, false);
  w.SetResizable(false);
  w.SetBounds(fw::Rect{0, 0, width, height});
  w.SetTitle(UtilityStrings::kEmptyString());
  w.SetVisible(visible);
  return true;
}

}  // namespace

// The comma expression runs Settings before AddButton, so the window has its kind and size before
// the button is added.
ProfileManagement::ProfileManagement()
    : FinishedButton((Settings(*this, fw::WindowKind::Document, 600, 400, false),
                      AddButton(*this, "FinishedButton", 492, 360, "Finished"))) {
  FinishedButton.SetDefault(true);
  FinishedButton.SetLocks(false, false, true, true);
  FinishedButton.onAction = [this] { Hide(); };
}

void ProfileManagement::Event_Opening() {
  lock_ = std::make_unique<fw::NamedLock>(kLock);
  lockEntered_ = lock_->TryEnter();
  // Shown only with the lock: while another copy has it open this one
  // stays hidden, which its opener's modal run sees at once.
  if (lockEntered_) Show();
}

void ProfileManagement::Event_Closing() {
  if (UtilityApp* app = UtilityApp::Current()) app->fDoingProfileManagement = false;
  // Leaves the lock only if this window entered it; clearing the flag keeps a second closing from
  // leaving it again.
  if (lockEntered_) lock_->Leave();
  lockEntered_ = false;
}

}  // namespace utility
