// Toasts: every pushed message is shown as a small borderless window at a
// corner of the main screen's available area, one at a time, the others
// queued. The don't-show-again button starts a cool-down (stored as
// "LastToastShownTime" in the user defaults) during which new messages are
// dropped. The toast's width is a physical width on the main display,
// measured through the display's size in millimetres.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/geometry.h"
#include "notifier/EventsLoggingManager.h"

namespace notifier {

// What one toast shows and how.
struct ToastInfo {
  enum class WindowPosition : uint8_t { topLeft = 0, topRight = 1, bottomLeft = 2, bottomRight = 3, center = 4 };
  std::string title;
  std::string messageMarkdown;
  std::optional<std::string> urlString;
  std::optional<std::string> campaignSegmentId;
  double physicalWidthCm = 12.0;
  int toastCooldownMinutes = 0;
  WindowPosition corner = WindowPosition::topRight;
};

// What a toast is made from: the device name of the moment it arrived.
struct ToastCreationParams {
  std::string deviceName;
  ToastInfo toastInfo;
};

class Toast;

class ToastManagerDelegate {
 public:
  enum class EventUIDs {
    notificationDisplayed,
    notificationDismissedWithClose,
    notificationDismissedWithDontShowAgain,
    notificationDismissedWithOk,
  };
  virtual ~ToastManagerDelegate() = default;
  // The toasts pass their ToastInfo as info.
  virtual void handleToastEvent(EventUIDs event, const std::any& info) = 0;
};

// The event report of a toast event.
EventType eventTypeFor(ToastManagerDelegate::EventUIDs event);

class ToastManager : public std::enable_shared_from_this<ToastManager> {
 public:
  using EventUIDs = ToastManagerDelegate::EventUIDs;
  using WindowPosition = ToastInfo::WindowPosition;

  // Made shared: the toasts hold it weakly.
  static std::shared_ptr<ToastManager> create(std::string deviceName);
  explicit ToastManager(std::string deviceName);
  ~ToastManager();

  std::weak_ptr<ToastManagerDelegate> delegate;
  std::string deviceName;

  // The entry for a new message: the toast when shown at once, nothing when
  // the cool-down drops it or it is queued.
  std::shared_ptr<Toast> showToast(const ToastInfo& info);
  std::shared_ptr<Toast> presentToast(const ToastCreationParams& params);
  void toastDidClose(const std::shared_ptr<Toast>& toast, const ToastCreationParams& params);
  // Closes every active toast and empties the queue; no event.
  void dismissAllToasts();
  void updateDeviceName(const std::optional<std::string>& name);

  // Points per inch of the main display across its width (72 when there is
  // no main display or it reports no physical size).
  static double mainScreenDotsPerInch();
  // The toast's width in points for a physical width: at least 320.
  static double toastWidth(double dotsPerInch, double physicalWidthCm);
  // Against the edges of the main screen's available area, no margin.
  static fw::Rect toastFrame(WindowPosition corner, double width, int height);
  // Whether the cool-down of that many minutes holds now.
  static bool coolDownHolds(int minutes);

  const std::vector<std::shared_ptr<Toast>>& activeToasts() const { return activeToasts_; }
  const std::vector<ToastCreationParams>& toastQueue() const { return toastQueue_; }
  bool isToastVisible() const { return isToastVisible_; }

 private:
  std::vector<std::shared_ptr<Toast>> activeToasts_;
  std::vector<ToastCreationParams> toastQueue_;
  bool isToastVisible_ = false;
};

}  // namespace notifier
