/*
 * Shows one toast at a time: a request is dropped while a cool-down holds, queued while a toast is
 * visible, and otherwise laid out, framed and shown at once. Closing a toast runs its onClose,
 * which comes back to toastDidClose to present the next queued toast or, when a cool-down holds by
 * then, to drop the queue. The manager has to be owned by a shared_ptr, since toasts reach it
 * through weak_from_this.
 */
#include "notifier/ToastManager.h"

#include <cmath>

#include "displays/displays.h"
#include "fw/clock.h"
#include "fw/screens.h"
#include "notifier/Toast.h"
#include "notifier/UserDefaults.h"

namespace notifier {
namespace {

constexpr double kMinimumToastWidth = 320;
constexpr double kUnmeasuredDotsPerInch = 72;

}  // namespace

EventType eventTypeFor(ToastManagerDelegate::EventUIDs event) {
  switch (event) {
    case ToastManagerDelegate::EventUIDs::notificationDisplayed: return EventType::toastDisplayed;
    case ToastManagerDelegate::EventUIDs::notificationDismissedWithClose: return EventType::closeClicked;
    case ToastManagerDelegate::EventUIDs::notificationDismissedWithDontShowAgain:
      return EventType::dontShowAgainClicked;
    case ToastManagerDelegate::EventUIDs::notificationDismissedWithOk: return EventType::okClicked;
  }
  return EventType::toastDisplayed;
}

std::shared_ptr<ToastManager> ToastManager::create(std::string deviceName) {
  return std::make_shared<ToastManager>(std::move(deviceName));
}

ToastManager::ToastManager(std::string name) : deviceName(std::move(name)) {}

ToastManager::~ToastManager() {
  for (const auto& toast : activeToasts_) {
    // Cleared before the window closes, so that a close during destruction runs no close action.
    toast->onClose = nullptr;
    if (toast->window) toast->window->Close();
  }
}

bool ToastManager::coolDownHolds(int minutes) {
  std::optional<std::string> stored = UserDefaults::String(UserDefaults::kLastToastShownTime);
  if (!stored) return false;
  std::optional<int64_t> moment = ParseInternetDateTime(*stored);
  if (!moment) return false;  // an unreadable moment means no cool-down
  const double elapsed = fw::WallSeconds() - static_cast<double>(*moment);
  // A moment in the future gives a negative elapsed time and so blocks as well. With 5 minutes,
  // 299 seconds still block and 300 do not.
  return elapsed < static_cast<double>(minutes) * 60;
}

std::shared_ptr<Toast> ToastManager::showToast(const ToastInfo& info) {
  // Asked before the queue, so a request made during a cool-down is dropped and not kept for
  // later. The caller gets nullptr in both cases.
  if (coolDownHolds(info.toastCooldownMinutes)) return nullptr;
  ToastCreationParams params{deviceName, info};
  if (isToastVisible_) {
    toastQueue_.push_back(std::move(params));
    return nullptr;
  }
  return presentToast(params);
}

std::shared_ptr<Toast> ToastManager::presentToast(const ToastCreationParams& params) {
  isToastVisible_ = true;
  auto toast = std::make_shared<Toast>(params, weak_from_this());
  const double width = toastWidth(mainScreenDotsPerInch(), params.toastInfo.physicalWidthCm);
  // Laid out before the frame is made, because the frame needs the height the content takes at
  // this width.
  ToastContent content = toast->makeContentView(static_cast<int>(width));
  const fw::Rect frame = toastFrame(params.toastInfo.corner, width, content.height);
  toast->window = fw::NewWindow<ToastWindow>(frame, content, *toast);
  std::weak_ptr<ToastManager> manager = weak_from_this();
  std::weak_ptr<Toast> weakToast = toast;
  // The toast owns this closure, so a strong pointer to the toast would keep it alive for good.
  // The params are copied because the caller's may be a local, as in toastDidClose.
  toast->onClose = [manager, weakToast, params] {
    auto m = manager.lock();
    auto t = weakToast.lock();
    if (m && t) m->toastDidClose(t, params);
  };
  activeToasts_.push_back(toast);
  toast->show();
  return toast;
}

void ToastManager::toastDidClose(const std::shared_ptr<Toast>& toast, const ToastCreationParams& params) {
  for (auto it = activeToasts_.begin(); it != activeToasts_.end(); ++it) {
    if (*it == toast) {
      activeToasts_.erase(it);
      break;
    }
  }
  isToastVisible_ = false;
  // Asked again here, since the moment may have been stored while the toast was up.
  if (coolDownHolds(params.toastInfo.toastCooldownMinutes)) {
    toastQueue_.clear();
    return;
  }
  if (!toastQueue_.empty()) {
    ToastCreationParams next = std::move(toastQueue_.front());
    toastQueue_.erase(toastQueue_.begin());
    presentToast(next);
  }
}

void ToastManager::dismissAllToasts() {
  // A copy, because each close action erases from activeToasts_ and may add the next toast to it.
  const std::vector<std::shared_ptr<Toast>> shown = activeToasts_;
  for (const auto& toast : shown) {
    if (toast->onClose) {
      // Taken out of the toast before it runs, so the Close below cannot run it a second time.
      auto action = std::move(toast->onClose);
      toast->onClose = nullptr;
      action();
    }
    if (toast->window) toast->window->Close();
  }
  toastQueue_.clear();
}

void ToastManager::updateDeviceName(const std::optional<std::string>& name) { deviceName = name.value_or(""); }

double ToastManager::mainScreenDotsPerInch() {
  std::vector<fw::Screen> screens = fw::Screens();
  if (screens.empty()) return kUnmeasuredDotsPerInch;
  displays::DisplayInfo info;
  if (!displays::GetDisplayInfo(screens.front().displayID, &info) || info.widthMm <= 0)
    return kUnmeasuredDotsPerInch;
  // Millimetres to inches: 1920 points on 527 mm give 1920 * 25.4 / 527, about 92.54.
  return screens.front().bounds.width * 25.4 / info.widthMm;
}

double ToastManager::toastWidth(double dotsPerInch, double physicalWidthCm) {
  const double width = dotsPerInch * physicalWidthCm / 2.54;
  return width >= kMinimumToastWidth ? width : kMinimumToastWidth;  // also for NaN
}

fw::Rect ToastManager::toastFrame(WindowPosition corner, double width, int height) {
  // fw windows stand on whole points: the window is as wide as its content.
  const int w = static_cast<int>(width);
  // Inside the area the desktop leaves free of its panels.
  const fw::Rect a = fw::MainScreenWorkArea();
  if (a.width <= 0 || a.height <= 0) return fw::Rect{0, 0, w, height};
  switch (corner) {
    case WindowPosition::topLeft: return fw::Rect{a.left, a.top, w, height};
    case WindowPosition::topRight: return fw::Rect{a.Right() - w, a.top, w, height};
    case WindowPosition::bottomLeft: return fw::Rect{a.left, a.Bottom() - height, w, height};
    case WindowPosition::bottomRight: return fw::Rect{a.Right() - w, a.Bottom() - height, w, height};
    case WindowPosition::center: break;
  }
  // Floor rounds the same way on both sides of zero: 1920 points and a width of 437 give 741.5, so
  // left is 741.
  return fw::Rect{static_cast<int>(std::floor(a.left + a.width * 0.5 - w * 0.5)),
                  static_cast<int>(std::floor(a.top + a.height * 0.5 - height * 0.5)), w, height};
}

}  // namespace notifier
