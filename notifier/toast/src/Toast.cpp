// The toast's window and its parts. Positions are measured from the top of
// the content: the close button at the top right, the icon and the device
// name, the title and the message under each other, and the two buttons 20
// points under the message, which may make the toast as tall as it needs up
// to the main screen's free height; a longer message scrolls.
#include "notifier/Toast.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "fw/clock.h"
#include "fw/fontmetrics.h"
#include "fw/graphemes.h"
#include "fw/graphics.h"
#include "fw/localize.h"
#include "fw/picture.h"
#include "fw/screens.h"
#include "fw/services.h"
#include "fw/text.h"
#include "notifier/UserDefaults.h"

namespace notifier {
namespace {

using Family = MarkdownParser::FontFamily;

// The buttons' titles: the string table's text of the running language,
// the English text when it has none.
std::string DontShowAgainTitle() { return fw::LocalizedText("DontShowAgain", "Don't show again", ""); }
std::string OkTitle() { return fw::LocalizedText("Ok", "OK", ""); }

// The application's icon, drawn into its square.
class ToastIcon : public fw::Canvas {
 public:
  ToastIcon() {
    try {
      icon_ = fw::PictureOpenFromApp("TavrelXIcon");
    } catch (const std::exception&) {
      icon_ = fw::Picture();  // a damaged file: no icon
    }
  }

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) override {
    if (icon_) g.DrawPicture(icon_, 0, 0, Width(), Height());
  }

 private:
  fw::Picture icon_;
};

}  // namespace

fw::Font FontHelper::font(Family family, double size, bool bold) {
  static const char* const kNames[] = {"Segoe UI", "Arial",   "Times New Roman", "Verdana",      "Tahoma",
                                       "Georgia",  "Courier New", "Trebuchet MS", "Lucida Grande"};
  const auto index = static_cast<size_t>(family);
  const std::string name = index < std::size(kNames) ? kNames[index] : kNames[0];
  fw::Font f;
  f.name = fw::FontExists(name) ? name : "System";
  f.size = size;
  f.bold = bold;
  return f;
}

// --- Toast ----------------------------------------------------------------------------------

Toast::Toast(CreationParams params, std::weak_ptr<ToastManager> manager)
    : creationParams(std::move(params)), toastManager(std::move(manager)) {}

Toast::~Toast() = default;

ToastContent Toast::makeContentView(int width) {
  ToastContent c;
  const int w = width;
  c.width = w;
  c.deviceNameRuns = shownRuns(markdownParser.parse(creationParams.deviceName, Family::SegoeUI, 18));
  c.titleRuns = shownRuns(markdownParser.parse("**" + creationParams.toastInfo.title + "**", Family::SegoeUI, 24));
  c.messageRuns = shownRuns(markdownParser.parse(creationParams.toastInfo.messageMarkdown, Family::SegoeUI, 14));
  c.dontShowAgainTitle = DontShowAgainTitle();
  c.okTitle = OkTitle();

  // The heights the labels will fit to, measured by a label of the same kind.
  ToastLabel measure;
  const auto fitted = [&](const std::vector<fw::TextRun>& runs, int labelWidth) {
    measure.SetRuns(runs);
    return static_cast<int>(std::ceil(measure.HeightForWidth(labelWidth)));
  };
  c.closeButton = fw::Rect{w - 46, 20, 26, 26};
  c.icon = fw::Rect{30, 44, 36, 36};
  c.deviceName = fw::Rect{70, 50, w - 126, 40};
  c.title = fw::Rect{28, 90, w - 56, fitted(c.titleRuns, w - 56)};
  const int messageTop = 100 + c.title.height;
  c.message = fw::Rect{28, messageTop, w - 56, fitted(c.messageRuns, w - 56)};
  // Never taller than the main screen's free height: beyond it the message
  // scrolls, and the buttons stay on the screen.
  const fw::Rect free = fw::MainScreenWorkArea();
  if (free.height > 0) {
    const int excess = c.message.Bottom() + 20 + 38 + 20 - free.height;
    if (excess > 0) c.message.height = std::max(0, c.message.height - excess);
  }
  const int buttonsTop = c.message.Bottom() + 20;
  c.dontShowAgainButton = fw::Rect{28, buttonsTop, 158, 38};
  c.okButton = fw::Rect{w - 88, buttonsTop, 60, 38};
  c.height = buttonsTop + 38 + 20;
  return c;
}

void Toast::report(EventUIDs event) {
  auto manager = toastManager.lock();
  if (!manager) return;
  auto delegate = manager->delegate.lock();
  if (!delegate) return;
  delegate->handleToastEvent(event, std::any(creationParams.toastInfo));
}

