// Holds a control's LockUpdate on for as long as the guard lives and puts
// back the state it found, also when an exception leaves the scope, so a
// failure between lock and unlock never leaves the control deaf to the user.
// For any control with LockUpdate() and SetLockUpdate(bool) (the pop-up,
// the tile selector, the slider, ...).
#pragma once

namespace TavrelUI {

template <class Control>
class ScopedLockUpdate {
 public:
  explicit ScopedLockUpdate(Control& control) : control_(control), was_(control.LockUpdate()) {
    control_.SetLockUpdate(true);
  }
  ~ScopedLockUpdate() { control_.SetLockUpdate(was_); }
  ScopedLockUpdate(const ScopedLockUpdate&) = delete;
  ScopedLockUpdate& operator=(const ScopedLockUpdate&) = delete;

 private:
  Control& control_;
  bool was_;
};

}  // namespace TavrelUI
