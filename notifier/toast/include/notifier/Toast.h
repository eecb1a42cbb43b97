// One shown message: a white borderless window with a thin red outline,
// floating above the other windows, holding the application icon, the
// device name, the title and the message (rendered from the Markdown
// subset), a cross, a "Don't show again" and an "Ok" button. Dragging its
// background moves it. Texts reach the window as runs only: markup in a
// pushed message shows as its characters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "fw/window.h"
#include "notifier/MarkdownParser.h"
#include "notifier/ToastManager.h"

namespace notifier {

class ToastWindow;

// The font of a family at a size, bold or not ("Segoe UI" with a blank); the
// system font of that size and weight when the family's font is missing.
struct FontHelper {
  static fw::Font font(MarkdownParser::FontFamily family, double size, bool bold);
};

// The toast's layout for a width, in points from the top left.
struct ToastContent {
  int width = 0, height = 0;
  fw::Rect closeButton, icon, deviceName, title, message, dontShowAgainButton, okButton;
  std::vector<fw::TextRun> deviceNameRuns, titleRuns, messageRuns;
  std::string dontShowAgainTitle, okTitle;
};

class Toast : public std::enable_shared_from_this<Toast> {
 public:
  using CreationParams = ToastCreationParams;
  using EventUIDs = ToastManagerDelegate::EventUIDs;

  Toast(CreationParams creationParams, std::weak_ptr<ToastManager> toastManager);
  virtual ~Toast();

  const CreationParams creationParams;
  std::weak_ptr<ToastManager> toastManager;
  std::shared_ptr<ToastWindow> window;
  MarkdownParser markdownParser;
  std::function<void()> onClose;

  ToastContent makeContentView(int width);
  // Reports notificationDisplayed, then shows the window without taking
  // activation from the application the user works in.
  void show();
  // Runs the close action, then closes the window; no event.
  void close();

  void handleCrossButtonClick();
  void handleDontShowAgainButtonClick();
  void handleOkButtonClick();

  // Whether OK may open the address: http, https and mailto only (the URL
  // service would open local files too).
  static bool isOpenableURL(const std::string& url);

  // The runs a label of the toast is given for a parsed text. A toast is a
  // few lines on the screen and a real message a few hundred characters in
  // a few dozen runs, but a pushed text may hold 64 KiB: thousands of style
  // changes in one paragraph, whose layout grows faster than their number,
  // or one word of thousands of characters, which the layout breaks slowly.
  // So a text of more runs (adjacent runs of one style counted as one) or
  // more user-perceived characters than these bounds, both far above any
  // real message, is cut: its first kMaxShownCharacters characters are
  // kept, adjacent runs of one style are merged, and past the first
  // kMaxShownRuns - 1 runs the rest of the text is one run without a font
  // or strike-through. A text within the bounds keeps its runs as they are.
  static constexpr size_t kMaxShownRuns = 256;
  static constexpr int64_t kMaxShownCharacters = 8192;
  static std::vector<fw::TextRun> shownRuns(std::vector<fw::TextRun> runs);

 private:
  void report(EventUIDs event);
  void runCloseActionAndCloseWindow();
};

// A button drawn in the toast's colours, with a hover state.
class ToastButton : public fw::Canvas {
 public:
  enum class ButtonStyle { red = 0, white = 1, close = 2 };
  static constexpr fw::Color kThemeRed{191, 51, 58, 0};
  static constexpr fw::Color kThemeRedHover{176, 1, 41, 0};
  static constexpr fw::Color kThemeWhite{255, 255, 255, 0};
  static constexpr fw::Color kThemeWhiteHover{232, 232, 232, 0};
  static constexpr fw::Color kLightGray{170, 170, 170, 0};  // the system's light grey

  ToastButton(ButtonStyle style, std::string title, MarkdownParser::FontFamily family);
  ButtonStyle style() const { return style_; }
  const std::string& title() const { return title_; }
  bool isMouseInside() const { return isMouseInside_; }
  void updateAppearance();

  std::function<void()> onAction;

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  void Event_MouseEnter() override;
  void Event_MouseExit() override;

 private:
  ButtonStyle style_;
  std::string title_;
  bool isMouseInside_ = false;
};

// A label of runs whose height fits its text at its width.
class ToastLabel : public fw::RichLabel {
 public:
  // Keeps the origin and width; the height becomes the text's, rounded up
  // to a whole point (0 for no text).
  void fitHeightToText();
};

class ToastWindow : public fw::Window {
 public:
  static constexpr fw::Color kOutlineColor{191, 51, 58, 0};
  // Borderless, white, floating above other applications' windows, at the
  // frame, with the content's controls wired to the toast's handlers.
  ToastWindow(fw::Rect frame, const ToastContent& content, Toast& toast);

  ToastButton& closeButton() { return *closeButton_; }
  ToastButton& dontShowAgainButton() { return *dontShowAgainButton_; }
  ToastButton& okButton() { return *okButton_; }
  ToastLabel& deviceNameLabel() { return *deviceName_; }
  ToastLabel& titleLabel() { return *title_; }
  ToastLabel& messageLabel() { return *message_; }

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  // A close by the user or the window manager ends the toast as its cross
  // does, so the manager hears of it and shows the next one.
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  std::weak_ptr<Toast> toast_;
  ToastButton* closeButton_ = nullptr;
  ToastButton* dontShowAgainButton_ = nullptr;
  ToastButton* okButton_ = nullptr;
  ToastLabel* deviceName_ = nullptr;
  ToastLabel* title_ = nullptr;
  ToastLabel* message_ = nullptr;
};

}  // namespace notifier