void Toast::show() {
  report(EventUIDs::notificationDisplayed);
  if (window) window->ShowWithoutActivating();
}

void Toast::runCloseActionAndCloseWindow() {
  // The close action may drop the manager's last reference to this toast.
  auto self = shared_from_this();
  if (onClose) {
    // Run once: a second run would present another queued toast.
    auto action = std::move(onClose);
    onClose = nullptr;
    action();
  }
  if (window) window->Close();
}

void Toast::close() { runCloseActionAndCloseWindow(); }

void Toast::handleCrossButtonClick() {
  auto self = shared_from_this();
  report(EventUIDs::notificationDismissedWithClose);
  runCloseActionAndCloseWindow();
}

void Toast::handleDontShowAgainButtonClick() {
  auto self = shared_from_this();
  report(EventUIDs::notificationDismissedWithDontShowAgain);
  const auto now = static_cast<int64_t>(std::floor(fw::WallSeconds()));
  // The toast closes even when the moment cannot be stored (no cool-down
  // then starts); the failure is told on standard error.
  UserDefaults::SetString(UserDefaults::kLastToastShownTime, FormatInternetDateTime(now));
  runCloseActionAndCloseWindow();
}

void Toast::handleOkButtonClick() {
  auto self = shared_from_this();
  report(EventUIDs::notificationDismissedWithOk);
  const auto& url = creationParams.toastInfo.urlString;
  if (url && isOpenableURL(*url)) fw::Workspace().OpenURL(*url);
  runCloseActionAndCloseWindow();
}

bool Toast::isOpenableURL(const std::string& url) {
  for (unsigned char ch : url)
    if (ch <= 0x20 || ch == 0x7F) return false;  // no blanks or control characters in an address
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  const std::string rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.rfind("//", 0) != 0) return false;
    const size_t hostEnd = rest.find_first_of("/?#", 2);
    return (hostEnd == std::string::npos ? rest.size() : hostEnd) > 2;
  }
  return scheme == "mailto" && !rest.empty();
}

std::vector<fw::TextRun> Toast::shownRuns(std::vector<fw::TextRun> runs) {
  const auto sameStyle = [](const fw::TextRun& a, const fw::TextRun& b) {
    return a.font == b.font && a.strikethrough == b.strikethrough;
  };
  std::vector<int64_t> lengths;  // each run's characters
  lengths.reserve(runs.size());
  size_t styles = 0;
  int64_t characters = 0;
  const fw::TextRun* previous = nullptr;
  for (const fw::TextRun& run : runs) {
    lengths.push_back(fw::GraphemeCount(run.text));
    characters += lengths.back();
    if (run.text.empty()) continue;
    if (!previous || !sameStyle(*previous, run)) ++styles;
    previous = &run;
  }
  if (styles <= kMaxShownRuns && characters <= kMaxShownCharacters) return runs;

  std::vector<fw::TextRun> shown;
  int64_t left = kMaxShownCharacters;
  bool unstyled = false;  // past the bound: the rest joins the last run
  for (size_t i = 0; i < runs.size() && left > 0; ++i) {
    fw::TextRun& run = runs[i];
    if (run.text.empty()) continue;
    if (lengths[i] > left) {
      std::string kept;
      const std::vector<std::string> clusters = fw::GraphemeClusters(run.text);
      for (size_t k = 0; k < clusters.size() && static_cast<int64_t>(k) < left; ++k) kept += clusters[k];
      run.text = std::move(kept);
      lengths[i] = left;
    }
    left -= lengths[i];
    if (!shown.empty() && (unstyled || sameStyle(shown.back(), run))) {
      shown.back().text += run.text;
    } else if (shown.size() + 1 < kMaxShownRuns) {
      shown.push_back(std::move(run));
    } else {
      // Joins the last run when that one has no style either.
      fw::TextRun rest{std::move(run.text), std::nullopt, false};
      if (sameStyle(shown.back(), rest)) shown.back().text += rest.text;
      else shown.push_back(std::move(rest));
      unstyled = true;
    }
  }
  return shown;
}

// --- ToastButton --------------------------------------------------------------------------

ToastButton::ToastButton(ButtonStyle style, std::string title, Family family)
    : style_(style), title_(std::move(title)) {
  SetTextFont(FontHelper::font(family, 14, true));
  updateAppearance();
}

void ToastButton::updateAppearance() { Refresh(); }

