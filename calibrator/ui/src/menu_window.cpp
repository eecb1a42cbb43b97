/*
 * Shows a caller's container in a drop-down window that slides open from height 0. Both ways of
 * showing place the window with no height, make it visible and then queue an animation whose
 * progress handler sets the window's height. The container keeps its full height while the window
 * grows over it, and takes the final height when the slide completes. Losing activation and
 * pressing Escape both hide the window and then call onHidden.
 */
#include "ui/menu_window.h"

#include <algorithm>
#include <string>

#include "fw/clock.h"
#include "fw/form.h"
#include "toolkit/tavrel_ui.h"

namespace TavrelUI {

GraffitiMenuWindow::GraffitiMenuWindow(fw::Control* caller, std::unique_ptr<fw::ContainerControl> content)
    : mMyCaller(caller) {
  Layout();
  CreateControls();
  if (content) {
    // Read before the move below, because content no longer owns the container afterwards.
    const int height = content->Height();
    myContainer = &fw::EmbedWithin(std::move(content), *this, "myContainer", 0, 0, Width(), height);
  }
  animator = std::make_unique<graffiti::GraffitiAnimator>();
  animator->SetAnimationProgressHandler(
      [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation&, double, double value) {
        slideProgress(value);
      });
  animator->SetAnimationCompleteHandler(
      [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation& operation) { slideComplete(operation); });
}

GraffitiMenuWindow::~GraffitiMenuWindow() = default;

void GraffitiMenuWindow::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::DropDown);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetTitle(kTitle);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetBackgroundColor(fw::ColorGroup{kBackground});
  SetHasBackgroundColor(false);
}

// The window has no controls of its own; its content is the caller's
// container, embedded by the constructor.
void GraffitiMenuWindow::CreateControls() { fw::FormStep(this, __func__); }

// Picks the screen that holds the centre of the caller's window. Both edges count as inside, so
// with screens at 0 to 1280 and from 1280 on, a centre at x = 1280 matches both and the one listed
// first wins.
std::optional<fw::Screen> GraffitiMenuWindow::GetDisplay() const {
  const fw::Window* window = mMyCaller ? mMyCaller->TrueWindow() : nullptr;
  if (!window) return std::nullopt;
  const int cx = window->Left() + window->Width() / 2;
  const int cy = window->Top() + window->Height() / 2;
  for (const fw::Screen& screen : fw::Screens()) {
    const fw::Rect& b = screen.bounds;
    if (b.left <= cx && cx <= b.left + b.width && b.top <= cy && cy <= b.top + b.height) return screen;
  }
  return std::nullopt;
}

// Falls back to the first screen when the caller has no window or its centre is on no screen.
// Without any screens the result is empty, and the showing methods then apply no limits.
std::optional<fw::Rect> GraffitiMenuWindow::AvailableArea() const {
  if (std::optional<fw::Screen> display = GetDisplay()) return display->available;
  const std::vector<fw::Screen> screens = fw::Screens();
  if (screens.empty()) return std::nullopt;
  return screens.front().available;
}

void GraffitiMenuWindow::ShowInPlace() {
  // The caller's place on the desktop: its window's content origin plus the
  // offsets of the containers it lies in.
  int x = 0, y = 0;
  if (mMyCaller) {
    x = mMyCaller->DesktopLeft();
    y = mMyCaller->DesktopTop() + mMyCaller->Height();
  }
  const int height = myContainer ? myContainer->Height() : kHeight;
  const int width = myContainer ? myContainer->Width() : Width();
  const std::optional<fw::Rect> area = AvailableArea();
  if (area) {
    // The bottom is corrected before the top, so a menu taller than the area starts at the area's
    // top. With top 25 and area height 700, a menu of 900 gets y = 725 - 900 = -175, then 25, and
    // slides to 700. Left and right follow the same order.
    if (y + height > area->top + area->height) y = area->top + area->height - height;
    if (y < area->top) y = area->top;
    if (x + width > area->left + area->width) x = area->left + area->width - width;
    if (x < area->left) x = area->left;
  }
  SetBounds(fw::Rect{x, y, Width(), 0});
  ShowWindows();
  startAnimation(area ? std::min(height, area->height) : height);
}

// Takes the position as given; only the slide's end height is limited, by the area of the caller's
// display.
void GraffitiMenuWindow::ShowAt(int x, int y) {
  SetBounds(fw::Rect{x, y, Width(), 0});
  ShowWindows();
  const int height = myContainer ? myContainer->Height() : kHeight;
  const std::optional<fw::Rect> area = AvailableArea();
  startAnimation(area ? std::min(height, area->height) : height);
}

void GraffitiMenuWindow::ShowWindows() {
  if (fw::Window* window = mMyCaller ? mMyCaller->TrueWindow() : nullptr) window->Show();
  Show();
}

void GraffitiMenuWindow::startAnimation(int targetHeight) {
  // Every run gets a name of its own, so that a showing during a running
  // slide queues a second one instead of taking the first one's place.
  const std::string name = "slideSelection" + std::to_string(fw::Microseconds()) + "-" + std::to_string(++slideCount);
  animator->AddAnimation(graffiti::NewOperation(name, 0, targetHeight, GetAnimationLength(kSlideMilliseconds),
                                                graffiti::Easings::easeCubicOut));
  animator->Play();
}

void GraffitiMenuWindow::slideProgress(double value) { SetHeight(std::max(0, static_cast<int>(value))); }

void GraffitiMenuWindow::slideComplete(const graffiti::AnimatorOperation& operation) {
  // Uses the operation's end value, so the final height does not depend on the last progress step,
  // which slideProgress truncates to whole points.
  const int height = std::max(0, static_cast<int>(operation->ValueEnd()));
  SetHeight(height);
  // A list taller than the display's area is cut to the window and scrolls.
  if (myContainer) myContainer->SetHeight(height);
}

void GraffitiMenuWindow::Event_Deactivate() {
  Hide();
  Event_Hidden();
}

bool GraffitiMenuWindow::Event_KeyDown(const std::string& key) {
  if (key != "\x1b") return false;
  Hide();
  Event_Hidden();
  return true;
}

void GraffitiMenuWindow::Event_Hidden() {
  if (onHidden) onHidden();
}

}  // namespace TavrelUI