void ToastButton::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const double w = Width(), h = Height();
  fw::Color text = kThemeRed;
  switch (style_) {
    case ButtonStyle::red:
      g.SetDrawingColor(isMouseInside_ ? kThemeRedHover : kThemeRed);
      g.FillRectangle(0, 0, w, h);
      text = kThemeWhite;
      break;
    case ButtonStyle::white:
      g.SetDrawingColor(isMouseInside_ ? kThemeWhiteHover : kThemeWhite);
      g.FillRectangle(0, 0, w, h);
      g.SetDrawingColor(isMouseInside_ ? kThemeRedHover : kThemeRed);
      g.SetPenSize(2);
      g.DrawRectangle(0, 0, w, h);
      break;
    case ButtonStyle::close:
      if (isMouseInside_) {
        g.SetDrawingColor(kLightGray);
        g.FillRectangle(0, 0, w, h);
      }
      break;
  }
  g.SetTextFont(TextFont());
  g.SetDrawingColor(text);
  const double textWidth = g.TextWidth(title_);
  const double baseline = (h - g.TextHeight()) / 2 + g.FontAscent();
  g.DrawText(title_, (w - textWidth) / 2, baseline);
}

bool ToastButton::Event_MouseDown(int, int) { return true; }

void ToastButton::Event_MouseUp(int x, int y) {
  if (x >= 0 && y >= 0 && x < Width() && y < Height() && onAction) onAction();
}

void ToastButton::Event_MouseEnter() {
  isMouseInside_ = true;
  updateAppearance();
}

void ToastButton::Event_MouseExit() {
  isMouseInside_ = false;
  updateAppearance();
}

// --- ToastLabel ------------------------------------------------------------------------------

void ToastLabel::fitHeightToText() {
  SetHeight(static_cast<int>(std::ceil(HeightForWidth(Width()))));
}

// --- ToastWindow -----------------------------------------------------------------------------

ToastWindow::ToastWindow(fw::Rect frame, const ToastContent& content, Toast& toast)
    : toast_(toast.weak_from_this()) {
  SetKind(fw::WindowKind::GlobalFloating);
  SetNotification(true);  // no button in the desktop's task list
  SetResizable(false);
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(fw::Color{255, 255, 255, 0}));
  SetMovableByBackground(true);
  SetBounds(frame);
  SetTitle(toast.creationParams.toastInfo.title);

  const std::weak_ptr<Toast> owner = toast_;
  const auto wire = [owner](void (Toast::*handler)()) {
    return [owner, handler] {
      if (auto t = owner.lock()) ((*t).*handler)();
    };
  };
  const fw::Rect& cb = content.closeButton;
  closeButton_ = &Add<ToastButton>("closeButton", cb.left, cb.top, cb.width, cb.height, ToastButton::ButtonStyle::close,
                                   "\u2715", Family::SegoeUI);
  closeButton_->onAction = wire(&Toast::handleCrossButtonClick);
  const fw::Rect& ic = content.icon;
  Add<ToastIcon>("icon", ic.left, ic.top, ic.width, ic.height);
  const auto label = [&](const char* name, const fw::Rect& r, const std::vector<fw::TextRun>& runs, bool fit) {
    ToastLabel& l = Add<ToastLabel>(name, r.left, r.top, r.width, r.height);
    l.SetRuns(runs);
    if (fit) l.fitHeightToText();  // the height the layout measured
    return &l;
  };
  deviceName_ = label("deviceNameLabel", content.deviceName, content.deviceNameRuns, false);
  title_ = label("titleLabel", content.title, content.titleRuns, true);
  message_ = label("messageLabel", content.message, content.messageRuns, false);  // the layout's height, at most the screen's
  const fw::Rect& db = content.dontShowAgainButton;
  dontShowAgainButton_ = &Add<ToastButton>("dontShowAgainButton", db.left, db.top, db.width, db.height,
                                           ToastButton::ButtonStyle::white, content.dontShowAgainTitle,
                                           Family::SegoeUI);
  dontShowAgainButton_->onAction = wire(&Toast::handleDontShowAgainButtonClick);
  const fw::Rect& ob = content.okButton;
  okButton_ = &Add<ToastButton>("okButton", ob.left, ob.top, ob.width, ob.height, ToastButton::ButtonStyle::red,
                                content.okTitle, Family::SegoeUI);
  okButton_->onAction = wire(&Toast::handleOkButtonClick);
}

void ToastWindow::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  g.SetDrawingColor(kOutlineColor);
  g.SetPenSize(1);
  g.DrawRectangle(0, 0, Width(), Height());
}

bool ToastWindow::Event_CancelClosing(bool appQuitting) {
  if (appQuitting) return false;
  auto toast = toast_.lock();
  if (!toast) return false;  // no toast to tell: the framework closes the window
  // The cross's path reports the dismissal, runs the close action and
  // closes this window; the framework has nothing more to do.
  toast->handleCrossButtonClick();
  return true;
}

}  // namespace notifier
